/*
 * Turns the text lines of a built-in track into pictures on the grid cells and then into the built
 * track. Both modes end in the StartGame routine, which fetches the lines, clears the last build,
 * paints the cells, waits for the end of the frame and only then builds cell by cell. The fixed
 * mode fills `trackData` before starting the routine. The choice mode records the picked entry in
 * the shared collection's `activeTrackToPlay`, and the routine reads it back through
 * chooseTrackData.
 */
#include "editor/DemoGameController.h"

#include "editor/CommonStaticData.h"
#include "editor/OnMouseEventController.h"
#include "editor/OvOnCreateBaseController.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ostrel::Ferrawick {

using engine::GameObject;

void DemoRunController::bind(engine::Binder<DemoRunController>& b) {
    b.field("removeTilesBasement", &DemoRunController::removeTilesBasement)
        .field("removeTrackContainerTiles", &DemoRunController::removeTrackContainerTiles)
        .field("tracksDataContainer", &DemoRunController::tracksDataContainer)
        .field("trackData", &DemoRunController::trackData)
        .field("CameraStationPanel", &DemoRunController::CameraStationPanel);
}
RR_REGISTER(DemoRunController)

void DemoGameController::bind(engine::Binder<DemoGameController>& b) {
    b.field("trackIdxToUseInGame", &DemoGameController::trackIdxToUseInGame);
}
RR_REGISTER(DemoGameController)

void DemoGameControllerWithChoice::bind(engine::Binder<DemoGameControllerWithChoice>& b) {
    b.field("ToPlayTrackDataItemPrefab", &DemoGameControllerWithChoice::ToPlayTrackDataItemPrefab)
        .field("tracksList", &DemoGameControllerWithChoice::tracksList)
        .field("CanvasTrackChoice", &DemoGameControllerWithChoice::CanvasTrackChoice)
        .field("GameCanvas", &DemoGameControllerWithChoice::GameCanvas)
        .method("popolateCreatedAssets", &DemoGameControllerWithChoice::popolateCreatedAssets)
        .method("gotLoadAssetButtonClick", &DemoGameControllerWithChoice::gotLoadAssetButtonClick);
}
RR_REGISTER(DemoGameControllerWithChoice)

// ---------------------------------------------------------------- shared

std::vector<std::string> DemoRunController::builtInTrack(int32_t i) const {
    // The test for a negative index comes before the cast to an unsigned type. Callers may pass -1
    // for "no collection": they get the log line and an empty list.
    const OvTracksContainerScriptable* c = tracksDataContainer.get();
    if (!c || i < 0 || std::size_t(i) >= c->tracksDataList.size()) {
        engine::logError(gameObject().name + ": no built-in track " + std::to_string(i) + " (the collection holds " +
                         std::to_string(c ? c->tracksDataList.size() : 0) + ")");
        return {};
    }
    return c->tracksDataList[std::size_t(i)].TracksData;
}

engine::Routine DemoRunController::StartGame() {
    // Must come first, since the loop below reads `trackData`. The base version does nothing,
    // which keeps the lines that DemoGameController::start stored.
    chooseTrackData();
    resetBuild();
    int cellCount = 0;
    if (GameObject* root = baseStationController.get())
        cellCount = int(root->getComponentsInChildren<OnMouseEventController>(true).size());
    // Position in this list is the cell number handed to buildCell later, so a cell that is not
    // found keeps its empty entry instead of shifting the others.
    std::vector<engine::Ref<GameObject>> cells;
    for (int i = 0; i < cellCount; ++i) cells.emplace_back(gridCell(i));

    // Walks a copy of the lines, so a change to `trackData` during the loop cannot invalidate the
    // iteration.
    for (const std::string& line : std::vector(trackData)) {
        // For "base(31)#railStraight_1" the cell searched under the grid root is "base(31)" and
        // the picture is "RailAndRoadImages/railStraight_1".
        const std::string idx = CommonStaticData::getValueBetweenChar('(', ')', line);
        GameObject* cell = nullptr;
        if (GameObject* root = baseStationController.get()) cell = root->find("base(" + idx + ")");
        const auto h1 = line.find('#');
        // Without a first "#" this passes "not found" on, so no search starts from a
        // wrapped-around position.
        const auto h2 = h1 == std::string::npos ? h1 : line.find('#', h1 + 1);
        const std::string part =
            h1 == std::string::npos ? std::string() : line.substr(h1 + 1, h2 == std::string::npos ? h2 : h2 - h1 - 1);
        auto sprite = world().resources().get<engine::Sprite>("RailAndRoadImages/" + part);
        // A line needs both its cell and its picture. When both are absent the message names the
        // cell.
        if (!cell || !sprite) {
            engine::logError(gameObject().name + ": skipped the track line \"" + line +
                             "\": " + (!cell ? "no cell base(" + idx + ")" : "no part picture for '" + part + "'"));
            continue;
        }
        if (sprite->texture) fitPictureToCell(*sprite->texture);
        if (auto* r = cell->getComponent<engine::SpriteRenderer>()) r->sprite = sprite;
        if (auto* flag = cell->getComponent<OvOnCreateBaseController>()) flag->isEmpty = false;
    }

    GameObject* base = copyBaseModel();
    // Only the renderers are switched off; the copied model itself stays in place for the build
    // below.
    if (base && removeTrackContainerTiles)
        for (auto* mr : base->getComponentsInChildren<engine::MeshRenderer>(true)) mr->setEnabled(false);
    // Held as a reference object, like the cells, because the routine is suspended before it is
    // used again.
    engine::Ref<GameObject> baseRef = base;
    co_await engine::endOfFrame();
    // Cells that were not found or no longer exist after the wait are skipped.
    for (int i = 0; i < int(cells.size()); ++i)
        if (cells[std::size_t(i)]) buildCell(i, cells[std::size_t(i)].get(), baseRef.get());
    finishBuild();
}

// Buttons are told apart by object name, so renaming one in the scene disconnects it; unknown
// names are ignored. The panel button also decides whether block reports are accepted, since
// acceptsBlockReports tests whether this camera object is active.
void DemoRunController::gotButtonClick(GameObject* _go) {
    if (!_go) return;
    if (_go->name == "ButtonStationPanel") {
        if (CameraStationPanel) CameraStationPanel->setActive(!CameraStationPanel->activeSelf());
    } else if (_go->name == "ButtonChangeCamera") {
        changeCamera();
    } else if (_go->name == "ButtonMainmenu") {
        world().loadScene("MainMenu");
    }
}

void DemoRunController::updateSwitchRotaion(GameObject* _switch, OvRotateRailSwitch::SwitchState _state) {
    engine::log("[][][][][][][][][][][][]][][][][][][]][][][][][][][] updateSwitchRotaion : " +
                (_switch ? _switch->name : std::string()) + " : " +
                (_state == OvRotateRailSwitch::SwitchState::GoTurn ? "GoTurn" : "GoAhead"));
    showSwitchSetting(_switch, _state);
}

// ---------------------------------------------------------------- fixed track

void DemoGameController::start() {
    // Must be set before the routine starts, because this class does not override chooseTrackData.
    // A bad index leaves the list empty and the routine runs without painting a part.
    trackData = builtInTrack(trackIdxToUseInGame);
    gatherStationPanel(numberOfTilesOnStationPanel());
    startRoutine(StartGame());
}

// ---------------------------------------------------------------- track choice

void DemoGameControllerWithChoice::start() {
    gatherStationPanel(numberOfTilesOnStationPanel());
    // Cleared first so that entry i here is entry i of the collection; popolateCreatedAssets uses
    // the same index to find the thumbnail.
    tracksList.clear();
    if (tracksDataContainer)
        for (const auto& t : tracksDataContainer->tracksDataList) tracksList.push_back(t.trackname);
    popolateCreatedAssets();
}

void DemoGameControllerWithChoice::chooseTrackData() {
    // Without a collection the -1 makes builtInTrack log the problem and return no lines.
    trackData = builtInTrack(tracksDataContainer ? tracksDataContainer->activeTrackToPlay : -1);
}

void DemoGameControllerWithChoice::popolateCreatedAssets() {
    GameObject* root = world().find("ContentCreatedassetDataRoot");
    if (!root) {
        engine::logError("popolateCreatedAssets: the scene has no ContentCreatedassetDataRoot");
        return;
    }
    // Running height of the items placed so far. With items 50 high the offsets are 0, 56 and 112,
    // and the total after three is 168, including the last gap. An item without a RectTransform is
    // not moved and adds nothing.
    float y = 0;
    auto place = [&](GameObject* item) {
        if (auto* rt = item->getComponent<engine::RectTransform>()) {
            const auto p = rt->anchoredPosition();
            rt->setAnchoredPosition({p.x, p.y - y});
            y += rt->sizeDelta().y + 6;
        }
    };
    if (tracksList.empty()) {
        if (GameObject* item = engine::instantiateTemplate(world(), "CreatedAssetsItemNodata", root)) {
            place(item);
            if (GameObject* g = item->find("ImageTrackType"))
                if (auto* img = g->getComponent<engine::Image>()) img->sprite = nullptr;
        }
        return;
    }
    for (std::size_t i = 0; i < tracksList.size(); ++i) {
        GameObject* item = copyOf(ToPlayTrackDataItemPrefab, "ToPlayTrackDataItemPrefab");
        if (!item) return;
        // Parented before it is placed, because place() reads the anchored position the item has
        // under this root.
        item->setParent(root, false);
        place(item);
        if (GameObject* t = item->find("TextAssetName"))
            if (auto* text = t->getComponent<engine::Text>()) text->text = tracksList[i];
        if (GameObject* g = item->find("ImageTrackType"))
            if (auto* raw = g->getComponent<engine::RawImage>()) {
                // Starts as a 4 x 4 opaque white picture of 64 bytes and is filled in place once
                // the thumbnail decodes.
                auto tex = std::make_shared<engine::Texture>();
                tex->name = tracksList[i];
                tex->width = tex->height = 4;
                tex->rgba.assign(4 * 4 * 4, 255);
                raw->texture = tex;
                const auto& list = tracksDataContainer->tracksDataList;
                int w = 0, h = 0;
                std::vector<uint8_t> rgba;
                // Decoded into locals, so that a failure leaves the texture's size and pixels
                // matching each other.
                if (i < list.size() && engine::decodePng(list[i].bytes, w, h, rgba)) {
                    tex->width = w, tex->height = h, tex->rgba = std::move(rgba);
                } else {
                    // Not a picture: the item shows none and can still be played.
                    engine::logError(gameObject().name + ": the thumbnail of the built-in track '" + tracksList[i] +
                                     "' is not a PNG image");
                    raw->setEnabled(false);
                }
            }
        // The button takes the track's name because gotLoadAssetButtonClick finds the entry by the
        // name of the clicked object.
        if (GameObject* button = item->find("ButtonPlayTrack")) button->name = tracksList[i];
    }
    // Axis 1 is the vertical one. The content is as high as the stacked items, and at least 1.
    if (auto* rt = root->getComponent<engine::RectTransform>()) rt->setSizeWithCurrentAnchors(1, std::max(y, 1.0f));
}

void DemoGameControllerWithChoice::gotLoadAssetButtonClick(GameObject* _go) {
    if (!_go || !tracksDataContainer) return;
    const auto& list = tracksDataContainer->tracksDataList;
    // There is no early exit, so with duplicate track names the last entry wins; a name that
    // matches nothing keeps the previous choice.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].trackname == _go->name) tracksDataContainer->activeTrackToPlay = int32_t(i);
    // The grid root is switched on before the routine starts, since StartGame looks up its cells
    // under that root.
    if (baseStationController) baseStationController->setActive(true);
    if (CanvasTrackChoice) CanvasTrackChoice->setActive(false);
    if (GameCanvas) GameCanvas->setActive(true);
    startRoutine(StartGame());
}

} // namespace Ostrel::Ferrawick
