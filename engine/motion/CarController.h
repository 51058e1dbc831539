#pragma once
// An arcade truck. Throttle, brake and steer inputs (−1..1) come from the game's on-screen
// pedals and wheel (setThrottle/setBrake/setSteer) or, with `useKeyboard`, the arrow keys or WASD. Each
// fixed step the speed eases toward the throttle's share of maxSpeed, the truck turns in
// proportion to its speed, stops dead against static solids ahead (ray casts of the physics
// service, its own hierarchy ignored) and falls with `gravity` until it stands on a collider.
// The object's pivot is the bottom of the wheels. Without a physics service it drives on the
// flat at its height.
#include "engine/Reflect.h"

namespace engine {

class Rigidbody;

class CarController : public Component {
    RR_COMPONENT(CarController, Component)
public:
    float throttle = 0;  ///< −1 (reverse) .. 1
    float brake = 0;     ///< 0 .. 1
    float steer = 0;     ///< −1 (left) .. 1 (right)
    float maxSpeed = 20; ///< metres per second, forward
    float maxReverseSpeed = 5;
    float acceleration = 8; ///< metres per second², at full throttle
    float brakeDeceleration = 20;
    float coastDeceleration = 3; ///< with neither pedal pressed
    float turnRate = 60;         ///< degrees per second at full lock and speed
    float gravity = 9.81f;       ///< metres per second²
    float bumperDistance = 2.5f; ///< from the pivot to the front (and back) bumper
    bool useKeyboard = false;    ///< arrows or WASD: up/down throttle and reverse, left/right steer, space brakes

    void setThrottle(float v);
    void setBrake(float v);
    void setSteer(float v);
    /// Signed speed along the truck's forward, metres per second.
    float speed() const { return speed_; }
    bool grounded() const { return grounded_; }
    /// Set by the step that ran the truck into something; cleared when it moves freely again.
    bool blocked() const { return blocked_; }
    /// Stops the truck where it is.
    void stopNow();

    void fixedUpdate() override;

private:
    void readKeyboard();
    float speed_ = 0;
    float fallSpeed_ = 0;
    bool grounded_ = true;
    bool blocked_ = false;
    bool keyboardDriving_ = false;
    ComponentLookup<Rigidbody> body_;
};

} // namespace engine
