#include "platform/prefs/PlayerPrefs.h"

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
