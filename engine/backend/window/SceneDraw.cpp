// Draws the world through its cameras, in increasing depth; a camera that clears nothing draws
// over the picture beneath it.
#include <algorithm>

#include "engine/World.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/GlRenderer.h"
#include "engine/backend/window/Models.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Everything the frame draws, gathered in one walk of the hierarchy (active objects only).
struct Drawables {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
};

Drawables gather(World& world) {
    Drawables d;
    std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeSelf()) continue;
        for (auto& c : g->components()) {
            if (!c->enabled()) continue;
            Component* p = c.get();
            if (auto* m = dynamic_cast<MeshRenderer*>(p)) d.meshes.push_back(m);
            else if (auto* s = dynamic_cast<SpriteRenderer*>(p)) d.sprites.push_back(s);
            else if (auto* l = dynamic_cast<Light*>(p)) d.lights.push_back(l);
            else if (auto* cam = dynamic_cast<Camera*>(p)) d.cameras.push_back(cam);
        }
        const auto& ch = g->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return d;
}

gl::Lighting gatherLights(World& world, const std::vector<Light*>& lights) {
    gl::Lighting L;
    if (auto* rs = world.service<RenderSettings>()) {
        L.ambient = rs->ambientLight;
        L.fog = rs->fog;
        L.fogColor = rs->fogColor;
        L.fogStart = rs->fogStartDistance;
        L.fogEnd = rs->fogEndDistance;
    }
    for (Light* l : lights) {
        if (l->lightType == LightType::Directional) {
            if (L.hasSun) continue;  // the first directional light is the sun
            L.hasSun = true;
            L.sunDirection = l->gameObject().forward();
            L.sunColor = l->color;
            L.sunIntensity = l->intensity;
        } else {
            L.points.push_back({l->gameObject().position(), l->color, l->intensity, l->range});
        }
    }
    return L;
}

void queueMeshes(const Drawables& d, gl::GlRenderer& r) {
    for (MeshRenderer* m : d.meshes) {
        const GameObject& go = m->gameObject();
        gl::Mat4 model = gl::Mat4::trs(go.position(), go.rotation(), go.lossyScale());
        for (const gl::ModelPart& part : gl::modelParts(m->mesh)) {
            gl::Mat4 local = gl::Mat4::trs(part.position, Quat::euler(part.euler), part.scale);
            Color c = part.ownColor ? part.tint
                                    : Color{m->color.r * part.tint.r, m->color.g * part.tint.g,
                                            m->color.b * part.tint.b, m->color.a * part.tint.a};
            r.add(part.primitive, model * local, c, m->texture.get());
        }
    }
    // Sprites: quads of 100 pixels a metre, unlit, in the x-y plane of their object.
    for (SpriteRenderer* s : d.sprites) {
        if (!s->sprite) continue;
        const GameObject& go = s->gameObject();
        Vec3 size{s->sprite->width() / 100.0f * (s->flipX ? -1.0f : 1.0f),
                  s->sprite->height() / 100.0f * (s->flipY ? -1.0f : 1.0f), 1};
        gl::Mat4 model = gl::Mat4::trs(go.position(), go.rotation(), scale(go.lossyScale(), size));
        r.add(gl::Primitive::Quad, model, s->color, s->sprite->texture.get(), true);
    }
}

} // namespace

void drawScene(World& world, gl::GlRenderer& r, int width, int height) {
    Drawables d = gather(world);
    std::vector<Camera*> cams = d.cameras;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    r.setViewport(0, 0, width, height);
    if (cams.empty()) {
        r.clear(1, Color{0.05f, 0.05f, 0.07f, 1});
        return;
    }
    r.setLighting(gatherLights(world, d.lights));
    const float aspect = float(width) / float(std::max(height, 1));
    for (Camera* cam : cams) {
        const GameObject& go = cam->gameObject();
        r.clear(int(cam->clearFlags), cam->backgroundColor);
        gl::Mat4 proj = cam->orthographic
                            ? gl::Mat4::orthographic(cam->orthographicSize, aspect, cam->nearClipPlane, cam->farClipPlane)
                            : gl::Mat4::perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
        r.setCamera(gl::Mat4::view(go.position(), go.rotation()), proj, go.position());
        queueMeshes(d, r);
        r.flush();
    }
}

} // namespace engine
