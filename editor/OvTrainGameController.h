#pragma once
// The track editor's controller (on the object tagged "GameController"): the palette, placing and
// clearing parts on the 140-cell grid (with undo and redo), saving and loading stored tracks, the
// message line and the grid camera's sliders; play builds the layout one cell per frame and then
// runs it (run mode, shared with the demo controllers).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/CreatedRoadsAPI.h"
#include "editor/OnMouseEventController.h"
#include "editor/RailRunController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Ostrel::Ferrawick {

class OvTrainGameController : public RailRunController {
    RR_COMPONENT(OvTrainGameController, RailRunController)
public:
    enum class RailGameMode : int32_t { Setting = 0, Running = 1 };
    /// How many edits undo keeps.
    static constexpr std::size_t kUndoLimit = 100;

    RailGameMode railGameMode = RailGameMode::Setting;
    engine::Ref<engine::GameObject> cameraSettings; ///< the grid camera
    std::vector<engine::Ref<engine::Image>> trackPartImageContainerList;
    engine::SpriteRef currentSelectedTrackPartImage;
    engine::Ref<engine::GameObject> defaultCurrentSelectedTrackPartImage;
    engine::SpriteRef defaultSpriteOnTrackContainer;
    std::vector<engine::Ref<OnMouseEventController>> _OnMouseEventControllerList;
    bool canClickOnCreatePanel = true;
    engine::Ref<engine::GameObject> ButtonChangeCamera, ButtonCreateTrack, ButtonReload, ButtonSaveRailTrack,
        ButtonViewStationController;
    engine::Ref<engine::Text> TextMessageOnGameSettings;

    void start() override;
    void update() override;

    void setButtons(bool playButt, bool reload, bool changeCamera, bool _save, bool viewPanel);
    void gotClickOnTrackPartSelection(engine::GameObject* _go);
    void gotClickOnTrackPartContainer(engine::GameObject* _go) override;
    void gotButtonClick(engine::GameObject* _go) override;
    void saveTrack(const std::string& trackName, CreatedRoadsAPI::TrackTypeAPI type);
    void animatedPanelIsOpen(const std::string& panelName);
    void animatedPanelIsClosed(const std::string& panelName);
    void setBaseStationControllerButtons(bool wantButtActive);
    std::string getValueBetweenChar(char first, char second, const std::string& completeString);
    void showMessage(const std::string& mess);
    engine::Routine _showMessage(std::string mess);
    void SliderCameraZoom(engine::Slider* s);
    void OnSliderCameraZoomSliderPointerEnter();
    void OnSliderCameraZoomSliderPointerExit();
    void popolateCreatedAssets(CreatedRoadsAPI::TrackTypeAPI currentTrackType);
    void gotLoadAssetButtonClick(engine::GameObject* _go);
    engine::Routine i_gotLoadAssetButtonClick(engine::Ref<engine::GameObject> _go);
    engine::Routine createTrack();

    // ---- undo and redo of placements and clearings (Ctrl+Z, Ctrl+Y)
    bool undoLastEdit();
    bool redoLastEdit();
    int32_t undoCount() const { return int32_t(undo_.size()); }
    int32_t redoCount() const { return int32_t(redo_.size()); }
    void clearEditHistory();

protected:
    bool isEditor() const override { return true; }
    engine::GameObject* gridCamera() const override { return cameraSettings.get(); }
    void onFinishedEditorSteps() override;

private:
    struct CellChange {
        int cell;
        engine::SpriteRef before, after;
    };
    using Edit = std::vector<CellChange>;
    /// Shows `sprite` on the cell and keeps its isEmpty in step; recorded into `edit` when given.
    void setCellSprite(engine::GameObject* cell, const engine::SpriteRef& sprite, Edit* edit);
    void record(Edit edit);
    void applyEdit(const Edit& edit, bool forward);
    void forEachPanel(bool toggle);
    std::deque<Edit> undo_, redo_;
};

} // namespace Ostrel::Ferrawick
