/*
 * Supplies the vector, quaternion and colour values used for poses and tints, with the arithmetic
 * that joins them. Everything is a plain value without shared state. Rotations are built from an
 * axis and angle, from Euler angles or from a look direction, are chained by multiplication and
 * are applied to a vector by multiplying it. The way back to Euler angles reads a few rotation
 * matrix entries. Multiplication does not renormalise, so rotating a vector expects a unit
 * quaternion, while slerp, lookRotation and eulerAngles do their own normalising.
 */
#pragma once
// Vectors, quaternions and colours with the game's conventions: y up, z forward, x right
// (left-handed); Euler angles in degrees applied z, then x, then y; quaternions (x, y, z, w).
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison without tolerance: 0 equals -0, and a vector holding a NaN differs from
    // itself.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give an exact zero vector instead of a noisy direction.
        // Quat::lookRotation relies on that exact zero to detect a missing direction.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: cross(up, forward) is right, and swapping them gives
// left.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
// t is not clamped, unlike in the Color version: t = 1.5 goes half the distance past b.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
/// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.magnitude();
    // Returning target itself makes the arrival exact, so callers can compare for equality. The
    // zero test matters for a negative maxDelta, where the first test fails and d / m would divide
    // zero by zero. From 0 toward x = 10 with maxDelta 3, the result is x = 3.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    constexpr bool operator==(const Quat&) const = default;

    // In a * b the right factor acts first: (a * b) * v equals a * (b * v) for unit quaternions.
    // The order cannot be swapped.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates with two cross products instead of building a matrix; this holds for unit length
    // only. For 90 degrees about y, (0, 0.707, 0, 0.707), and v = forward, t is (1.414, 0, 0), and
    // the two added terms (1, 0, 0) and (0, 0, -1) turn v into right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Dividing by the squared length makes this the true inverse for a quaternion of other than
    // unit length too, where conjugate() alone would be off by that factor. All zeros give
    // identity.
    Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : identity();
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-8f ? Quat{x / n, y / n, z / n, w / n} : identity();
    }

    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        // A quaternion holds half the angle: 180 degrees gives h = 90 degrees, so s = 1 and w is
        // about 0. An axis too short to normalise leaves x, y and z at 0, which turns no vector.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    /// Rotation of z degrees about z, then x about x, then y about y.
    static Quat euler(float ex, float ey, float ez) {
        // The rightmost factor acts first, which gives the z, x, y order.
        return angleAxis(ey, Vec3::up()) * angleAxis(ex, Vec3::right()) * angleAxis(ez, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }

    /// An angle in degrees brought into [0, 360).
    static float wrapDegrees(float deg) {
        // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below, while 725 becomes
        // 5.
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        // Adding 360 to a tiny negative remainder can round to 360 itself, outside the range.
        // Snapping the last 1e-4 to 0 also keeps a heading of nearly zero from flickering between
        // 0 and 360.
        if (r >= 360.0f - 1e-4f) r = 0.0f;
        return r + 0.0f; // −0 reads as 0
    }
    /// The y euler angle of the unit quaternion q whose clamped -m12 entry is sx.
    static float yawOfNormalized(Quat q, float sx) {
        float ay;
        // m02 and m22 are the x and z of the turned forward axis. Near a pitch of 90 degrees both
        // shrink toward zero and their atan2 would be noise, so the other branch reads the turned
        // right axis instead.
        if (std::fabs(sx) < 0.99999f) {
            float m02 = 2 * (q.x * q.z + q.w * q.y);
            float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
            ay = std::atan2(m02, m22);
        } else { // gimbal lock: z is folded into y
            float m20 = 2 * (q.x * q.z - q.w * q.y);
            float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
            ay = std::atan2(-m20, m00);
        }
        return wrapDegrees(ay * kRad2Deg);
    }
    /// Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const {
        Quat q = normalized();
        // Rotation matrix entries needed for the z-x-y decomposition.
        float m12 = 2 * (q.y * q.z - q.w * q.x);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        // Rounding can push the entry slightly past 1, where asin returns NaN.
        float sx = std::clamp(-m12, -1.0f, 1.0f);
        float ax = std::asin(sx);
        float az = std::fabs(sx) < 0.99999f ? std::atan2(m10, m11) : 0; // gimbal lock: z folds into y
        return {wrapDegrees(ax * kRad2Deg), yawOfNormalized(q, sx), wrapDegrees(az * kRad2Deg)};
    }
    /// eulerAngles().y alone, for callers that only follow the heading.
    float eulerYaw() const {
        // Takes the same steps as eulerAngles() through the same helper, so the two agree; a
        // change to the normalising or clamping belongs in both.
        Quat q = normalized();
        float m12 = 2 * (q.y * q.z - q.w * q.x);
        return yawOfNormalized(q, std::clamp(-m12, -1.0f, 1.0f));
    }

    /// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up()) {
        Vec3 f = forward.normalized();
        // A zero or very short forward has no direction to face, so the result is identity.
        if (f.sqrMagnitude() == 0.0f) return identity();
        Vec3 r = cross(up, f);
        if (r.sqrMagnitude() < 1e-12f) r = cross(std::fabs(f.y) < 0.9f ? Vec3::up() : Vec3::right(), f);
        r = r.normalized();
        // Both inputs are unit length and perpendicular, so u needs no normalising.
        Vec3 u = cross(f, r);
        // Columns r, u, f form the rotation matrix.
        float m00 = r.x, m01 = u.x, m02 = f.x;
        float m10 = r.y, m11 = u.y, m12 = f.y;
        float m20 = r.z, m21 = u.z, m22 = f.z;
        float tr = m00 + m11 + m22;
        Quat q;
        // Each branch takes the square root for a component that is not near zero and divides by
        // s, four times that component. A half turn about y has m00 = -1, m11 = 1, m22 = -1 and
        // trace -1, so the m11 branch runs with s = 4 and y = 1.
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }
};

// For unit quaternions this is the cosine of half the angle between the rotations, up to sign.
constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
inline Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float c = dot(a, b);
    // q and -q are the same rotation. Negating b when the dot product is negative selects the
    // shorter way round.
    if (c < 0) { b = {-b.x, -b.y, -b.z, -b.w}; c = -c; }
    // Within about 3.6 degrees of rotation sin(th) gets too small to divide by well, so a straight
    // blend, normalised afterwards, takes over.
    if (c > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(c);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

/// Angle in degrees between two rotations.
inline float angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees;
    // min guards acos against rounding past 1.
    float c = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(c) * kRad2Deg;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

constexpr Color lerp(Color a, Color b, float t) {
    // Clamping keeps each channel, alpha included, between its two end values.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Clamps t, unlike the Vec3 lerp: lerpf(2, 4, 3) is 4.
inline float lerpf(float a, float b, float t) { return a + (b - a) * clamp01(t); }

} // namespace engine
