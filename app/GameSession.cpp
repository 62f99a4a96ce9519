/*
 * Maps the command-line options onto the runtime's configuration and starts the runtime on the
 * given host or the session's own.
 */
#include "app/GameSession.h"

namespace app {

runtime::RuntimeConfig GameSession::ConfigFrom(const Options& options) {
    runtime::RuntimeConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    // An empty contentDir keeps the default from RuntimeConfig.
    if (!options.contentDir.empty()) config.contentDir = options.contentDir;
    config.fresh = options.fresh;
    return config;
}

GameSession::GameSession(const Options& options, platform::Host* host)
    : ads_(options.adAnswer), host_(!options.fast), runtime_(host ? *host : host_, ConfigFrom(options)) {}

}  // namespace app
