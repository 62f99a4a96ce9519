#include "platform/prefs/PlayerPrefs.h"

#include <time.h>

#include <chrono>
#include <memory>
#include <utility>

namespace platform {
namespace {
std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
PlayerPrefs::Clock& ClockSlot() {
    static PlayerPrefs::Clock clock;
    return clock;
}
}  // namespace

void PlayerPrefs::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

double PlayerPrefs::Now() {
    if (const Clock& clock = ClockSlot()) return clock();
#ifdef CLOCK_MONOTONIC_COARSE
    // Read every frame for a flush about once a second: the coarse clock (a few milliseconds a
    // tick, the same steady time line) costs a memory read instead of a time-stamp read.
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PrefsStore& PlayerPrefs::Current() {
    auto& s = Slot();
    if (!s) s = std::make_unique<PrefsStore>();
    return *s;
}

PrefsStore& PlayerPrefs::Open(const std::filesystem::path& dir) {
    auto& s = Slot();
    if (s) s->Save();
    s.reset();  // the old store is gone before the new one reads the (maybe same) file
    s = std::make_unique<PrefsStore>(dir);
    return *s;
}

void PlayerPrefs::Close() {
    auto& s = Slot();
    if (s) s->Save();
    s = std::make_unique<PrefsStore>();
}

}  // namespace platform
