// The widget script commands: press on colliders and widgets, key taps.
#include <gtest/gtest.h>

#include <sstream>

#include "UIKit.h"
#include "engine/script/Runner.h"

using namespace engine;
using namespace uitest;

namespace {
/// Runs script lines on the world; the exit code.
int run(World& w, const std::string& lines) {
    std::ostringstream out, err;
    script::RunnerOptions opts;
    opts.out = &out;
    opts.err = &err;
    script::Runner runner(w, opts);
    return runner.runSource(lines, ".", "ui-test");
}
} // namespace

TEST(UICommands, PressReachesCollidersAndTheRealPointerToo) {
    UIScene s;
    GameObject* cell = s.w.createObject("Cell");
    cell->addComponent<BoxCollider>()->size = {2, 2, 2};
    auto* probe = cell->addComponent<UIMouseProbe>();
    EXPECT_EQ(run(s.w, "press /Cell"), 0);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(run(s.w, "press /Nowhere"), 2);
    s.w.createObject("Empty");
    EXPECT_EQ(run(s.w, "press /Empty"), 2); // neither a widget nor a collider

    // The pointer of a window goes through the main camera to the collider under it, on down
    // and on up, whatever the widgets above it do.
    GameObject* cam = s.w.createObject("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    cam->setPosition({0, 0, -10});
    probe->calls.clear();
    s.input->pushPointerDown({640, 360});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"down"});
    s.input->pushPointerUp({0, 0});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
}

TEST(UICommands, KeyTapIsDownOneFrameAndUpTheNext) {
    World w;
    Input* in = w.service<Input>();
    ASSERT_EQ(run(w, "key tap J"), 0);
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("j"));
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyUp("j"));
    EXPECT_EQ(run(w, "key tap hyperspace"), 2);
    EXPECT_EQ(run(w, "key press j"), 2);
}
