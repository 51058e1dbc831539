#pragma once
// Hand-built rail worlds for the rail tests: blocks, paths with their node children, cars.
// Everything is built between beginBuild and endBuild, as a scene file is, so no component is
// created before the whole layout exists.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "rail/OvRailBarriersController.h"
#include "rail/OvRotateRailSwitch.h"
#include "rail/SplineWalker.h"
#include "rail/bNode.h"
#include "rail/pathNodes.h"

namespace railtest {

using namespace engine;
using namespace Ostrel::Ferrawick;
using Side = bNode::SwitchBlockSwitchSideType;
using Dir = bNode::CrossStrightRailDirection;
using State = OvRotateRailSwitch::SwitchState;

/// Points from `a` to `b`, `n` of them, ends included.
inline std::vector<Vec3> line(Vec3 a, Vec3 b, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back(lerp(a, b, float(i) / float(n - 1)));
    return out;
}

/// Node names of a path in its current order.
inline std::vector<std::string> names(const pathNodes& p) {
    std::vector<std::string> out;
    for (auto& n : p.nodes) out.push_back(n ? n->name : "<missing>");
    return out;
}

class RailWorld {
public:
    World w;

    RailWorld() {
        logbuf::setEcho(false);
        logbuf::drain();
        w.beginBuild();
    }

    /// A rail block root (tag "railBlock").
    GameObject* block(const std::string& name, Vec3 pos = {}) {
        GameObject* b = w.createObject(name);
        b->tag = "railBlock";
        b->setPosition(pos);
        return b;
    }

    /// A path object under `block` (tag "railComponent") with node children at the given world
    /// points, in walking order. `sides` and `dirs` give bNode data by node index.
    pathNodes* path(GameObject* block, const std::string& name, const std::vector<Vec3>& points,
                    State mode = State::GoAhead, std::vector<std::pair<int, Side>> sides = {},
                    std::vector<std::pair<int, Dir>> dirs = {}) {
        GameObject* p = w.createObject(name, block);
        p->tag = "railComponent";
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* n = w.createObject("node (" + std::to_string(i) + ")", p);
            n->tag = "railSingleNode";
            n->setPosition(points[i]);
            auto* bn = n->addComponent<bNode>();
            for (auto& [k, s] : sides)
                if (k == int(i)) bn->switchBlockSwitchSideType = s;
            for (auto& [k, d] : dirs)
                if (k == int(i)) bn->crossStrightRailDirection = d;
        }
        auto* pn = p->addComponent<pathNodes>();
        pn->_nodeSwitchMode = mode;
        return pn;
    }

    /// A one-path block from `a` to `b` with `n` nodes.
    pathNodes* straight(const std::string& name, Vec3 a, Vec3 b, int n = 5) {
        return path(block(name, a), name + "_path", line(a, b, n));
    }

    /// A car at `pos` facing `facing` (a point); a locomotive when `loco` is null.
    SplineWalker* car(const std::string& name, Vec3 pos, Vec3 facing, float speed, GameObject* loco = nullptr) {
        GameObject* g = w.createObject(name);
        g->setPosition(pos);
        g->setRotation(Quat::lookRotation(facing - pos));
        auto* sw = g->addComponent<SplineWalker>();
        sw->speed = speed;
        sw->isLocomotor = loco == nullptr;
        if (loco) {
            g->tag = "trainVagon";
            sw->theLocomotor = loco;
        }
        return sw;
    }

    /// Creates every component, then runs the first frame (starts).
    void build() {
        w.endBuild(std::vector<GameObject*>(w.roots().begin(), w.roots().end()));
        w.runFrames(1);
    }

    /// Runs whole frames of 1/60 s covering `seconds`.
    void run(double seconds) { w.runFrames(int(std::lround(seconds * 60.0))); }

    /// Runs frames until `pred` holds (or `maxSeconds` pass); the time it took.
    template <class P> double runUntil(P&& pred, double maxSeconds) {
        double t0 = w.time();
        while (!pred() && w.time() - t0 < maxSeconds) w.runFrames(1);
        return w.time() - t0;
    }

    /// Whether some line logged since the last call contains `text`.
    static bool logged(const std::string& text) {
        for (auto& l : logbuf::pending())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace railtest
