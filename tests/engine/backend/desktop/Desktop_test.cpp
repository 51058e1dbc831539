// The desktop backend: the system clock and the address opener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/backend/desktop/Desktop.h"

using namespace engine;

// The address is refused with an error that quotes it; an empty one is refused too.
TEST(Desktop, TheOpenerRefusesWhatItWouldReadAsAnOption) {
    std::string err;
    EXPECT_FALSE(openWithDesktop("--help", err));
    EXPECT_NE(err.find("--help"), std::string::npos);
    EXPECT_FALSE(openWithDesktop("", err));
}

TEST(Desktop, TheSystemClockReadsNow) {
    const double before = double(std::time(nullptr));
    const ClockReading r = systemClock();
    // time() truncates to whole seconds, so a second of slack on each side absorbs the rounding.
    EXPECT_GE(r.utcSeconds, before - 1);
    EXPECT_LE(r.utcSeconds, double(std::time(nullptr)) + 1);
    EXPECT_LE(std::abs(r.offsetMinutes), 14 * 60);
}

TEST(Desktop, TheDeviceSetUpUsesTheSystemClockAndAnOpener) {
    Device device;
    // Asserted first, so the later false shows that useDesktop() made the switch.
    ASSERT_TRUE(device.clockIsVirtual());
    useDesktop(device);
    EXPECT_FALSE(device.clockIsVirtual());
    EXPECT_TRUE(bool(device.urlOpener));
}
