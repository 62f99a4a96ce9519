#pragma once
// A calendar moment as the store keeps it: 100-ns ticks since 0001-01-01 00:00:00 plus a kind.
// The 64-bit binary form packs the kind into bits 62-63 (0 unspecified, 1 UTC, 2 local); a local
// moment is packed as its UTC ticks so that it reads back right after a time-zone change.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr DateTime MinValue() { return {}; }
    // The device's clock (platform::Device), local and UTC.
    static DateTime Now();
    static DateTime UtcNow();
    // Empty when the fields name no real moment (month 13, 30 February, year 0...).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    bool SameDate(const DateTime& other) const;

    // An unspecified moment is taken as local by ToUniversalTime and as UTC by ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    int64_t ToBinary() const;
    // Empty when the value holds ticks outside 0001-01-01 ... 9999-12-31.
    static std::optional<DateTime> FromBinary(int64_t data);

    // "2024-03-09T17:05:42": culture-independent, whole seconds, no zone.
    std::string ToIsoString() const;
    // Reads exactly the form ToIsoString writes; empty for anything else.
    static std::optional<DateTime> ParseIso(std::string_view text, DateTimeKind kind = DateTimeKind::Local);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};
