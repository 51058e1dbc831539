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

TEST(UIInput, KeyCodesReadTheSameKeysAsTheirNames) {
    // Every spelling of a key has the code of its canonical name; no key has none.
    for (const char* name : {"escape", "Esc", "BACK", "enter", "w", "W", "7", "f12", "leftshift", "Space"}) {
        SCOPED_TRACE(name);
        const KeyCode k = Input::keyCode(name);
        EXPECT_TRUE(k);
        EXPECT_EQ(k.id, Input::keyCode(Input::keyName(name)).id);
    }
    EXPECT_EQ(Input::keyCode("esc").id, Input::keyCode("escape").id);
    EXPECT_NE(Input::keyCode("w").id, Input::keyCode("s").id);
    EXPECT_NE(Input::keyCode("f1").id, Input::keyCode("f12").id);
    for (const char* bad : {"", "hyperspace", "\xff", "f13", "ww"}) EXPECT_FALSE(Input::keyCode(bad)) << bad;

    World w;
    Input* in = w.service<Input>();
    const KeyCode up = Input::keyCode("up"), space = Input::keyCode("space"), a = Input::keyCode("a");
    in->pushKeyDown("UP");
    in->pushKeyDown("space");
    w.runFrames(1);
    EXPECT_TRUE(in->getKey(up) && in->getKeyDown(up) && in->getKey(space));
    EXPECT_FALSE(in->getKey(a) || in->getKey(KeyCode{}));
    in->releaseAll();
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyUp(up) && in->getKeyUp("space") && !in->getKey(space) && !in->anyKey());
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyUp(up));
}
