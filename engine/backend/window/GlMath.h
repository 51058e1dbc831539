/*
 * Builds and combines the matrices that carry a point from object space through world and camera
 * space to clip space. Vectors are columns, so a chain reads right to left: projection * view *
 * trs applies the object's pose first. Each factory starts from the identity and writes just the
 * entries that differ. Camera space looks down negative z, and both projections rely on the flip
 * made in view(), so their near and far values are positive distances in front of the camera.
 */
#pragma once
// 4×4 matrices for the renderer (column-major, as OpenGL reads them). World space is left-handed
// (z forward); the view matrix flips z so the camera looks down −z as OpenGL expects.
#include <cmath>

#include "engine/Math.h"

namespace engine::gl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // The right operand acts first on a point. The sum goes into a separate matrix, so assigning
    // the product back to one of its operands works.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // The divide matters after a perspective matrix, where w is the distance from the camera;
        // for a trs() matrix w is 1. A point with w = 0 has no finite position and comes back
        // undivided.
        return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }

    // For a trs() matrix, columns 0 to 2 are the object's axes in world space, each as long as its
    // scale, and column 3 is its position.
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }

    /// The inverse by cofactors; a singular matrix gives the identity.
    Mat4 inverse() const {
        const float* a = m;
        float inv[16];
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands the determinant with cofactors already computed above. For a uniform scale of 2,
        // inv[0] is 4 and the determinant is 8, so the first entry becomes 4 / 8 = 0.5.
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        Mat4 r;
        // The limit is absolute, so a very small scale counts as singular too: 1e-11 on each axis
        // gives about 1e-33. `r` is still the identity here.
        if (std::fabs(det) < 1e-30f) return r;
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
        return r;
    }

    /// Translation × rotation × scale.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        // These products give a pure rotation only for a unit quaternion; any other length would
        // add scaling. A quarter turn about y has yy = wy = 0.5, so the third column becomes (1,
        // 0, 0): forward turns to +x.
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // Each column takes one scale factor, which makes the scale act along the object's own
        // axes before the rotation.
        r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.at(1, 0) = 2 * (xy + wz) * s.x;
        r.at(2, 0) = 2 * (xz - wy) * s.x;
        r.at(0, 1) = 2 * (xy - wz) * s.y;
        r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.at(2, 1) = 2 * (yz + wx) * s.y;
        r.at(0, 2) = 2 * (xz + wy) * s.z;
        r.at(1, 2) = 2 * (yz - wx) * s.z;
        r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    /// The view matrix of a camera at `eye` turned by `rot` (inverse of its rigid pose, z flipped).
    static Mat4 view(Vec3 eye, Quat rot) {
        // The conjugate equals the inverse only for a unit quaternion, so `rot` must be
        // normalized.
        Quat inv = rot.conjugate();
        Mat4 r = trs({}, inv, {1, 1, 1});
        // Undoing the pose means moving by -eye first and rotating after, so the offset itself has
        // to be rotated. With no rotation and the eye at z = -10, the offset is +10, and the world
        // origin ends at z = -10 after the flip.
        Vec3 t = inv * (eye * -1.0f);
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        // Runs after the translation is set and includes column 3, so rotation and offset are
        // flipped together.
        for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
        return r;
    }

    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar) {
        Mat4 r;
        // The angle is the full vertical field of view, hence the half; 90 degrees gives f = 1.
        float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // Together with the -1 below, this maps the near plane to depth -1 and the far plane to
        // +1. zNear must be above zero and differ from zFar.
        r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
        r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
        r.at(3, 2) = -1;
        // Clears the identity's 1, so that w is exactly the distance in front of the camera.
        r.at(3, 3) = 0;
        return r;
    }

    /// `halfHeight` is the camera's orthographic size.
    static Mat4 orthographic(float halfHeight, float aspect, float zNear, float zFar) {
        Mat4 r;
        // A half height of 5 at aspect 2 shows x from -10 to 10 and y from -5 to 5.
        float hw = halfHeight * aspect;
        r.at(0, 0) = 1 / hw;
        r.at(1, 1) = 1 / halfHeight;
        r.at(2, 2) = -2 / (zFar - zNear);
        r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return r;
    }

    /// 2-D pixels to clip space, y down.
    static Mat4 screen(float w, float h) {
        Mat4 r;
        // For 800 x 600, pixel (0, 0) goes to (-1, 1) and (800, 600) to (1, -1); z passes through
        // unchanged.
        r.at(0, 0) = 2 / w;
        r.at(1, 1) = -2 / h;
        r.at(0, 3) = -1;
        r.at(1, 3) = 1;
        return r;
    }
};

} // namespace engine::gl
