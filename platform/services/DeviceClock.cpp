/*
 * Serves the wall clock through one replaceable pointer, which is not owned here. While it is
 * null, requests go to the shared system clock.
 */
#include "platform/services/DeviceClock.h"

#include <ctime>

namespace engine {

namespace {
DeviceClock* installed = nullptr;
}

DeviceClock& DeviceClock::current() {
    return installed ? *installed : SystemDeviceClock::shared();
}

void DeviceClock::setCurrent(DeviceClock* clock) {
    installed = clock;
}

SystemDeviceClock& SystemDeviceClock::shared() {
    static SystemDeviceClock clock;
    return clock;
}

LocalClockTime SystemDeviceClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string SystemDeviceClock::designator(bool pm) const {
    std::tm at{};
    // One sample hour on each side of noon is enough, since %p depends on the time of day.
    at.tm_hour = pm ? 15 : 9;
    at.tm_mday = 1;
    char text[32] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%p", &at);
    // strftime returns 0 when the locale's designator is empty.
    if (length == 0)
        return pm ? "PM" : "AM";
    return std::string(text, length);
}

} // namespace engine
