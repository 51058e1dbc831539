// Train career levels: no shipped level may soft-lock. For every scene with a level controller,
// each level has a start point and start path, and a final station zone the train can reach
// along the rails from its start (taking any branch a choice volume offers); the per-level arrays
// cover every level; pick-up stations have their stage entries. In every scene, each "Turn Right"
// choice volume has its hint, brake-prompt volumes stand on level 1 only (elsewhere nothing lifts
// the near-freeze they cause), and hint lists have at least three entries.
//
// Scenes are built without waking their components, so the checks see them as the files lay
// them out, before anything moves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "rail/bNode.h"
#include "rail/pathNodes.h"
#include "validate/Rules.h"
#include "validate/SceneRead.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Value;
using engine::Vec3;
using Ostrel::Ferrawick::bNode;
using Ostrel::Ferrawick::pathNodes;

// ---------------------------------------------------------------- reading dormant objects

using validate::arraySize;
using validate::boolField;
using validate::componentOf;
using validate::element;
using validate::fieldOf;
using validate::objectOf;
using validate::walk;

/// A volume's trigger box, as a test for world points.
bool insideBox(GameObject& g, Vec3 p) {
    auto* box = g.getComponent<engine::BoxCollider>();
    if (!box) return false;
    Vec3 l = g.inverseTransformPoint(p) - box->center;
    return std::fabs(l.x) <= box->size.x / 2 && std::fabs(l.y) <= box->size.y / 2 && std::fabs(l.z) <= box->size.z / 2;
}

/// A path's nodes in walking order: its children "node (0)", "node (1)", … (the path builds the
/// same list when it wakes).
std::vector<GameObject*> nodesOf(const pathNodes& p) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0;; ++i) {
        const std::string want = "node (" + std::to_string(i) + ")";
        GameObject* found = nullptr;
        for (GameObject* c : p.gameObject().children())
            if (c->name == want) {
                found = c;
                break;
            }
        if (!found) return out;
        out.push_back(found);
    }
}

GameObject* blockOf(GameObject* node) {
    for (GameObject* g = node; g; g = g->parent())
        if (g->compareTag("railBlock")) return g;
    return nullptr;
}

// ---------------------------------------------------------------- one level's rails

/// The rail network of one level, read the way a walker reads it: at the end of a path the next
/// block is the one owning the nearest node of another block (first in hierarchy order on a tie).
class Network {
public:
    explicit Network(GameObject& level) {
        walk(&level, [&](GameObject* g) {
            if (g->compareTag("railSingleNode")) nodes_.push_back(g);
            if (auto* p = g->getComponent<pathNodes>()) paths_.push_back(p);
        });
    }

    const std::vector<pathNodes*>& paths() const { return paths_; }

    /// Where walking `p` ends: its last node walked forward, its first walked backward.
    static GameObject* exitNode(const pathNodes& p, bool forward) {
        auto nodes = nodesOf(p);
        if (nodes.empty()) return nullptr;
        return forward ? nodes.back() : nodes.front();
    }

    /// The paths (and directions) a walker can go on with after leaving through `exit`.
    std::vector<std::pair<pathNodes*, bool>> next(GameObject* exit) const {
        std::vector<std::pair<pathNodes*, bool>> out;
        GameObject* from = blockOf(exit);
        GameObject* best = nullptr;
        float bestD = std::numeric_limits<float>::infinity();
        for (GameObject* n : nodes_) {
            GameObject* b = blockOf(n);
            if (n == exit || !b || (from && b->name == from->name)) continue;
            float d = (n->position() - exit->position()).sqrMagnitude();
            if (d < bestD) {
                bestD = d;
                best = n;
            }
        }
        if (!best) return out;
        auto blockPaths = blockOf(best)->getComponentsInChildren<pathNodes>(true);
        auto* side = best->getComponent<bNode>();
        const bool points = side && side->switchBlockSwitchSideType == bNode::SwitchBlockSwitchSideType::switchSide;
        for (pathNodes* p : blockPaths) {
            auto nodes = nodesOf(*p);
            auto it = std::find(nodes.begin(), nodes.end(), best);
            // At a switch's points end either branch may be set; elsewhere the path of the node.
            if (it == nodes.end() && !(points && blockPaths.size() > 1)) continue;
            out.push_back({p, it == nodes.begin() || it == nodes.end()});
        }
        return out;
    }

    /// Points every metre along `p` as walked, 1.5 m up (inside a car's collider).
    static std::vector<Vec3> samples(const pathNodes& p) {
        std::vector<Vec3> pts;
        auto nodes = nodesOf(p);
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
            GameObject* a = nodes[i];
            GameObject* b = nodes[i + 1];
            Vec3 pa = a->position(), pb = b->position();
            int n = std::max(1, int(std::ceil((pb - pa).magnitude())));
            for (int k = 0; k <= n; ++k) pts.push_back(pa + (pb - pa) * (float(k) / float(n)) + Vec3{0, 1.5f, 0});
        }
        return pts;
    }

private:
    std::vector<GameObject*> nodes_;
    std::vector<pathNodes*> paths_;
};

/// Whether the train starting on `start` (facing `startPoint`'s forward) can reach a volume
/// tagged "LevelComplete_Call" under `level`. A walk ends where a wrong-path volume stops the
/// train; a choice volume passed on the way offers its branch as well.
bool finalReachable(GameObject& level, pathNodes& start, GameObject& startPoint) {
    Network net(level);
    std::vector<GameObject*> finals, stops, choices;
    walk(&level, [&](GameObject* g) {
        if (g->compareTag("LevelComplete_Call")) finals.push_back(g);
        if (g->compareTag("Train_Collided_TriggerComplete") || g->compareTag("Train_Collided_TriggerFail"))
            stops.push_back(g);
        if (g->getComponent("TurningSlider_Access")) choices.push_back(g);
    });
    auto startNodes = nodesOf(start);
    if (startNodes.size() < 3) return false;
    Vec3 toNode2 = (startNodes[2]->position() - startPoint.position()).normalized();
    bool forward = (toNode2 - startPoint.forward()).sqrMagnitude() < 0.0005f;

    auto inAny = [](const std::vector<GameObject*>& vols, const Vec3& q) {
        return std::any_of(vols.begin(), vols.end(), [&](GameObject* v) { return insideBox(*v, q); });
    };
    std::set<std::pair<pathNodes*, bool>> seen;
    std::vector<std::pair<pathNodes*, bool>> todo{{&start, forward}};
    while (!todo.empty()) {
        auto [p, fwd] = todo.back();
        todo.pop_back();
        if (!seen.insert({p, fwd}).second) continue;
        auto pts = Network::samples(*p);
        if (!fwd) std::reverse(pts.begin(), pts.end());
        bool stopped = false;
        std::set<GameObject*> offered;
        for (const Vec3& q : pts) {
            if (inAny(finals, q)) return true;
            if (inAny(stops, q)) {
                stopped = true;
                break;
            }
            for (GameObject* c : choices)
                if (!offered.count(c) && insideBox(*c, q)) {
                    offered.insert(c);
                    auto* branch = dynamic_cast<pathNodes*>(
                        componentOf(fieldOf(*c->getComponent("TurningSlider_Access"), "newPath")));
                    if (branch) todo.push_back({branch, true});
                }
        }
        if (stopped) continue;
        if (GameObject* exit = Network::exitNode(*p, fwd))
            for (auto n : net.next(exit)) todo.push_back(n);
    }
    return false;
}

// ---------------------------------------------------------------- the rules

bool isUnder(GameObject* g, GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

void checkController(Component& gsh, const std::string& scene, const validate::Report& report) {
    const Value levels = fieldOf(gsh, "totalLevels");
    const std::size_t n = arraySize(levels) ? arraySize(levels) - 1 : 0;
    if (n == 0) {
        report(scene, "the level controller lists no levels in totalLevels (entry 0 is unused)");
        return;
    }
    auto atLeast = [&](const char* field, std::size_t want, bool objects) {
        const Value v = fieldOf(gsh, field);
        if (arraySize(v) < want) {
            report(scene, std::string(field) + " has " + std::to_string(arraySize(v)) + " entries; " +
                              std::to_string(n) + " levels need " + std::to_string(want));
            return;
        }
        if (objects)
            for (std::size_t i = 1; i < want; ++i)
                if (!objectOf(element(v, i))) report(scene, std::string(field) + "[" + std::to_string(i) + "] is empty");
    };
    atLeast("objectiveText", n, false);
    atLeast("totalTime_Aloted", n, false);
    atLeast("truckLevels", n + 1, true);
    atLeast("startingPositions", n + 1, true);

    // Pick-up stage entries: level L (2..10) uses index L - 2.
    std::vector<Component*> stages;
    for (GameObject* r : gsh.gameObject().world().roots())
        walk(r, [&](GameObject* g) {
            if (Component* s = g->getComponent("PickUp_SecondStage")) stages.push_back(s);
        });

    for (std::size_t L = 1; L <= n; ++L) {
        const std::string where = scene + " level " + std::to_string(L);
        GameObject* level = objectOf(element(levels, L));
        if (!level) {
            report(where, "totalLevels[" + std::to_string(L) + "] is empty");
            continue;
        }
        GameObject* startPoint = level->child(2);
        GameObject* startObj = level->child(3);
        pathNodes* start = startObj ? startObj->getComponentInChildren<pathNodes>(true) : nullptr;
        if (!startPoint) report(where, "no start point (child 2)");
        if (!start) report(where, "no start path (a pathNodes on child 3)");
        if (!startPoint || !start) continue;
        if (nodesOf(*start).size() < 3) {
            report(where, "the start path has fewer than three nodes");
            continue;
        }
        if (!finalReachable(*level, *start, *startPoint))
            report(where, "no final station zone (tagged \"LevelComplete_Call\") can be reached along the rails");

        bool hasPickUp = false;
        walk(level, [&](GameObject* g) { hasPickUp = hasPickUp || g->compareTag("Train_Stop"); });
        if (hasPickUp && L >= 2 && L <= 10)
            for (Component* s : stages)
                for (const char* field : {"endStopper", "trainStop_Person", "trainSec_Stops"})
                    if (!objectOf(element(fieldOf(*s, field), L - 2)))
                        report(where, std::string("PickUp_SecondStage on '") + s->gameObject().path() + "': " + field +
                                          "[" + std::to_string(L - 2) + "] is empty");
    }

    // The brake prompt's near-freeze is lifted only by the brake press on level 1.
    GameObject* level1 = objectOf(element(levels, 1));
    for (GameObject* r : gsh.gameObject().world().roots())
        walk(r, [&](GameObject* g) {
            Component* v = g->getComponent("Signal_Identifier_EventManager");
            if (v && boolField(*v, "forApplyBreaks") && !isUnder(g, level1))
                report(scene, "brake-prompt volume '" + g->path() + "' stands outside level 1");
        });
}

void checkEveryScene(engine::World& world, const std::string& scene, const validate::Report& report) {
    for (GameObject* r : world.roots())
        walk(r, [&](GameObject* g) {
            if (Component* t = g->getComponent("TurningSlider_Access"))
                if (g->compareTag("Turn Right") && !objectOf(fieldOf(*t, "turnRight")))
                    report(scene, "\"Turn Right\" volume '" + g->path() + "' has no turnRight hint");
            if (Component* h = g->getComponent("Hint_Populate_Data"))
                if (arraySize(fieldOf(*h, "hint_data")) < 3)
                    report(scene, "hint label '" + g->path() + "' has " +
                                      std::to_string(arraySize(fieldOf(*h, "hint_data"))) +
                                      " hints; it needs at least three");
        });
}

void careerLevels(engine::World& world, const std::filesystem::path&, const validate::Report& report) {
    validate::forEachDormantScene(world, [&](const std::string& scene, const std::vector<GameObject*>& roots) {
        checkEveryScene(world, scene, report);
        for (GameObject* r : roots)
            if (Component* gsh = r->getComponent("Gameplay_Script_Handler")) checkController(*gsh, scene, report);
    });
}
RAILRUN_CONTENT_RULE(careerLevels);

} // namespace
