#pragma once
// One rail vehicle walking the rail paths node to node: a locomotive (`isLocomotor`) or a wagon
// following the locomotive named in `theLocomotor`. Every car walks the nodes on its own; wagons
// copy the locomotive's speed and its permission to move on every physics step. The locomotive
// also stops behind other trains, makes station stops, brakes at a line's end, lowers crossing
// barriers, throws switches it enters from a branch end, and reports to the "GameController".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Reflect.h"
#include "rail/OvRailBarriersController.h"
#include "rail/OvTrainSoundController.h"
#include "rail/RailNodeIndex.h"
#include "rail/pathNodes.h"

namespace Ostrel::Ferrawick {

class bNode;
class OvRotateRailSwitch;

class SplineWalker : public engine::Component {
    RR_COMPONENT(SplineWalker, engine::Component)
public:
    using Ref = engine::Ref<engine::GameObject>;

    float trainYValue = 3.78f;
    bool canMove = false;
    bool useOvPath = true;
    int32_t currentWayPoint = 1;
    int32_t currentPathNode = 0;
    int32_t RespawnWayPoint = 1;
    int32_t RespawnPathNode = 0;
    std::vector<engine::Ref<pathNodes>> _pathNodes; ///< the block list, index = path's idx
    float speed = 4;
    Ref targetWayPoint;
    bool isLocomotor = false;
    bool isLastVagon = false;
    bool locomotorHasVagons = false;
    float trainTimeToStopAtStation = 20;
    engine::Ref<engine::Component> _gsh; ///< the level controller, when the scene has one
    std::vector<Ref> allLocomotorVagonsList;
    Ref theLocomotor;
    /// Searched by getClosestNodeFromLastBNode through a shared index; code that edits the list in
    /// place (same size, same storage) should assign a new list instead.
    std::vector<Ref> allNodes;
    std::vector<Ref> allRailBlock;
    engine::Ref<OvTrainSoundController> soundController;
    bool m_updateStationPanel = false;
    engine::Ref<pathNodes> tmpPN;
    bool use_Raycast = false;
    std::vector<Ref> additionalCameras;
    engine::Ref<OvRailBarriersController> tmpBarrierController;
    float oldSpeed = 0;
    Ref newPathNodeGO;
    Ref _gameController;

    /// The registered type of the level controller read by reflection (its static `gsh`, its
    /// `pathN` and `displaySpeed`); tests name a stand-in of their own here.
    static inline std::string levelControllerType = "Gameplay_Script_Handler";

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void setRespawnPoint();
    void getBackToRespawnPoint();
    /// The node-change step at the end of a path: finds the next block and its path.
    void setNewNode();
    /// True when the squared length of a - b is below 0.0005.
    bool V3Equal(engine::Vec3 a, engine::Vec3 b) const;
    /// Reverses the order of a path in place and renames its nodes to match.
    void checkForNodesOrder(pathNodes* pathNodesRoot);
    /// The nearest node of another block (by root name) to `_node`, or none.
    engine::GameObject* getClosestNodeFromLastBNode(engine::GameObject* _node) const;
    /// The root of the listed path whose root lies nearest, skipping the current path.
    engine::GameObject* FindClosesRailBlock() const;
    /// The gathered block nearest to the walker, skipping blocks named like `_node`'s root.
    engine::GameObject* getClosestBlockFromLastBNode(engine::GameObject* _node) const;

    // Timer targets.
    void stationController();
    void restartFromStation();
    void stopTrainOnBlockBarrier();

private:
    void gatherNodes();
    void detachRailBlocks();
    void buildBlockList(bool renumber);
    /// Creation, locomotive: the start path and the direction it is walked in.
    void takeStartPath();
    pathNodes* startPathWithoutController();
    /// Step 4 and the move; false (with the reason) when an index or an object is missing.
    bool stepAlongPath(std::string& failure);
    void arrive(pathNodes& path);
    void sendToGameController(const std::string& method, const engine::Value& arg);
    SplineWalker* locomotorWalker();

    /// The block entered at a path's end, and what it offers (setNewNode's helpers).
    struct BlockEntry {
        engine::GameObject* block = nullptr;
        engine::GameObject* node = nullptr; ///< the node the walker enters at
        bool atFirst = false;               ///< entered at a path's first node: paths keep their order
        const bNode* side = nullptr;
        std::vector<pathNodes*> paths;
        pathNodes* ahead = nullptr; ///< the GoAhead path of a two-path block
        pathNodes* turn = nullptr;  ///< the GoTurn path
        OvRotateRailSwitch* rotator = nullptr;
    };
    // Each takes its path; false when it could not (logged), leaving the walker where it was.
    bool enterCrossing(const BlockEntry& e);
    bool enterBranchEnd(const BlockEntry& e, bool turn);
    bool enterSwitchSide(const BlockEntry& e);
    bool enterSinglePath(const BlockEntry& e);
    void failEntry(const BlockEntry& e, const std::string& why);

    mutable std::shared_ptr<RailNodeIndex::Index> nodeIndex_; ///< the index of `allNodes`
    mutable const void* nodeIndexOf_ = nullptr;               ///< allNodes.data() it was made for
    mutable std::size_t nodeIndexSize_ = 0;
    engine::Ref<SplineWalker> locoWalker_; ///< cached walker of `theLocomotor`
    /// The controller's "displaySpeed" methods, looked up once per controller type.
    const engine::TypeInfo* displaySpeedType_ = nullptr;
    std::vector<const engine::MethodInfo*> displaySpeed_;
    engine::GameObject* locoWalkerOf_ = nullptr;
    bool deadEndLogged_ = false;
};

} // namespace Ostrel::Ferrawick
