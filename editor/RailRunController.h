#pragma once
// What the editor's controller and the two demo controllers share: the layout builder that turns
// grid cells into rail blocks, trains and a car on the base model, and the run mode that follows
// a vehicle, changes the followed train's speed, keeps the station panel (the grid seen from
// above) up to date and throws switches from it. The three controllers derive from this class
// and add their own start-up and build routine.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/SmoothFollow.h"
#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "rail/OvRotateRailSwitch.h"

namespace Ostrel::Ferrawick {

class RailRunController : public engine::Component {
    RR_COMPONENT(RailRunController, engine::Component)
public:
    /// A built switch with its cell.
    struct RotateRailSwitchData {
        RR_RECORD(RotateRailSwitchData)
        engine::Ref<OvRotateRailSwitch> ovRotateRailSwitchScript;
        OvRotateRailSwitch::SwitchState switchState = OvRotateRailSwitch::SwitchState::GoAhead;
        int32_t positionIdx = 0;
    };
    /// One driven vehicle and the panel cell whose train marker it lit last.
    struct PlayerVehiclesData {
        RR_RECORD(PlayerVehiclesData)
        std::string locomotorName;
        int32_t lastPos = -1;
        int32_t previousPos = -1;
    };

    engine::Quat arrowRotationUp{0, 0, 0, 1};
    engine::Quat arrowRotationRight{0, 0, -0.7f, 0.7f};
    engine::Quat arrowRotationDown{0, 0, -1, 0};
    engine::Quat arrowRotationleft{0, 0, -0.7f, -0.7f};
    std::vector<PlayerVehiclesData> playerVehiclesData;
    std::vector<engine::Ref<engine::GameObject>> playerVehicles;
    // Templates ({"resource": NAME}) or live objects; the camera and base fields hold their live
    // copy after a build.
    engine::Value carPrefab, trainPrefab, vagonPrefab, MainCameraTrainPrefab, CompleteRealBaseTrack;
    engine::Ref<engine::GameObject> baseStationController; ///< the grid root
    std::vector<float> m_playerCarCameraSettings{8, 2, 3, 3};
    std::vector<float> m_playerTrainLocomotorCameraSettings{40, 15, 3, 3};
    engine::Ref<SmoothFollow> smoothFollowOnCamera;
    int32_t activeCamera = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> listOfTrainIndicatorOnStationPanel;
    std::vector<engine::Ref<engine::SpriteRenderer>> listOfSwitchIndicatorOnStationPanel;
    std::vector<RotateRailSwitchData> listOfRotateSwitchController;
    bool updateStationPanel = true;
    std::string currentCameraIsOnTrainIdx;
    engine::Ref<engine::GameObject> currentActiveLocomotor;

    /// The number of cells on the station panel (140; 130 for the fixed play mode).
    virtual int32_t numberOfTilesOnStationPanel() const { return 140; }

    // ---- run mode
    void activateTrains();
    void changeCamera();
    void gotClickOnTrainSpeed(engine::GameObject* _go);
    void gotTrainChangeRailBlock(const std::string& blockId);
    void updateSwitchRotaion(const OvRotateRailSwitch::SwitchMessageStruct& _mess);
    virtual void updateSwitchRotaion(engine::GameObject* _switch, OvRotateRailSwitch::SwitchState _state);
    void setRailSwitchOnRunnigMode(const std::string& posIdx, engine::SpriteRenderer* switchName);
    virtual void gotClickOnTrackPartContainer(engine::GameObject* _go);
    virtual void gotButtonClick(engine::GameObject* _go);

    /// The grid cell "base(i)" under the grid root, or nullptr.
    engine::GameObject* gridCell(int i) const;
    /// The name of the sprite shown by the cell (its part name), empty when none.
    static std::string cellSpriteName(const engine::GameObject* cell);
    /// What the builder made in its last run, in build order.
    const std::vector<engine::Ref<engine::GameObject>>& builtBlocks() const { return blocks_; }
    const std::vector<engine::Ref<engine::GameObject>>& builtLocomotives() const { return locomotives_; }
    const std::vector<engine::Ref<engine::GameObject>>& builtWagons() const { return wagons_; }

    // ---- the builder's steps (the build routines run them in order)
    /// Fills the station-panel marker lists from the cells 0 .. count-1.
    void gatherStationPanel(int count);
    /// Clears what the last build recorded.
    void resetBuild();
    /// Copies the base model at the origin; the copy replaces the template in its field.
    engine::GameObject* copyBaseModel();
    /// Building one cell (skipped, with one log line, when its part has no block).
    void buildCell(int x, engine::GameObject* cell, engine::GameObject* base);
    /// After the last cell: vehicles activated, camera made, run mode handed over.
    void finishBuild();
    /// A copy of a template field (or of the live object it holds); copies are named "<root>(Clone)".
    engine::GameObject* copyOf(const engine::Value& field, const char* fieldName, const engine::Vec3* pos = nullptr,
                               const engine::Quat* rot = nullptr);

protected:
    /// Differences between the controllers.
    virtual bool isEditor() const { return false; }
    virtual bool removeBlockTiles() const { return false; }
    virtual bool detachBlocksOnFinish() const { return false; }
    /// Whether block reports are taken now (the demo modes ignore them while the panel is hidden).
    virtual bool acceptsBlockReports() const { return true; }
    /// The fixed play mode logs every driven vehicle it gathers.
    virtual bool logsVehicles() const { return false; }
    virtual void onFinishedEditorSteps() {}
    virtual engine::GameObject* gridCamera() const { return nullptr; }

    void applyCameraSettings(const std::vector<float>& s);
    /// Turns the arrow of the switch block's cell to the reported setting (both report forms).
    void showSwitchSetting(engine::GameObject* _switch, OvRotateRailSwitch::SwitchState _state);
    /// The arrow rotation of the run-mode table; false for a digit outside "0" .. "3".
    bool arrowFor(const std::string& digit, OvRotateRailSwitch::SwitchState state, engine::Quat& out) const;

    engine::Ref<engine::GameObject> car_;
    std::vector<engine::Ref<engine::GameObject>> locomotives_, wagons_, blocks_;
};

} // namespace Ostrel::Ferrawick
