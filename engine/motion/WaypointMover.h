#pragma once
// Moves its object along a path of points at a steady speed: the positions of referenced
// objects (`points`) or, when there are none, fixed positions (`positions`). It moves while
// enabled, stops at the last point unless it loops, and can turn to face where it goes.
// Enabling it again after it finished starts the path over.
#include <functional>
#include <vector>

#include "engine/Reflect.h"

namespace engine {

class WaypointMover : public Component {
    RR_COMPONENT(WaypointMover, Component)
public:
    std::vector<Ref<GameObject>> points;
    std::vector<Vec3> positions;
    float speed = 5; ///< metres per scaled second
    bool loop = false;
    bool rotateToFace = false;

    /// The point it is heading for.
    int currentIndex() const { return index_; }
    bool finished() const { return finished_; }
    /// Back to the first point (and moving, when enabled).
    void restart();
    /// Called once when the last point is reached (never while looping).
    std::function<void()> onPathComplete;

    void onEnable() override;
    void update() override;

private:
    std::size_t pointCount() const { return points.empty() ? positions.size() : points.size(); }
    /// The world position of point i; false for a destroyed object.
    bool pointAt(std::size_t i, Vec3& out) const;
    void advance();

    int index_ = 0;
    bool finished_ = false;
};

} // namespace engine
