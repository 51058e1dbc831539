#include "engine/motion/WaypointMover.h"

#include "engine/World.h"

namespace engine {

void WaypointMover::bind(Binder<WaypointMover>& b) {
    b.field("points", &WaypointMover::points)
        .field("positions", &WaypointMover::positions)
        .field("speed", &WaypointMover::speed)
        .field("loop", &WaypointMover::loop)
        .field("rotateToFace", &WaypointMover::rotateToFace)
        .property<int>("currentIndex", [](const WaypointMover& m) { return m.currentIndex(); })
        .property<bool>("finished", [](const WaypointMover& m) { return m.finished(); })
        .method("restart", &WaypointMover::restart);
}
RR_REGISTER(WaypointMover)

namespace {
// Float positions a hair short of a point count as arrived, so arrival does not slip a frame.
constexpr float kArriveEps = 1e-4f;
} // namespace

bool WaypointMover::pointAt(std::size_t i, Vec3& out) const {
    if (points.empty()) {
        out = positions[i];
        return true;
    }
    GameObject* g = points[i].get();
    if (!g) return false;
    out = g->position();
    return true;
}

void WaypointMover::restart() {
    index_ = 0;
    finished_ = false;
}

void WaypointMover::onEnable() {
    if (finished_) restart();
}

void WaypointMover::advance() {
    ++index_;
    if (std::size_t(index_) < pointCount()) return;
    if (loop) {
        index_ = 0;
        return;
    }
    index_ = int(pointCount()) - 1;
    finished_ = true;
    if (onPathComplete) onPathComplete();
}

void WaypointMover::update() {
    const std::size_t n = pointCount();
    if (finished_ || n == 0) return;
    if (std::size_t(index_) >= n) index_ = 0; // the list shrank
    GameObject& go = gameObject();
    float budget = speed * float(world().deltaTime());
    Vec3 pos = go.position();
    // Distance left over at a point carries on toward the next, so arrival times do not depend
    // on the frame rate. A loop of coincident points must not spin forever: bounded passes.
    for (std::size_t pass = 0; pass < 2 * n + 2 && budget > 0 && !finished_; ++pass) {
        Vec3 target;
        if (!pointAt(std::size_t(index_), target)) { // a destroyed point is skipped
            advance();
            continue;
        }
        Vec3 to = target - pos;
        float d = to.magnitude();
        if (rotateToFace && d > 1e-5f) go.setRotation(Quat::lookRotation(to));
        if (d <= budget + kArriveEps) {
            pos = target;
            budget -= d;
            advance();
        } else {
            pos = pos + to / d * budget;
            budget = 0;
        }
    }
    go.setPosition(pos);
}

} // namespace engine
