#include "app/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "ads/SX_Interface.h"
#include "platform/prefs/DataDir.h"

namespace app {

namespace {

// $QT_SETTINGS_FILE, else settings.cfg in the data directory when there is one.
std::filesystem::path SettingsFile(const Options& options) {
    if (const char* named = std::getenv("QT_SETTINGS_FILE"); named && *named) return named;
    std::filesystem::path dir =
        options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    return std::filesystem::exists(dir / "settings.cfg", ec) ? dir / "settings.cfg" : std::filesystem::path();
}

}  // namespace

runtime::RuntimeConfig GameSession::ConfigFrom(const Options& options) {
    // Before the runtime exists, so the first scene already sees the answer.
    if (!options.adAnswer.empty()) SX_Interface::SetRewardStandIn(options.adAnswer);
    runtime::RuntimeConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    config.fresh = options.fresh;
    config.settingsFile = SettingsFile(options);
    return config;
}

GameSession::GameSession(const Options& options, platform::Host* host)
    : host_(!options.fast), runtime_(host ? *host : host_, ConfigFrom(options)) {}

}  // namespace app
