/*
 * Answers remote-config calls from local settings and keeps three sets of values apart: defaults,
 * fetched and active. A fetch fills only the fetched set, ActivateAsync moves it into the active
 * set and stores it, and GetBoolean reads the active set before the defaults. State changes at the
 * moment of the call, while the completion callback comes later through AnswerLater. A fetched
 * value therefore has no effect until it is activated.
 */
#include "platform/sdk/sim/RemoteConfigSimulator.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/sim/SdkEventFile.h"
#include "platform/sdk/sim/SimDelivery.h"
#include "platform/settings/Settings.h"

namespace platform::sdk {

namespace {

// "a=true, b=0" -> {a: true, b: false}; a part that does not read as key=boolean is skipped.
std::map<std::string, bool> ParseValues(const std::string& text) {
    std::map<std::string, bool> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        auto eq = part.find('=');
        auto trim = [](std::string s) {
            // For a blank string this erases everything, and the next line then erases from
            // position 0 of an empty string, which is harmless.
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        // Without an "=" the whole part becomes the key and the value stays empty, so the check
        // below rejects it.
        std::string key = trim(part.substr(0, eq)),
                    value = eq == std::string::npos ? "" : trim(part.substr(eq + 1));
        if (key.empty() || (value != "true" && value != "false" && value != "1" && value != "0")) {
            // Blank parts, such as the one between two commas, are skipped without a warning.
            if (!trim(part).empty())
                Debug::LogWarning("Setting remote_config.stand_in.values: \"" + part +
                                  "\" is not key=true|false");
            continue;
        }
        // A key given twice keeps its last value: "a=true, a=0" yields false.
        out[key] = value == "true" || value == "1";
    }
    return out;
}

}  // namespace

RemoteConfigSimulator::RemoteConfigSimulator() {
    // Parsing runs with exceptions off, so damaged stored text yields a discarded value. That is
    // not an object, and the active set simply starts empty.
    auto stored = nlohmann::json::parse(PlayerPrefs::GetString(kActiveKey, "{}"), nullptr, false);
    if (stored.is_object())
        for (const auto& [k, v] : stored.items())
            if (v.is_boolean()) active_[k] = v.get<bool>();
}

void RemoteConfigSimulator::SetDefaultsAsync(std::map<std::string, bool> defaults,
                                             std::function<void(TaskStatus)> done) {
    // Replaces the earlier defaults as a whole instead of merging with them.
    defaults_ = std::move(defaults);
    AnswerLater(alive_, [done = std::move(done)] {
        if (done) done(TaskStatus::Completed);
    });
}

void RemoteConfigSimulator::FetchAsync(std::chrono::seconds, std::function<void(TaskStatus)> done) {
    const Settings& s = Settings::Shared();
    std::string mode = s.Get("remote_config.stand_in.fetch", "completed");
    TaskStatus task = TaskStatus::Completed;
    if (mode == "completed") {
        fetched_ = ParseValues(s.Get("remote_config.stand_in.values"));
        fetchedFresh_ = true;
        info_.lastFetchStatus = LastFetchStatus::Success;
    } else if (mode == "failed" || mode == "throttled") {
        // A failed fetch leaves fetched_ and its fresh flag alone, so values from an earlier
        // completed fetch can still be activated.
        task = TaskStatus::Faulted;
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason =
            mode == "throttled" ? FetchFailureReason::Throttled : FetchFailureReason::Error;
        if (mode == "throttled")
            info_.throttledEndTime =
                std::chrono::system_clock::now() +
                std::chrono::seconds(s.GetInt("remote_config.stand_in.throttle_seconds", 3600));
    } else if (mode == "pending") {
        info_.lastFetchStatus = LastFetchStatus::Pending;
    } else {
        if (mode != "canceled")
            Debug::LogWarning(
                "Setting remote_config.stand_in.fetch = \"" + mode +
                "\" is not completed, failed, throttled, pending or canceled; the fetch is canceled");
        // A canceled fetch leaves info_ untouched, so Info still describes the fetch before it.
        task = TaskStatus::Canceled;
    }
    SdkEventFile::Append("remote_config", "fetch", {{"result", mode}});
    AnswerLater(alive_, [done = std::move(done), task] {
        if (done) done(task);
    });
}

void RemoteConfigSimulator::ActivateAsync(std::function<void(bool)> done) {
    // Tells whether a completed fetch was waiting to be activated, not whether a value differs:
    // fetching the same values again still reports true.
    bool changed = fetchedFresh_;
    if (fetchedFresh_) {
        // The whole set is replaced, so a key missing from the latest fetch falls back to its
        // default.
        active_ = fetched_;
        fetchedFresh_ = false;
        nlohmann::json stored = nlohmann::json::object();
        for (const auto& [k, v] : active_) stored[k] = v;
        PlayerPrefs::SetString(kActiveKey, stored.dump());
    }
    SdkEventFile::Append("remote_config", "activate", {{"changed", changed}});
    AnswerLater(alive_, [done = std::move(done), changed] {
        if (done) done(changed);
    });
}

// With a default of true and an active value of false the result is false. A key in neither set
// also reads as false.
bool RemoteConfigSimulator::GetBoolean(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return false;
}

}  // namespace platform::sdk
