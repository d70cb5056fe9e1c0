#pragma once
// A date and time as a count of 100-nanosecond ticks since 0001-01-01
// 00:00:00 with a kind (unspecified, UTC or local), and its packed 64-bit
// form: the top two bits hold the kind, the low 62 bits the ticks. A local
// date-time packs as its UTC instant with kind local (its signed value is
// negative) and unpacks into local time with the machine's zone offset.
#include <cstdint>
#include <optional>
#include <string>

namespace Kelp {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400LL * TicksPerSecond;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;
    // 1970-01-01 00:00:00
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    // 0001-01-01 00:00:00, unspecified: the zero date-time.
    DateTime() = default;
    // ticks in [0, MaxTicks].
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    // From a calendar date (proleptic Gregorian) and a time of day.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    // The machine's local time now.
    static DateTime Now();

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    int64_t ToBinary() const;
    // nullopt when the value holds no valid date-time (ticks out of range).
    static std::optional<DateTime> FromBinary(int64_t packed);

    // The machine's offset from UTC, in ticks, at a UTC instant and at a local time.
    static int64_t LocalOffsetAtUtc(int64_t utcTicks);
    static int64_t LocalOffsetAtLocal(int64_t localTicks);

    // "yyyy-MM-dd HH:mm:ss" (seconds with a 7-digit fraction when it is not 0).
    std::string ToString() const;

    // Equal tick counts; the kind is not compared.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace Kelp
