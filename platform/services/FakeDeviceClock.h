#pragma once
// A device clock for tests: shows the time it is set to, with the English
// designators. While it lives it is the current clock; it puts the previous
// one back when it goes.
#include "platform/services/DeviceClock.h"

namespace engine {

class FakeDeviceClock : public DeviceClock {
public:
    FakeDeviceClock() : previous_(&DeviceClock::current()) { DeviceClock::setCurrent(this); }
    ~FakeDeviceClock() override {
        if (&DeviceClock::current() == this)
            DeviceClock::setCurrent(previous_ == &SystemDeviceClock::shared() ? nullptr : previous_);
    }
    FakeDeviceClock(const FakeDeviceClock&) = delete;
    FakeDeviceClock& operator=(const FakeDeviceClock&) = delete;

    void set(const LocalClockTime& time) { time_ = time; }
    // The same day at that time of day.
    void setTimeOfDay(int hour, int minute, int second = 0) {
        time_.hour = hour;
        time_.minute = minute;
        time_.second = second;
    }

    LocalClockTime now() const override { return time_; }
    std::string designator(bool pm) const override { return pm ? "PM" : "AM"; }

private:
    DeviceClock* previous_;
    LocalClockTime time_{2026, 12, 24, 10, 0, 0};
};

} // namespace engine
