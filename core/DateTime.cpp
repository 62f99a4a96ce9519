/*
 * Converts between ticks, calendar fields, a packed 64-bit number and ISO text. Calendar work goes
 * through std::chrono's sys_days, which counts from 1970, so day numbers are shifted by
 * kDaysToUnixEpoch on the way in and out. The device's zone offset is asked for at each
 * conversion, so ToBinary and a later FromBinary may use different ones. FromCivil, FromBinary and
 * ParseIso return empty for an invalid moment, while the two zone conversions clamp.
 */
#include "core/DateTime.h"

#include <chrono>
#include <cstdio>

#include "platform/device/Device.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr int kKindShift = 62;

year_month_day CivilDate(int64_t ticks) {
    return year_month_day{sys_days{days{ticks / DateTime::TicksPerDay - kDaysToUnixEpoch}}};
}

int64_t TimeOfDay(int64_t ticks) {
    return ticks % DateTime::TicksPerDay;
}

int64_t LocalOffsetTicks() {
    return static_cast<int64_t>(platform::Device::LocalOffset().count()) * DateTime::TicksPerMinute;
}

// The caller must make sure that at + count lies within the text, as no bounds are checked here.
// "2024" builds up as 2, 20, 202, 2024.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::Now() {
    return {platform::Device::LocalTicks(), DateTimeKind::Local};
}

DateTime DateTime::UtcNow() {
    return {platform::Device::UtcTicks(), DateTimeKind::Utc};
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    if (year < 1 || year > 9999) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years: 29 February passes for 2024 and fails for 2023.
    if (month < 1 || day < 1 || !ymd.ok()) return std::nullopt;
    int64_t dayNumber = sys_days{ymd}.time_since_epoch().count() + kDaysToUnixEpoch;
    int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DateTime{dayNumber * TicksPerDay + seconds * TicksPerSecond, kind};
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(TimeOfDay(ticks) / (3600 * TicksPerSecond));
}
int DateTime::Minute() const {
    // 17:05:42 is 61,542 seconds into the day, or 1,025 whole minutes, and 1,025 % 60 = 5.
    return static_cast<int>(TimeOfDay(ticks) / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TimeOfDay(ticks) / TicksPerSecond % 60);
}

// Compares whole days since 0001-01-01 and ignores the kind, so a UTC and a local moment are each
// taken by their own calendar day.
bool DateTime::SameDate(const DateTime& other) const {
    return ticks / TicksPerDay == other.ticks / TicksPerDay;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    int64_t t = ticks - LocalOffsetTicks();
    // Near the ends of the calendar the offset can push the ticks out of range: midnight of
    // 0001-01-01 at +2 hours becomes 0, not minus two hours.
    if (t < 0) t = 0;
    if (t > MaxTicks) t = MaxTicks;
    return {t, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    int64_t t = ticks + LocalOffsetTicks();
    if (t < 0) t = 0;
    if (t > MaxTicks) t = MaxTicks;
    return {t, DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        // Stored as UTC so a later change of zone still reads back the same moment.
        int64_t t = ticks - LocalOffsetTicks();
        // Folded rather than clamped, so the exact moment survives: -1 becomes 2^62 - 1, which
        // leaves bits 62 and 63 free for the kind.
        if (t < 0) t += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(t) | kLocalMask);
    }
    uint64_t bits = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << kKindShift);
    return static_cast<int64_t>(bits);
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
    uint64_t bits = static_cast<uint64_t>(data);
    int64_t t = static_cast<int64_t>(bits & kTicksMask);
    // Bit 63 alone marks a local moment. MaxTicks lies far below 2^62 less a day, so no valid tick
    // count is mistaken for a folded negative.
    if (bits & kLocalMask) {
        // A negative UTC tick count was folded up by 2^62 when written.
        if (t > kTicksCeiling - TicksPerDay) t -= kTicksCeiling;
        t += LocalOffsetTicks();
        // Reading in a zone west of the one it was written in can leave a moment of the first day
        // negative; one day is added, so minus one hour reads as 23:00.
        if (t < 0) t += TicksPerDay;
        if (t < 0 || t > MaxTicks) return std::nullopt;
        return DateTime{t, DateTimeKind::Local};
    }
    if (t > MaxTicks) return std::nullopt;
    // Bit 63 is clear here, so one bit is enough to tell unspecified from UTC.
    auto kind = static_cast<DateTimeKind>((bits >> kKindShift) & 1u);
    return DateTime{t, kind};
}

std::string DateTime::ToIsoString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text, DateTimeKind kind) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    // The length check above makes these positions valid. Only digits are tested here; month 13 or
    // hour 25 is turned down by FromCivil.
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s, kind);
}
