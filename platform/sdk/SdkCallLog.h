#pragma once
// Every call into an outside SDK and every callback out of one, in order, with the real time it
// happened: tests check sequences against it and the runner's --trace prints it. Unit ids are
// kept whole here (tests compare them) and masked whenever a line is formatted. Only the newest
// calls stay (between kKept and twice that), so a session of thousands of levels stays small.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

struct SdkCall {
    double time = 0;     // real seconds of the world
    std::string sdk;     // "mediation", "backup", "consent", "review", "url"
    std::string op;      // "LoadInterstitial", "OnInterstitialLoadedEvent", ...
    std::string unit;    // ad unit id, or empty
    std::string detail;  // anything else worth seeing ("fill", an error name, a URL)
    bool callback = false;
};

class SdkCallLog {
  public:
    static constexpr size_t kKept = 512;

    void Record(SdkCall call);
    const std::vector<SdkCall>& Entries() const { return entries_; }
    void Clear() {
        entries_.clear();
        dropped_ = 0;
    }
    // Oldest calls let go to keep the log bounded.
    size_t Dropped() const { return dropped_; }
    // Calls (or callbacks) named `op`, optionally only for one unit.
    int Count(std::string_view op, std::string_view unit = {}) const;

    // Called for every entry as it is recorded (the --trace printer).
    std::function<void(const SdkCall&)> onRecord;

  private:
    std::vector<SdkCall> entries_;
    size_t dropped_ = 0;
};

// "a1b2…" : enough of an id to tell units apart in a log, never the whole id.
std::string MaskId(std::string_view id);
// "  12.50 s  mediation  LoadInterstitial  a1b2…  fill" (callbacks marked with "<-").
std::string FormatCall(const SdkCall& call);

}  // namespace platform::sdk
