/*
 * Drives locomotives and wagons node by node along rail blocks in the physics step.
 * currentPathNode picks a path in _pathNodes and currentWayPoint a node in that path;
 * stepAlongPath moves towards it, arrive advances the index, and at the path's end setNewNode
 * finds the nearest node of another block and enters that block by its kind. The locomotive must
 * number the paths in awake before wagons copy its indexes in start. Wagons then take speed and
 * canMove from the locomotive each step but choose their own way through blocks. Paths are shared,
 * so reversing one changes it for every walker.
 */
#include "rail/SplineWalker.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/World.h"
#include "rail/OvRotateRailSwitch.h"
#include "rail/RailPhysics.h"

namespace Ostrel::Ferrawick {

using engine::GameObject;
using engine::Vec3;

// stationController, restartFromStation and stopTrainOnBlockBarrier are also named as strings in
// the invokeRepeating and cancelInvoke calls below, so a rename has to reach those too.
void SplineWalker::bind(engine::Binder<SplineWalker>& b) {
    b.field("trainYValue", &SplineWalker::trainYValue)
        .field("canMove", &SplineWalker::canMove)
        .field("useOvPath", &SplineWalker::useOvPath)
        .field("currentWayPoint", &SplineWalker::currentWayPoint)
        .field("currentPathNode", &SplineWalker::currentPathNode)
        .field("RespawnWayPoint", &SplineWalker::RespawnWayPoint)
        .field("RespawnPathNode", &SplineWalker::RespawnPathNode)
        .field("_pathNodes", &SplineWalker::_pathNodes)
        .field("speed", &SplineWalker::speed)
        .field("targetWayPoint", &SplineWalker::targetWayPoint)
        .field("isLocomotor", &SplineWalker::isLocomotor)
        .field("isLastVagon", &SplineWalker::isLastVagon)
        .field("locomotorHasVagons", &SplineWalker::locomotorHasVagons)
        .field("trainTimeToStopAtStation", &SplineWalker::trainTimeToStopAtStation)
        .field("_gsh", &SplineWalker::_gsh)
        .field("allLocomotorVagonsList", &SplineWalker::allLocomotorVagonsList)
        .field("theLocomotor", &SplineWalker::theLocomotor)
        .field("allNodes", &SplineWalker::allNodes)
        .field("allRailBlock", &SplineWalker::allRailBlock)
        .field("soundController", &SplineWalker::soundController)
        .field("m_updateStationPanel", &SplineWalker::m_updateStationPanel)
        .field("tmpPN", &SplineWalker::tmpPN)
        .field("use_Raycast", &SplineWalker::use_Raycast)
        .field("additionalCameras", &SplineWalker::additionalCameras)
        .field("tmpBarrierController", &SplineWalker::tmpBarrierController)
        .field("oldSpeed", &SplineWalker::oldSpeed)
        .field("newPathNodeGO", &SplineWalker::newPathNodeGO)
        .field("_gameController", &SplineWalker::_gameController)
        .method("setRespawnPoint", &SplineWalker::setRespawnPoint)
        .method("getBackToRespawnPoint", &SplineWalker::getBackToRespawnPoint)
        .method("setNewNode", &SplineWalker::setNewNode)
        .method("V3Equal", &SplineWalker::V3Equal)
        .method("checkForNodesOrder", &SplineWalker::checkForNodesOrder)
        .method("getClosestNodeFromLastBNode", &SplineWalker::getClosestNodeFromLastBNode)
        .method("FindClosesRailBlock", &SplineWalker::FindClosesRailBlock)
        .method("getClosestBlockFromLastBNode", &SplineWalker::getClosestBlockFromLastBNode)
        .method("stationController", &SplineWalker::stationController)
        .method("restartFromStation", &SplineWalker::restartFromStation)
        .method("stopTrainOnBlockBarrier", &SplineWalker::stopTrainOnBlockBarrier);
}
RR_REGISTER(SplineWalker)

namespace {

constexpr float kObstacleRayLength = 30.0f;
// Compared with a squared distance, so a walker has arrived within 0.01 units of its node.
constexpr float kArrivalSqrDistance = 0.0001f;
constexpr float kTurnFactor = 0.25f;
constexpr float kApproachSpeed = 10.0f; // speed on entering a station or a rail end

// The level controller of the career scene, reached by reflection: the career subsystem
// publishes it in the static field `Gameplay_Script_Handler.gsh`.
engine::Component* levelController() {
    // Going through the type registry avoids a compile-time dependency on the career code. A scene
    // without that type or field yields null, and takeStartPath then picks a block by itself. The
    // field may hold the component or the object carrying it.
    const std::string& type = SplineWalker::levelControllerType;
    const engine::TypeInfo* t = engine::types::find(type);
    const engine::FieldInfo* f = t ? t->staticField("gsh") : nullptr;
    if (!f) return nullptr;
    engine::Value v = f->get(nullptr);
    if (v.is<engine::Value::ComponentRef>()) return v.as<engine::Value::ComponentRef>().get();
    if (v.is<engine::Value::ObjectRef>())
        if (GameObject* g = v.as<engine::Value::ObjectRef>().get()) return g->getComponent(type);
    return nullptr;
}

// The controller's start path (`pathN`), given as a path component or as its object.
pathNodes* controllerStartPath(engine::Component& gsh) {
    const engine::FieldInfo* f = gsh.typeInfo().field("pathN");
    if (!f) return nullptr;
    engine::Value v = f->get(&gsh);
    if (v.is<engine::Value::ComponentRef>()) return dynamic_cast<pathNodes*>(v.as<engine::Value::ComponentRef>().get());
    if (v.is<engine::Value::ObjectRef>())
        if (GameObject* g = v.as<engine::Value::ObjectRef>().get()) return g->getComponentInChildren<pathNodes>();
    return nullptr;
}

// The closing bracket matters: "node (0)" matches, while "node (10)" does not.
bool nameHasFirstIndex(const GameObject& node) { return node.name.find("(0)") != std::string::npos; }

// The block id reported to the run-mode controller: the text after the first "_" of the block's
// name, up to the next "_" ("railBlock_17" gives "17"); empty when the name has no "_".
std::string blockIdOf(const std::string& blockName) {
    auto a = blockName.find('_');
    if (a == std::string::npos) return {};
    auto b = blockName.find('_', a + 1);
    // For "railBlock_17_b" a is 9 and b is 12, so two characters, "17", are taken. Without a
    // second "_" the rest of the name is used.
    return blockName.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

std::string describe(const GameObject& g) { return "'" + g.path() + "'"; }

} // namespace

// ---------------------------------------------------------------- creation and start

void SplineWalker::gatherNodes() {
    // The cached index is recognised by the list's address and size alone, and assign can reuse
    // the same buffer for other nodes, so the index has to be dropped here.
    auto found = world().findAllWithTag("railSingleNode");
    allNodes.assign(found.begin(), found.end());
    nodeIndex_.reset();
}

// Makes each block a root object. Later code treats root() of a node as its block, and blocks left
// under a common parent would all look like one.
void SplineWalker::detachRailBlocks() {
    for (auto& b : allRailBlock)
        if (b && b->parent()) b->setParent(nullptr, true);
}

// Lists one path per object tagged railComponent, in the order the world returns them. An object
// without a path keeps a null slot, so positions stay aligned with the objects. With renumber,
// each path's idx becomes its position here. Wagons build their own list without renumbering and
// index it with those same idx values, so both lists must come out in the same order.
void SplineWalker::buildBlockList(bool renumber) {
    _pathNodes.clear();
    for (GameObject* g : world().findAllWithTag("railComponent")) {
        pathNodes* p = g->getComponentInChildren<pathNodes>();
        // A path created after this walker in the same build has not built its nodes yet; its
        // own creation later builds the same list again from the node names.
        if (p && !p->awoken()) p->buildNodes();
        _pathNodes.emplace_back(p);
    }
    if (!renumber) return;
    for (std::size_t i = 0; i < _pathNodes.size(); ++i)
        if (pathNodes* p = _pathNodes[i].get()) p->idx = int32_t(i);
}

void SplineWalker::awake() {
    if (!useOvPath) return;
    gatherNodes();
    auto blocks = world().findAllWithTag("railBlock");
    allRailBlock.assign(blocks.begin(), blocks.end());
    detachRailBlocks();
    if (!isLocomotor) return;

    auto wagons = world().findAllWithTag("trainVagon");
    locomotorHasVagons = !wagons.empty();
    for (GameObject* w : wagons) {
        auto* walker = w->getComponent<SplineWalker>();
        // Only wagons that name this object as their locomotive join its list; those of another
        // train are passed over.
        if (walker && walker->theLocomotor.get() == &gameObject()) {
            allLocomotorVagonsList.emplace_back(w);
            walker->locomotorHasVagons = true;
        }
    }

    // This downward cast only writes log lines; the start path is chosen in takeStartPath.
    if (use_Raycast) {
        RailRayHit hit;
        if (railRaycast(world(), gameObject().position(), Vec3::down(), std::numeric_limits<float>::infinity(),
                        &gameObject(), hit)) {
            GameObject* root = hit.object->root();
            engine::log("hit : " + hit.object->name);
            engine::log("hit : " + root->name);
            if (pathNodes* p = root->getComponentInChildren<pathNodes>())
                engine::log("tmpPN ---- >> : " + p->gameObject().name + " : " + std::to_string(p->nodes.size()));
        }
    }

    // Numbering has to come first, because takeStartPath copies the idx of the path it picks.
    buildBlockList(true);
    takeStartPath();
}

// The nearest-block search also runs when the ray does hit something but that object's root
// carries no pathNodes, such as plain ground. Returns null when no block has a path.
pathNodes* SplineWalker::startPathWithoutController() {
    // The block under the locomotive...
    RailRayHit hit;
    if (railRaycast(world(), gameObject().position(), Vec3::down(), std::numeric_limits<float>::infinity(),
                    &gameObject(), hit))
        if (pathNodes* p = hit.object->root()->getComponentInChildren<pathNodes>()) return p;
    // ...or, with nothing under it, the nearest block.
    const Vec3 pos = gameObject().position();
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (auto& ref : allRailBlock) {
        GameObject* b = ref.get();
        if (!b || !b->getComponentInChildren<pathNodes>()) continue;
        float d = (b->position() - pos).sqrMagnitude();
        // Strictly nearer only, so the earlier block in the list wins a tie.
        if (d < bestD) {
            bestD = d;
            best = b;
        }
    }
    return best ? best->getComponentInChildren<pathNodes>() : nullptr;
}

// Picks the first path and its direction of travel. When a level controller exists it alone
// decides: if it has no usable pathN an error is logged and the block search is not tried. Without
// a start path currentPathNode keeps its previous value.
void SplineWalker::takeStartPath() {
    pathNodes* start = nullptr;
    if (engine::Component* gsh = levelController()) {
        start = controllerStartPath(*gsh);
        if (!start) engine::logError("SplineWalker " + describe(gameObject()) + ": the level controller has no pathN");
    } else {
        start = startPathWithoutController();
        if (!start) engine::logError("SplineWalker " + describe(gameObject()) + ": no rail block to start on");
    }
    tmpPN = start;
    if (start) {
        currentPathNode = start->idx;
        GameObject* node2 = start->nodes.size() > 2 ? start->nodes[2].get() : nullptr;
        if (!node2) {
            engine::logError("SplineWalker " + describe(gameObject()) + ": start path '" + start->gameObject().name +
                             "' has fewer than three nodes");
        } else {
            // Compares the unit direction to the third node with the walker's forward axis. When
            // facing away from the node, the squared difference is 4, far above V3Equal's limit of
            // 0.0005, and the path is reversed to run the other way.
            Vec3 d = (node2->position() - gameObject().position()).normalized();
            if (!V3Equal(d, gameObject().forward())) checkForNodesOrder(start);
        }
    }
    currentWayPoint = 2;
    // Gives restartFromStation a speed to return to; each station entry overwrites it.
    oldSpeed = speed;
}

// Gathers the nodes again, so nodes added since awake are included. A locomotive then only needs
// its sound, as its path was set in awake. A wagon copies its locomotive's indexes and speed and
// so heads for the same node.
void SplineWalker::start() {
    gatherNodes();
    _gsh = levelController();
    if (isLocomotor) {
        soundController = getComponent<OvTrainSoundController>();
        if (soundController) soundController->setBackgroundSound(true);
        return;
    }
    buildBlockList(false);
    if (SplineWalker* loco = locomotorWalker()) {
        currentWayPoint = loco->currentWayPoint;
        currentPathNode = loco->currentPathNode;
        speed = loco->speed;
    } else {
        engine::logError("SplineWalker " + describe(gameObject()) + ": wagon without a locomotive (theLocomotor)");
    }
    // A wagon left under a moving parent would be carried along in addition to its own steps.
    gameObject().setParent(nullptr, true);
}

SplineWalker* SplineWalker::locomotorWalker() {
    GameObject* loco = theLocomotor.get();
    // Looks the component up again when theLocomotor points to another object, or when the cached
    // walker is gone or was never found. Otherwise the per-step calls from fixedUpdate use the
    // cached one.
    if (loco != locoWalkerOf_ || (loco && !locoWalker_)) {
        locoWalkerOf_ = loco;
        locoWalker_ = loco ? loco->getComponent<SplineWalker>() : nullptr;
    }
    return loco ? locoWalker_.get() : nullptr;
}

// ---------------------------------------------------------------- physics step

void SplineWalker::fixedUpdate() {
    GameObject& self = gameObject();
    // Only the walker tagged Player reports its speed to the level controller, and it does so even
    // while it cannot move.
    if (_gsh && self.tag == "Player") {
        // Every step: the methods are found once, then called as callMethod would.
        const engine::TypeInfo& type = _gsh->typeInfo();
        // The method list belongs to one type, so it is fetched again only if the controller's
        // type changes.
        if (&type != displaySpeedType_) {
            displaySpeedType_ = &type;
            displaySpeed_ = type.methodsNamed("displaySpeed");
        }
        const engine::Value args[] = {engine::Value(double(speed))};
        engine::Value result;
        std::string err;
        for (const engine::MethodInfo* m : displaySpeed_)
            if (m->params.size() == 1 && m->call(m->isStatic ? nullptr : _gsh.get(), args, result, err)) break;
    }

    // The locomotive looks ahead 30 units. A clear track lets it move, an object with "train" in
    // its name stops it and its running sound, and any other obstacle leaves canMove as it was.
    // The ray skips the locomotive's own hierarchy, so it does not stop for itself.
    if (isLocomotor) {
        RailRayHit hit;
        if (!railRaycast(world(), self.position(), self.forward(), kObstacleRayLength, &self, hit)) {
            canMove = true;
            if (soundController && !soundController->backgroundPlaying() && speed > 5)
                soundController->setBackgroundSound(true);
        } else if (hit.object->name.find("train") != std::string::npos) {
            canMove = false;
            if (soundController) soundController->setBackgroundSound(false);
        }
    } else if (SplineWalker* loco = locomotorWalker()) {
        // Overwrites the wagon's own values each step, so braking, station stops and halts need to
        // be handled on the locomotive only.
        speed = loco->speed;
        canMove = loco->canMove;
    }

    if (!useOvPath || !canMove) return;
    std::string failure;
    if (!stepAlongPath(failure)) {
        engine::logError(failure + " : " + std::to_string(currentPathNode));
        canMove = false;
    }
}

// Moves the walker one physics step towards its current node. Returns false, with the reason in
// failure, when an index or node is invalid, and fixedUpdate then logs it and clears canMove. An
// empty slot in the block list is not a failure: the walker just stays where it is.
bool SplineWalker::stepAlongPath(std::string& failure) {
    if (currentPathNode < 0 || std::size_t(currentPathNode) >= _pathNodes.size()) {
        failure = "SplineWalker " + describe(gameObject()) + ": path index outside the block list of " +
                  std::to_string(_pathNodes.size());
        return false;
    }
    pathNodes* path = _pathNodes[std::size_t(currentPathNode)].get();
    if (!path) return true;
    if (currentWayPoint < 0 || std::size_t(currentWayPoint) >= path->nodes.size()) {
        failure = "SplineWalker " + describe(gameObject()) + ": node index " + std::to_string(currentWayPoint) +
                  " outside path '" + path->gameObject().name + "' of " + std::to_string(path->nodes.size()) + " nodes";
        return false;
    }
    GameObject* target = path->nodes[std::size_t(currentWayPoint)].get();
    if (!target) {
        failure = "SplineWalker " + describe(gameObject()) + ": node " + std::to_string(currentWayPoint) +
                  " of path '" + path->gameObject().name + "' is missing";
        return false;
    }
    targetWayPoint = target;

    GameObject& self = gameObject();
    const float step = speed * float(world().deltaTime());
    const Vec3 tp = target->position();
    Vec3 pos = self.position();
    if (step != 0) {
        // The heading is worked out from the position before the move; afterwards the walker may
        // stand exactly on the target, where no direction is left.
        Vec3 to = tp - pos;
        // Standing on the target there is no direction to look in; keep the heading.
        if (to.sqrMagnitude() > 1e-10f)
            self.setRotation(
                engine::slerp(self.rotation(), engine::Quat::lookRotation(to, Vec3::up()), step * kTurnFactor));
        // moveTowards stops at the target instead of passing it, so even a step longer than the
        // remaining distance ends in an arrival. What is left of such a step is not carried on to
        // the next node.
        pos = engine::moveTowards(pos, tp, step);
        self.setPosition(pos);
    }
    // Tested even when step is 0, so a walker already standing on its node still advances.
    if ((pos - tp).sqrMagnitude() < kArrivalSqrDistance) arrive(*path);
    return true;
}

// Advances to the next node, or to the next block at the end. On a path of five nodes, reaching
// node 4 makes the index 5, equal to the size, and setNewNode takes over. targetWayPoint is left
// on the last node in that case, because setNewNode searches from it.
void SplineWalker::arrive(pathNodes& path) {
    ++currentWayPoint;
    if (currentWayPoint == int32_t(path.nodes.size())) {
        // setNewNode sets this back to true only once a block has been entered.
        canMove = false;
        setNewNode();
        return;
    }
    if (currentWayPoint < 0 || std::size_t(currentWayPoint) >= path.nodes.size()) return;
    targetWayPoint = path.nodes[std::size_t(currentWayPoint)];
    // A locomotive named "loco" heading for a node of "railBlock_17" sends "loco#17". Wagons send
    // nothing here, so the panel gets one report per train.
    if (isLocomotor && m_updateStationPanel && targetWayPoint)
        sendToGameController("gotTrainChangeRailBlock",
                             engine::Value(gameObject().name + "#" + blockIdOf(targetWayPoint->root()->name)));
}

void SplineWalker::sendToGameController(const std::string& method, const engine::Value& arg) {
    // The controller is looked up until one is found and then kept; without one the message is
    // dropped.
    if (!_gameController) _gameController = world().findWithTag("GameController");
    if (_gameController) world().sendMessage(_gameController.get(), method, arg);
}

// ---------------------------------------------------------------- node change

void SplineWalker::setNewNode() {
    // The nearest node outside the current block counts as the way in. Blocks are told apart by
    // root name, so neighbouring blocks need different names or the search skips the neighbour.
    GameObject* last = targetWayPoint.get();
    GameObject* entry = last ? getClosestNodeFromLastBNode(last) : nullptr;
    newPathNodeGO = entry;
    if (!entry) {
        // A line without a rail end: stay on the last node (heading for it again each step).
        if (!deadEndLogged_)
            engine::logError("SplineWalker " + describe(gameObject()) + ": no other block after " +
                             (last ? "'" + last->root()->name + "'" : std::string("its path")) +
                             "; it stays at its last node");
        deadEndLogged_ = true;
        // arrive has already moved the index past the end, so it is put back on the last node,
        // from 5 to 4 on a path of five.
        currentWayPoint = std::max(0, currentWayPoint - 1);
        return;
    }
    deadEndLogged_ = false;

    BlockEntry e;
    e.block = entry->root();
    e.node = entry;
    // Read before any handler reverses a path, since reversing renames the nodes. An entry that is
    // not "(0)" is the far end, and the handlers then turn the path round so that travel can start
    // at index 0.
    e.atFirst = nameHasFirstIndex(*entry);
    e.side = entry->getComponent<bNode>();
    e.paths = e.block->getComponentsInChildren<pathNodes>();
    bool entered = false;
    if (e.paths.size() >= 2) {
        // Any mode other than GoAhead fills the turn slot, and if several paths share a mode the
        // last one is kept.
        for (pathNodes* p : e.paths)
            (p->_nodeSwitchMode == OvRotateRailSwitch::SwitchState::GoAhead ? e.ahead : e.turn) = p;
        e.rotator = e.block->getComponentInChildren<OvRotateRailSwitch>();
        using Side = bNode::SwitchBlockSwitchSideType;
        switch (e.side ? e.side->switchBlockSwitchSideType : Side::none) {
        case Side::none:
            entered = enterCrossing(e);
            break;
        case Side::aloneTurn:
            entered = enterBranchEnd(e, true);
            break;
        case Side::aloneStraight:
            entered = enterBranchEnd(e, false);
            break;
        case Side::switchSide:
            entered = enterSwitchSide(e);
            break;
        }
    } else if (e.paths.size() == 1) {
        entered = enterSinglePath(e);
    } else {
        failEntry(e, "the block has no pathNodes");
    }
    // The handler has already logged why. The index is reset only on success, because 0 is meant
    // for the newly chosen path.
    if (!entered) return;
    currentWayPoint = 0;
    canMove = true;
}

// Only logs; the caller decides whether to go on. A missing switch component, for instance, is
// reported but does not keep the walker out of the block.
void SplineWalker::failEntry(const BlockEntry& e, const std::string& why) {
    engine::logError("SplineWalker " + describe(gameObject()) + ": entering block '" + e.block->name + "' at '" +
                     e.node->name + "': " + why + " : " + std::to_string(currentPathNode));
}

// A crossing's straight: the path named like its direction ("Oriz" or "Vert"). Without a
// direction the walker keeps its path.
bool SplineWalker::enterCrossing(const BlockEntry& e) {
    using Dir = bNode::CrossStrightRailDirection;
    const Dir dir = e.side ? e.side->crossStrightRailDirection : Dir::none;
    if (dir == Dir::none) return true;
    // The GoAhead path is the fallback when no path name contains the key; if several do, the last
    // one wins.
    pathNodes* P = e.ahead;
    const char* key = dir == Dir::Horizontal ? "Oriz" : "Vert";
    for (pathNodes* p : e.paths)
        if (p->gameObject().name.find(key) != std::string::npos) P = p;
    if (!P) {
        failEntry(e, std::string("no path named like \"") + key + "\" nor a GoAhead path");
        return false;
    }
    currentPathNode = P->idx;
    if (!e.atFirst) checkForNodesOrder(P);
    if (isLocomotor && soundController) soundController->playHorn();
    return true;
}

// A switch entered from one of its branch ends: the walker takes that branch and throws the
// switch to it.
bool SplineWalker::enterBranchEnd(const BlockEntry& e, bool turn) {
    pathNodes* taken = turn ? e.turn : e.ahead;
    pathNodes* other = turn ? e.ahead : e.turn;
    if (!taken) {
        failEntry(e, turn ? "no GoTurn path" : "no GoAhead path");
        return false;
    }
    // Both branches are reversed together, so branches numbered from the same side of the switch
    // stay that way. The other branch may be null, which checkForNodesOrder ignores.
    if (!e.atFirst) {
        checkForNodesOrder(taken);
        checkForNodesOrder(other);
    }
    currentPathNode = taken->idx;
    if (!e.rotator)
        failEntry(e, "no OvRotateRailSwitch to throw");
    else if (turn)
        e.rotator->goTurnSwitch();
    else
        e.rotator->goStraightSwitch();
    const auto state = turn ? OvRotateRailSwitch::SwitchState::GoTurn : OvRotateRailSwitch::SwitchState::GoAhead;
    // Unlike the report in arrive, this one is not limited to the locomotive: each wagon passing
    // the branch end sends it too.
    if (m_updateStationPanel)
        sendToGameController("updateSwitchRotaion",
                             engine::Convert<OvRotateRailSwitch::SwitchMessageStruct>::to({state, e.block}));
    return true;
}

// A switch entered from its common end: the branch the switch is set to.
bool SplineWalker::enterSwitchSide(const BlockEntry& e) {
    if (!e.rotator) failEntry(e, "no OvRotateRailSwitch; taking the straight branch");
    // The position is read when each walker enters, so a wagon follows the switch as it stands at
    // that moment.
    const bool turn = e.rotator && e.rotator->switchState == OvRotateRailSwitch::SwitchState::GoTurn;
    pathNodes* P = turn ? e.turn : e.ahead;
    if (!P) {
        failEntry(e, turn ? "no GoTurn path" : "no GoAhead path");
        return false;
    }
    currentPathNode = P->idx;
    if (!e.atFirst) {
        checkForNodesOrder(e.ahead);
        checkForNodesOrder(e.turn);
    }
    return true;
}

// A block of one path; a locomotive also reacts to what the block is (crossing, station, end).
bool SplineWalker::enterSinglePath(const BlockEntry& e) {
    pathNodes* P0 = e.paths.front();
    if (isLocomotor) {
        if (P0->isRoadCrossBlock) {
            tmpBarrierController = e.block->getComponent<OvRailBarriersController>();
            if (tmpBarrierController)
                tmpBarrierController->animateBarrier(locomotorHasVagons);
            else
                failEntry(e, "a level crossing without an OvRailBarriersController on its root");
            if (soundController) soundController->playHorn();
        }
        // While a stop is in progress the timer is running; entering again would store a braking
        // speed in oldSpeed and start a second countdown.
        if (P0->isRailStation && !isInvoking("stationController")) {
            oldSpeed = speed;
            // Braking starts from a fixed 10 whatever the cruising speed was, so the stopping
            // distance stays about the same. The speed has to be saved in oldSpeed before this
            // line.
            speed = kApproachSpeed;
            invokeRepeating("stationController", 0.1, 0.1);
            if (soundController) {
                soundController->setBackgroundSound(false);
                soundController->playOnBackground(soundController->hornClip);
                soundController->playStopping();
            }
        }
        if (P0->isRailEndBlock) {
            if (soundController) soundController->playStopping();
            speed = kApproachSpeed;
            invokeRepeating("stopTrainOnBlockBarrier", 0.01, 0.01);
        }
    }
    if (!e.atFirst) checkForNodesOrder(P0);
    currentPathNode = P0->idx;
    return true;
}

// ---------------------------------------------------------------- station stop and end stop

void SplineWalker::stationController() {
    // Called every 0.1 seconds. From 10, losing 0.15 a call, the speed drops below zero on about
    // the 67th call, some 6.7 seconds after entry.
    speed -= 0.15f;
    if (speed < 0) {
        cancelInvoke("stationController");
        speed = 0;
        // The first call comes after the waiting time at the station; from then on the train
        // speeds up every 0.1 seconds.
        invokeRepeating("restartFromStation", trainTimeToStopAtStation, 0.1);
        if (soundController) soundController->playDoors();
    }
}

void SplineWalker::restartFromStation() {
    // Gains 0.2 every 0.1 seconds, so a return to 12 takes about 60 calls or 6 seconds. The last
    // step may overshoot, hence the exact assignment of oldSpeed.
    speed += 0.2f;
    if (oldSpeed <= speed) {
        cancelInvoke("restartFromStation");
        speed = oldSpeed;
        if (soundController) soundController->setBackgroundSound(true);
    }
}

void SplineWalker::stopTrainOnBlockBarrier() {
    // Called every 0.01 seconds, so 10 runs down in about 500 calls or 5 seconds. No restart is
    // scheduled, unlike at a station.
    speed -= 0.02f;
    if (speed < 0) {
        speed = 0;
        cancelInvoke("stopTrainOnBlockBarrier");
    }
}

// ---------------------------------------------------------------- respawn and queries

void SplineWalker::setRespawnPoint() {
    RespawnWayPoint = currentWayPoint;
    RespawnPathNode = currentPathNode;
}

// Restores the two indexes only; the walker keeps its position and heads from there to the saved
// node.
void SplineWalker::getBackToRespawnPoint() {
    currentWayPoint = RespawnWayPoint;
    currentPathNode = RespawnPathNode;
}

// The limit is on the squared length, so vectors may differ by about 0.022; for unit vectors that
// is an angle of roughly 1.3 degrees.
bool SplineWalker::V3Equal(Vec3 a, Vec3 b) const { return (a - b).sqrMagnitude() < 0.0005f; }

// Reverses the path in place and renames its nodes to match. With five nodes, old node 4 becomes
// nodes[0], named "node (0)". The renaming matters for the rest of the train: a wagon entering at
// the same end then sees "(0)" and does not turn the path back.
void SplineWalker::checkForNodesOrder(pathNodes* p) {
    if (!p) return;
    const auto old = p->nodes;
    const std::size_t n = old.size();
    p->nodes.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        p->nodes[i] = old[n - 1 - i];
        if (GameObject* node = p->nodes[i].get()) node->name = "node (" + std::to_string(i) + ")";
    }
}

GameObject* SplineWalker::getClosestNodeFromLastBNode(GameObject* _node) const {
    if (!_node) return nullptr;
    const std::string ownBlock = _node->root()->name;
    auto* service = world().service<RailNodeIndex>();
    if (!service) return RailNodeIndex::nearestByScan(allNodes, _node, ownBlock);
    // Comparing address and size avoids comparing the whole list on each search. Code that changes
    // allNodes in place must reset nodeIndex_, as gatherNodes does.
    if (!nodeIndex_ || nodeIndexOf_ != allNodes.data() || nodeIndexSize_ != allNodes.size()) {
        nodeIndex_ = service->indexFor(allNodes);
        nodeIndexOf_ = allNodes.data();
        nodeIndexSize_ = allNodes.size();
    }
    return nodeIndex_->nearest(world(), _node, ownBlock);
}

GameObject* SplineWalker::FindClosesRailBlock() const {
    const Vec3 pos = gameObject().position();
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const auto& ref : _pathNodes) {
        pathNodes* p = ref.get();
        // Skips the path the walker is on by its idx, so the numbering from buildBlockList must be
        // in place.
        if (!p || p->idx == currentPathNode) continue;
        GameObject* root = p->gameObject().root();
        const float d = (root->position() - pos).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = root;
        }
    }
    return best;
}

// Distances are measured from this walker, not from _node, which only names the block to leave
// out. With a null _node no block is excluded.
GameObject* SplineWalker::getClosestBlockFromLastBNode(GameObject* _node) const {
    const std::string ownBlock = _node ? _node->root()->name : std::string();
    const Vec3 pos = gameObject().position();
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const auto& ref : allRailBlock) {
        GameObject* b = ref.get();
        if (!b || (_node && b->name == ownBlock)) continue;
        const float d = (b->position() - pos).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = b;
        }
    }
    return best;
}

} // namespace Ostrel::Ferrawick
