#pragma once
// A rigid body. A dynamic body (not kinematic) falls with gravity and is pushed out of static
// and kinematic solid colliders; a kinematic body moves only when told (movePosition or its
// transform). Colliders on the body's object and on its descendants belong to it.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace engine {

class Physics;

class Rigidbody : public Component {
    RR_COMPONENT(Rigidbody, Component)
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    /// Metres per second; integrated for dynamic bodies, ignored for kinematic ones.
    Vec3 velocity;

    /// Moves the body to `position` when physics next runs (in the current step when called from
    /// fixedUpdate); a kinematic body's velocity in collision reports follows from the move.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    /// A force (newtons) applied over the next fixed step of a dynamic body.
    void addForce(Vec3 force);
    /// An instant change of velocity of a dynamic body (newton seconds / mass).
    void addImpulse(Vec3 impulse);

    /// The velocity collision reports use: `velocity` before this step's contacts for a dynamic
    /// body, the last step's displacement over the step for a kinematic one.
    Vec3 contactVelocity() const { return reportVelocity_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    Physics* physics_ = nullptr;
    uint64_t serial_ = 0;
    bool hasMove_ = false, hasTurn_ = false;
    Vec3 movePos_;
    Quat moveRot_;
    Vec3 force_;
    Vec3 lastPos_;
    uint64_t lastPosPose_ = 0; ///< the object's pose version lastPos_ was read at
    bool hasLastPos_ = false;
    bool seenKinematic_ = false; ///< isKinematic as the last fixed step saw it
    Vec3 reportVelocity_;
};

} // namespace engine
