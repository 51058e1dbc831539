// Input latching: keys down for one frame, taps over two, unknown keys.
#include <gtest/gtest.h>

#include "UIKit.h"
#include "engine/Log.h"

using namespace engine;
using namespace uitest;

TEST(UIInput, KeysWentDownForExactlyOneFrameAndTapsSpreadOverTwo) {
    World w;
    Input* in = w.service<Input>();
    in->pushKeyDown("Escape");
    EXPECT_FALSE(in->getKey("escape")); // latched at the start of the next frame
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("escape"));
    EXPECT_TRUE(in->getKeyDown("back"));
    EXPECT_TRUE(in->getKey("esc"));
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyDown("escape"));
    EXPECT_TRUE(in->getKey("escape"));
    in->pushKeyDown("escape"); // held: no second "went down"
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyDown("escape"));
    in->pushKeyUp("escape");
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyUp("escape"));
    EXPECT_FALSE(in->getKey("escape"));
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyUp("escape"));

    // A tap (down and up before one frame) is down in one frame and up in the next; the pointer too.
    in->pushKeyDown("j");
    in->pushKeyUp("j");
    in->pushPointerDown({10, 10});
    in->pushPointerUp({10, 10});
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("j") && in->getKey("j") && !in->getKeyUp("j"));
    EXPECT_TRUE(in->pointerWentDown());
    w.runFrames(1);
    EXPECT_TRUE(!in->getKeyDown("j") && !in->getKey("j") && in->getKeyUp("j"));
    EXPECT_TRUE(in->pointerWentUp() && !in->pointerHeld());

    logbuf::drain();
    EXPECT_FALSE(in->getKey("hyperspace"));
    auto lines = logbuf::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[error] Input: there is no key named 'hyperspace'");
}
