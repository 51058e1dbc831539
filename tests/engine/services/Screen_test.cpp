// The screen: its size, and no capture headless.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

TEST_F(ServicesTest, ScreenSizeAndHeadlessCapture) {
    auto& screen = *w.service<Screen>();
    // The width before any setSize call.
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_TRUE(screen.setSize(800, 600));
    // A side of zero is refused.
    EXPECT_FALSE(screen.setSize(0, 600));
    EXPECT_EQ(screen.height(), 600);
    Texture frame;
    std::string err;
    // The test opens no window, so capture fails and gives the reason through err.
    EXPECT_FALSE(screen.capture(frame, err));
    EXPECT_EQ(err, "screen capture is not available in headless mode");
}

} // namespace
