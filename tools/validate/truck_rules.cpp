// Truck career levels: no shipped truck level may soft-lock. For every scene with a level
// controller, each truck level (truckLevels[1..5]) has its start position; a mine with both its
// volumes (mouth: EnterMine, exit: LeaveMine) and their lights; a loading spot (the object named
// "LoadItems", with the excavator and its engine sound) and a delivery spot with its bar, unload
// button and the sibling it hides; both spots reachable on the ground from the start without
// crossing water or driving through a solid; "Ground" under every place a load piece can fall (the
// pieces placed in the level, and the tail area behind a truck parked on the delivery spot); and,
// once the loading spot is gone, the delivery spot is the first parking spot, so the landing load
// reports to it. Water volumes carry their splash.
//
// Scenes are built without waking their components: the checks read the colliders as the file
// lays them out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "validate/Rules.h"
#include "validate/SceneRead.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Value;
using engine::Vec3;

constexpr int kTruckLevels = 5;
/// How far behind a truck parked on the delivery spot its load comes down (the tipped pieces drop
/// about 5 m behind the pivot, in rows a metre apart), and how far to either side.
constexpr float kDropBehind = 9, kDropAcross = 4;
/// Clearance a truck needs around its centre line, and the cell size of the reachability search.
constexpr float kClearance = 1.2f, kCell = 1.0f;

using validate::boolField;
using validate::element;
using validate::fieldOf;
using validate::objectOf;
using validate::walk;

/// A box collider in world space, with its bounds and the height of its top face.
struct Box {
    GameObject* go;
    const engine::BoxCollider* box;
    Vec3 min, max;
    float topY;
    Box(GameObject* g, const engine::BoxCollider* b) : go(g), box(b) {
        min = Vec3{1e9f, 1e9f, 1e9f}, max = Vec3{-1e9f, -1e9f, -1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f}) {
                    Vec3 c = g->transformPoint(b->center + Vec3{b->size.x * sx, b->size.y * sy, b->size.z * sz});
                    min = {std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z)};
                    max = {std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z)};
                }
        topY = g->transformPoint(b->center + Vec3{0, b->size.y / 2, 0}).y;
    }
    bool contains(Vec3 p) const {
        if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y || p.z < min.z || p.z > max.z) return false;
        Vec3 l = go->inverseTransformPoint(p) - box->center;
        return std::fabs(l.x) <= box->size.x / 2 + 1e-4f && std::fabs(l.y) <= box->size.y / 2 + 1e-4f &&
               std::fabs(l.z) <= box->size.z / 2 + 1e-4f;
    }
    float top() const { return topY; }
    /// Whether its top face lies over (x, z).
    bool over(float x, float z) const { return contains({x, topY - 0.01f, z}); }
};

struct LevelGeometry {
    std::vector<Box> ground, water, solid;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;

    explicit LevelGeometry(GameObject* level) {
        walk(level, [&](GameObject* g) {
            const bool isWater = g->getComponent("CollisiionDetection") != nullptr;
            for (auto* b : g->getComponents<engine::BoxCollider>()) {
                Box box{g, b};
                if (isWater && b->isTrigger) {
                    water.push_back(box);
                } else if (b->isTrigger) {
                    continue;
                } else if (g->compareTag("Ground")) {
                    ground.push_back(box);
                    minX = std::min(minX, box.min.x), maxX = std::max(maxX, box.max.x);
                    minZ = std::min(minZ, box.min.z), maxZ = std::max(maxZ, box.max.z);
                } else {
                    solid.push_back(box);
                }
            }
        });
    }
    /// The highest ground top over (x, z) at or below `below`; false when there is none.
    bool groundUnder(float x, float z, float below, float& height) const {
        bool any = false;
        for (const Box& b : ground) {
            const float t = b.top();
            if (t <= below + 0.01f && b.over(x, z) && (!any || t > height)) {
                height = t;
                any = true;
            }
        }
        return any;
    }
    /// A truck's centre can stand at (x, z) on ground at height y0.
    bool drivable(float x, float z, float y0) const {
        float h = 0;
        if (!groundUnder(x, z, y0 + 0.5f, h) || std::fabs(h - y0) > 0.5f) return false;
        for (const Box& w : water)
            if (w.contains({x, y0 + 0.5f, z}) || w.contains({x, y0 - 0.3f, z})) return false;
        for (const Box& s : solid)
            for (float dx : {-kClearance, 0.0f, kClearance})
                for (float dz : {-kClearance, 0.0f, kClearance})
                    if (s.contains({x + dx, y0 + 1.0f, z + dz})) return false;
        return true;
    }
};

/// The cells reachable on the ground from `start` (4-neighbour steps of kCell).
class Reach {
public:
    Reach(const LevelGeometry& geo, Vec3 start) : geo_(geo), y0_(start.y), ox_(geo.minX), oz_(geo.minZ) {
        nx_ = int((geo.maxX - geo.minX) / kCell) + 1;
        nz_ = int((geo.maxZ - geo.minZ) / kCell) + 1;
        if (nx_ <= 0 || nz_ <= 0 || double(nx_) * nz_ > 4e6) return;
        seen_.assign(std::size_t(nx_) * std::size_t(nz_), 0);
        int sx = 0, sz = 0;
        if (!cellOf(start, sx, sz) || !geo.drivable(centre(sx, true), centre(sz, false), y0_)) return;
        std::queue<std::pair<int, int>> q;
        q.push({sx, sz});
        seen_[index(sx, sz)] = 1;
        while (!q.empty()) {
            auto [x, z] = q.front();
            q.pop();
            const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& d : step) {
                int a = x + d[0], b = z + d[1];
                if (a < 0 || b < 0 || a >= nx_ || b >= nz_ || seen_[index(a, b)]) continue;
                seen_[index(a, b)] = 1;
                if (geo.drivable(centre(a, true), centre(b, false), y0_)) {
                    seen_[index(a, b)] = 2;
                    q.push({a, b});
                }
            }
        }
        seen_[index(sx, sz)] = 2;
    }
    bool reached(Vec3 p) const {
        int x = 0, z = 0;
        return !seen_.empty() && cellOf(p, x, z) && seen_[index(x, z)] == 2;
    }

private:
    bool cellOf(Vec3 p, int& x, int& z) const {
        x = int(std::lround((p.x - ox_) / kCell));
        z = int(std::lround((p.z - oz_) / kCell));
        return x >= 0 && z >= 0 && x < nx_ && z < nz_;
    }
    float centre(int i, bool isX) const { return (isX ? ox_ : oz_) + float(i) * kCell; }
    std::size_t index(int x, int z) const { return std::size_t(z) * std::size_t(nx_) + std::size_t(x); }
    const LevelGeometry& geo_;
    float y0_, ox_, oz_;
    int nx_ = 0, nz_ = 0;
    std::vector<unsigned char> seen_; // 0 unseen, 1 seen and blocked, 2 reachable
};

GameObject* namedIn(GameObject* level, const std::string& name) {
    GameObject* found = nullptr;
    walk(level, [&](GameObject* g) {
        if (!found && g->name == name) found = g;
    });
    return found;
}

void checkLevel(GameObject& level, GameObject* start, const std::string& where, const validate::Report& report) {
    std::vector<Component*> enter, leave, spots, water, pieces;
    walk(&level, [&](GameObject* g) {
        if (Component* c = g->getComponent("EnterMine")) enter.push_back(c);
        if (Component* c = g->getComponent("LeaveMine")) leave.push_back(c);
        if (Component* c = g->getComponent("CollisiionDetection")) water.push_back(c);
        if (Component* c = g->getComponent("ObjectDropScript")) pieces.push_back(c);
        for (auto& c : g->components())
            if (componentTypeName(*c) == "LoadItems") spots.push_back(c.get());
    });

    // The mine: both volumes, each a trigger with the lights it switches.
    if (enter.empty()) report(where, "no mine mouth volume (EnterMine)");
    if (leave.empty()) report(where, "no mine exit volume (LeaveMine)");
    for (auto* list : {&enter, &leave})
        for (Component* c : *list) {
            auto* box = c->gameObject().getComponent<engine::BoxCollider>();
            if (!box || !box->isTrigger)
                report(where, "'" + c->gameObject().path() + "' needs a trigger box collider for its volume");
            for (const char* f : {"Directionallight", "Tunnellight"})
                if (!objectOf(fieldOf(*c, f)))
                    report(where, componentTypeName(*c) + " on '" + c->gameObject().path() + "' has no " + f);
        }

    // The spots.
    Component* loading = nullptr;
    std::vector<Component*> deliveries;
    for (Component* s : spots) {
        if (boolField(*s, "isLoad") && s->gameObject().name == "LoadItems") loading = s;
        if (!boolField(*s, "isLoad") && !boolField(*s, "loadingObjects") && !boolField(*s, "levelComplete"))
            deliveries.push_back(s);
    }
    if (!loading) report(where, "no loading spot (a LoadItems with isLoad on an object named \"LoadItems\")");
    if (deliveries.empty()) report(where, "no delivery spot (a LoadItems without isLoad)");
    if (loading) {
        if (!objectOf(fieldOf(*loading, "parkingfill"))) report(where, "the loading spot has no fill bar (parkingfill)");
        GameObject* excavator = namedIn(&level, "Escavator");
        if (!excavator || !excavator->getComponent("Rigidbody"))
            report(where, "no excavator (an object named \"Escavator\" with a Rigidbody) for the loading spot");
        GameObject* crane = namedIn(&level, "CraneEngine");
        if (!crane || !crane->getComponent("AudioSource"))
            report(where, "no crane engine sound (an object named \"CraneEngine\" with an AudioSource)");
    }
    for (const char* name : {"GPSound", "GPSoundTunnel"}) {
        GameObject* g = namedIn(&level, name);
        if (!enter.empty() && (!g || !g->getComponent("AudioSource")))
            report(where, std::string("the mine mouth needs an object named \"") + name + "\" with an AudioSource");
    }
    for (Component* d : deliveries) {
        const std::string spot = "delivery spot '" + d->gameObject().path() + "'";
        if (!objectOf(fieldOf(*d, "parkingfill"))) report(where, spot + " has no fill bar (parkingfill)");
        if (!objectOf(fieldOf(*d, "unLoadButton"))) report(where, spot + " has no unload button");
        GameObject* parent = d->gameObject().parent();
        if (!parent || !parent->child(1)) report(where, spot + ": its parent has no child 1 to hide");
    }

    // Once the loading spot is deactivated, the first parking spot left must be a delivery spot.
    Component* first = nullptr;
    for (Component* s : spots)
        if (!first && (!loading || !s->gameObject().isChildOf(&loading->gameObject())) && s != loading) first = s;
    if (first && !deliveries.empty() && std::find(deliveries.begin(), deliveries.end(), first) == deliveries.end())
        report(where, "after loading, the first parking spot is '" + first->gameObject().path() +
                          "', not a delivery spot: the landing load would report to it");

    for (Component* w : water)
        if (!fieldOf(*w, "WaterSplash").is<Value::ResourceRef>() || !fieldOf(*w, "WaterSplash").as<Value::ResourceRef>())
            report(where, "water volume '" + w->gameObject().path() + "' has no WaterSplash template");

    // Ground under every place a load piece can fall.
    LevelGeometry geo(&level);
    float h = 0;
    for (Component* p : pieces) {
        Vec3 at = p->gameObject().position();
        if (!geo.groundUnder(at.x, at.z, at.y, h))
            report(where, "no \"Ground\" under the load piece '" + p->gameObject().path() + "'");
    }
    for (Component* d : deliveries) {
        GameObject& g = d->gameObject();
        auto* box = g.getComponent<engine::BoxCollider>();
        const float half = box ? box->size.z / 2 : 4;
        bool missing = false;
        for (float x = -kDropAcross; x <= kDropAcross + 1e-3f && !missing; x += 1)
            for (float z = -half - kDropBehind; z <= half + 1e-3f && !missing; z += 1) {
                Vec3 p = g.transformPoint({x, 0.5f, z});
                if (!geo.groundUnder(p.x, p.z, p.y + 5, h)) {
                    char at[64];
                    std::snprintf(at, sizeof at, "(%.1f, %.1f)", double(p.x), double(p.z));
                    report(where, std::string("no \"Ground\" under the delivery spot's drop area at ") + at);
                    missing = true;
                }
            }
    }

    // Both spots reachable on the ground from the start.
    if (!start) return;
    Reach reach(geo, start->position());
    if (loading && !reach.reached(loading->gameObject().position()))
        report(where, "the loading spot cannot be reached on the ground from the start position");
    for (Component* d : deliveries)
        if (!reach.reached(d->gameObject().position()))
            report(where, "delivery spot '" + d->gameObject().path() + "' cannot be reached on the ground from the start");
}

void checkController(Component& gsh, const std::string& scene, const validate::Report& report) {
    const Value levels = fieldOf(gsh, "truckLevels");
    const Value starts = fieldOf(gsh, "startingPositions");
    for (int L = 1; L <= kTruckLevels; ++L) {
        const std::string where = scene + " truck level " + std::to_string(L);
        GameObject* level = objectOf(element(levels, std::size_t(L)));
        GameObject* start = objectOf(element(starts, std::size_t(L)));
        if (!start) report(where, "startingPositions[" + std::to_string(L) + "] is empty");
        if (!level) {
            report(where, "truckLevels[" + std::to_string(L) + "] is empty");
            continue;
        }
        checkLevel(*level, start, where, report);
    }
}

void truckLevels(engine::World& world, const std::filesystem::path&, const validate::Report& report) {
    validate::forEachDormantScene(world, [&](const std::string& scene, const std::vector<GameObject*>& roots) {
        for (GameObject* r : roots)
            if (Component* gsh = r->getComponent("Gameplay_Script_Handler")) checkController(*gsh, scene, report);
    });
}
RAILRUN_CONTENT_RULE(truckLevels);

} // namespace
