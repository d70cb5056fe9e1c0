/*
 * Converts between calendar dates, tick counts, UTC and local time, and the packed 64-bit form.
 * Calendar work goes through a day count relative to 1970, shifted by kDaysToUnixEpoch to the tick
 * origin. Zone work rests on LocalOffsetAtUtc, which asks the system for the offset at one
 * instant; the local-time lookup, both conversions and the packing build on it.
 */
#include "foundation/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Kelp {

namespace {

constexpr uint64_t kKindShift = 62;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969
    // with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
    // doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Division truncates toward zero, so a negative inexact quotient is lowered by one: half a
    // second before 1970 belongs to second -1, not 0.
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysToUnixEpoch;
    int64_t ticks =
        days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t hundredNs =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(UnixEpochTicks + hundredNs, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int64_t DateTime::LocalOffsetAtUtc(int64_t utcTicks) {
    std::time_t seconds = static_cast<std::time_t>(floorDiv(utcTicks - UnixEpochTicks, TicksPerSecond));
    std::tm local{};
    // When the system can't convert the instant, local time is treated as equal to UTC.
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

int64_t DateTime::LocalOffsetAtLocal(int64_t localTicks) {
    // The offset in force at the UTC instant this local time names.
    int64_t guess = LocalOffsetAtUtc(localTicks);
    // The first lookup reads local ticks as if they were UTC and can land across a clock change.
    // If +1 becomes +2 at 01:00 UTC, local 01:30 first yields +2; looking again at 23:30 UTC
    // yields the right +1.
    return LocalOffsetAtUtc(localTicks - guess);
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified time is taken as UTC already: its ticks stay and just the kind changes.
    if (kind_ != DateTimeKind::Local)
        return DateTime(ticks_, DateTimeKind::Utc);
    return DateTime(ticks_ - LocalOffsetAtLocal(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    return DateTime(ticks_ + LocalOffsetAtUtc(ticks_), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        int64_t stored = ticks_ - LocalOffsetAtLocal(ticks_);
        // East of UTC the first hours of year 1 fall below zero. Adding 2^62 keeps them within the
        // 62 tick bits: -2 hours is stored as 2^62 - 72,000,000,000, which FromBinary recognises
        // and undoes.
        if (stored < 0)
            stored += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalMask);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << kKindShift));
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
    uint64_t bits = static_cast<uint64_t>(packed);
    if (bits & kLocalMask) {
        int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
        // A UTC instant just before 0001-01-01 was stored wrapped around.
        if (ticks > kTicksCeiling - TicksPerDay)
            ticks -= kTicksCeiling;
        int64_t offset = LocalOffsetAtUtc(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks));
        ticks += offset;
        // Still negative when this machine's offset is smaller than the packing one's; a day is
        // added, so -2 hours becomes 22:00 on 0001-01-01.
        if (ticks < 0)
            ticks += TicksPerDay;
        if (ticks < 0 || ticks > MaxTicks)
            return std::nullopt;
        return DateTime(ticks, DateTimeKind::Local);
    }
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (ticks > MaxTicks)
        return std::nullopt;
    // The top bit is clear here, so the shift yields 0 or 1: unspecified or UTC.
    return DateTime(ticks, static_cast<DateTimeKind>(bits >> kKindShift));
}

std::string DateTime::ToString() const {
    int64_t days = floorDiv(ticks_, TicksPerDay);
    int64_t rest = ticks_ - days * TicksPerDay;
    int64_t y;
    unsigned m, d;
    civilFromDays(days - kDaysToUnixEpoch, y, m, d);
    int64_t secondsOfDay = rest / TicksPerSecond;
    int64_t fraction = rest % TicksPerSecond;
    char buf[64];
    if (fraction == 0)
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m,
                      d, static_cast<long long>(secondsOfDay / 3600),
                      static_cast<long long>(secondsOfDay / 60 % 60),
                      static_cast<long long>(secondsOfDay % 60));
    else
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld.%07lld",
                      static_cast<long long>(y), m, d, static_cast<long long>(secondsOfDay / 3600),
                      static_cast<long long>(secondsOfDay / 60 % 60),
                      static_cast<long long>(secondsOfDay % 60), static_cast<long long>(fraction));
    return buf;
}

} // namespace Kelp
