// The on-screen pedals and wheel for the car the follow camera is given.
#include "MotionKit.h"

#include "engine/motion/CarControlPanel.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace motiontest;

// Drives the fixture's truck through a panel that holds no car of its own. An input goes from the
// panel to its camera, and from the camera's target to the car, so both links must be set before a
// press has any effect. Speed comes back along the same path to the label.
TEST_F(TruckFixture, ControlPanelDrivesTheFollowCamerasTarget) {
    GameObject* panelObj = w.createObject("Panel");
    auto* panel = panelObj->addComponent<CarControlPanel>();
    panel->setThrottle(1); // no camera yet: nothing to drive, nothing happens
    EXPECT_EQ(car->throttle, 0.0f);
    GameObject* camObj = w.createObject("Camera");
    auto* cam = camObj->addComponent<CarFollowCamera>();
    panel->camera = cam;
    cam->target = truck;
    panel->setThrottle(1);
    panel->setSteer(-0.5f);
    w.runFrames(30);
    EXPECT_GT(car->speed(), 1.0f);
    EXPECT_EQ(car->steer, -0.5f);
    panel->setBrake(1);
    EXPECT_EQ(car->brake, 1.0f);
    panelObj->setActive(false); // the panel hidden: the pedals are let go
    EXPECT_EQ(car->throttle, 0.0f);
    EXPECT_EQ(car->brake, 0.0f);
    EXPECT_EQ(car->steer, 0.0f);
}

TEST_F(TruckFixture, ControlPanelShowsTheCarsSpeedInItsLabel) {
    GameObject* panelObj = w.createObject("Panel");
    auto* panel = panelObj->addComponent<CarControlPanel>();
    auto* label = w.createObject("Speed")->addComponent<Text>();
    // The dash is a marker: a panel that wrote anything without a car, even "0", would replace it.
    label->text = "-";
    panel->speedText = label;
    w.runFrames(1);
    EXPECT_EQ(label->text, "-") << "no car yet: the label is left as it is";
    auto* cam = w.createObject("Camera")->addComponent<CarFollowCamera>();
    panel->camera = cam;
    cam->target = truck;
    w.runFrames(1);
    EXPECT_EQ(label->text, "0");
    car->setThrottle(1);
    w.runFrames(60);
    // Metres per second times 3.6 gives km/h. A second at 8 m/s² is about 8 m/s, so the label
    // reads near 29.
    EXPECT_EQ(label->text, std::to_string(std::lround(car->speed() * 3.6f)));
    EXPECT_GT(std::stoi(label->text), 10);
}
