#pragma once
// The two play modes on the built-in track collection. DemoRunController holds what both share:
// the collection, the track's lines, the station-panel camera and the one-frame build routine.
// DemoGameController builds one fixed track as soon as it starts; DemoGameControllerWithChoice
// first lists the collection and builds the track the player picks.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/OvTracksContainerScriptable.h"
#include "editor/RailRunController.h"

namespace Ostrel::Ferrawick {

class DemoRunController : public RailRunController {
    RR_COMPONENT(DemoRunController, RailRunController)
public:
    bool removeTilesBasement = false;
    bool removeTrackContainerTiles = false;
    engine::Ref<OvTracksContainerScriptable> tracksDataContainer;
    std::vector<std::string> trackData;
    engine::Ref<engine::GameObject> CameraStationPanel;

    /// Builds `trackData` (all cells in one frame) and starts run mode.
    engine::Routine StartGame();
    void gotButtonClick(engine::GameObject* _go) override;
    void updateSwitchRotaion(engine::GameObject* _switch, OvRotateRailSwitch::SwitchState _state) override;

protected:
    bool removeBlockTiles() const override { return removeTilesBasement; }
    bool acceptsBlockReports() const override { return CameraStationPanel && CameraStationPanel->activeSelf(); }
    /// Step 1 of the routine: where the lines come from.
    virtual void chooseTrackData() {}
    /// The lines of entry `i` of the collection (none, with a log line, when there is no such entry).
    std::vector<std::string> builtInTrack(int32_t i) const;
};

class DemoGameController : public DemoRunController {
    RR_COMPONENT(DemoGameController, DemoRunController)
public:
    int32_t trackIdxToUseInGame = 0;

    int32_t numberOfTilesOnStationPanel() const override { return 130; }
    void start() override;

protected:
    bool logsVehicles() const override { return true; }
};

class DemoGameControllerWithChoice : public DemoRunController {
    RR_COMPONENT(DemoGameControllerWithChoice, DemoRunController)
public:
    engine::Value ToPlayTrackDataItemPrefab; ///< the list item's template
    std::vector<std::string> tracksList;
    engine::Ref<engine::GameObject> CanvasTrackChoice;
    engine::Ref<engine::GameObject> GameCanvas;

    void start() override;
    void popolateCreatedAssets();
    void gotLoadAssetButtonClick(engine::GameObject* _go);

protected:
    bool detachBlocksOnFinish() const override { return true; }
    void chooseTrackData() override;
};

} // namespace Ostrel::Ferrawick
