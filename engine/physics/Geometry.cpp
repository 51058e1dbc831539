/*
 * Answers overlap, push-out and ray questions for world-space shapes. Boxes are handled by moving
 * points into the box's own axes, where clamping and slab clipping are simple, and capsules are
 * mostly reduced to a sphere at the closest point of their segment. The public tests pick a
 * routine by the kinds of the two shapes and lean on the private helpers and the closest-point
 * functions. Nothing is stored between calls, and the results rely on box axes and ray directions
 * being unit length.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine::geom {

namespace {
using Kind = WorldShape::Kind;
constexpr float kEps = 1e-6f;

// The dot products undo the rotation only because the axes are unit length and perpendicular;
// distances are therefore the same in box space.
Vec3 toLocal(const WorldShape& box, Vec3 p) {
    Vec3 d = p - box.center;
    return {dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2])};
}
Vec3 toWorldDir(const WorldShape& box, Vec3 l) { return box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z; }
float comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void setComp(Vec3& v, int i, float x) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = x; }

// Projected radius of a box onto a unit axis.
float boxRadius(const WorldShape& b, Vec3 axis) {
    return b.half.x * std::fabs(dot(b.axis[0], axis)) + b.half.y * std::fabs(dot(b.axis[1], axis)) +
           b.half.z * std::fabs(dot(b.axis[2], axis));
}

// Separating-axis test of two boxes. With `depthOut`, finds the axis of least overlap
// (oriented from b toward a); `margin` widens the overlap test.
bool boxBox(const WorldShape& a, const WorldShape& b, float margin, Vec3* normalOut, float* depthOut) {
    Vec3 t = a.center - b.center;
    // Starts at the largest float so that the first axis tested sets the result.
    float best = std::numeric_limits<float>::max();
    Vec3 bestAxis;
    auto test = [&](Vec3 axis, float bias) {
        float len = axis.magnitude();
        if (len < 1e-4f) return true; // parallel edges: the face axes decide
        axis = axis / len;
        float dist = dot(t, axis);
        // Reach of both boxes along the axis less the distance between centres: two boxes of half
        // extent 1 whose centres are 1.5 apart overlap by 0.5. Exactly touching gives 0, which
        // still counts as overlap.
        float o = boxRadius(a, axis) + boxRadius(b, axis) + margin - std::fabs(dist);
        if (o < 0) return false;
        if (o * bias < best) {
            best = o * bias;
            // t runs from b to a, so flipping the axis when dist is negative makes the normal
            // point toward a.
            bestAxis = dist < 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i], 1.0f) || !test(b.axis[i], 1.0f)) return false;
    // The nine edge-pair axes catch boxes that pass each other edge to edge, which no face axis
    // separates. With the bias, an edge overlap of 1.0 competes as 1.001 and loses to a face
    // overlap of 1.0005.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(cross(a.axis[i], b.axis[j]), 1.001f)) return false; // faces win near ties
    if (normalOut) *normalOut = bestAxis;
    if (depthOut) *depthOut = best;
    return true;
}

// Whether `p` lies inside the box shrunk by `slack` on every side.
bool deepInside(const WorldShape& box, Vec3 p, float slack) {
    Vec3 l = toLocal(box, p);
    return std::fabs(l.x) <= box.half.x - slack && std::fabs(l.y) <= box.half.y - slack &&
           std::fabs(l.z) <= box.half.z - slack;
}

// When one box's centre lies deep inside the other, the boxes overlap on every axis by at least
// that depth, far more than the rounding of the separating-axis test, which would find no
// separating axis either. The slack scales with the sizes and distance the test works on.
bool boxInBox(const WorldShape& a, const WorldShape& b) {
    Vec3 t = a.center - b.center;
    float scale = std::fabs(t.x) + std::fabs(t.y) + std::fabs(t.z) + a.half.x + a.half.y + a.half.z + b.half.x +
                  b.half.y + b.half.z;
    // For two boxes of half extents 0.5 with the same centre, scale is 3 and the slack is about
    // 0.0003.
    float slack = 1e-4f * scale + 1e-6f;
    return deepInside(a, b.center, slack) || deepInside(b, a.center, slack);
}

// Sphere (centre c, radius r) out of a box: normal away from the box.
bool sphereBoxPush(Vec3 c, float r, const WorldShape& box, Vec3& normal, float& depth) {
    Vec3 l = toLocal(box, c);
    // Clamping gives the closest point of the box; it equals the centre itself when the centre is
    // inside.
    Vec3 q{std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
           std::clamp(l.z, -box.half.z, box.half.z)};
    Vec3 diff = l - q;
    float d = diff.magnitude();
    if (d > kEps) {
        if (d >= r) return false;
        normal = toWorldDir(box, diff / d);
        depth = r - d;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float least = std::numeric_limits<float>::max();
    // Picks the face with the least room. With half extents 1, a centre at (0.8, 0, 0) and radius
    // 0.5, the room is 0.2 on x, so the normal is +x and the depth 0.7.
    for (int i = 0; i < 3; ++i) {
        float room = comp(box.half, i) - std::fabs(comp(l, i));
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    Vec3 n;
    // A centre exactly in the middle of the axis leaves through the positive face.
    setComp(n, axis, comp(l, axis) < 0 ? -1.0f : 1.0f);
    normal = toWorldDir(box, n);
    depth = r + least;
    return true;
}

bool sphereSpherePush(Vec3 ca, float ra, Vec3 cb, float rb, Vec3& normal, float& depth) {
    Vec3 d = ca - cb;
    float m = d.magnitude();
    if (m >= ra + rb) return false;
    // Coinciding centres give no direction, and dividing by m would fail, so up is used.
    normal = m > kEps ? d / m : Vec3::up();
    depth = ra + rb - m;
    return true;
}

// Entry of a ray into a sphere; false when it misses, points away, or starts inside.
bool raySphere(Vec3 c, float r, Vec3 o, Vec3 d, float& t) {
    Vec3 oc = o - c;
    // Solves t² + 2bt + cc = 0, which holds only for a unit d. From (-3, 0, 0) along +x toward a
    // unit sphere at the origin, cc is 8, b is -3, h is 1 and t is 2.
    float cc = dot(oc, oc) - r * r;
    if (cc < 0) return false;
    float b = dot(oc, d);
    float h = b * b - cc;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

// The 2-D box as a 3-D box of zero depth, for the separating-axis test in the plane.
float boxRadius2D(const WorldShape& b, Vec3 axis) {
    return b.half.x * std::fabs(dot(b.axis[0], axis)) + b.half.y * std::fabs(dot(b.axis[1], axis));
}
} // namespace

// A point inside the box is left unclamped and comes back as itself, apart from rounding.
Vec3 closestPointBox(const WorldShape& box, Vec3 p) {
    Vec3 l = toLocal(box, p);
    Vec3 q{std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
           std::clamp(l.z, -box.half.z, box.half.z)};
    return box.center + toWorldDir(box, q);
}

float distancePointBox(const WorldShape& box, Vec3 p) {
    Vec3 l = toLocal(box, p);
    // Only the excess beyond each face counts: local (4, 5, 0) against half extents 1 leaves (3,
    // 4, 0), a distance of 5.
    Vec3 e{std::max(std::fabs(l.x) - box.half.x, 0.0f), std::max(std::fabs(l.y) - box.half.y, 0.0f),
           std::max(std::fabs(l.z) - box.half.z, 0.0f)};
    return e.magnitude();
}

float closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    // A segment shrunk to a point has no direction; returning 0 picks a and avoids a division by
    // zero.
    if (len2 < 1e-12f) return 0;
    return std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void closestSegmentSegment(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, float& s, float& t) {
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    // Segments of zero length are handled first, because the general solution divides by both
    // squared lengths.
    if (a < 1e-12f && e < 1e-12f) {
        s = t = 0;
        return;
    }
    if (a < 1e-12f) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = dot(d1, r);
    if (e < 1e-12f) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = dot(d1, d2);
    float denom = a * e - b * b;
    // Closest point on p's segment to the infinite line through q. Parallel segments make denom
    // vanish; any s serves as a start then, so 0 is taken and t follows from it.
    s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Clamping t moves the point on q, so s must be solved again for that end. For p from (0, 0,
    // 0) to (4, 0, 0) and q from (1, 1, 0) to (1, 3, 0), t comes out as -0.5, is clamped to 0, and
    // s is 0.25.
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

float distanceSegmentBox(const WorldShape& box, Vec3 a, Vec3 b, float* tOut) {
    // Does the segment pass through the box? Clip it against the slabs in box space.
    Vec3 la = toLocal(box, a), lb = toLocal(box, b), ld = lb - la;
    // The interval starts as the whole segment and each slab narrows it; if it becomes empty the
    // segment misses the box.
    float t0 = 0, t1 = 1;
    bool through = true;
    for (int i = 0; i < 3 && through; ++i) {
        float o = comp(la, i), d = comp(ld, i), h = comp(box.half, i);
        // A segment parallel to the slab either lies outside it for its whole length or is not
        // limited by it.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) through = false;
            continue;
        }
        float u0 = (-h - o) / d, u1 = (h - o) / d;
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) through = false;
    }
    if (through) {
        // Reports where the segment enters, or 0 when a is already inside. From x = -3 to x = 3
        // through half extent 1, that is 2 / 6 = 0.333.
        if (tOut) *tOut = t0;
        return 0;
    }
    // The distance to a convex set is convex along the segment: golden-section search.
    constexpr float kPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
    float f1 = distancePointBox(box, lerp(a, b, x1)), f2 = distancePointBox(box, lerp(a, b, x2));
    // Each round keeps about 0.618 of the interval and reuses one of the two samples, so it costs
    // one new distance. After 48 rounds the interval is about 1e-10 wide, below what a float near
    // 1 can resolve.
    for (int i = 0; i < 48; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kPhi * (hi - lo);
            f1 = distancePointBox(box, lerp(a, b, x1));
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kPhi * (hi - lo);
            f2 = distancePointBox(box, lerp(a, b, x2));
        }
    }
    float tm = (lo + hi) * 0.5f;
    float best = distancePointBox(box, lerp(a, b, tm));
    // The ends are candidates too (the minimum of a monotone stretch).
    float da = distancePointBox(box, a), db = distancePointBox(box, b);
    // The search only closes in on an end and never samples it, so an exact end is preferred when
    // it is nearer.
    if (da < best) {
        best = da;
        tm = 0;
    }
    if (db < best) {
        best = db;
        tm = 1;
    }
    if (tOut) *tOut = tm;
    return best;
}

bool overlap(const WorldShape& a, const WorldShape& b, float margin) {
    if (a.kind == Kind::Box2D || b.kind == Kind::Box2D) return false;
    // Order the pair so a's kind <= b's kind: Box, Sphere, Capsule.
    if (int(a.kind) > int(b.kind)) return overlap(b, a, margin);
    switch (a.kind) {
    case Kind::Box:
        switch (b.kind) {
        case Kind::Box:
            return boxInBox(a, b) || boxBox(a, b, margin, nullptr, nullptr);
        case Kind::Sphere:
            // The distance is 0 for a centre inside the box, so containment needs no separate
            // case.
            return distancePointBox(a, b.center) <= b.radius + margin;
        case Kind::Capsule:
            return distanceSegmentBox(a, b.p0, b.p1) <= b.radius + margin;
        default:
            return false;
        }
    case Kind::Sphere:
        // After the ordering above, b can only be a sphere or a capsule here.
        if (b.kind == Kind::Sphere) return distance(a.center, b.center) <= a.radius + b.radius + margin;
        {
            float t = closestOnSegment(b.p0, b.p1, a.center);
            return distance(a.center, lerp(b.p0, b.p1, t)) <= a.radius + b.radius + margin;
        }
    case Kind::Capsule: {
        float s, t;
        closestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t);
        return distance(lerp(a.p0, a.p1, s), lerp(b.p0, b.p1, t)) <= a.radius + b.radius + margin;
    }
    default:
        return false;
    }
}

bool separatingAxesOverlap(const WorldShape& a, const WorldShape& b, float margin) {
    return boxBox(a, b, margin, nullptr, nullptr);
}

bool overlap2D(const WorldShape& a, const WorldShape& b, float margin) {
    Vec3 t = a.center - b.center;
    // Depth is dropped so that rectangles at different world z can still meet.
    t.z = 0;
    // Two rectangles in a plane need only their edge directions as separating axes; there are no
    // edge-pair axes to test as in 3-D.
    const Vec3 axes[4] = {a.axis[0], a.axis[1], b.axis[0], b.axis[1]};
    for (const Vec3& ax : axes)
        if (std::fabs(dot(t, ax)) > boxRadius2D(a, ax) + boxRadius2D(b, ax) + margin) return false;
    return true;
}

bool penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
    if (a.kind == Kind::Box2D || b.kind == Kind::Box2D) return false;
    switch (a.kind) {
    case Kind::Box:
        // Touching boxes have depth 0 and do not count as penetrating, unlike in overlap.
        // Returning here also ensures the swapped call below starts with a sphere or capsule, so
        // it cannot recurse again.
        if (b.kind == Kind::Box) return boxBox(a, b, 0, &normal, &depth) && depth > 0;
        // Push b out of a, then turn it around.
        if (penetration(b, a, normal, depth)) {
            normal = -normal;
            return true;
        }
        return false;
    case Kind::Sphere:
        switch (b.kind) {
        case Kind::Box:
            return sphereBoxPush(a.center, a.radius, b, normal, depth);
        case Kind::Sphere:
            return sphereSpherePush(a.center, a.radius, b.center, b.radius, normal, depth);
        case Kind::Capsule: {
            // The capsule acts as a sphere of its own radius centred at the segment point nearest
            // the other centre.
            Vec3 q = lerp(b.p0, b.p1, closestOnSegment(b.p0, b.p1, a.center));
            return sphereSpherePush(a.center, a.radius, q, b.radius, normal, depth);
        }
        default:
            return false;
        }
    case Kind::Capsule:
        switch (b.kind) {
        case Kind::Box: {
            float t = 0;
            // The parameter picks the segment point nearest the box, and the capsule is then
            // pushed out as a sphere centred there.
            distanceSegmentBox(b, a.p0, a.p1, &t);
            return sphereBoxPush(lerp(a.p0, a.p1, t), a.radius, b, normal, depth);
        }
        case Kind::Sphere: {
            Vec3 q = lerp(a.p0, a.p1, closestOnSegment(a.p0, a.p1, b.center));
            return sphereSpherePush(q, a.radius, b.center, b.radius, normal, depth);
        }
        case Kind::Capsule: {
            float s, t;
            closestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t);
            return sphereSpherePush(lerp(a.p0, a.p1, s), a.radius, lerp(b.p0, b.p1, t), b.radius, normal, depth);
        }
        default:
            return false;
        }
    default:
        return false;
    }
}

bool raycast(const WorldShape& s, Vec3 o, Vec3 d, float maxDistance, float& t, Vec3& normal) {
    switch (s.kind) {
    case Kind::Box: {
        Vec3 lo = toLocal(s, o);
        // The direction is only rotated, not shifted or scaled, so t in box space is also the
        // distance along the world ray.
        Vec3 ld{dot(d, s.axis[0]), dot(d, s.axis[1]), dot(d, s.axis[2])};
        float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            float oi = comp(lo, i), di = comp(ld, i), h = comp(s.half, i);
            if (std::fabs(di) < 1e-12f) {
                if (oi < -h || oi > h) return false;
                continue;
            }
            float t0 = (-h - oi) / di, t1 = (h - oi) / di;
            // From local x = -3 along +x with half extent 1, t0 is 2 and t1 is 4, so the normal is
            // -x. A ray coming from +3 along -x yields them reversed; the swap then marks the +h
            // face as the entry.
            float enterSign = -1; // entering through the -h face
            if (t0 > t1) {
                std::swap(t0, t1);
                enterSign = 1;
            }
            // The latest entry among the slabs is where the ray enters the box. On an exact tie at
            // an edge the earlier axis keeps the normal.
            if (t0 > tNear) {
                tNear = t0;
                axis = i;
                sign = enterSign;
            }
            tFar = std::min(tFar, t1);
            if (tNear > tFar) return false;
        }
        if (axis < 0 || tNear < 0 || tNear > maxDistance) return false; // inside, behind or too far
        t = tNear;
        Vec3 n;
        setComp(n, axis, sign);
        normal = toWorldDir(s, n);
        return true;
    }
    case Kind::Sphere:
        if (!raySphere(s.center, s.radius, o, d, t) || t > maxDistance) return false;
        normal = (o + d * t - s.center).normalized();
        return true;
    case Kind::Capsule: {
        // The capsule is the union of a cylinder and two end spheres; its first entry is the
        // earliest entry into any of them. A ray starting inside hits nothing.
        Vec3 pa = s.p0, pb = s.p1;
        float r = s.radius;
        // This test covers the whole capsule, since an origin inside one part could otherwise
        // report an entry into another part.
        if (distance(o, lerp(pa, pb, closestOnSegment(pa, pb, o))) < r) return false;
        float best = std::numeric_limits<float>::infinity();
        Vec3 bestN;
        Vec3 ba = pb - pa;
        float baba = dot(ba, ba);
        if (baba > 1e-12f) {
            Vec3 oa = o - pa;
            float bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
            // The cylinder equation is multiplied through by baba to avoid normalising the axis. A
            // value near 0 means the ray runs along the axis, where only the end spheres can give
            // an entry.
            float qa = baba - bard * bard;
            if (qa > 1e-9f) {
                float qb = baba * rdoa - baoa * bard;
                float qc = baba * oaoa - baoa * baoa - r * r * baba;
                float h = qb * qb - qa * qc;
                if (h >= 0) {
                    // For a segment from (0, 0, 0) to (0, 2, 0), radius 0.5 and a ray from (-3, 1,
                    // 0) along +x, qa is 4, qb is -12, qc is 35 and h is 4, so tc is 2.5.
                    float tc = (-qb - std::sqrt(h)) / qa;
                    // Position along the axis scaled by baba: 0 is at pa and baba at pb. Hits
                    // outside that range are on the endless cylinder, not the capsule.
                    float y = baoa + tc * bard;
                    if (tc >= 0 && y >= 0 && y <= baba) {
                        best = tc;
                        Vec3 p = o + d * tc;
                        // Subtracting the axis point at the same height leaves a purely radial
                        // normal.
                        bestN = (p - (pa + ba * (y / baba))).normalized();
                    }
                }
            }
        }
        for (Vec3 c : {pa, pb}) {
            float ts;
            if (raySphere(c, r, o, d, ts) && ts < best) {
                best = ts;
                bestN = (o + d * ts - c).normalized();
            }
        }
        // An infinite best means that neither the cylinder nor an end sphere was entered.
        if (!std::isfinite(best) || best > maxDistance) return false;
        t = best;
        normal = bestN;
        return true;
    }
    default:
        return false;
    }
}

// tEnter is negative when the origin is inside: in a box spanning 0 to 2 on x, a ray from x = 1
// along +x gives -1 and 1. There is no distance limit here, so a caller with one must compare
// tEnter itself.
bool rayBounds(const Bounds& b, Vec3 o, Vec3 d, float& tEnter, float& tExit) {
    tEnter = -std::numeric_limits<float>::infinity();
    tExit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float oi = comp(o, i), di = comp(d, i), lo = comp(b.min, i), hi = comp(b.max, i);
        if (std::fabs(di) < 1e-12f) {
            if (oi < lo || oi > hi) return false;
            continue;
        }
        float t0 = (lo - oi) / di, t1 = (hi - oi) / di;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // A negative exit means that the whole box lies behind the origin.
    return tExit >= 0;
}

bool contains2D(const WorldShape& s, float x, float y) {
    Vec3 d{x - s.center.x, y - s.center.y, 0};
    // The small tolerance keeps points on an edge inside despite rounding in the rotated axes.
    return std::fabs(dot(d, s.axis[0])) <= s.half.x + 1e-6f && std::fabs(dot(d, s.axis[1])) <= s.half.y + 1e-6f;
}

bool boundsOverlap(const Bounds& a, const Bounds& b, float margin, bool ignoreZ) {
    // Intervals meet when each starts no later than the other ends. With margin 0.5, one ending at
    // 1 and one starting at 1.5 still pass.
    return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin && a.min.y <= b.max.y + margin &&
           b.min.y <= a.max.y + margin && (ignoreZ || (a.min.z <= b.max.z + margin && b.min.z <= a.max.z + margin));
}

} // namespace engine::geom
