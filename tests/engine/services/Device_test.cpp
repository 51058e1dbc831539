// The device: addresses handed to the installed opener, the virtual clock.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

TEST_F(ServicesTest, OpenUrlGoesToTheInstalledOpenerOnly) {
    std::vector<std::string> opened;
    device.urlOpener = [&](const std::string& u) { opened.push_back(u); };
    device.openURL("https://example.org/a b");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b"});
}

TEST_F(ServicesTest, VirtualClockIsSettableAndMovesWithUnscaledFrameTime) {
    EXPECT_EQ(formatDateTime(device.now(), true), "2025-01-01T12:00:00+00:00");
    device.setNow({2025, 1, 31, 23, 59, 30, 120});
    w.setTimeScale(0.5);
    w.runFrames(60 * 45); // 45 s of frames, whatever the time scale
    EXPECT_EQ(device.now(), (LocalDateTime{2025, 2, 1, 0, 0, 15, 120}));
    EXPECT_EQ(device.utcNow(), (LocalDateTime{2025, 1, 31, 22, 0, 15, 0}));
    device.advance(30 * 3600);
    EXPECT_EQ(device.now(), (LocalDateTime{2025, 2, 2, 6, 0, 15, 120}));

    // A clock source (the window's real clock) is read instead, and `advance` shifts it.
    device.useClockSource([] { return ClockReading{1000.0, 60}; });
    EXPECT_FALSE(device.clockIsVirtual());
    device.advance(3600);
    EXPECT_EQ(device.now(), (LocalDateTime{1970, 1, 1, 2, 16, 40, 60}));
    device.setNow({2030, 5, 5, 5, 5, 5, 0}); // back to the virtual clock
    EXPECT_TRUE(device.clockIsVirtual());
    EXPECT_EQ(device.now(), (LocalDateTime{2030, 5, 5, 5, 5, 5, 0}));
}

} // namespace
