/*
 * Keeps one process-wide set of device facts, which the static methods read and overwrite; setters
 * change this copy, not the machine. The clock and the local offset are optional overrides on top:
 * while one is empty, the real value is worked out on each call. LocalOffset goes through UtcNow,
 * so a frozen clock also decides whether daylight saving applies.
 */
#include "platform/device/Device.h"

#include <ctime>
#include <optional>
#include <utility>

#include "platform/device/DeviceProbe.h"

namespace platform {
namespace {

struct State {
    DeviceFacts facts = ProbeDevice();
    std::optional<Device::TimePoint> frozenNow;
    std::optional<std::chrono::minutes> offset;
};

// Built on the first call, so the probe does not depend on the initialisation order of globals.
State& S() {
    static State s;
    return s;
}

// Minutes east of UTC at `t`. tm_gmtoff is in seconds and already includes daylight saving: 3600
// gives 60, 19800 gives 330. A failed conversion counts as UTC.
std::chrono::minutes RealOffsetAt(Device::TimePoint t) {
    const std::time_t secs = Device::Clock::to_time_t(t);
    std::tm local{};
    if (!::localtime_r(&secs, &local)) return std::chrono::minutes(0);
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

}  // namespace

void Device::Reset() {
    // A fresh State probes the machine again, so environment changes since the last probe are
    // picked up, and both overrides end up empty.
    S() = State{};
}

SystemLanguage Device::Language() {
    return S().facts.language;
}
void Device::SetLanguage(SystemLanguage language) {
    S().facts.language = language;
}

Device::TimePoint Device::UtcNow() {
    return S().frozenNow ? *S().frozenNow : Clock::now();
}

int64_t Device::ToTicks(TimePoint t) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    // One second after the epoch gives 621355968000000000 + 10000000 = 621355968010000000. The
    // cast truncates, so 250 ns counts as 2 ticks.
    return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
}

Device::TimePoint Device::FromTicks(int64_t ticks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    // A clock coarser than 100 ns loses the remainder: with microseconds, 15 ticks past the epoch
    // become 1 µs.
    return TimePoint(std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

void Device::SetUtcNow(TimePoint now) {
    S().frozenNow = now;
}
void Device::AdvanceClock(std::chrono::nanoseconds by) {
    // UtcNow is read before the assignment, so a running clock freezes at its current reading plus
    // the step. A negative step moves back.
    S().frozenNow = UtcNow() + std::chrono::duration_cast<Clock::duration>(by);
}
void Device::UseRealClock() {
    S().frozenNow.reset();
}
bool Device::IsClockFrozen() {
    return S().frozenNow.has_value();
}

std::chrono::minutes Device::LocalOffset() {
    return S().offset ? *S().offset : RealOffsetAt(UtcNow());
}
void Device::SetLocalOffset(std::chrono::minutes offset) {
    S().offset = offset;
}
void Device::UseRealLocalOffset() {
    S().offset.reset();
}

const std::string& Device::TimeZoneName() {
    return S().facts.timeZoneName;
}
void Device::SetTimeZoneName(std::string name) {
    // Changes the label only; LocalOffset does not read it.
    S().facts.timeZoneName = std::move(name);
}
const std::string& Device::RegionCode() {
    // The reference points into the shared state, so a later SetRegionCode or Reset changes what
    // it reads.
    return S().facts.region;
}
void Device::SetRegionCode(std::string code) {
    S().facts.region = std::move(code);
}

int Device::SystemMemorySize() {
    return S().facts.systemMemoryMB;
}
void Device::SetSystemMemorySize(int megabytes) {
    S().facts.systemMemoryMB = megabytes;
}

int Device::ScreenWidth() {
    return S().facts.screenWidth;
}
int Device::ScreenHeight() {
    return S().facts.screenHeight;
}
void Device::SetScreenSize(int width, int height) {
    S().facts.screenWidth = width;
    S().facts.screenHeight = height;
}

NetworkReachability Device::Reachability() {
    return S().facts.reachability;
}
void Device::SetReachability(NetworkReachability reachability) {
    S().facts.reachability = reachability;
}

const std::string& Device::ApplicationIdentifier() {
    return S().facts.applicationIdentifier;
}
void Device::SetApplicationIdentifier(std::string id) {
    S().facts.applicationIdentifier = std::move(id);
}
const std::string& Device::ApplicationVersion() {
    return S().facts.applicationVersion;
}
void Device::SetApplicationVersion(std::string version) {
    S().facts.applicationVersion = std::move(version);
}
const std::string& Device::UniqueIdentifier() {
    return S().facts.uniqueIdentifier;
}
void Device::SetUniqueIdentifier(std::string id) {
    S().facts.uniqueIdentifier = std::move(id);
}

int Device::QualityLevel() {
    return S().facts.qualityLevel;
}
void Device::SetQualityLevel(int level) {
    S().facts.qualityLevel = level;
}
int Device::TargetFrameRate() {
    return S().facts.targetFrameRate;
}
void Device::SetTargetFrameRate(int fps) {
    S().facts.targetFrameRate = fps;
}

}  // namespace platform
