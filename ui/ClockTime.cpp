/*
 * Turns the device's clock into two on-screen texts. Start writes them once from a fresh reading;
 * Update reads the clock every frame but rewrites them only when the whole minute changes, with
 * lastTime holding what is shown.
 */
#include "ui/ClockTime.h"

#include <cstdio>

#include "platform/services/DeviceClock.h"
#include "platform/ui/Text.h"

namespace {

constexpr int64_t kTicksPerMinute = 60 * Kelp::DateTime::TicksPerSecond;

// Ranges from 0 to 1439; the date is dropped by the remainder, so 23:59 gives 1439.
int minuteOfDay(const Kelp::DateTime& time) {
    return static_cast<int>((time.Ticks() % Kelp::DateTime::TicksPerDay) / kTicksPerMinute);
}

} // namespace

Kelp::DateTime ClockTime::Now() {
    const engine::LocalClockTime t = engine::DeviceClock::current().now();
    return Kelp::DateTime::FromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                     Kelp::DateTimeKind::Local);
}

std::string ClockTime::FormatTime(const Kelp::DateTime& time) {
    const int minutes = minuteOfDay(time);
    const int hour = minutes / 60;
    // Hours 0 and 12 both leave remainder 0 and must read 12: minute 5 gives "12:05", minute 785
    // (13:05) gives "01:05".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour12, minutes % 60);
    return text;
}

std::string ClockTime::FormatDesignator(const Kelp::DateTime& time) {
    return engine::DeviceClock::current().designator(minuteOfDay(time) >= 12 * 60);
}

void ClockTime::WriteTexts() {
    if (timeText)
        timeText->text = FormatTime(lastTime);
    if (designatorText)
        designatorText->text = FormatDesignator(lastTime);
}

void ClockTime::Start() {
    lastTime = Now();
    WriteTexts();
}

void ClockTime::Update() {
    currentTime = Now();
    // Whole minutes since the calendar's start: a jump of exactly an hour (a
    // zone change) is a different minute too.
    if (currentTime.Ticks() / kTicksPerMinute != lastTime.Ticks() / kTicksPerMinute) {
        // Must precede WriteTexts, which formats lastTime rather than currentTime.
        lastTime = currentTime;
        WriteTexts();
    }
}
