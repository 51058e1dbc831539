#pragma once
// Exact shape tests on world-space collider shapes: overlap (with a margin), push-out vectors
// and ray intersection. Box2D shapes are tested in the x-y plane only.
#include "engine/physics/Collider.h"

namespace engine::geom {

/// Closest point of a (possibly rotated) box to `p`, and the distance (0 inside).
Vec3 closestPointBox(const WorldShape& box, Vec3 p);
float distancePointBox(const WorldShape& box, Vec3 p);
/// Closest point of segment ab to p, as the parameter t in [0, 1].
float closestOnSegment(Vec3 a, Vec3 b, Vec3 p);
/// Closest points of segments p0p1 and q0q1: parameters s and t in [0, 1].
void closestSegmentSegment(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, float& s, float& t);
/// Distance from segment ab to a box (0 when they meet), and the parameter of the closest point.
float distanceSegmentBox(const WorldShape& box, Vec3 a, Vec3 b, float* tOut = nullptr);

/// Whether two 3-D shapes are within `margin` of each other (touching counts).
bool overlap(const WorldShape& a, const WorldShape& b, float margin);
/// The separating-axis test of two boxes alone (what overlap decides for boxes, without its
/// shortcut for one box's centre deep inside the other).
bool separatingAxesOverlap(const WorldShape& a, const WorldShape& b, float margin);
/// Whether two 2-D boxes overlap in the x-y plane (touching counts).
bool overlap2D(const WorldShape& a, const WorldShape& b, float margin);
/// When `a` penetrates `b`: the unit direction that moves `a` out of `b` and the depth.
bool penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth);
/// The first entry of a ray (unit `dir`) into a shape within [0, maxDistance]. A ray starting
/// inside the shape does not hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& t, Vec3& normal);
/// Ray against an axis-aligned box: the parameter interval inside it.
bool rayBounds(const Bounds& b, Vec3 origin, Vec3 dir, float& tEnter, float& tExit);
/// Whether a point of the x-y plane lies in a 2-D box (edges included).
bool contains2D(const WorldShape& s, float x, float y);
/// Axis-aligned boxes within `margin`; 2-D shapes compare x and y only.
bool boundsOverlap(const Bounds& a, const Bounds& b, float margin, bool ignoreZ = false);

} // namespace engine::geom
