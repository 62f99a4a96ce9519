#pragma once
// Device: what the game asks of the device (language, clock, network, identity). A plain static data holder: it starts from cheap facts read from the real machine
// (DeviceProbe.h), every value can be set (tests, the bot, the client), and Reset() goes back to the
// machine's facts. Main thread only.
//
// Clock: UtcNow() is the real system clock until SetUtcNow() freezes it at a given moment;
// AdvanceClock() then moves the frozen clock, UseRealClock() unfreezes. LocalOffset() is the real
// zone's offset at UtcNow() (honours $TZ, follows daylight saving) until SetLocalOffset() fixes it.
// LocalNow() = UtcNow() + LocalOffset(): the local wall-clock reading, expressed as a system_clock
// time point (so its calendar fields read as the local date and time).
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/device/NetworkReachability.h"
#include "platform/device/SystemLanguage.h"

namespace platform {

class Device {
  public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    // .NET-style ticks (100 ns since 0001-01-01 00:00:00) of the Unix epoch; stored date-times use these.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;

    // Restores every value below to the machine's facts and unfreezes the clock.
    static void Reset();

    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);

    static TimePoint UtcNow();
    static TimePoint LocalNow() { return UtcNow() + LocalOffset(); }
    static int64_t UtcTicks() { return ToTicks(UtcNow()); }
    static int64_t LocalTicks() { return ToTicks(LocalNow()); }
    static int64_t ToTicks(TimePoint t);
    static TimePoint FromTicks(int64_t ticks);
    static void SetUtcNow(TimePoint now);                   // freezes the clock there
    static void AdvanceClock(std::chrono::nanoseconds by);  // freezes it first if it was running
    static void UseRealClock();
    static bool IsClockFrozen();

    static std::chrono::minutes LocalOffset();  // local time minus UTC
    static void SetLocalOffset(std::chrono::minutes offset);
    static void UseRealLocalOffset();

    static const std::string& TimeZoneName();  // e.g. "UTC", "CET"
    static void SetTimeZoneName(std::string name);
    static const std::string& RegionCode();  // two upper-case letters, e.g. "US", "VN"
    static void SetRegionCode(std::string code);

    static int SystemMemorySize();  // MB
    static void SetSystemMemorySize(int megabytes);

    static int ScreenWidth();  // pixels; default 720 x 1280 (portrait reference)
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    static NetworkReachability Reachability();  // default ViaLocalArea
    static void SetReachability(NetworkReachability reachability);

    static const std::string& ApplicationIdentifier();  // default "com.quarrytide.game"
    static void SetApplicationIdentifier(std::string id);
    static const std::string& ApplicationVersion();  // default "1.0.0"
    static void SetApplicationVersion(std::string version);
    static const std::string& UniqueIdentifier();  // stable per machine, 32 hex characters
    static void SetUniqueIdentifier(std::string id);

    static int QualityLevel();  // graphics quality: 1 high (default), 0 low
    static void SetQualityLevel(int level);
    static int TargetFrameRate();  // default 60
    static void SetTargetFrameRate(int fps);
};

}  // namespace platform
