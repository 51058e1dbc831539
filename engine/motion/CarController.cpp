#include "engine/motion/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

namespace engine {

void CarController::bind(Binder<CarController>& b) {
    b.field("throttle", &CarController::throttle)
        .field("brake", &CarController::brake)
        .field("steer", &CarController::steer)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .field("acceleration", &CarController::acceleration)
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .field("coastDeceleration", &CarController::coastDeceleration)
        .field("turnRate", &CarController::turnRate)
        .field("gravity", &CarController::gravity)
        .field("bumperDistance", &CarController::bumperDistance)
        .field("useKeyboard", &CarController::useKeyboard)
        .property<float>("speed", [](const CarController& c) { return c.speed(); })
        .property<bool>("grounded", [](const CarController& c) { return c.grounded(); })
        .method("setThrottle", &CarController::setThrottle)
        .method("setBrake", &CarController::setBrake)
        .method("setSteer", &CarController::setSteer)
        .method("stopNow", &CarController::stopNow);
}
RR_REGISTER(CarController)

namespace {
// Rays start this far above the pivot so the ground under the wheels is not inside them.
constexpr float kProbeHeight = 0.5f;
// Ground this close below the wheels holds the truck (slopes and small steps).
constexpr float kSnapDistance = 0.3f;
// Speeds below this are a standstill.
constexpr float kStopped = 1e-3f;

float approach(float v, float target, float step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}
} // namespace

void CarController::setThrottle(float v) { throttle = std::clamp(v, -1.0f, 1.0f); }
void CarController::setBrake(float v) { brake = std::clamp(v, 0.0f, 1.0f); }
void CarController::setSteer(float v) { steer = std::clamp(v, -1.0f, 1.0f); }

void CarController::stopNow() {
    speed_ = 0;
    fallSpeed_ = 0;
}

void CarController::readKeyboard() {
    const Input* in = world().service<Input>();
    if (!in) return;
    // Arrows or WASD, looked up by code: this runs every step.
    struct Keys {
        KeyCode up, w, down, s, right, d, left, a, space;
    };
    static const Keys k{Input::keyCode("up"),   Input::keyCode("w"),     Input::keyCode("down"),
                        Input::keyCode("s"),    Input::keyCode("right"), Input::keyCode("d"),
                        Input::keyCode("left"), Input::keyCode("a"),     Input::keyCode("space")};
    auto key = [&](KeyCode one, KeyCode other) { return in->getKey(one) || in->getKey(other) ? 1.0f : 0.0f; };
    const float t = key(k.up, k.w) - key(k.down, k.s);
    const float s = key(k.right, k.d) - key(k.left, k.a);
    const float b = in->getKey(k.space) ? 1.0f : 0.0f;
    // Keys drive while held; letting go of the last one hands the pedals back, released.
    const bool held = t != 0 || s != 0 || b != 0;
    if (held || keyboardDriving_) {
        throttle = t;
        steer = s;
        brake = b;
    }
    keyboardDriving_ = held;
}

void CarController::fixedUpdate() {
    if (useKeyboard) readKeyboard();
    const float dt = float(world().deltaTime());
    if (dt <= 0) return;
    const float t = std::clamp(throttle, -1.0f, 1.0f);
    const float b = std::clamp(brake, 0.0f, 1.0f);
    const float s = std::clamp(steer, -1.0f, 1.0f);

    // Speed: the throttle sets a target share of the top speed; brake and drag pull toward 0.
    if (b > 0) speed_ = approach(speed_, 0, brakeDeceleration * b * dt);
    if (t > 0 && speed_ >= -kStopped) {
        float target = maxSpeed * t;
        speed_ = approach(speed_, target, (speed_ < target ? acceleration * t : coastDeceleration) * dt);
    } else if (t < 0 && speed_ <= kStopped) {
        float target = -maxReverseSpeed * -t;
        speed_ = approach(speed_, target, (speed_ > target ? acceleration * -t : coastDeceleration) * dt);
    } else if (t != 0) {
        // Throttle against the motion brakes first.
        speed_ = approach(speed_, 0, brakeDeceleration * std::fabs(t) * dt);
    } else if (b == 0) {
        speed_ = approach(speed_, 0, coastDeceleration * dt);
    }

    GameObject& go = gameObject();
    // Turning follows the wheels: none at a standstill, reversed when backing up.
    const float turnShare = std::clamp(speed_ / 5.0f, -1.0f, 1.0f);
    Vec3 euler = go.eulerAngles();
    float yaw = euler.y + s * turnRate * turnShare * dt;
    Quat rot = Quat::euler(0, yaw, 0);
    Vec3 pos = go.position();
    Vec3 heading = rot * Vec3::forward();

    Physics* physics = world().service<Physics>();
    float move = speed_ * dt;
    blocked_ = false;
    if (physics && std::fabs(move) > 0) {
        Vec3 dir = move > 0 ? heading : -heading;
        RaycastHit hit;
        float reach = std::fabs(move) + bumperDistance;
        if (physics->raycast(pos + Vec3::up() * kProbeHeight, dir, reach, hit, &go)) {
            float room = std::max(0.0f, hit.distance - bumperDistance);
            if (room < std::fabs(move)) {
                move = move > 0 ? room : -room;
                speed_ = 0;
                blocked_ = true;
            }
        }
    }
    pos += heading * move;

    if (physics) {
        RaycastHit ground;
        float fall = std::max(fallSpeed_ + gravity * dt, 0.0f) * dt;
        if (physics->raycast(pos + Vec3::up() * kProbeHeight, Vec3::down(), kProbeHeight + kSnapDistance + fall, ground,
                             &go)) {
            pos.y = ground.point.y;
            fallSpeed_ = 0;
            grounded_ = true;
        } else {
            fallSpeed_ += gravity * dt;
            pos.y -= fallSpeed_ * dt;
            grounded_ = false;
        }
    }

    Quat full = Quat::euler(euler.x, yaw, euler.z);
    if (auto* body = body_.get(go); body && body->isKinematic) {
        body->movePosition(pos);
        body->moveRotation(full);
    } else {
        // A truck standing still keeps its pose untouched, so what rides on it is not moved either.
        go.setPositionAndRotation(pos, full);
    }
}

} // namespace engine
