/*
 * Turns the --ads text into full setting keys with values, tests them with the simulators' own
 * reader, and writes them to the shared settings. Parsing touches no shared state, so a bad text
 * is rejected before anything is applied. Order matters throughout: a repeated key takes its last
 * value both in the check and when applied.
 */
#include "app/AdPreset.h"

#include "platform/sdk/sim/SimSettings.h"
#include "platform/settings/Settings.h"

namespace app {
namespace {

const std::string kPrefix = "ads.sim.";

// Presets as settings; later entries of the list win over earlier ones.
std::optional<AdSettingList> Preset(const std::string& name) {
    if (name == "grant") return AdSettingList{{kPrefix + "rewarded.reward", "grant"}};
    if (name == "refuse") return AdSettingList{{kPrefix + "rewarded.reward", "refuse"}};
    if (name == "none") return AdSettingList{{kPrefix + "fill", "never"}};
    if (name == "slow") return AdSettingList{{kPrefix + "latency", "5"}, {kPrefix + "init_latency", "3"}};
    return std::nullopt;
}

}  // namespace

std::optional<AdSettingList> ParseAdPreset(const std::string& text, std::string& error) {
    AdSettingList out;
    size_t start = 0;
    // `<=` lets an empty last part through, so "grant," and an empty text end in the "neither"
    // error instead of passing silently.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string part = text.substr(start, comma - start);
        start = comma + 1;
        // Presets go first because they have no '='. They expand in place, so "slow,latency=2"
        // lists latency 5 and then 2, and 2 wins.
        if (auto preset = Preset(part)) {
            out.insert(out.end(), preset->begin(), preset->end());
            continue;
        }
        const size_t eq = part.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "--ads: \"" + part + "\" is neither grant, refuse, none, slow nor KEY=VALUE";
            return std::nullopt;
        }
        const std::string key = kPrefix + part.substr(0, eq);
        if (!platform::sdk::IsSimSettingKey(key)) {
            error = "--ads: unknown ad simulator setting " + key;
            return std::nullopt;
        }
        // Everything after the first '=' is the value, so it may be empty or contain further '='
        // signs.
        out.emplace_back(key, part.substr(eq + 1));
    }
    // The values are checked the way the simulators will read them.
    std::vector<std::string> keys;
    for (const auto& [k, v] : out) keys.push_back(k);
    const platform::sdk::SimSettings read = platform::sdk::ReadSimSettings(keys, [&](std::string_view key) {
        std::optional<std::string> value;
        // Runs on to the last match without a break, giving the value that ApplyAdPreset will
        // leave in place.
        for (const auto& [k, v] : out)
            if (k == key) value = v;
        return value;
    });
    if (!read.errors.empty()) {
        error = "--ads: " + read.errors.front();
        return std::nullopt;
    }
    return out;
}

void ApplyAdPreset(const AdSettingList& settings) {
    for (const auto& [key, value] : settings) platform::Settings::Shared().Set(key, value);
}

ScopedAdPreset::ScopedAdPreset(const std::string& text) {
    std::string error;
    // Empty means no option here, whereas the parser would report it as a bad part.
    if (text.empty()) return;
    // The error text is dropped: on failure settings_ stays empty, and both the apply and the
    // destructor have nothing to do.
    if (auto parsed = ParseAdPreset(text, error)) settings_ = std::move(*parsed);
    ApplyAdPreset(settings_);
}

ScopedAdPreset::~ScopedAdPreset() {
    // Removes the keys; values set for them before this object existed are not remembered here.
    for (const auto& [key, value] : settings_) platform::Settings::Shared().Unset(key);
}

}  // namespace app
