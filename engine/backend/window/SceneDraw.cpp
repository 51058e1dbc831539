// Draws the world through its cameras, in increasing depth; a camera that clears nothing draws
// over the picture beneath it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/World.h"
#include "engine/anim/Animator.h"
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

// Simple state-driven poses of animated objects: a barrier arm raised or lowered, a switch's
// points thrown, doors slid open, a horn's pulse. The pose turns the animator's object (and the
// meshes under it) about its own origin; it eases over half a second from the last change.
struct Pose {
    Quat turn;
    Vec3 slide;
    float pulse = 1;
};

float ease(double age) { return age < 0 ? 1.0f : float(std::clamp(age / 0.5, 0.0, 1.0)); }

// The pose of a pair of opposite triggers: the most recently set one wins.
float pairState(const Animator& a, const char* on, const char* off) {
    double tOn = a.triggerAge(on), tOff = a.triggerAge(off);
    if (tOn < 0 && tOff < 0) return 0;
    bool isOn = tOff < 0 || (tOn >= 0 && tOn < tOff);
    float k = ease(isOn ? tOn : tOff);
    return isOn ? k : 1 - k;
}

std::optional<Pose> poseOf(const Animator& a, const std::string& mesh) {
    if (!a.enabled()) return std::nullopt;
    Pose p;
    bool any = false;
    if (mesh == "barrier" || a.triggerAge("goDown") >= 0 || a.triggerAge("goUp") >= 0) {
        // Barriers stand raised (80°) until lowered.
        float down = pairState(a, "goDown", "goUp");
        p.turn = Quat::euler(0, 0, 80.0f * (1 - down));
        any = true;
    }
    if (a.triggerAge("goTurn") >= 0 || a.triggerAge("goStraight") >= 0) {
        p.turn = Quat::euler(0, 6.0f * pairState(a, "goTurn", "goStraight"), 0);
        any = true;
    }
    for (const char* name : {"open", "isOpen", "doorsOpen"})
        if (auto it = a.bools.find(name); it != a.bools.end()) {
            p.slide = Vec3{it->second ? 0.9f : 0.0f, 0, 0};
            any = true;
        }
    if (double h = a.triggerAge("horn"); h >= 0 && h < 0.6) {
        p.pulse = 1 + 0.08f * std::sin(float(h) * 30.0f);
        any = true;
    }
    return any ? std::optional<Pose>(p) : std::nullopt;
}

// The animator governing a mesh: on its object or the nearest ancestor.
const Animator* animatorOf(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* a = g->getComponent<Animator>()) return a;
    return nullptr;
}

gl::Mat4 rigidInverse(Vec3 t, Quat q) {
    Quat inv = q.conjugate();
    gl::Mat4 r = gl::Mat4::trs({}, inv, {1, 1, 1});
    Vec3 it = inv * (t * -1.0f);
    r.at(0, 3) = it.x;
    r.at(1, 3) = it.y;
    r.at(2, 3) = it.z;
    return r;
}

void queueMeshes(const Drawables& d, gl::GlRenderer& r) {
    for (MeshRenderer* m : d.meshes) {
        const GameObject& go = m->gameObject();
        gl::Mat4 model = gl::Mat4::trs(go.position(), go.rotation(), go.lossyScale());
        if (const Animator* a = animatorOf(go))
            if (auto pose = poseOf(*a, m->mesh)) {
                const GameObject& ag = a->gameObject();
                Vec3 ap = ag.position();
                Quat aq = ag.rotation();
                gl::Mat4 local = gl::Mat4::trs(pose->slide, pose->turn, Vec3{1, 1, 1} * pose->pulse);
                model = gl::Mat4::trs(ap, aq, {1, 1, 1}) * local * rigidInverse(ap, aq) * model;
            }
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
