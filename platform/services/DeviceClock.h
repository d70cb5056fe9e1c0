#pragma once
// The device's wall clock: the local calendar date and time of day, and the
// morning and afternoon designators of the device's language. The game reads
// it through DeviceClock::current(); by default that is the machine's own
// clock (SystemDeviceClock). Tests install a FakeDeviceClock
// (FakeDeviceClock.h).
//
// The wall clock is not game time: it does not follow the time scale, it can
// jump (the user sets the clock, the zone changes) and headless runs do not
// control it, so nothing that decides the game's outcome may read it.
#include <string>

namespace engine {

// A local date and time of day, to the second.
struct LocalClockTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59 (60 on a leap second)
};

class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // The local time now.
    virtual LocalClockTime now() const = 0;
    // The designator shown after a 12-hour time: afternoon (12:00 to 23:59)
    // when pm, else morning ("AM" and "PM" in English).
    virtual std::string designator(bool pm) const = 0;

    // The installed clock, or the machine's.
    static DeviceClock& current();
    // Installs a clock (nullptr: back to the machine's). The caller keeps
    // ownership and must uninstall it before it goes away.
    static void setCurrent(DeviceClock* clock);
};

// The machine's clock in its local zone; designators from the C library's
// locale (the program's locale is the default "C" one, so "AM" and "PM"; a
// locale without designators falls back to those).
class SystemDeviceClock : public DeviceClock {
public:
    static SystemDeviceClock& shared();
    LocalClockTime now() const override;
    std::string designator(bool pm) const override;
};

} // namespace engine
