/*
 * Stamps each analytics event with the UTC time, appends it as a JSON line to the file Path()
 * names and keeps it in one list in memory. Append, Recent and Clear share that list. The file is
 * looked up anew for each event, so a changed setting or preference store counts from the next
 * one.
 */
#include "platform/sdk/sim/SdkEventFile.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"

namespace platform::sdk {

namespace {

std::deque<SdkEventLine>& Lines() {
    static std::deque<SdkEventLine> lines;
    return lines;
}

std::string UtcNowText() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    // strftime writes 19 characters for a four-digit year, so the milliseconds go in from text +
    // 19: 1250 ms since the epoch gives 1250 % 1000 = 250 and ".250Z".
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
    return text;
}

}  // namespace

std::filesystem::path SdkEventFile::Path() {
    std::string named = Settings::Shared().Get("sdk.events_file");
    if (!named.empty()) return named;
    const std::filesystem::path& store = PlayerPrefs::Current().FilePath();
    return store.empty() ? std::filesystem::path() : store.parent_path() / "sdk-events.jsonl";
}

void SdkEventFile::Append(const std::string& sdk, const std::string& name,
                          nlohmann::ordered_json parameters) {
    SdkEventLine line{sdk, name, std::move(parameters), UtcNowText()};
    std::filesystem::path path = Path();
    if (!path.empty()) {
        nlohmann::ordered_json j = {
            {"sdk", line.sdk}, {"name", line.name}, {"parameters", line.parameters}, {"time", line.time}};
        std::ofstream out(path, std::ios::app);
        // The replace handler turns invalid UTF-8 into U+FFFD; the default one would throw out of
        // Append.
        out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        static bool warned = false;
        if (!out && !warned) {
            warned = true;
            Debug::LogWarning("SDK events: cannot append to " + path.string());
        }
    }
    auto& lines = Lines();
    lines.push_back(std::move(line));
    while (lines.size() > kKept) lines.pop_front();
}

const std::deque<SdkEventLine>& SdkEventFile::Recent() {
    return Lines();
}

// Empties only the list in memory; lines already in the file stay.
void SdkEventFile::Clear() {
    Lines().clear();
}

}  // namespace platform::sdk
