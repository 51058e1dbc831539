/*
 * Assembles named 3D models from scaled primitive parts and hands them out by name. A model
 * function fills a local Builder part by part, may add light entries, and ends with done(), which
 * computes the bounding sphere and the reduced part lists for distant drawing. The single Registry
 * builds its fixed models in the constructor, and builds seeded variants and track with dimensions
 * in its name when first asked for them. model() looks a name up there and falls back to the box.
 * Finished models stay in the registry's maps, so the references handed out remain valid.
 */
#include "engine/backend/window/Models.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace engine::gl {

namespace {
using P = Primitive;

const Color kDark{0.13f, 0.13f, 0.15f, 1};
const Color kGlass{0.22f, 0.3f, 0.38f, 1};
const Color kWood{0.45f, 0.3f, 0.18f, 1};
const Color kSleeper{0.36f, 0.26f, 0.18f, 1};
const Color kSteel{0.55f, 0.56f, 0.6f, 1};
const Color kRailSteel{0.62f, 0.6f, 0.58f, 1};
const Color kBallast{0.52f, 0.5f, 0.47f, 1};
const Color kConcrete{0.7f, 0.68f, 0.64f, 1};
const Color kWhite{0.93f, 0.93f, 0.9f, 1};
const Color kRed{0.75f, 0.1f, 0.08f, 1};
const Color kHeadlamp{1.0f, 0.95f, 0.75f, 1};
const Color kTailLamp{0.95f, 0.1f, 0.05f, 1};

// Scales brightness and leaves alpha alone. Nothing is clamped, so a factor above 1 can push a
// channel past 1.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Collects parts; sizes are full extents in metres, positions are centres.
struct Builder {
    // Open to the model functions, which push lights here directly and reach the newest part
    // through m.parts.back().
    Model m;

    // The returned reference points into the parts vector, so it is good only until the next part
    // is added, which may reallocate. Set glow, moves, motion or material on it at once.
    ModelPart& add(P prim, Vec3 pos, Vec3 size, Color c, Paint paint, Vec3 euler = {}) {
        m.parts.push_back(ModelPart{prim, pos, euler, size, c, paint});
        return m.parts.back();
    }
    ModelPart& box(Vec3 pos, Vec3 size, Color c, Paint paint = Paint::Own, Vec3 euler = {}) {
        return add(P::Box, pos, size, c, paint, euler);
    }
    /// A cylinder standing along y, `size` = (diameter x, height, diameter z).
    ModelPart& cyl(Vec3 pos, Vec3 size, Color c, Paint paint = Paint::Own, Vec3 euler = {}) {
        // The cylinder primitive is two units tall at unit scale (see halfExtents), so the height
        // is halved: a height of 7.4 becomes a y scale of 3.7, which spans 7.4 again.
        return add(P::Cylinder, pos, {size.x, size.y * 0.5f, size.z}, c, paint, euler);
    }
    // Takes full sizes like cyl() and halves the height for the same reason.
    ModelPart& cone(Vec3 pos, Vec3 size, Color c, Paint paint = Paint::Own) {
        return add(P::Cone, pos, {size.x, size.y * 0.5f, size.z}, c, paint);
    }
    ModelPart& sph(Vec3 pos, Vec3 size, Color c, Paint paint = Paint::Own) { return add(P::Sphere, pos, size, c, paint); }
    ModelPart& blob(Vec3 pos, Vec3 size, Color c) { return add(P::Blob, pos, size, c, Paint::Own); }
    ModelPart& wedge(Vec3 pos, Vec3 size, Color c, Paint paint = Paint::Own, Vec3 euler = {}) {
        return add(P::Wedge, pos, size, c, paint, euler);
    }
    /// A lamp: a small glowing sphere.
    ModelPart& lamp(Vec3 pos, float d, Color c, Paint paint = Paint::Own) {
        // Flattened to half its depth along z, so it looks right on faces that point along z. The
        // glow set below also keeps lamps in the coarse list that bound() makes.
        ModelPart& p = sph(pos, {d, d, d * 0.5f}, c, paint);
        p.glow = 1;
        return p;
    }
    /// A wheel turning about x: diameter d, width w.
    void wheel(Vec3 pos, float d, float w, Color c = kDark) {
        // The 90 degree turn about z lays the cylinder's y axis along x, so the middle size
        // component, w, becomes the wheel's width.
        cyl(pos, {d, w, d}, c, Paint::Own, {0, 0, 90});
        // The hub sits on the outer side, picked by the sign of x. It is centred 0.3 w out and is
        // 0.5 w wide, so its face lies 0.55 w from the wheel's centre against the tyre's 0.5 w,
        // and it stays visible.
        cyl(pos + Vec3{pos.x > 0 ? w * 0.3f : -w * 0.3f, 0, 0}, {d * 0.45f, w * 0.5f, d * 0.45f}, kSteel, Paint::Own,
            {0, 0, 90});
    }
    ModelPart& window(Vec3 pos, Vec3 size, float night = 0.7f) {
        ModelPart& p = box(pos, size, kGlass);
        p.nightGlow = night;
        return p;
    }
    Model done();
};

// Half extents of each primitive at unit scale.
Vec3 halfExtents(P p) {
    // These must match the real primitive meshes: cyl(), cone() and the bounding spheres all rest
    // on them. A new primitive that is not one unit across on every axis needs its own case here.
    switch (p) {
    case P::Cylinder:
    case P::Cone:
        return {0.5f, 1, 0.5f};
    case P::Plane:
        // A plane measures 10 by 10 at unit scale, so scaling one by 3 covers 30 by 30.
        return {5, 0, 5};
    case P::Quad:
        return {0.5f, 0.5f, 0};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// The model's bounding sphere: around the box of its parts' spheres.
void bound(Model& m) {
    // A model without parts keeps whatever centre, radius and lists it was created with.
    if (m.parts.empty()) return;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    std::vector<float> radii;
    for (const ModelPart& p : m.parts) {
        Vec3 h = halfExtents(p.primitive);
        // Half the diagonal of the scaled part, so the sphere holds the part however it is rotated
        // and euler can be ignored. It is generous for round parts: a sphere 1 m across counts as
        // 0.87 m, not 0.5 m. Taking fabs lets a mirrored, negative scale work too.
        float r = Vec3{h.x * std::fabs(p.scale.x), h.y * std::fabs(p.scale.y), h.z * std::fabs(p.scale.z)}.magnitude();
        // Kept in the same order as m.parts; the loops below pair the two by index.
        radii.push_back(r);
        lo = {std::min(lo.x, p.position.x - r), std::min(lo.y, p.position.y - r), std::min(lo.z, p.position.z - r)};
        hi = {std::max(hi.x, p.position.x + r), std::max(hi.y, p.position.y + r), std::max(hi.z, p.position.z + r)};
    }
    // The centre comes from the box, the radius from a second pass that measures each part's
    // sphere from that centre. This usually gives a tighter sphere than one drawn around the box's
    // corners.
    m.centre = (lo + hi) * 0.5f;
    m.radius = 0;
    for (std::size_t i = 0; i < m.parts.size(); ++i)
        m.radius = std::max(m.radius, (m.parts[i].position - m.centre).magnitude() + radii[i]);
    // Far away only parts of at least a sixth of the model's size still show; lamps always do.
    m.coarse.clear();
    // With a radius of 6 m, parts whose own sphere is under 1 m drop out. The lists hold copies,
    // so a part changed after this point would still look the old way at a distance.
    for (std::size_t i = 0; i < m.parts.size(); ++i)
        if (radii[i] >= m.radius / 6 || m.parts[i].glow > 0) m.coarse.push_back(m.parts[i]);
    // A model made of many small, spread-out parts may have none that pass, and it must not vanish
    // when far away, so it keeps them all.
    if (m.coarse.empty()) m.coarse = m.parts;
    m.tiny.clear();
    // A stricter cut at 40 percent of the radius, 2.4 m for a 6 m model, and here glowing parts
    // get no exemption.
    for (std::size_t i = 0; i < m.parts.size(); ++i)
        if (radii[i] >= m.radius / 2.5f) m.tiny.push_back(m.parts[i]);
    // Falls back to the coarse list, which cannot be empty by now; that is why coarse has to be
    // settled first.
    if (m.tiny.empty()) m.tiny = m.coarse;
}

// Must be the last call on a Builder: it measures the parts and then moves the model out, leaving
// m unusable for more building. The explicit move is needed because a returned member would
// otherwise be copied.
Model Builder::done() {
    bound(m);
    return std::move(m);
}

// ---------------------------------------------------------------- trains
// Trains: origin on the rails under the middle, front towards +z; rail tops at y = 0.42.
constexpr float kRailTop = 0.42f;

// Puts the axles one wheel radius above the rail tops so that the wheels rest on them: with the
// default 0.84 m wheel, y = 0.42 + 0.42 = 0.84. Callers give only the position along the train.
void bogie(Builder& b, float z, float wheelD = 0.84f) {
    const float y = kRailTop + wheelD / 2;
    b.box({1.02f, y + 0.05f, z}, {0.14f, 0.38f, 2.9f}, kDark);
    b.box({-1.02f, y + 0.05f, z}, {0.14f, 0.38f, 2.9f}, kDark);
    b.box({0, y + 0.25f, z}, {2.0f, 0.18f, 0.5f}, kDark);
    for (float dz : {-0.9f, 0.9f})
        for (float x : {-0.78f, 0.78f}) b.wheel({x, y, z + dz}, wheelD, 0.12f);
}

// The sign of zEnd tells which way is outwards. The beam's outer face lies exactly at zEnd, the
// shanks cover the next 0.36 m, and the heads end about 0.4 m beyond zEnd. Allow for that overhang
// when choosing the distance between vehicles.
void buffers(Builder& b, float zEnd, float y = 1.05f) {
    float s = zEnd > 0 ? 1.0f : -1.0f;
    b.box({0, y, zEnd - s * 0.08f}, {2.8f, 0.42f, 0.16f}, kDark);
    for (float x : {-0.85f, 0.85f}) {
        b.cyl({x, y, zEnd + s * 0.18f}, {0.22f, 0.36f, 0.22f}, kSteel, Paint::Own, {90, 0, 0});
        b.cyl({x, y, zEnd + s * 0.38f}, {0.46f, 0.05f, 0.46f}, kSteel, Paint::Own, {90, 0, 0});
    }
}

// Head and tail lamps at one end, with the headlamp's light thrown ahead.
void endLamps(Builder& b, float zEnd, float y, bool head) {
    // Only the lamps follow this sign. The light entry below is always placed 9 m towards +z, so
    // head = true belongs to the front end, which is how boxLocomotive calls it.
    float s = zEnd > 0 ? 1.0f : -1.0f;
    Color c = head ? kHeadlamp : kTailLamp;
    for (float x : {-0.85f, 0.85f}) b.lamp({x, y, zEnd + s * 0.02f}, 0.28f, c);
    if (head) b.m.lights.push_back({{0, y, zEnd + 9.0f}, kHeadlamp, 18, 1.0f});
}

// A flattened roof: a cylinder along z, wide and low.
void roof(Builder& b, float y, float width, float length, float height, Color c, Paint paint = Paint::Own) {
    // After the turn about x the second size component runs along z and the third stands upright,
    // hence length before height. The axis lies at y, so half the cylinder sinks into the body:
    // with y = 3.45 and height 0.5 the roof tops out at 3.70.
    b.cyl({0, y, 0}, {width, length, height}, c, paint, {90, 0, 0});
}

// The two arms lean 30 degrees towards each other, so their upper ends meet near z under the
// contact bar. roofY is the surface the base stands on.
void pantograph(Builder& b, float z, float roofY) {
    b.box({0, roofY + 0.1f, z}, {1.2f, 0.12f, 0.8f}, kDark);
    b.box({0, roofY + 0.5f, z - 0.2f}, {0.06f, 0.9f, 0.06f}, kSteel, Paint::Own, {30, 0, 0});
    b.box({0, roofY + 0.5f, z + 0.2f}, {0.06f, 0.9f, 0.06f}, kSteel, Paint::Own, {-30, 0, 0});
    b.box({0, roofY + 0.92f, z}, {1.6f, 0.06f, 0.12f}, kSteel);
}

// A diesel or electric locomotive with a cab at each end.
Model boxLocomotive(Color body, Color stripe, bool electric) {
    // Built symmetrically about z = 0. The loop over s makes both ends, and the lamps alone tell
    // front (+z, headlamps) from rear (tail lamps).
    Builder b;
    const float len = 11.2f, half = len / 2;
    b.box({0, 1.0f, 0}, {2.7f, 0.36f, 11.6f}, kDark);
    b.box({0, 2.3f, 0}, {2.9f, 2.3f, len}, body, Paint::Body);
    // One centimetre larger than the body on each side. Faces lying in exactly the same plane
    // would flicker, and many parts in these models are offset slightly for that reason.
    b.box({0, 1.55f, 0}, {2.92f, 0.22f, len + 0.02f}, stripe);
    roof(b, 3.45f, 2.8f, len - 0.2f, 0.5f, electric ? kSteel : scaled(kSteel, 0.8f));
    for (float s : {-1.0f, 1.0f}) {
        b.window({0, 2.85f, s * (half + 0.01f)}, {2.3f, 0.8f, 0.04f}, 0.3f);
        b.box({0, 2.85f, s * (half + 0.015f)}, {0.08f, 0.82f, 0.04f}, kDark);
        // The body's side is at x = 1.45. A panel 0.04 thick centred at 1.46 reaches 1.48, so
        // windows and doors stand 3 cm proud of the wall.
        for (float x : {-1.46f, 1.46f}) {
            b.window({x, 2.85f, s * (half - 0.7f)}, {0.04f, 0.7f, 1.0f}, 0.3f);
            b.box({x, 2.1f, s * (half - 1.6f)}, {0.04f, 1.9f, 0.75f}, scaled(body, 0.7f), Paint::Tint);
        }
        buffers(b, s * 5.8f);
        endLamps(b, s * half, 1.75f, s > 0);
        b.lamp({0, 3.4f, s * (half + 0.02f)}, 0.24f, s > 0 ? kHeadlamp : kTailLamp);
        bogie(b, s * 3.6f);
    }
    // Side grilles along the engine room.
    for (float x : {-1.46f, 1.46f})
        for (int i = 0; i < 4; ++i) b.box({x, 2.6f, -2.1f + 1.4f * float(i)}, {0.04f, 0.9f, 1.0f}, kDark);
    b.box({0, 0.95f, 0}, {2.0f, 0.55f, 3.2f}, kDark);  // tanks
    // Both variants share everything up to here; only the roof equipment and the colours passed in
    // differ.
    if (electric) {
        pantograph(b, 2.8f, 3.65f);
        pantograph(b, -2.8f, 3.65f);
    } else {
        b.box({0, 3.75f, 0.8f}, {0.7f, 0.25f, 1.6f}, kDark);  // exhaust
        b.box({0.4f, 3.75f, -1.4f}, {0.9f, 0.2f, 1.2f}, kDark);
    }
    return b.done();
}

Model steamLocomotive() {
    // Unlike the box locomotive this one has a definite front: the chimney and smokebox point to
    // +z, with the cab and bunker behind.
    Builder b;
    const Color black{0.1f, 0.1f, 0.11f, 1};
    const Color brass{0.85f, 0.65f, 0.25f, 1};
    b.box({0, 1.05f, 0.2f}, {2.2f, 0.45f, 11.4f}, kDark);
    b.box({0, 1.58f, 1.4f}, {2.9f, 0.06f, 7.4f}, kDark);  // running boards
    // Runs from z = -2.5 to 4.9. The back end is buried in the cab, whose front wall is at -2.05,
    // and the slightly wider smokebox door covers the front end.
    b.cyl({0, 2.35f, 1.2f}, {1.8f, 7.4f, 1.8f}, black, Paint::Body, {90, 0, 0});     // boiler
    for (float z : {-0.6f, 1.2f, 3.0f})
        b.cyl({0, 2.35f, z}, {1.86f, 0.08f, 1.86f}, brass, Paint::Own, {90, 0, 0});  // bands
    b.cyl({0, 2.35f, 5.0f}, {1.9f, 0.3f, 1.9f}, kDark, Paint::Own, {90, 0, 0});      // smokebox door
    b.cyl({0, 3.6f, 4.3f}, {0.55f, 1.0f, 0.55f}, kDark);                             // chimney
    b.cyl({0, 4.1f, 4.3f}, {0.72f, 0.12f, 0.72f}, kDark);
    b.sph({0, 3.25f, 1.8f}, {0.8f, 0.7f, 1.0f}, brass);                              // dome
    b.sph({0, 3.2f, 3.2f}, {0.6f, 0.5f, 0.7f}, black, Paint::Body);
    // Cab and bunker.
    b.box({0, 2.6f, -3.3f}, {2.8f, 2.3f, 2.5f}, black, Paint::Body);
    b.box({0, 3.82f, -3.3f}, {3.0f, 0.14f, 2.9f}, kDark);
    for (float x : {-0.9f, 0.9f}) b.window({x, 3.1f, -2.04f}, {0.6f, 0.55f, 0.04f}, 0.4f);
    for (float x : {-1.41f, 1.41f}) b.window({x, 3.0f, -3.0f}, {0.04f, 0.7f, 1.0f}, 0.4f);
    b.box({0, 2.1f, -5.3f}, {2.7f, 1.6f, 1.6f}, black, Paint::Body);
    b.box({0, 3.0f, -5.3f}, {2.4f, 0.35f, 1.4f}, {0.05f, 0.05f, 0.05f, 1});  // coal
    // Wheels: three coupled axles with rods, small leading and trailing axles.
    for (float z : {2.6f, 0.9f, -0.8f}) {
        // The centre is 0.75 above the rail top, half the 1.5 m diameter. The two numbers must
        // change together or the wheels float or sink.
        for (float x : {-1.05f, 1.05f}) b.wheel({x, kRailTop + 0.75f, z}, 1.5f, 0.14f, {0.5f, 0.08f, 0.08f, 1});
    }
    // The rods' inner faces are at x = 1.14, just outside the wheel hubs at about 1.127. They
    // reach from z = -0.9 to 2.7 and so pass all three coupled axles at -0.8, 0.9 and 2.6.
    for (float x : {-1.17f, 1.17f}) b.box({x, 1.15f, 0.9f}, {0.06f, 0.14f, 3.6f}, kSteel);
    for (float z : {4.3f, -2.6f, -4.6f})
        for (float x : {-0.85f, 0.85f}) b.wheel({x, kRailTop + 0.42f, z}, 0.84f, 0.12f);
    for (float x : {-1.1f, 1.1f}) b.cyl({x, 1.3f, 4.0f}, {0.65f, 1.2f, 0.65f}, kDark, Paint::Own, {90, 0, 0});
    // Written out instead of calling buffers() because the beam is red here. The offsets are the
    // same as for an end at z = 5.68, with shanks at +0.18 and heads at +0.38.
    b.box({0, 1.15f, 5.6f}, {2.8f, 0.45f, 0.16f}, kRed);
    for (float x : {-0.85f, 0.85f}) {
        b.cyl({x, 1.15f, 5.86f}, {0.22f, 0.36f, 0.22f}, kSteel, Paint::Own, {90, 0, 0});
        b.cyl({x, 1.15f, 6.06f}, {0.46f, 0.05f, 0.46f}, kSteel, Paint::Own, {90, 0, 0});
    }
    buffers(b, -6.0f, 1.15f);
    b.lamp({0, 3.35f, 5.2f}, 0.3f, kHeadlamp);
    for (float x : {-0.8f, 0.8f}) b.lamp({x, 1.55f, 5.7f}, 0.24f, kHeadlamp);
    b.m.lights.push_back({{0, 1.8f, 14.5f}, kHeadlamp, 18, 1.0f});
    // z = -6.1 is the bunker's back wall: its centre at -5.3 less half its 1.6 m depth.
    endLamps(b, -6.1f, 1.55f, false);
    return b.done();
}

Model highSpeedLocomotive() {
    // The tall body ends at z = 3.0 with its top at 3.55, and the low front section runs from
    // there to 5.4 with its top at 2.35. The sloping parts below bridge that step.
    Builder b;
    const Color white{0.95f, 0.95f, 0.96f, 1};
    const Color stripe{0.78f, 0.08f, 0.1f, 1};
    b.box({0, 0.95f, -0.3f}, {2.7f, 0.5f, 10.8f}, kDark);
    b.box({0, 2.35f, -1.3f}, {2.9f, 2.4f, 8.6f}, white, Paint::Body);
    b.box({0, 1.75f, 4.2f}, {2.9f, 1.2f, 2.4f}, white, Paint::Body);
    // The sloping nose: a glass plate over a filled wedge, then a rounded tip.
    const float a = 26.57f;
    b.box({0, 2.5f, 3.98f}, {2.88f, 1.0f, 2.68f}, white, Paint::Body, {a, 0, 0});
    // window() takes no rotation, so the angle is set on the returned part.
    b.window({0, 2.96f, 4.2f}, {2.5f, 0.06f, 2.3f}, 0.2f).euler = {a, 0, 0};
    // Lies across the vehicle, turned about z, and rounds off the edge where the slope meets the
    // front.
    b.cyl({0, 1.6f, 5.4f}, {0.9f, 2.88f, 0.9f}, white, Paint::Body, {0, 0, 90});
    b.box({0, 1.65f, 0.3f}, {2.92f, 0.28f, 11.8f}, stripe);
    for (float x : {-1.46f, 1.46f}) b.window({x, 2.85f, -1.3f}, {0.04f, 0.55f, 7.8f});
    roof(b, 3.55f, 2.8f, 8.4f, 0.45f, white, Paint::Body);
    b.box({0, 3.55f, -1.3f}, {2.8f, 0.2f, 8.4f}, white, Paint::Body);
    pantograph(b, -3.5f, 3.65f);
    for (float x : {-0.8f, 0.8f}) b.lamp({x, 1.85f, 5.42f}, 0.26f, kHeadlamp);
    b.m.lights.push_back({{0, 1.8f, 14.5f}, kHeadlamp, 18, 1.0f});
    bogie(b, 3.4f);
    bogie(b, -3.8f);
    buffers(b, -5.8f);
    endLamps(b, -5.62f, 1.75f, false);
    return b.done();
}

// A coach or a goods wagon body on two bogies, front at +z.
void wagonBase(Builder& b, float len) {
    // The shared underframe. Bogies sit 2.1 m in from the ends of the body and the buffer beams
    // end 0.25 m past them. For a coach with len = 10.8 that gives bogies at z = ±3.3 and beams at
    // ±5.65.
    b.box({0, 1.0f, 0}, {2.6f, 0.34f, len + 0.2f}, kDark);
    bogie(b, len / 2 - 2.1f);
    bogie(b, -(len / 2 - 2.1f));
    buffers(b, len / 2 + 0.25f);
    buffers(b, -(len / 2 + 0.25f));
}

// Both versions share the same underframe and doors; a double-decker is taller and gets a second
// row of windows.
Model coach(bool doubleDeck) {
    Builder b;
    const float len = 10.8f, half = len / 2;
    const Color blue{0.2f, 0.45f, 0.75f, 1};
    wagonBase(b, len);
    // The body starts at y = 1.15, so it is 3.15 m high with two decks and 2.35 m with one. The
    // roof's axis is placed on this same height.
    float top = doubleDeck ? 4.3f : 3.5f;
    float h = top - 1.15f;
    b.box({0, 1.15f + h / 2, 0}, {2.9f, h, len}, blue, Paint::Body);
    roof(b, top, 2.8f, len - 0.1f, 0.45f, {0.55f, 0.56f, 0.58f, 1});
    std::vector<float> rows = doubleDeck ? std::vector<float>{1.95f, 3.45f} : std::vector<float>{2.6f};
    for (float x : {-1.46f, 1.46f}) {
        for (float y : rows)
            for (int i = 0; i < 6; ++i) b.window({x, y, -3.6f + 1.44f * float(i)}, {0.04f, 0.75f, 1.1f});
        for (float s : {-1.0f, 1.0f}) {
            // The door slides outwards and along the side towards the coach's middle, uncovering
            // a dark doorway.
            const float z = s * (half - 0.55f);
            // Outwards is away from x = 0 and inwards along the side is -s, so each of the four
            // doors gets its own direction. The 0.82 m travel clears the 0.8 m door, and the 5 cm
            // outward shift carries it past the neighbouring window pane, which stands 3 cm out.
            const Vec3 slide{x > 0 ? 0.05f : -0.05f, 0, -s * 0.82f};
            // Slightly smaller than the door and set a little deeper, so it stays hidden until the
            // door has moved.
            b.box({x * 0.998f, 2.25f, z}, {0.02f, 1.86f, 0.76f}, {0.08f, 0.08f, 0.09f, 1});
            b.box({x, 2.25f, z}, {0.04f, 1.9f, 0.8f}, scaled(blue, 0.7f), Paint::Tint).moves = PartMotion::Door;
            // For a door, motion is the offset of the fully open position. parts.back() is the
            // door just added, so this line has to come before the next part.
            b.m.parts.back().motion = slide;
            // The pane is a separate part and needs the same motion and slide as the door, or it
            // would be left hanging in the opening.
            b.window({x * 1.001f, 2.7f, z}, {0.04f, 0.55f, 0.4f}).moves = PartMotion::Door;
            b.m.parts.back().motion = slide;
        }
        b.box({x, 1.4f, 0}, {0.04f, 0.16f, len - 0.1f}, {0.9f, 0.88f, 0.8f, 1});
    }
    for (float s : {-1.0f, 1.0f}) b.box({0, 2.3f, s * (half + 0.12f)}, {1.3f, 2.1f, 0.25f}, kDark);  // gangways
    return b.done();
}

// A passenger 1.75 m tall facing +z: legs and arms swing at the hip and shoulder while walking.
Model person() {
    // The feet are at y = 0. Every limb is made of two parts that must share one motion and one
    // pivot to stay together while swinging.
    Builder b;
    const Color trousers{0.18f, 0.2f, 0.28f, 1}, skin{0.93f, 0.78f, 0.63f, 1}, hair{0.25f, 0.17f, 0.1f, 1};
    const Color shirt{0.25f, 0.45f, 0.8f, 1};
    for (float x : {-0.11f, 0.11f}) {
        const PartMotion leg = x < 0 ? PartMotion::LegLeft : PartMotion::LegRight;
        b.box({x, 0.45f, 0}, {0.16f, 0.86f, 0.2f}, trousers).moves = leg;
        // For limbs, motion is the pivot point and not an offset as it is for doors. y = 0.88 is
        // the top of the leg box: centre 0.45 plus half of 0.86.
        b.m.parts.back().motion = {x, 0.88f, 0};
        b.box({x, 0.04f, 0.04f}, {0.15f, 0.08f, 0.28f}, kDark).moves = leg;
        b.m.parts.back().motion = {x, 0.88f, 0};
    }
    b.box({0, 1.16f, 0}, {0.44f, 0.6f, 0.26f}, shirt, Paint::Body);
    for (float x : {-0.29f, 0.29f}) {
        const PartMotion arm = x < 0 ? PartMotion::ArmLeft : PartMotion::ArmRight;
        b.box({x, 1.15f, 0}, {0.12f, 0.56f, 0.14f}, shirt, Paint::Body).moves = arm;
        b.m.parts.back().motion = {x, 1.42f, 0};
        // The hand repeats the arm's motion and shoulder pivot, so it follows the arm's lower end.
        b.sph({x, 0.85f, 0}, {0.11f, 0.11f, 0.11f}, skin).moves = arm;
        b.m.parts.back().motion = {x, 1.42f, 0};
    }
    b.box({0, 1.5f, 0}, {0.1f, 0.08f, 0.1f}, skin);
    b.sph({0, 1.63f, 0}, {0.24f, 0.26f, 0.25f}, skin);
    b.sph({0, 1.7f, -0.02f}, {0.25f, 0.16f, 0.25f}, hair);
    return b.done();
}

Model goodsWagon() {
    Builder b;
    const float len = 10.6f, half = len / 2;
    const Color brown{0.55f, 0.25f, 0.15f, 1};
    wagonBase(b, len);
    b.box({0, 2.45f, 0}, {2.9f, 2.6f, len}, brown, Paint::Body);
    roof(b, 3.75f, 2.9f, len, 0.4f, {0.45f, 0.45f, 0.46f, 1});
    for (float x : {-1.46f, 1.46f}) {
        for (int i = 0; i <= 8; ++i) {
            // Nine evenly spaced positions from -5.15 to 5.15, about 1.29 m apart.
            float z = -half + 0.15f + (len - 0.3f) * float(i) / 8;
            // Leaves the middle free for the sliding door, which reaches 1.25 m either way. The
            // ribs at -1.29, 0 and 1.29 are skipped, so six remain on each side.
            if (std::fabs(z) < 1.4f) continue;
            b.box({x, 2.45f, z}, {0.05f, 2.5f, 0.12f}, scaled(brown, 0.75f), Paint::Tint);
        }
        b.box({x * 1.01f, 2.4f, 0}, {0.05f, 2.3f, 2.5f}, scaled(brown, 0.85f), Paint::Tint);  // door
        b.box({x * 1.03f, 3.6f, 0}, {0.06f, 0.08f, 5.2f}, kDark);                              // door rail
    }
    return b.done();
}

Model tankWagon() {
    Builder b;
    const float len = 10.0f;
    wagonBase(b, len);
    b.box({0, 1.3f, 0}, {2.9f, 0.08f, len}, kDark);  // walkway
    // The barrel is 9.6 m long. The flattened spheres below are centred on its ends at z = ±4.8
    // and have the same diameter, giving domed ends that reach ±5.2, just short of the buffer
    // beams' outer faces at ±5.25.
    b.cyl({0, 2.45f, 0}, {2.5f, len - 0.4f, 2.5f}, {0.22f, 0.22f, 0.24f, 1}, Paint::Body, {90, 0, 0});
    for (float s : {-1.0f, 1.0f})
        b.sph({0, 2.45f, s * (len / 2 - 0.2f)}, {2.5f, 2.5f, 0.8f}, {0.22f, 0.22f, 0.24f, 1}, Paint::Body);
    b.cyl({0, 3.8f, 0}, {0.9f, 0.3f, 0.9f}, kDark);  // dome
    // The hoops are 6 cm wider than the tank and so stand 3 cm out of it all round.
    for (float z : {-3.0f, 0.0f, 3.0f}) b.cyl({0, 2.45f, z}, {2.56f, 0.1f, 2.56f}, kDark, Paint::Own, {90, 0, 0});
    return b.done();
}

Model openWagon() {
    Builder b;
    const float len = 10.2f, half = len / 2;
    const Color green{0.3f, 0.38f, 0.28f, 1};
    wagonBase(b, len);
    // The body is a floor and four thin walls, not a solid block. The walls reach y = 3.05.
    b.box({0, 1.3f, 0}, {2.9f, 0.2f, len}, green, Paint::Body);
    for (float x : {-1.4f, 1.4f}) b.box({x, 2.2f, 0}, {0.1f, 1.7f, len}, green, Paint::Body);
    for (float s : {-1.0f, 1.0f}) b.box({0, 2.2f, s * (half - 0.05f)}, {2.9f, 1.7f, 0.1f}, green, Paint::Body);
    for (float x : {-1.46f, 1.46f})
        for (int i = 0; i < 5; ++i)
            b.box({x, 2.2f, -half + 0.3f + (len - 0.6f) * float(i) / 4}, {0.04f, 1.7f, 0.12f}, scaled(green, 0.7f),
                  Paint::Tint);
    // The load: a low heap of coal.
    b.box({0, 2.75f, 0}, {2.7f, 0.5f, len - 0.2f}, {0.07f, 0.07f, 0.08f, 1});
    // The flattened sphere's top is at 3.3, so the heap rises above the walls, while the flat box
    // under it, up to 3.0, fills the corners the sphere leaves open.
    b.sph({0, 2.95f, 0}, {2.6f, 0.7f, len - 0.6f}, {0.08f, 0.08f, 0.09f, 1});
    return b.done();
}

// ---------------------------------------------------------------- track
// Track: rails 1.5 m apart, tops at y = 0.42; sleepers every 0.65 m on a ballast bed.
constexpr float kRailX = 0.75f;
// A target, not an exact spacing: the track functions round to a whole number of sleepers and
// spread them evenly.
constexpr float kSleeperGap = 0.65f;

// One straight stretch of track of `len` metres centred at `c`, heading `yaw` degrees.
void trackStraight(Builder& b, Vec3 c, float yaw, float len, bool sleepers = true) {
    // Parts turn about their own centres, so a heading has to be applied twice: q moves the offset
    // from c, and the same yaw goes into each part's euler.
    Quat q = Quat::euler(0, yaw, 0);
    auto at = [&](Vec3 local) { return c + q * local; };
    // The layers stack upwards with slight overlaps: bed to 0.14, upper ballast to 0.23, sleepers
    // to 0.32, rail foot to 0.35, rail head to 0.42. That last height equals kRailTop, on which
    // the trains' wheels stand.
    b.box(at({0, -0.23f, 0}), {3.6f, 0.74f, len}, kBallast, Paint::Own, {0, yaw, 0}).material = Material::Ballast;
    b.box(at({0, 0.18f, 0}), {2.9f, 0.1f, len}, kBallast, Paint::Own, {0, yaw, 0}).material = Material::Ballast;
    if (sleepers) {
        // For 10 m, 10 / 0.65 = 15.4 rounds to 15 sleepers 0.667 m apart. Very short pieces still
        // get one.
        int n = std::max(1, int(std::lround(len / kSleeperGap)));
        for (int i = 0; i < n; ++i) {
            // Starts and ends half a gap from the ends, so the spacing carries on across the joint
            // with the next piece. For 10 m the first sleeper lies at z = -4.67.
            float z = -len / 2 + (float(i) + 0.5f) * len / float(n);
            b.box(at({0, 0.27f, z}), {2.5f, 0.1f, 0.24f}, kSleeper, Paint::Own, {0, yaw, 0});
        }
    }
    for (float x : {-kRailX, kRailX}) {
        b.box(at({x, 0.335f, 0}), {0.16f, 0.03f, len}, scaled(kRailSteel, 0.6f), Paint::Own, {0, yaw, 0});
        b.box(at({x, 0.38f, 0}), {0.07f, 0.08f, len}, kRailSteel, Paint::Own, {0, yaw, 0});
    }
}

// An arc of track from `start` heading `yaw0`, of `radius` metres through `angle` degrees
// (positive turns right, towards +x). Returns the end point; its heading is yaw0 + angle.
Vec3 trackArc(Builder& b, Vec3 start, float yaw0, float radius, float angle) {
    // No turn or no radius adds nothing and leaves the end where the start was.
    if (radius <= 0 || angle == 0) return start;
    const float sign = angle > 0 ? 1.0f : -1.0f;
    // Segments follow the angle: one every 3 degrees keeps the chords out of sight.
    const int seg = std::max(2, int(std::ceil(std::fabs(angle) / 3.0f)));
    // Carries the sign of the angle, so a left turn counts downwards through the same loop. A 45
    // degree arc has 15 segments of 3 degrees.
    const float step = angle / float(seg);
    const float yawRad0 = yaw0 * kDeg2Rad;
    // Centre of the turn: to the right (+x of the heading) for positive angles.
    Vec3 right{std::cos(yawRad0), 0, -std::sin(yawRad0)};
    // A left turn has sign -1, which puts the centre on the other side of the start. pointAt
    // applies the same sign again, so pointAt(0, radius) gives the start back in both cases.
    Vec3 centre = start + right * (radius * sign);
    auto pointAt = [&](float a, float r) {  // a: degrees turned so far; r: distance from the centre
        float yaw = (yaw0 + a) * kDeg2Rad;
        Vec3 rr{std::cos(yaw), 0, -std::sin(yaw)};
        return centre - rr * (r * sign);
    };
    for (int i = 0; i < seg; ++i) {
        // A chord is parallel to the arc's tangent at its middle, so each straight piece takes the
        // heading at am, halfway through its segment.
        float a0 = step * float(i), a1 = step * float(i + 1), am = (a0 + a1) / 2;
        float yaw = yaw0 + am;
        Quat q = Quat::euler(0, yaw, 0);
        Vec3 mid = (pointAt(a0, radius) + pointAt(a1, radius)) * 0.5f;
        // Chord length 2 R sin(step / 2): at R = 20 m and 3 degrees this is 1.047 m. The bed
        // pieces are made 2 percent longer so that neighbours overlap at the kinks.
        float chord = 2 * radius * std::sin(std::fabs(step) * kDeg2Rad / 2);
        b.box(mid + Vec3{0, -0.23f, 0}, {3.6f, 0.74f, chord * 1.02f}, kBallast, Paint::Own, {0, yaw, 0}).material =
            Material::Ballast;
        b.box(mid + Vec3{0, 0.18f, 0}, {2.9f, 0.1f, chord * 1.02f}, kBallast, Paint::Own, {0, yaw, 0}).material =
            Material::Ballast;
        for (float x : {-kRailX, kRailX}) {
            // Each rail's own chord: longer outside the turn, shorter inside.
            float r = radius + x * sign;
            Vec3 rm = (pointAt(a0, r) + pointAt(a1, r)) * 0.5f;
            // At R = 20 m the rails run at 20.75 and 19.25 m, which gives chords of 1.086 and
            // 1.008 m. The extra centimetre hides the joints.
            float len = 2 * r * std::sin(std::fabs(step) * kDeg2Rad / 2) + 0.01f;
            b.box(rm + Vec3{0, 0.335f, 0}, {0.16f, 0.03f, len}, scaled(kRailSteel, 0.6f), Paint::Own, {0, yaw, 0});
            b.box(rm + Vec3{0, 0.38f, 0}, {0.07f, 0.08f, len}, kRailSteel, Paint::Own, {0, yaw, 0});
        }
        (void)q;
    }
    // Sleepers are spaced along the true arc, independent of the 3 degree segments. A 45 degree
    // arc of 20 m radius is 15.7 m long and gets 24 of them, 1.875 degrees apart.
    const float arcLen = radius * std::fabs(angle) * kDeg2Rad;
    const int sleepers = std::max(1, int(std::lround(arcLen / kSleeperGap)));
    for (int i = 0; i < sleepers; ++i) {
        float a = angle * (float(i) + 0.5f) / float(sleepers);
        b.box(pointAt(a, radius) + Vec3{0, 0.27f, 0}, {2.5f, 0.1f, 0.24f}, kSleeper, Paint::Own, {0, yaw0 + a, 0});
    }
    // Computed from the angle and not summed over the segments, so arcs can be chained without a
    // growing error.
    return pointAt(angle, radius);
}

// Starts at the origin and runs to z = len, the same convention as the curves. The fixed "rail"
// model differs: it is centred on the origin.
Model straightTrack(float len) {
    Builder b;
    trackStraight(b, {0, 0, len / 2}, 0, len);
    return b.done();
}

Model curveTrack(float radius, float angle) {
    // Leaves the origin heading +z and bends towards +x for a positive angle. An angle of 0 gives
    // a model without parts.
    Builder b;
    trackArc(b, {}, 0, radius, angle);
    return b.done();
}

// An S-bend from the origin heading +z to (offset, 0, len), heading +z again: two equal arcs.
Model sBendTrack(float len, float offset) {
    Builder b;
    if (len <= 0) return b.done();
    // With almost no offset theta tends to 0 and the radius below would divide by nearly zero, so
    // anything under a millimetre becomes straight track.
    if (std::fabs(offset) < 1e-3f) return straightTrack(len);
    // Each arc turns θ with radius R: 2R(1 − cos θ) = |offset|, 2R sin θ = len.
    float theta = 2 * std::atan(std::fabs(offset) / len);
    // Dividing the two equations gives tan(θ/2) = |offset| / len. For len 20 and offset 4, θ is
    // 22.62 degrees and R = 20 / (2 · 0.3846) = 26 m; back in the first equation, 2 · 26 · (1 −
    // 0.9231) = 4.
    float radius = len / (2 * std::sin(theta));
    float deg = theta / kDeg2Rad * (offset > 0 ? 1.0f : -1.0f);
    // The first arc ends halfway, at (2, 0, 10) in that example, heading deg. The second starts
    // there with that heading and turns back by the same angle, so the track leaves parallel to
    // where it began.
    Vec3 mid = trackArc(b, {}, 0, radius, deg);
    trackArc(b, mid, deg, radius, -deg);
    return b.done();
}

// The points of a switch: two blades from the heel (origin) towards the toe at z = −6.
Model switchBlades() {
    Builder b;
    // Heights count from the object's own origin: the blades' tops are at 0.115, not at the 0.42
    // of the track models, so placing this model has to make up the difference.
    for (float x : {-0.68f, 0.68f}) b.box({x, 0.07f, -3.0f}, {0.07f, 0.09f, 6.0f}, {0.85f, 0.85f, 0.88f, 1});
    b.box({0, 0.0f, -5.7f}, {1.6f, 0.05f, 0.1f}, kSteel);   // stretcher bar
    b.box({1.2f, 0.0f, -5.7f}, {1.0f, 0.06f, 0.06f}, kSteel);  // point rod
    return b.done();
}

// A switch's lamp: a post and a lit arrow on its head, straight ahead (green) or towards the
// diverging track (yellow); `side` −1 for a left-hand switch, +1 for a right-hand one.
Model switchLamp(float side, bool turned) {
    Builder b;
    b.cyl({0, 0.55f, 0}, {0.12f, 1.1f, 0.12f}, kDark);
    b.box({0, 1.25f, 0}, {0.7f, 0.35f, 0.7f}, kDark);
    const Color c = turned ? Color{1.0f, 0.78f, 0.1f, 1} : Color{0.35f, 1.0f, 0.45f, 1};
    // A positive yaw swings the arrow from +z towards +x, so side = 1 points it to the right.
    float yaw = turned ? side * 35.0f : 0.0f;
    Quat q = Quat::euler(0, yaw, 0);
    auto glowBox = [&](Vec3 local, Vec3 size, float extraYaw) {
        // The offset is turned by q and the box by the same yaw, so the arrow's three strokes
        // rotate as one shape. y = 1.44 lays them on top of the head, which ends at 1.425.
        ModelPart& p = b.box(Vec3{0, 1.44f, 0} + q * local, size, c, Paint::Own, {0, yaw + extraYaw, 0});
        p.glow = 1;
    };
    glowBox({0, 0, -0.05f}, {0.1f, 0.04f, 0.45f}, 0);           // shaft
    // The two strokes lean inwards by 40 degrees and their front ends meet on the centre line at
    // about z = 0.22, forming the tip.
    glowBox({0.08f, 0, 0.12f}, {0.08f, 0.04f, 0.26f}, -40);     // head strokes
    glowBox({-0.08f, 0, 0.12f}, {0.08f, 0.04f, 0.26f}, 40);
    b.lamp({0, 1.25f, -0.36f}, 0.2f, c);
    b.lamp({0, 1.25f, 0.36f}, 0.2f, c);
    return b.done();
}

Model bufferStop() {
    Builder b;
    const Color red{0.8f, 0.12f, 0.1f, 1};
    for (float x : {-kRailX, kRailX}) {
        b.box({x, 0.75f, 0.25f}, {0.16f, 0.2f, 1.7f}, kDark, Paint::Own, {-28, 0, 0});  // struts
        b.box({x, 0.7f, 0.0f}, {0.16f, 0.9f, 0.16f}, kDark);
    }
    // The stop faces -z: white stripes, buffers and lamp are all on that side. The buffers sit at
    // y = 1.05 and x = ±0.85, the default position in buffers(), so they line up with those on the
    // wagons.
    b.box({0, 1.05f, -0.05f}, {2.7f, 0.5f, 0.35f}, red, Paint::Body);
    for (int i = 0; i < 3; ++i) b.box({-0.9f + 0.9f * float(i), 1.05f, -0.23f}, {0.3f, 0.5f, 0.02f}, kWhite);
    for (float x : {-0.85f, 0.85f}) {
        b.cyl({x, 1.05f, -0.4f}, {0.24f, 0.4f, 0.24f}, kSteel, Paint::Own, {90, 0, 0});
        b.cyl({x, 1.05f, -0.62f}, {0.5f, 0.06f, 0.5f}, kSteel, Paint::Own, {90, 0, 0});
    }
    b.box({0, 1.45f, -0.05f}, {0.3f, 0.3f, 0.2f}, kDark);
    b.lamp({0, 1.45f, -0.18f}, 0.2f, kTailLamp);
    return b.done();
}

// The arm of a level-crossing barrier: 4 m along z, pivot post at z = −2, red and white bands.
Model barrierArm() {
    Builder b;
    // Eight bands of 0.5 m centred from -1.75 to 1.75 fill z = -2 to 2 without gaps; even ones are
    // red.
    for (int i = 0; i < 8; ++i)
        b.box({0, 0, -1.75f + 0.5f * float(i)}, {0.15f, 0.15f, 0.5f}, i % 2 ? kWhite : Color{0.9f, 0.1f, 0.1f, 1},
              Paint::Own);
    // Reaches from the arm down to y = -1, so the origin is in the middle of the arm and not on
    // the ground. Raising the arm means turning it about z = -2, not about the origin.
    b.cyl({0, -0.5f, -2.0f}, {0.2f, 1.0f, 0.2f}, kSteel);
    b.box({0, 0, -2.25f}, {0.22f, 0.22f, 0.4f}, kDark);  // counterweight
    b.lamp({0, 0.1f, 1.6f}, 0.1f, {1, 0.15f, 0.1f, 1});
    return b.done();
}

// ---------------------------------------------------------------- lineside

Model platform() {
    Builder b;
    const Color canopy{0.6f, 0.2f, 0.15f, 1};
    const Color green{0.16f, 0.3f, 0.22f, 1};
    b.box({0, 0.47f, 0}, {4.0f, 0.94f, 20.0f}, kConcrete).material = Material::Platform;
    // The track side is -x: the edge stones, the line and the front of the benches face that way.
    // The walking surface is at y = 0.94, and the furniture heights below are measured from the
    // ground, not from it.
    b.box({-1.87f, 0.95f, 0}, {0.26f, 0.06f, 20.0f}, {0.85f, 0.84f, 0.8f, 1});
    b.box({-1.62f, 0.985f, 0}, {0.14f, 0.01f, 20.0f}, {0.95f, 0.8f, 0.1f, 1});  // the yellow line
    for (float z : {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f}) b.cyl({0.9f, 2.55f, z}, {0.16f, 3.2f, 0.16f}, green);
    // The tilt of -4 degrees about z raises the edge on the track side and lowers the back.
    b.box({0.3f, 4.2f, 0}, {3.7f, 0.14f, 16.4f}, canopy, Paint::Body, {0, 0, -4});
    b.box({-1.55f, 4.0f, 0}, {0.06f, 0.4f, 16.4f}, kWhite);
    b.box({0.9f, 4.05f, 0}, {0.2f, 0.2f, 16.0f}, green);
    // The name board, hung from the canopy, and the lamps beside it.
    b.box({-0.6f, 3.1f, 0}, {0.08f, 0.7f, 3.2f}, {0.12f, 0.2f, 0.45f, 1});
    // The board is layered by thickness, 0.08, then 0.10, then 0.11. Each smaller layer shows
    // through on both faces, so the sign looks the same from either direction.
    b.box({-0.6f, 3.1f, 0}, {0.1f, 0.5f, 3.0f}, kWhite);
    for (float dz : {-0.9f, -0.3f, 0.3f, 0.9f}) b.box({-0.6f, 3.1f, dz}, {0.11f, 0.22f, 0.4f}, {0.12f, 0.2f, 0.45f, 1});
    for (float z : {-1.3f, 1.3f}) b.box({-0.6f, 3.7f, z}, {0.03f, 0.5f, 0.03f}, kDark);
    for (float z : {-6.0f, -2.6f, 2.6f, 6.0f}) {
        b.box({-0.9f, 3.95f, z}, {0.03f, 0.3f, 0.03f}, kDark);
        b.lamp({-0.9f, 3.75f, z}, 0.26f, kHeadlamp);
    }
    // Benches facing the track, a bin.
    for (float z : {-5.2f, 5.2f}) {
        // The seat is 0.46 m above the platform surface. The back rest is on the +x side, so
        // people sit looking towards the track.
        b.box({0.2f, 1.4f, z}, {0.5f, 0.06f, 1.8f}, kWood);
        b.box({0.45f, 1.7f, z}, {0.06f, 0.5f, 1.8f}, kWood);
        for (float dz : {-0.75f, 0.75f}) b.box({0.25f, 1.17f, z + dz}, {0.4f, 0.46f, 0.06f}, kDark);
    }
    b.cyl({0.5f, 1.3f, -1.9f}, {0.4f, 0.7f, 0.4f}, green);
    return b.done();
}

Model stationBuilding() {
    Builder b;
    const Color wall{0.85f, 0.75f, 0.6f, 1};
    const Color roofC{0.45f, 0.22f, 0.18f, 1};
    b.box({0, 0.2f, 0}, {6.4f, 0.4f, 12.4f}, kConcrete);
    b.box({0, 2.2f, 0}, {6.0f, 4.0f, 12.0f}, wall, Paint::Body);
    b.wedge({0, 5.2f, 0}, {6.0f, 2.0f, 12.0f}, wall, Paint::Body);
    // The gable rises 2 m over a half width of 3 m: 33.7 degrees, and sqrt(13) = 3.61 m along the
    // slope. The extra 0.5 m lets the roof hang over. Changing the wedge's size means changing
    // these numbers too.
    const float slope = std::atan2(2.0f, 3.0f) / kDeg2Rad, len = std::sqrt(9.0f + 4.0f) + 0.5f;
    b.box({-1.6f, 5.3f, 0}, {len, 0.16f, 12.8f}, roofC, Paint::Own, {0, 0, slope});
    b.box({1.6f, 5.3f, 0}, {len, 0.16f, 12.8f}, roofC, Paint::Own, {0, 0, -slope});
    for (float x : {-3.01f, 3.01f}) {
        for (float z : {-4.5f, -1.5f, 1.5f, 4.5f}) {
            // On the track side the windows at z = ±1.5 would collide with the doors and the name
            // board, so the two middle ones are left out there.
            if (x < 0 && std::fabs(z) < 2) continue;
            b.box({x, 2.4f, z}, {0.04f, 1.6f, 1.2f}, kWhite);
            b.window({x * 1.002f, 2.4f, z}, {0.04f, 1.4f, 1.0f}, 0.9f);
        }
    }
    b.box({-3.02f, 1.5f, 0}, {0.04f, 2.6f, 1.8f}, kWood);  // doors towards −x (the track side)
    b.box({-3.05f, 3.4f, 0}, {0.05f, 0.6f, 3.6f}, {0.12f, 0.2f, 0.45f, 1});
    b.box({-3.07f, 3.4f, 0}, {0.05f, 0.42f, 3.3f}, kWhite);
    b.cyl({-3.08f, 4.4f, 0}, {0.7f, 0.05f, 0.7f}, kWhite, Paint::Own, {0, 0, 90});  // clock
    b.box({1.5f, 6.2f, 3.5f}, {0.6f, 1.4f, 0.6f}, {0.5f, 0.3f, 0.25f, 1});
    return b.done();
}

Model signal() {
    Builder b;
    b.box({0, 0.15f, 0}, {0.6f, 0.3f, 0.6f}, kConcrete);
    b.cyl({0, 2.55f, 0}, {0.16f, 4.5f, 0.16f}, {0.6f, 0.6f, 0.62f, 1});
    b.box({0, 5.3f, 0}, {0.55f, 1.35f, 0.3f}, kDark);
    // The signal is read from the -z side, so the backplate sits behind the lamps and the ladder
    // is at the back.
    b.box({0, 5.3f, 0.1f}, {0.9f, 1.7f, 0.04f}, {0.05f, 0.05f, 0.05f, 1});  // backplate
    for (float y : {5.65f, 4.95f}) b.box({0, y + 0.18f, -0.24f}, {0.36f, 0.04f, 0.2f}, kDark);  // hoods
    b.lamp({0, 5.65f, -0.16f}, 0.28f, {1.0f, 0.12f, 0.08f, 1}, Paint::Body);
    // A plain dark sphere without glow: of the two lamps only the upper one is ever lit in this
    // model.
    b.sph({0, 4.95f, -0.16f}, {0.28f, 0.28f, 0.14f}, {0.08f, 0.08f, 0.09f, 1});
    for (int i = 0; i < 7; ++i) b.box({0, 0.9f + 0.55f * float(i), 0.14f}, {0.34f, 0.04f, 0.04f}, kDark);  // ladder
    return b.done();
}

Model crossingPost() {
    Builder b;
    b.box({0, 0.1f, 0}, {0.5f, 0.2f, 0.5f}, kConcrete);
    b.cyl({0, 1.6f, 0}, {0.14f, 3.2f, 0.14f}, kWhite);
    for (float a : {35.0f, -35.0f}) {
        b.box({0, 2.95f, -0.09f}, {1.3f, 0.24f, 0.03f}, {0.8f, 0.1f, 0.08f, 1}, Paint::Own, {0, 0, a});
        // Smaller than the red board and 2 cm in front of it, which leaves a red border around the
        // white.
        b.box({0, 2.95f, -0.11f}, {1.2f, 0.15f, 0.03f}, kWhite, Paint::Own, {0, 0, a});
    }
    b.box({0, 2.2f, 0}, {1.2f, 0.12f, 0.1f}, kDark);
    for (float x : {-0.48f, 0.48f}) {
        b.cyl({x, 2.2f, 0}, {0.38f, 0.16f, 0.38f}, kDark, Paint::Own, {90, 0, 0});
        for (float z : {-0.1f, 0.1f}) b.lamp({x, 2.2f, z}, 0.26f, {1.0f, 0.12f, 0.06f, 1}, Paint::Body);
    }
    b.box({0, 1.4f, 0.1f}, {0.3f, 0.3f, 0.2f}, kDark);  // bell
    return b.done();
}

Model lightBoard() {
    Builder b;
    for (float x : {-1.0f, 1.0f}) b.cyl({x, 1.3f, 0.05f}, {0.12f, 2.6f, 0.12f}, kSteel);
    b.box({0, 3.0f, 0.05f}, {2.6f, 1.4f, 0.16f}, kDark);
    ModelPart& face = b.box({0, 3.0f, -0.04f}, {2.4f, 1.2f, 0.02f}, {1.0f, 0.72f, 0.18f, 1}, Paint::Body);
    // Safe to set through the reference because no part is added in between. The face lies 2 cm in
    // front of the dark frame, on the -z side.
    face.glow = 1;
    return b.done();
}

Model lampPost() {
    Builder b;
    b.cyl({0, 2.25f, 0}, {0.14f, 4.5f, 0.14f}, kDark);
    b.box({0.45f, 4.45f, 0}, {0.9f, 0.08f, 0.08f}, kDark);
    // Only the lamp itself glows; unlike the vehicles, this model adds no entry to lights.
    b.lamp({0.85f, 4.3f, 0}, 0.3f, kHeadlamp, Paint::Body);
    return b.done();
}

// ---------------------------------------------------------------- scenery (seeded variants)

struct Rng {
    std::mt19937 g;
    // Multiplying by a large odd constant, wrapping at 32 bits, spreads neighbouring seeds such as
    // 0 to 7 far apart before they reach the generator. The same seed always starts the same
    // sequence.
    explicit Rng(uint32_t seed) : g(seed * 2654435761u + 12345u) {}
    // Draws are taken from one sequence, so the order of calls is part of a model's look: adding,
    // removing or moving a draw changes everything drawn after it for existing seeds.
    float operator()(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(g); }
    // Returns 0 to n - 1, so n must be at least 1 and, when indexing a table, must equal the
    // table's length.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); }
};

Model broadleafTree(uint32_t seed) {
    Rng r(seed);
    Builder b;
    float trunkH = r(1.6f, 2.8f), d = r(0.3f, 0.5f);
    Color bark{0.4f * r(0.85f, 1.1f), 0.28f, 0.17f, 1};
    b.cyl({0, trunkH / 2, 0}, {d, trunkH, d}, bark);
    float crown = r(3.0f, 5.0f);
    Color leaf{r(0.15f, 0.3f), r(0.42f, 0.58f), r(0.12f, 0.22f), 1};
    // Centred 0.45 crown heights above the trunk with a half height of 0.45 to 0.6, so its lower
    // edge is never above the trunk's top and no gap can open.
    b.blob({0, trunkH + crown * 0.45f, 0}, {crown, crown * r(0.9f, 1.2f), crown}, leaf);
    int extra = 1 + r.pick(2);
    for (int i = 0; i < extra; ++i) {
        // The side clumps are set off by 0.25 to 0.4 of the crown's width in a random direction,
        // close enough to overlap the main one.
        float a = r(0, 360) * kDeg2Rad, dist = crown * r(0.25f, 0.4f), s = crown * r(0.55f, 0.7f);
        Color c = scaled(leaf, r(0.8f, 1.15f));
        b.blob({std::cos(a) * dist, trunkH + crown * r(0.3f, 0.7f), std::sin(a) * dist}, {s, s * 0.9f, s}, c);
    }
    return b.done();
}

Model pineTree(uint32_t seed) {
    Rng r(seed);
    Builder b;
    float h = r(6.0f, 10.0f), w = h * r(0.32f, 0.42f);
    b.cyl({0, 0.8f, 0}, {0.35f, 1.6f, 0.35f}, {0.35f, 0.24f, 0.15f, 1});
    Color needle{r(0.1f, 0.16f), r(0.3f, 0.4f), r(0.16f, 0.22f), 1};
    int tiers = 3;
    for (int i = 0; i < tiers; ++i) {
        float t = float(i) / float(tiers);
        // Each tier is narrower than the one below, at 1, 0.82 and 0.63 of w, but equally tall.
        // With h = 8 a tier is 3.36 m high and starts 2.16 m above the previous one, so they
        // overlap by 1.2 m and the tree ends at 8.88 m.
        float tierW = w * (1 - t * 0.55f), tierH = h * 0.42f;
        b.cone({0, 1.2f + h * 0.27f * float(i) + tierH / 2, 0}, {tierW, tierH, tierW}, scaled(needle, 1 + 0.08f * float(i)));
    }
    return b.done();
}

Model bush(uint32_t seed) {
    Rng r(seed);
    Builder b;
    Color leaf{r(0.18f, 0.3f), r(0.4f, 0.52f), r(0.14f, 0.2f), 1};
    for (int i = 0; i < 3; ++i) {
        // The centre is 0.35 s above the ground but the half height is 0.4 s, so each clump sinks
        // in slightly and never floats.
        float s = r(0.9f, 1.5f);
        b.blob({r(-0.5f, 0.5f), s * 0.35f, r(-0.5f, 0.5f)}, {s, s * 0.8f, s}, scaled(leaf, r(0.85f, 1.1f)));
    }
    return b.done();
}

// A house: walls take the renderer's colour times a seeded pastel; a gable roof of a seeded
// colour; windows that light up at night; the door on the −z side.
Model house(uint32_t seed, int storeys, float scale) {
    Rng r(seed);
    Builder b;
    static const Color pastel[] = {{1.0f, 0.93f, 0.8f, 1},  {0.95f, 0.95f, 0.92f, 1}, {0.98f, 0.85f, 0.75f, 1},
                                   {0.85f, 0.9f, 0.95f, 1}, {0.95f, 0.9f, 0.7f, 1},   {0.88f, 0.8f, 0.7f, 1}};
    static const Color roofs[] = {{0.6f, 0.2f, 0.14f, 1}, {0.35f, 0.2f, 0.16f, 1}, {0.3f, 0.32f, 0.36f, 1},
                                  {0.52f, 0.28f, 0.2f, 1}, {0.25f, 0.3f, 0.25f, 1}};
    // scale affects width and depth but not the storey height, so small and large houses keep the
    // same door and window sizes.
    float w = r(6.0f, 8.0f) * scale, d = r(6.5f, 9.0f) * scale, storeyH = r(2.7f, 3.1f);
    float h = storeyH * float(storeys) + 0.3f;
    Color wall = pastel[r.pick(6)];
    Color roofC = roofs[r.pick(5)];
    b.box({0, 0.15f, 0}, {w + 0.2f, 0.3f, d + 0.2f}, kConcrete);
    b.box({0, h / 2, 0}, {w, h, d}, wall);
    // The ridge height follows from the width: a house 7 m wide with pitch 0.6 gets 3.5 · 0.6 =
    // 2.1 m, a slope of about 31 degrees. The panels are then 4.08 m plus 0.45 m of overhang.
    float pitch = r(0.45f, 0.7f), roofH = w / 2 * pitch;
    b.wedge({0, h + roofH / 2, 0}, {w, roofH, d}, wall);
    const float slope = std::atan2(roofH, w / 2) / kDeg2Rad, len = std::hypot(w / 2, roofH) + 0.45f;
    for (float s : {-1.0f, 1.0f})
        b.box({s * (w / 4 + 0.05f), h + roofH / 2 + 0.06f, 0}, {len, 0.14f, d + 0.6f}, roofC, Paint::Own,
              {0, 0, -s * slope});
    float cs = r.pick(2) ? 1.0f : -1.0f;
    // Stands halfway up one side of the roof. It starts below the roof surface there and ends 0.3
    // roofH + 0.4 m above the ridge.
    b.box({cs * w / 4, h + roofH * 0.8f, r(-d / 4, d / 4)}, {0.6f, roofH + 0.8f, 0.6f}, {0.5f, 0.3f, 0.25f, 1});
    // Windows on every wall, one row per storey; the door in front.
    float doorX = r(-w / 4, w / 4);
    for (int s = 0; s < storeys; ++s) {
        // Window centres lie at 55 percent of the storey above the 0.3 m base: with 2.9 m storeys
        // at 1.9 m, then 4.8 m.
        float y = storeyH * float(s) + storeyH * 0.55f + 0.3f;
        // As many windows as fit at about 2.4 and 2.6 m each, but at least one: a 7 m front gets
        // two, a 4.5 m one gets one.
        int nx = std::max(1, int(w / 2.4f)), nz = std::max(1, int(d / 2.6f));
        for (int i = 0; i < nx; ++i) {
            float x = -w / 2 + w * (float(i) + 0.5f) / float(nx);
            for (float z : {-d / 2 - 0.01f, d / 2 + 0.01f}) {
                // Keeps the door clear: on the ground floor of the front wall, a window whose
                // centre is within 1 m of the door's is left out.
                if (s == 0 && z < 0 && std::fabs(x - doorX) < 1.0f) continue;
                b.box({x, y, z}, {1.1f, 1.3f, 0.04f}, kWhite);
                // Multiplying by 1.001 moves the pane a few millimetres outwards on whichever wall
                // it is, in front of its white frame.
                b.window({x, y, z * 1.001f}, {0.9f, 1.1f, 0.04f}, 0.85f);
            }
        }
        for (int i = 0; i < nz; ++i) {
            float z = -d / 2 + d * (float(i) + 0.5f) / float(nz);
            for (float x : {-w / 2 - 0.01f, w / 2 + 0.01f}) {
                b.box({x, y, z}, {0.04f, 1.3f, 1.1f}, kWhite);
                b.window({x * 1.001f, y, z}, {0.04f, 1.1f, 0.9f}, 0.85f);
            }
        }
    }
    b.box({doorX, 1.35f, -d / 2 - 0.02f}, {1.0f, 2.1f, 0.05f}, kWood);
    b.lamp({doorX + 0.8f, 2.5f, -d / 2 - 0.1f}, 0.18f, kHeadlamp);
    return b.done();
}

Model hill() {
    Builder b;
    // Mostly a buried ellipsoid: centred at -3 with a half height of 8, it rises 5 m above the
    // ground and is about 18.5 m in radius at y = 0. Lowering the centre makes the hill flatter
    // and smaller.
    b.sph({0, -3.0f, 0}, {40, 16, 40}, {0.33f, 0.5f, 0.27f, 1}, Paint::Body).material = Material::Grass;
    return b.done();
}

// ---------------------------------------------------------------- road and works vehicles

Model car(uint32_t seed) {
    static const Color paints[] = {{0.75f, 0.12f, 0.1f, 1}, {0.15f, 0.3f, 0.7f, 1},  {0.9f, 0.9f, 0.88f, 1},
                                   {0.2f, 0.2f, 0.22f, 1},  {0.85f, 0.65f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
    Rng r(seed);
    Builder b;
    Color paint = paints[r.pick(6)];
    b.box({0, 0.62f, 0}, {1.8f, 0.62f, 4.2f}, paint, Paint::Body);
    // One glass block serves as windscreen, rear and side windows; the roof and the four corner
    // pillars around it give it the shape of a cabin.
    b.box({0, 1.2f, -0.25f}, {1.56f, 0.56f, 2.1f}, kGlass).nightGlow = 0.2f;
    b.box({0, 1.52f, -0.3f}, {1.62f, 0.09f, 1.85f}, paint, Paint::Body);
    for (float x : {-0.77f, 0.77f})
        for (float z : {-1.2f, 0.72f}) b.box({x, 1.2f, z}, {0.08f, 0.56f, 0.1f}, paint, Paint::Body);
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.35f, 1.35f}) b.wheel({x, 0.33f, z}, 0.66f, 0.22f);
    for (float s : {-1.0f, 1.0f}) b.box({0, 0.42f, s * 2.12f}, {1.84f, 0.16f, 0.1f}, kDark);
    for (float x : {-0.62f, 0.62f}) {
        b.lamp({x, 0.72f, 2.11f}, 0.22f, kHeadlamp);
        b.lamp({x, 0.75f, -2.11f}, 0.2f, kTailLamp);
    }
    // Sits about 5 m in front of the bumper, so it lights the road ahead and not the car.
    b.m.lights.push_back({{0, 0.8f, 7.0f}, kHeadlamp, 10, 0.9f});
    return b.done();
}

Model truck() {
    Builder b;
    const Color cab{0.85f, 0.35f, 0.1f, 1};
    b.box({0, 0.95f, -0.4f}, {1.9f, 0.3f, 7.4f}, kDark);
    b.box({0, 2.05f, 2.55f}, {2.45f, 2.1f, 2.2f}, cab, Paint::Body);
    b.box({0, 3.2f, 2.35f}, {2.3f, 0.25f, 1.8f}, cab, Paint::Body);
    b.window({0, 2.5f, 3.66f}, {2.15f, 0.85f, 0.04f}, 0.2f);
    for (float x : {-1.23f, 1.23f}) {
        b.window({x, 2.5f, 2.8f}, {0.04f, 0.8f, 1.1f}, 0.2f);
        b.box({x * 1.12f, 2.5f, 3.5f}, {0.06f, 0.35f, 0.2f}, kDark);  // mirrors
    }
    b.box({0, 1.45f, 3.66f}, {1.6f, 0.6f, 0.04f}, kDark);  // grille
    b.box({0, 0.95f, 3.7f}, {2.45f, 0.3f, 0.15f}, kSteel);
    for (float x : {-0.85f, 0.85f}) b.lamp({x, 1.3f, 3.7f}, 0.24f, kHeadlamp);
    b.m.lights.push_back({{0, 1.3f, 10.0f}, kHeadlamp, 14, 1.0f});
    // The open cargo bed.
    const Color bed{0.42f, 0.42f, 0.44f, 1};
    // A floor with four low walls and no lid, so the inside stays visible from above.
    b.box({0, 1.25f, -1.3f}, {2.45f, 0.2f, 5.0f}, bed);
    for (float x : {-1.2f, 1.2f}) b.box({x, 1.75f, -1.3f}, {0.08f, 0.85f, 5.0f}, bed);
    for (float z : {-3.8f, 1.2f}) b.box({0, 1.75f, z}, {2.45f, 0.85f, 0.08f}, bed);
    for (float z : {2.6f, -1.9f, -3.1f})
        for (float x : {-1.02f, 1.02f}) b.wheel({x, 0.5f, z}, 1.0f, 0.36f);
    for (float x : {-0.85f, 0.85f}) b.lamp({x, 1.0f, -3.86f}, 0.18f, kTailLamp);
    return b.done();
}

Model excavator() {
    Builder b;
    const Color yellow{0.95f, 0.7f, 0.1f, 1};
    for (float x : {-1.3f, 1.3f}) {
        b.box({x, 0.45f, 0}, {0.7f, 0.9f, 4.2f}, kDark);
        // A little wider than the track block and shifted outwards, so the rollers show on the
        // outer face of each side.
        for (float z : {-1.6f, 0.0f, 1.6f}) b.wheel({x * 1.02f, 0.45f, z}, 0.7f, 0.72f, {0.2f, 0.2f, 0.22f, 1});
    }
    b.box({0, 0.95f, 0}, {1.9f, 0.4f, 2.6f}, kDark);
    b.cyl({0, 1.2f, 0}, {2.0f, 0.12f, 2.0f}, kDark);
    b.box({0, 1.85f, -0.4f}, {2.6f, 1.2f, 3.0f}, yellow, Paint::Body);
    b.box({0, 1.7f, -2.1f}, {2.6f, 0.9f, 0.6f}, kDark);  // counterweight
    b.box({-0.75f, 3.0f, 0.55f}, {1.0f, 1.2f, 1.3f}, yellow, Paint::Body);
    b.window({-0.75f, 3.05f, 1.21f}, {0.85f, 0.9f, 0.04f}, 0.3f);
    b.window({-1.26f, 3.05f, 0.55f}, {0.04f, 0.9f, 1.1f}, 0.3f);
    b.box({-0.75f, 3.65f, 0.55f}, {1.05f, 0.08f, 1.35f}, kDark);
    // Boom and stick are placed by angle so that they meet: the boom's front end and the stick's
    // rear end both come to about y = 4.27, z = 3.85. Changing a length or an angle of one means
    // moving the other, and the bucket with it.
    b.box({0.3f, 3.23f, 2.37f}, {0.4f, 0.55f, 3.6f}, yellow, Paint::Body, {-35, 0, 0});  // boom
    b.box({0.3f, 3.23f, 4.63f}, {0.32f, 0.45f, 2.6f}, yellow, Paint::Body, {53.1f, 0, 0});  // stick
    b.cyl({0.3f, 2.9f, 1.9f}, {0.14f, 2.2f, 0.14f}, kSteel, Paint::Own, {-60, 0, 0});
    b.box({0.3f, 1.95f, 5.55f}, {1.0f, 0.7f, 0.8f}, kDark, Paint::Own, {20, 0, 0});  // bucket
    b.cyl({0.8f, 2.9f, -1.3f}, {0.12f, 0.8f, 0.12f}, kDark);  // exhaust
    b.lamp({-0.75f, 3.72f, 1.15f}, 0.16f, kHeadlamp);
    return b.done();
}

Model mineMouth() {
    Builder b;
    const Color rock{0.48f, 0.42f, 0.35f, 1};
    b.sph({0, 0.0f, 9.5f}, {24, 16, 18}, rock, Paint::Body).material = Material::Ballast;
    b.box({0, 3.4f, 0.8f}, {11.0f, 6.8f, 1.2f}, rock, Paint::Body).material = Material::Ballast;  // the face
    // The opening is a near-black panel standing 4 cm out of the face towards -z; nothing is
    // hollowed out behind it.
    b.box({0, 2.45f, 0.18f}, {6.0f, 4.9f, 0.04f}, {0.02f, 0.02f, 0.02f, 1});
    for (float x : {-3.25f, 3.25f}) b.box({x, 2.6f, -0.05f}, {0.5f, 5.2f, 0.5f}, kWood);
    b.box({0, 5.35f, -0.05f}, {7.4f, 0.6f, 0.6f}, kWood);
    b.box({0, 6.1f, -0.15f}, {3.2f, 0.7f, 0.08f}, {0.12f, 0.12f, 0.12f, 1});
    b.box({0, 6.1f, -0.2f}, {3.0f, 0.5f, 0.02f}, {0.95f, 0.8f, 0.2f, 1});
    b.lamp({-2.6f, 4.6f, -0.4f}, 0.3f, kHeadlamp);
    b.lamp({2.6f, 4.6f, -0.4f}, 0.3f, kHeadlamp);
    b.m.lights.push_back({{0, 4.0f, -3.0f}, kHeadlamp, 10, 1.0f});
    return b.done();
}

Model windmillTower() {
    Builder b;
    b.box({0, 0.2f, 0}, {3.0f, 0.4f, 3.0f}, kConcrete);
    b.cyl({0, 10.2f, 0}, {1.4f, 20.0f, 1.4f}, kWhite, Paint::Body);
    // The tower reaches y = 20.2 and the housing sits across its top. The blades are a model of
    // their own, so that they can turn while this one stands still.
    b.box({0, 20.3f, 0.5f}, {1.3f, 1.3f, 3.2f}, kWhite, Paint::Body);
    b.sph({0, 20.3f, -1.15f}, {0.9f, 0.9f, 0.8f}, kWhite, Paint::Body);
    b.lamp({0, 21.0f, 1.9f}, 0.22f, kTailLamp);
    return b.done();
}

// Three blades in the x-y plane around the origin, facing −z; turning the object about its own
// z spins them.
Model windmillRotor() {
    Builder b;
    b.sph({0, 0, 0}, {0.9f, 0.9f, 0.9f}, kWhite, Paint::Body);
    for (int i = 0; i < 3; ++i) {
        // The blades point at 90, 210 and 330 degrees. A blade box is long along y, which is
        // already the 90 degree direction, hence the rotation by a - 90.
        float a = 90.0f + 120.0f * float(i);
        float rad = a * kDeg2Rad;
        // Centred 4.8 m out and 9.2 m long, each blade runs from 0.2 to 9.4 m, so its root is
        // hidden inside the 0.45 m radius of the hub.
        b.box({std::cos(rad) * 4.8f, std::sin(rad) * 4.8f, -0.1f}, {0.55f, 9.2f, 0.14f}, kWhite, Paint::Body,
              {0, 0, a - 90});
    }
    return b.done();
}

// ---------------------------------------------------------------- the registry

float number(const std::string& s, std::size_t& pos, bool& ok) {
    // pos must not exceed the length of the string. strtof stops at the first character it cannot
    // use, such as the '_' separator, and its decimal point follows the current C locale.
    const char* begin = s.c_str() + pos;
    char* end = nullptr;
    float v = std::strtof(begin, &end);
    // Nothing was read. pos then stays put, and ok is never set back to true, so one failure
    // sticks.
    if (end == begin) ok = false;
    pos += std::size_t(end - begin);
    return v;
}

// Parses "NAME_a_b": the prefix NAME_ then exactly `count` numbers separated by '_'.
bool parameters(const std::string& mesh, const std::string& prefix, int count, float* out) {
    // Searching backwards from index 0 can match only at the very start, so this is a cheap prefix
    // test.
    if (mesh.rfind(prefix, 0) != 0) return false;
    std::size_t pos = prefix.size();
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (pos >= mesh.size() || mesh[pos] != '_') return false;
            ++pos;
        }
        out[i] = number(mesh, pos, ok);
        // strtof also accepts texts such as "inf" and "nan", which must not reach the geometry
        // code.
        if (!ok || !std::isfinite(out[i])) return false;
    }
    // The numbers must use up the whole name: "rail_curve_20_45" yields 20 and 45, while
    // "rail_curve_20_45x" is refused. When the result is false, out may already be partly filled.
    return pos == mesh.size();
}

// Seeds are folded onto this many variants, which limits how many models one seeded name can
// create.
constexpr int kVariants = 8;

struct Registry {
    // Filled by the constructor and not changed by find(). Aliases such as "wagon_passenger" are
    // full copies, so the entry they copy must be assigned first.
    std::map<std::string, Model> fixed;
    std::map<std::string, std::function<Model(uint32_t)>> seeded;
    // Entries are never erased, and inserting into a std::map does not move existing ones, so
    // pointers returned by find() stay valid. Insertion takes no lock, so lookups must not run at
    // the same time on several threads.
    std::map<std::string, Model> made;  ///< seeded variants and parameterised track, built on first use

    Registry() {
        // Uses add() directly, so the primitive keeps its own dimensions: the cylinder and cone
        // are two units tall and the plane is 10 by 10.
        auto one = [](P p) {
            Builder b;
            b.add(p, {}, {1, 1, 1}, Color::white(), Paint::Tint);
            return b.done();
        };
        fixed["box"] = one(P::Box);
        fixed["cube"] = one(P::Box);
        fixed["cylinder"] = one(P::Cylinder);
        fixed["sphere"] = one(P::Sphere);
        fixed["plane"] = one(P::Plane);
        fixed["quad"] = one(P::Quad);
        fixed["cone"] = one(P::Cone);
        fixed["wedge"] = one(P::Wedge);
        {
            Builder g;
            g.add(P::Plane, {}, {1, 1, 1}, {0.3f, 0.46f, 0.24f, 1}, Paint::Body).material = Material::Grass;
            fixed["ground"] = g.done();
            fixed["grass"] = fixed["ground"];
            Builder r;
            r.box({}, {1, 1, 1}, {0.32f, 0.32f, 0.34f, 1}, Paint::Body).material = Material::Road;
            fixed["road"] = r.done();
            Builder pv;
            pv.box({}, {1, 1, 1}, kConcrete, Paint::Body).material = Material::Platform;
            fixed["paving"] = pv.done();
            Builder bl;
            bl.box({}, {1, 1, 1}, kBallast, Paint::Body).material = Material::Ballast;
            fixed["gravel"] = bl.done();
        }
        fixed["locomotive"] = boxLocomotive({0.8f, 0.15f, 0.12f, 1}, {0.95f, 0.85f, 0.2f, 1}, false);
        fixed["locomotive_diesel"] = fixed["locomotive"];
        fixed["locomotive_electric"] = boxLocomotive({0.72f, 0.74f, 0.78f, 1}, {0.15f, 0.3f, 0.6f, 1}, true);
        fixed["locomotive_steam"] = steamLocomotive();
        fixed["locomotive_highspeed"] = highSpeedLocomotive();
        fixed["wagon"] = coach(false);
        fixed["wagon_passenger"] = fixed["wagon"];
        fixed["wagon_double"] = coach(true);
        fixed["wagon_goods"] = goodsWagon();
        fixed["wagon_tank"] = tankWagon();
        fixed["wagon_open"] = openWagon();
        // Centred on the origin, from z = -5 to 5, unlike the "rail_straight_" pieces that begin
        // at it.
        fixed["rail"] = [] {
            Builder b;
            trackStraight(b, {}, 0, 10);
            return b.done();
        }();
        fixed["switch_blades"] = switchBlades();
        fixed["switch_lamp_left"] = switchLamp(-1, false);
        // The "#turned" names are ordinary keys here; whoever shows the switch asks for the one
        // that matches its position.
        fixed["switch_lamp_left#turned"] = switchLamp(-1, true);
        fixed["switch_lamp_right"] = switchLamp(1, false);
        fixed["switch_lamp_right#turned"] = switchLamp(1, true);
        fixed["buffer_stop"] = bufferStop();
        fixed["barrier"] = barrierArm();
        fixed["platform"] = platform();
        fixed["station"] = fixed["platform"];
        fixed["station_building"] = stationBuilding();
        fixed["signal"] = signal();
        {
            Builder b;
            b.lamp({}, 0.3f, {1.0f, 0.12f, 0.08f, 1}, Paint::Body);
            fixed["signal_lamp"] = b.done();
            Builder l;
            l.lamp({}, 0.3f, kHeadlamp, Paint::Body);
            fixed["lamp"] = l.done();
        }
        fixed["crossing"] = crossingPost();
        fixed["light_board"] = lightBoard();
        fixed["lamp_post"] = lampPost();
        fixed["hill"] = hill();
        fixed["truck"] = truck();
        fixed["excavator"] = excavator();
        fixed["mine_mouth"] = mineMouth();
        fixed["windmill"] = windmillTower();
        fixed["windmill_rotor"] = windmillRotor();
        fixed["person"] = person();
        // With seeds folded to 0 to 7, variants 2 and 5 are pines and the other six are broadleaf
        // trees.
        seeded["tree"] = [](uint32_t s) { return s % 3 == 2 ? pineTree(s) : broadleafTree(s); };
        seeded["tree_broadleaf"] = broadleafTree;
        seeded["tree_pine"] = pineTree;
        seeded["bush"] = bush;
        // Variants 3 and 7 get two storeys, the rest one.
        seeded["house"] = [](uint32_t s) { return house(s, 1 + int(s % 4 == 3), 1.0f); };
        seeded["house_small"] = [](uint32_t s) { return house(s, 1, 0.75f); };
        seeded["house_large"] = [](uint32_t s) { return house(s, 2, 1.25f); };
        seeded["car"] = car;
    }

    // Tries the cheap exact names first, then seeded names, then track already made, and parses
    // the name last. The seed matters for seeded names only.
    const Model* find(const std::string& mesh, uint32_t seed) {
        if (auto it = fixed.find(mesh); it != fixed.end()) return &it->second;
        if (auto it = seeded.find(mesh); it != seeded.end()) {
            // The reduced number goes into both the key and the builder, so seed 13 and seed 5
            // share "tree#5" and look identical.
            uint32_t v = seed % kVariants;
            std::string key = mesh + "#" + std::to_string(v);
            auto m = made.find(key);
            if (m == made.end()) m = made.emplace(key, it->second(v)).first;
            return &m->second;
        }
        if (auto m = made.find(mesh); m != made.end()) return &m->second;
        // Filled by parameters() and read only after it succeeds. The ranges checked below keep
        // names from asking for degenerate or enormous track, and an S-bend's offset must be less
        // than its length, which keeps each of its arcs under 90 degrees.
        float p[2];
        std::optional<Model> built;
        if (parameters(mesh, "rail_curve_", 2, p) && p[0] > 0.5f && p[0] < 10000 && std::fabs(p[1]) <= 360)
            built = curveTrack(p[0], p[1]);
        else if (parameters(mesh, "rail_straight_", 1, p) && p[0] > 0 && p[0] <= 1000)
            built = straightTrack(p[0]);
        else if (parameters(mesh, "rail_sbend_", 2, p) && p[0] > 0 && p[0] <= 1000 && std::fabs(p[1]) < p[0])
            built = sBendTrack(p[0], p[1]);
        // Unknown or out-of-range names are not remembered, so they are parsed again at each
        // lookup.
        if (!built) return nullptr;
        // Stored under the name exactly as written, so "rail_straight_10" and "rail_straight_10.0"
        // become two entries.
        return &made.emplace(mesh, std::move(*built)).first->second;
    }
};

Registry& registry() {
    // Created at the first call, which therefore pays for building all the fixed models. C++
    // guarantees that this initialisation happens once, even with several threads.
    static Registry r;
    return r;
}
} // namespace

// Never fails: an unknown name is drawn as a box. The reference stays valid until the program
// ends, so callers may keep it.
const Model& model(const std::string& mesh, uint32_t seed) {
    Registry& r = registry();
    if (const Model* m = r.find(mesh, seed)) return *m;
    return r.fixed.at("box");
}

// Not a pure query: asking about a track name with valid dimensions, or a seeded name, builds that
// model and keeps it.
bool isKnownModel(const std::string& mesh) { return registry().find(mesh, 0) != nullptr; }

// True for names whose look depends on the seed. Fixed models and track answer false, and nothing
// is built besides the registry itself.
bool hasVariants(const std::string& mesh) { return registry().seeded.count(mesh) > 0; }

} // namespace engine::gl
