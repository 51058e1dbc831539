#pragma once
// What the motion tests share: a world with its tween service, and a truck on flat ground.
#include <gtest/gtest.h>

#include <cmath>

#include "support/Expect.h"

#include "engine/World.h"
#include "engine/motion/CarController.h"
#include "engine/motion/CarFollowCamera.h"
#include "engine/motion/Tweens.h"
#include "engine/motion/UIParticleBurst.h"
#include "engine/motion/WaypointMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

namespace motiontest {

using namespace engine;

// Motion settles to within a millimetre.
constexpr float kTol = 1e-3f;

struct MotionFixture : ::testing::Test {
    World w;
    Tweens& tweens() { return *w.service<Tweens>(); }
};

struct TruckFixture : MotionFixture {
    GameObject* truck = nullptr;
    CarController* car = nullptr;
    void SetUp() override {
        GameObject* ground = w.createObject("Ground");
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {200, 1, 400};
        truck = w.createObject("Truck");
        // The truck's own collider must not stop it.
        truck->addComponent<BoxCollider>()->size = {2, 2, 5};
        car = truck->addComponent<CarController>();
        car->maxSpeed = 20;
        car->acceleration = 8;
    }
};

} // namespace motiontest
