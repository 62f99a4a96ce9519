#include "app/GameSession.h"

#include "ads/SX_Interface.h"

namespace app {

runtime::RuntimeConfig GameSession::ConfigFrom(const Options& options) {
    // Before the runtime exists, so the first scene already sees the answer.
    if (!options.adAnswer.empty()) SX_Interface::SetRewardStandIn(options.adAnswer);
    runtime::RuntimeConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    if (!options.contentDir.empty()) config.contentDir = options.contentDir;
    config.fresh = options.fresh;
    return config;
}

GameSession::GameSession(const Options& options, platform::Host* host)
    : host_(!options.fast), runtime_(host ? *host : host_, ConfigFrom(options)) {}

}  // namespace app
