/*
 * Eases an object around a target once per late update: heading and height each move a fraction of
 * the way, then the object is placed behind the target and turned to face it.
 */
#include "editor/SmoothFollow.h"

#include <cmath>

#include "engine/World.h"

namespace Ostrel::Ferrawick {

void SmoothFollow::bind(engine::Binder<SmoothFollow>& b) {
    b.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("heightDamping", &SmoothFollow::heightDamping);
}
RR_REGISTER(SmoothFollow)

namespace {
// Interpolates between two headings along the shorter arc.
float lerpAngle(float a, float b, float t) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 to 10
    // gives -340, then 20. The result may pass 360.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * engine::clamp01(t);
}
} // namespace

void SmoothFollow::lateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    engine::GameObject& self = gameObject();
    const float dt = float(world().deltaTime());
    const float wantedAngle = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    const float angle = lerpAngle(self.eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float h = engine::lerpf(self.position().y, wantedHeight, heightDamping * dt);
    const engine::Quat turn = engine::Quat::euler(0, angle, 0);
    engine::Vec3 pos = t->position() - (turn * engine::Vec3::forward()) * distance;
    // The offset is turned about the vertical axis only, so the eased height replaces the target's
    // own.
    pos.y = h;
    self.setPosition(pos);
    self.lookAt(t->position());
}

} // namespace Ostrel::Ferrawick
