#pragma once
// The common base of every collider. A collider joins the world's physics while it is active
// and enabled and leaves it when disabled, deactivated or destroyed. Its world-space shape comes
// from its object's transform (position, rotation, lossy scale) and its own local fields.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace engine {

class Physics;
class Rigidbody;

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

/// A collider's shape in world space (what the queries and the pair tests work on).
struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Box2D };
    Kind kind = Kind::Box;
    Vec3 center;                                                 ///< world centre
    Quat rotation;                                               ///< box orientation
    Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()}; ///< box axes (unit)
    Vec3 half;                                                   ///< box half extents (Box2D: x, y)
    float radius = 0;                                            ///< sphere, capsule
    Vec3 p0, p1; ///< capsule segment ends (equal for a capsule no taller than its width)
    Bounds bounds() const;
};

/// Local shape parameters; a change means the world shape must be rebuilt.
struct LocalShape {
    Vec3 center;
    Vec3 size;
    float radius = 0, height = 0;
    bool operator==(const LocalShape&) const = default;
};

class Collider : public Component {
    RR_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    /// A trigger reports overlaps (onTriggerEnter/Stay/Exit) and is never hit by ray casts.
    bool isTrigger = false;

    /// The nearest active, enabled rigid body on this object or an ancestor (a compound collider
    /// belongs to its body's object); nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// Two-dimensional colliders (x-y plane) only meet other two-dimensional ones.
    virtual bool is2D() const { return false; }
    /// The current world-space shape and its bounds.
    WorldShape worldShape() const { return computeShape(); }
    Bounds bounds() const { return computeShape().bounds(); }
    /// Joined to a world's physics right now.
    bool registered() const { return physics_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    virtual LocalShape localShape() const = 0;
    virtual WorldShape computeShape() const = 0;

private:
    friend class Physics;
    Physics* physics_ = nullptr;
    uint32_t entry_ = 0; ///< index of this collider's record in the physics tables
};

} // namespace engine
