/*
 * Keeps its object a fixed horizontal distance behind the target, while heading and height are
 * eased and carried between frames in yaw_ and y_. The first lateUpdate with a target, or the
 * first after snap(), takes both wanted values at once; later ones close part of the gap.
 */
#include "engine/motion/CarFollowCamera.h"

#include <cmath>

#include "engine/World.h"

namespace engine {

void CarFollowCamera::bind(Binder<CarFollowCamera>& b) {
    b.field("target", &CarFollowCamera::target)
        .field("distance", &CarFollowCamera::distance)
        .field("height", &CarFollowCamera::height)
        .field("lookAtHeight", &CarFollowCamera::lookAtHeight)
        .field("heightDamping", &CarFollowCamera::heightDamping)
        .field("rotationDamping", &CarFollowCamera::rotationDamping)
        .method("snap", &CarFollowCamera::snap);
}
RR_REGISTER(CarFollowCamera)

namespace {
// Exponential easing: the same path whatever the frame rate.
float follow(float current, float wanted, float damping, float dt) {
    return current + (wanted - current) * (1.0f - std::exp(-damping * dt));
}
// The signed shortest turn from a to b, degrees.
float deltaAngle(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes +20, so the camera turns the short way
    // through 0. The fmod also copes with yaw_, which is never wrapped.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
} // namespace

void CarFollowCamera::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const Vec3 tp = t->position();
    const float wantedYaw = t->rotation().eulerYaw();
    const float wantedY = tp.y + height;
    if (!snapped_) {
        yaw_ = wantedYaw;
        y_ = wantedY;
        snapped_ = true;
    } else {
        const float dt = float(world().deltaTime());
        yaw_ = yaw_ + deltaAngle(yaw_, wantedYaw) * (1.0f - std::exp(-rotationDamping * dt));
        y_ = follow(y_, wantedY, heightDamping, dt);
    }
    Vec3 back = Quat::euler(0, yaw_, 0) * Vec3::back();
    Vec3 pos = tp + back * distance;
    // Replaces the target's own height, so bumps reach the camera's position only through the
    // easing.
    pos.y = y_;
    GameObject& go = gameObject();
    go.setPosition(pos);
    go.lookAt(tp + Vec3::up() * lookAtHeight);
}

} // namespace engine
