// Draws the world through its cameras, in increasing depth; a camera that clears nothing draws
// over the picture beneath it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/Resources.h"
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

// How far a barrier is down: the triggers "goDown"/"goUp" and the bool "closeBarrier" (set by
// whoever closes the road), the latest change winning. A bool set in the scene is settled.
float barrierDown(const Animator& a) {
    double best = -1;
    bool down = false;
    auto consider = [&](double age, bool isDown) {
        if (age >= 0 && (best < 0 || age < best)) {
            best = age;
            down = isDown;
        }
    };
    consider(a.triggerAge("goDown"), true);
    consider(a.triggerAge("goUp"), false);
    const bool closed = a.getBool("closeBarrier");
    consider(a.boolAge("closeBarrier"), closed);
    if (best < 0) return closed ? 1.0f : 0.0f;
    float k = ease(best);
    return down ? k : 1 - k;
}

std::optional<Pose> poseOf(const Animator& a, const std::string& mesh) {
    if (!a.enabled()) return std::nullopt;
    Pose p;
    bool any = false;
    if (mesh == "barrier" || a.triggerAge("goDown") >= 0 || a.triggerAge("goUp") >= 0 ||
        a.bools.count("closeBarrier")) {
        // Barriers stand raised (80°) until lowered.
        float down = barrierDown(a);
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

// Where the moving parts of a model stand (PartMotion): the doors' opening and the stride.
struct PartState {
    float doorsOpen = 0; ///< 0 closed … 1 open, eased over half a second
    float stride = 0;    ///< sine of the walking phase, 0 while standing
    bool any() const { return doorsOpen > 0 || stride != 0; }
};

PartState partStateOf(const Animator& a) {
    PartState st;
    if (!a.enabled()) return st;
    if (a.bools.count("open_trainDoors")) {
        float k = ease(a.boolAge("open_trainDoors"));
        st.doorsOpen = a.getBool("open_trainDoors") ? k : 1 - k;
    }
    if (a.getBool("isWalking")) {
        // About two steps a second, from the moment the walk began.
        double age = std::max(0.0, a.boolAge("isWalking"));
        st.stride = float(std::sin(age * 2.0 * kPi * 1.0));
    }
    return st;
}

// The extra pose of one moving part inside its model.
gl::Mat4 partMotion(const gl::ModelPart& part, const PartState& st) {
    using PM = gl::PartMotion;
    if (part.moves == PM::Door) return gl::Mat4::trs(part.motion * st.doorsOpen, {}, {1, 1, 1});
    float angle = 0;
    switch (part.moves) {
    case PM::LegLeft:
        angle = 28 * st.stride;
        break;
    case PM::LegRight:
        angle = -28 * st.stride;
        break;
    case PM::ArmLeft:
        angle = -22 * st.stride;
        break;
    case PM::ArmRight:
        angle = 22 * st.stride;
        break;
    default:
        return gl::Mat4::trs({}, {}, {1, 1, 1});
    }
    // Turned about x at the joint.
    return gl::Mat4::trs(part.motion, Quat::euler(angle, 0, 0), {1, 1, 1}) *
           gl::Mat4::trs(part.motion * -1.0f, {}, {1, 1, 1});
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

// A seeded model's variant follows the object: fixed the first time it is drawn, from its name
// and where it stood, so scenery varies from place to place and a moving car keeps its look.
uint32_t variantSeed(const MeshRenderer* m) {
    static std::unordered_map<const MeshRenderer*, uint32_t> seeds;
    if (auto it = seeds.find(m); it != seeds.end()) return it->second;
    if (seeds.size() > 100000) seeds.clear();
    const GameObject& go = m->gameObject();
    Vec3 p = go.position();
    uint32_t h = uint32_t(std::hash<std::string>()(go.name));
    for (float v : {p.x, p.y, p.z}) h = (h ^ uint32_t(int32_t(std::lround(v * 4)))) * 16777619u;
    h ^= h >> 15;
    seeds.emplace(m, h);
    return h;
}

bool isSwitchLamp(const std::string& mesh) { return mesh.rfind("switch_lamp_", 0) == 0; }

Color partColor(const gl::ModelPart& part, Color rc) {
    switch (part.paint) {
    case gl::Paint::Own: return part.tint;
    case gl::Paint::Body: return rc == Color::white() ? part.tint : rc;
    case gl::Paint::Tint: break;
    }
    return Color{rc.r * part.tint.r, rc.g * part.tint.g, rc.b * part.tint.b, rc.a * part.tint.a};
}

// Skips models outside the camera's view (with a margin, so casters just outside still throw
// their shadows in) and models too small on the screen to show.
struct Culler {
    float planes[6][4];
    float pixelsPerMetre = 0; ///< at 1 m depth (perspective) or anywhere (orthographic)
    bool orthographic = false;
    Vec3 eye, forward;

    Culler(const gl::Mat4& viewProj, const gl::Mat4& proj, int height, Vec3 eyePos, Vec3 fwd, bool ortho)
        : orthographic(ortho), eye(eyePos), forward(fwd) {
        for (int i = 0; i < 6; ++i) {
            int row = i / 2;
            float sign = i % 2 ? -1.0f : 1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) planes[i][c] = viewProj.at(3, c) + sign * viewProj.at(row, c);
            for (int c = 0; c < 3; ++c) len += planes[i][c] * planes[i][c];
            len = std::sqrt(std::max(len, 1e-20f));
            for (float& v : planes[i]) v /= len;
        }
        pixelsPerMetre = proj.at(1, 1) * float(height) * 0.5f;
    }

    /// The model's radius on the screen in pixels; 0 when it is out of view or too small to show.
    float pixels(Vec3 c, float r) const {
        const float margin = 6;
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -(r + margin)) return 0;
        float px = r * pixelsPerMetre;
        if (!orthographic) px /= std::max(dot(c - eye, forward), 0.1f);
        return px >= 0.5f ? px : 0;
    }
};

// Below these radii on the screen a model draws only its larger parts, then only its largest.
constexpr float kCoarsePixels = 40, kTinyPixels = 8;

void queueMeshes(const Drawables& d, gl::GlRenderer& r, std::vector<gl::PointLight>* modelLights, const Culler& cull) {
    for (MeshRenderer* m : d.meshes) {
        const GameObject& go = m->gameObject();
        gl::Mat4 model = gl::Mat4::trs(go.position(), go.rotation(), go.lossyScale());
        const gl::Model* shape = nullptr;
        PartState moving;
        if (const Animator* a = animatorOf(go)) {
            moving = partStateOf(*a);
            if (isSwitchLamp(m->mesh)) {
                // A switch's lamp stays put and shows which way the points lie.
                bool turned = pairState(*a, "goTurn", "goStraight") > 0.5f;
                shape = &gl::model(turned ? m->mesh + "#turned" : m->mesh);
            } else if (auto pose = poseOf(*a, m->mesh)) {
                const GameObject& ag = a->gameObject();
                Vec3 ap = ag.position();
                Quat aq = ag.rotation();
                gl::Mat4 local = gl::Mat4::trs(pose->slide, pose->turn, Vec3{1, 1, 1} * pose->pulse);
                model = gl::Mat4::trs(ap, aq, {1, 1, 1}) * local * rigidInverse(ap, aq) * model;
            }
        }
        if (!shape) shape = &gl::model(m->mesh, gl::hasVariants(m->mesh) ? variantSeed(m) : 0);
        const Vec3 s = go.lossyScale();
        const float grow = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float px = cull.pixels(model.transformPoint(shape->centre), shape->radius * grow + 0.5f);
        if (px <= 0) continue;
        const Texture* tex = m->texture.get();
        const auto& parts = px < kTinyPixels ? shape->tiny : px < kCoarsePixels ? shape->coarse : shape->parts;
        for (const gl::ModelPart& part : parts) {
            gl::Instance inst;
            inst.model = model * gl::Mat4::trs(part.position, Quat::euler(part.euler), part.scale);
            if (part.moves != gl::PartMotion::None && moving.any())
                inst.model = model * partMotion(part, moving) *
                             gl::Mat4::trs(part.position, Quat::euler(part.euler), part.scale);
            inst.color = partColor(part, m->color);
            inst.glow = part.glow;
            inst.nightGlow = part.nightGlow;
            inst.material = float(part.material);
            r.add(part.primitive, inst, tex);
        }
        if (modelLights)
            for (const gl::ModelLight& l : shape->lights)
                modelLights->push_back({model.transformPoint(l.position), l.color, l.intensity, l.range});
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
    auto* rs = world.service<RenderSettings>();
    r.beginFrame(width, height,
                 gl::FrameSettings::forQuality(rs ? rs->qualityLevel() : 3, rs ? rs->antiAliasing() : 0));
    if (cams.empty()) {
        r.clear(1, Color{0.05f, 0.05f, 0.07f, 1}, true);
        r.endFrame();
        return;
    }
    // The generated ground textures (tools/make_assets), by material.
    static const char* const kMaterialNames[] = {nullptr, "Textures/grass", "Textures/ballast", "Textures/road",
                                                 "Textures/platform"};
    const Texture* materials[int(gl::Material::Count)] = {};
    for (int i = 1; i < int(gl::Material::Count); ++i)
        if (auto sp = world.resources().get<Sprite>(kMaterialNames[i])) materials[i] = sp->texture.get();
    r.setMaterialTextures(materials);
    const gl::Lighting sceneLights = gatherLights(world, d.lights);
    const float aspect = float(width) / float(std::max(height, 1));
    std::vector<gl::PointLight> modelLights;
    r.setLighting(sceneLights);  // the sky's colour follows the light
    for (Camera* cam : cams) {
        const GameObject& go = cam->gameObject();
        gl::Mat4 proj = cam->orthographic
                            ? gl::Mat4::orthographic(cam->orthographicHalfHeight(aspect), aspect, cam->nearClipPlane,
                                                     cam->farClipPlane)
                            : gl::Mat4::perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
        const Vec3 eye = go.position();
        r.setCamera(gl::Mat4::view(eye, go.rotation()), proj, eye);
        r.clear(int(cam->clearFlags), cam->backgroundColor, cam->orthographic);
        modelLights.clear();
        queueMeshes(
            d, r, &modelLights,
            Culler(proj * gl::Mat4::view(eye, go.rotation()), proj, height, eye, go.forward(), cam->orthographic));
        // The headlamps nearest the camera light the scene too, after the scene's own lights, as
        // the scene gets dark.
        gl::Lighting L = sceneLights;
        const float night = L.night();
        if (night < 0.05f) modelLights.clear();
        for (gl::PointLight& p : modelLights) p.intensity *= night;
        std::size_t room = L.points.size() < 8 ? 8 - L.points.size() : 0;
        if (modelLights.size() > room)
            std::partial_sort(modelLights.begin(), modelLights.begin() + std::ptrdiff_t(room), modelLights.end(),
                              [&](const gl::PointLight& a, const gl::PointLight& b) {
                                  return (a.position - eye).sqrMagnitude() < (b.position - eye).sqrMagnitude();
                              });
        for (std::size_t i = 0; i < std::min(room, modelLights.size()); ++i) L.points.push_back(modelLights[i]);
        r.setLighting(L);
        r.flush();
    }
    r.endFrame();
}

} // namespace engine
