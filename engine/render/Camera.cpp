/*
 * Exposes the camera's settings to reflection and converts between screen pixels and world space.
 * Both conversions pass through normalised coordinates and use the object's position and rotation
 * but not its scale. They have to stay inverse to each other, so a change to the projection in one
 * needs the same change in the other.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/World.h"

namespace engine {

void Camera::bind(Binder<Camera>& b) {
    b.field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("minAspect", &Camera::minAspect)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .staticProperty<Camera*>("main", [] { return Camera::main(); });
}
RR_REGISTER(Camera)

namespace {
// A screen without height counts as square, which avoids dividing by zero.
float aspectOf(float w, float h) { return h > 0 ? w / h : 1.0f; }
} // namespace

Camera::Ray Camera::screenPointToRay(float x, float y, float screenW, float screenH) const {
    const GameObject& go = gameObject();
    const Quat rot = go.rotation();
    // Normalised device coordinates, -1..1 from the bottom-left corner.
    const float nx = screenW > 0 ? 2.0f * x / screenW - 1.0f : 0.0f;
    // For example, y = 450 on a 600-pixel-high screen gives 0.5.
    const float ny = screenH > 0 ? 2.0f * y / screenH - 1.0f : 0.0f;
    const float aspect = aspectOf(screenW, screenH);
    if (orthographic) {
        const float half = orthographicHalfHeight(aspect);
        Vec3 local{nx * half * aspect, ny * half, nearClipPlane};
        return {go.position() + rot * local, (rot * Vec3::forward()).normalized()};
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // With z at 1, multiplying by nearClipPlane puts the origin at exactly that depth. Normalising
    // first would pull off-centre origins short of the plane.
    Vec3 dirLocal = Vec3{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    // The origin sits where the ray crosses the near plane.
    return {go.position() + rot * (dirLocal * nearClipPlane), (rot * dirLocal).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 p, float screenW, float screenH) const {
    const GameObject& go = gameObject();
    const Vec3 local = go.rotation().inverse() * (p - go.position());
    const float aspect = aspectOf(screenW, screenH);
    float nx, ny;
    if (orthographic) {
        const float half = orthographicHalfHeight(aspect);
        nx = half > 0 ? local.x / (half * aspect) : 0.0f;
        ny = half > 0 ? local.y / half : 0.0f;
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // Keeps a point level with the camera from dividing by zero. Points clearly behind keep
        // their negative depth and come out mirrored, so callers need to check the returned z.
        const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        nx = local.x / (z * tanHalf * aspect);
        ny = local.y / (z * tanHalf);
    }
    return {(nx + 1.0f) * 0.5f * screenW, (ny + 1.0f) * 0.5f * screenH, local.z};
}

// Searches afresh on each call; a tagged object that is inactive or has no enabled camera is
// passed over for the next one.
Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    for (GameObject* g : w->findAllWithTag("MainCamera")) {
        if (!g->activeInHierarchy()) continue;
        for (Camera* c : g->getComponents<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

} // namespace engine
