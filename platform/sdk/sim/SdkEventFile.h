#pragma once
// What the analytics stand-ins would have sent: every event as one JSON line
//   {"sdk":"analytics","name":"inter_show_3","parameters":{},"time":"2026-05-10T12:00:00.250Z"}
// appended to a file a designer can read: the setting "sdk.events_file", else sdk-events.jsonl next
// to the preference store (none while the store lives in memory, as in tests). The newest lines are
// also kept in memory for tests and tools.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform::sdk {

struct SdkEventLine {
    std::string sdk;
    std::string name;
    nlohmann::ordered_json parameters;
    std::string time;
};

class SdkEventFile {
  public:
    static constexpr size_t kKept = 1000;

    static void Append(const std::string& sdk, const std::string& name,
                       nlohmann::ordered_json parameters = nlohmann::ordered_json::object());
    // Oldest first, at most kKept.
    static const std::deque<SdkEventLine>& Recent();
    static void Clear();
    // Where lines go now; empty for nowhere.
    static std::filesystem::path Path();
};

}  // namespace platform::sdk
