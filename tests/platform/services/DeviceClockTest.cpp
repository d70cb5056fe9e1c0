// The device clock: the machine's clock answers a plausible local time and
// the English designators in the program's default locale; a fake clock
// installs itself while it lives and puts the previous clock back.
#include <gtest/gtest.h>

#include "platform/services/DeviceClock.h"
#include "platform/services/FakeDeviceClock.h"

namespace {

TEST(DeviceClockTest, MachineClockGivesALocalTimeInRangeAndTheDefaultDesignators) {
    const engine::LocalClockTime t = engine::SystemDeviceClock::shared().now();
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_GE(t.minute, 0);
    EXPECT_LE(t.minute, 59);
    EXPECT_EQ(engine::SystemDeviceClock::shared().designator(false), "AM");
    EXPECT_EQ(engine::SystemDeviceClock::shared().designator(true), "PM");
}

TEST(DeviceClockTest, FakeClockIsCurrentWhileItLivesAndNestsBack) {
    EXPECT_EQ(&engine::DeviceClock::current(), &engine::SystemDeviceClock::shared());
    {
        engine::FakeDeviceClock outer;
        outer.setTimeOfDay(23, 59);
        EXPECT_EQ(engine::DeviceClock::current().now().minute, 59);
        {
            engine::FakeDeviceClock inner;
            inner.setTimeOfDay(0, 5);
            EXPECT_EQ(&engine::DeviceClock::current(), &inner);
        }
        EXPECT_EQ(&engine::DeviceClock::current(), &outer);
    }
    EXPECT_EQ(&engine::DeviceClock::current(), &engine::SystemDeviceClock::shared());
}

} // namespace
