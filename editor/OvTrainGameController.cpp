/*
 * Runs the track editor scene: a palette click selects a part, a grid click places or clears it,
 * and the buttons clean, save, reload or build. Clicks, cleaning and undo all change cells through
 * setCellSprite, which keeps a cell's sprite and its empty flag in step and can note the change in
 * an Edit. Finished edits go through record() onto the undo stack. createTrack() then turns the
 * grid into models over many frames, and once the mode is Running, grid clicks go to the base
 * class and undo stops.
 */
#include "editor/OvTrainGameController.h"

#include "editor/CommonStaticData.h"
#include "editor/OvOnCreateBaseController.h"
#include "editor/OvUIDragAndHide.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Ostrel::Ferrawick {

using engine::GameObject;
using engine::Value;
using TrackType = CreatedRoadsAPI::TrackTypeAPI;

// The strings are the names by which other objects reach this component. OnMouseEventController,
// for example, sends "gotButtonClick" by default, so renaming a bound method here cuts off its
// callers without a compile error.
void OvTrainGameController::bind(engine::Binder<OvTrainGameController>& b) {
    using C = OvTrainGameController;
    b.field("railGameMode", &C::railGameMode)
        .field("cameraSettings", &C::cameraSettings)
        .field("trackPartImageContainerList", &C::trackPartImageContainerList)
        .field("currentSelectedTrackPartImage", &C::currentSelectedTrackPartImage)
        .field("defaultCurrentSelectedTrackPartImage", &C::defaultCurrentSelectedTrackPartImage)
        .field("defaultSpriteOnTrackContainer", &C::defaultSpriteOnTrackContainer)
        .field("_OnMouseEventControllerList", &C::_OnMouseEventControllerList)
        .field("canClickOnCreatePanel", &C::canClickOnCreatePanel)
        .field("ButtonChangeCamera", &C::ButtonChangeCamera)
        .field("ButtonCreateTrack", &C::ButtonCreateTrack)
        .field("ButtonReload", &C::ButtonReload)
        .field("ButtonSaveRailTrack", &C::ButtonSaveRailTrack)
        .field("ButtonViewStationController", &C::ButtonViewStationController)
        .field("TextMessageOnGameSettings", &C::TextMessageOnGameSettings)
        .method("setButtons", &C::setButtons)
        .method("gotClickOnTrackPartSelection", &C::gotClickOnTrackPartSelection)
        .method("gotClickOnTrackPartContainer", &C::gotClickOnTrackPartContainer)
        .method("gotButtonClick", &C::gotButtonClick)
        .method("saveTrack", &C::saveTrack)
        .method("animatedPanelIsOpen", &C::animatedPanelIsOpen)
        .method("animatedPanelIsClosed", &C::animatedPanelIsClosed)
        .method("setBaseStationControllerButtons", &C::setBaseStationControllerButtons)
        .method("getValueBetweenChar", &C::getValueBetweenChar)
        .method("showMessage", &C::showMessage)
        .method("SliderCameraZoom", &C::SliderCameraZoom)
        .method("OnSliderCameraZoomSliderPointerEnter", &C::OnSliderCameraZoomSliderPointerEnter)
        .method("OnSliderCameraZoomSliderPointerExit", &C::OnSliderCameraZoomSliderPointerExit)
        .method("popolateCreatedAssets", &C::popolateCreatedAssets)
        .method("gotLoadAssetButtonClick", &C::gotLoadAssetButtonClick)
        .method("undoLastEdit", &C::undoLastEdit)
        .method("redoLastEdit", &C::redoLastEdit)
        .method("undoCount", &C::undoCount)
        .method("redoCount", &C::redoCount)
        .method("clearEditHistory", &C::clearEditHistory);
}
RR_REGISTER(OvTrainGameController)

namespace {

// Accepts null, as imageOf does, so the result of a failed find() can be passed straight in.
engine::SpriteRenderer* rendererOf(GameObject* go) { return go ? go->getComponent<engine::SpriteRenderer>() : nullptr; }

engine::Image* imageOf(GameObject* go) { return go ? go->getComponent<engine::Image>() : nullptr; }

// A file name the data folder can hold, with room for the thumbnail's name and the temporary
// file a write goes through.
bool fitsFileSystem(const std::string& fullName) { return fullName.size() + 9 <= 255; }

} // namespace

// ---------------------------------------------------------------- start-up

void OvTrainGameController::start() {
    // The editing state: playing, reloading and saving are offered, while the camera and station
    // panel buttons wait for createTrack().
    setButtons(true, true, false, true, false);
    gatherStationPanel(numberOfTilesOnStationPanel());
    trackPartImageContainerList.clear();
    for (GameObject* g : world().findAllWithTag("trackPartImageContainer"))
        if (auto* img = imageOf(g)) trackPartImageContainerList.emplace_back(img);
    if (GameObject* entry = defaultCurrentSelectedTrackPartImage.get()) {
        // Selects a part before any palette click, so the first click on an empty cell can already
        // place something.
        if (auto* prop = imageOf(entry->find("propImage"))) currentSelectedTrackPartImage = prop->sprite;
        if (auto* img = imageOf(entry)) img->color = engine::Color::green();
    }
    popolateCreatedAssets(TrackType::RailAndRoad);
}

void OvTrainGameController::update() {
    if (railGameMode != RailGameMode::Setting) return;
    const auto* in = world().service<engine::Input>();
    // Ctrl is read as held and the letters as newly pressed, so one press of Z takes back one step
    // however long it is held.
    if (!in || !(in->getKey("ctrl") || in->getKey("leftctrl") || in->getKey("rightctrl"))) return;
    if (in->getKeyDown("z")) undoLastEdit();
    if (in->getKeyDown("y")) redoLastEdit();
}

void OvTrainGameController::setButtons(bool playButt, bool reload, bool changeCamera, bool _save, bool viewPanel) {
    auto look = [&](engine::Ref<GameObject>& field, const char* name) {
        // A button that was not assigned is looked up by name and kept in its field, so later
        // calls skip the search.
        if (!field) field = world().find(name);
        return field.get();
    };
    CommonStaticData::setButton(look(ButtonCreateTrack, "ButtonCreateTrack"), playButt);
    CommonStaticData::setButton(look(ButtonReload, "ButtonReload"), reload);
    CommonStaticData::setButton(look(ButtonChangeCamera, "ButtonChangeCamera"), changeCamera);
    CommonStaticData::setButton(look(ButtonSaveRailTrack, "ButtonSaveRailTrack"), _save);
    CommonStaticData::setButton(look(ButtonViewStationController, "ButtonViewStationController"), viewPanel);
}

// ---------------------------------------------------------------- palette and grid

void OvTrainGameController::gotClickOnTrackPartSelection(GameObject* _go) {
    if (!_go) return;
    // Every entry goes back to white first, which leaves only the clicked one green.
    for (auto& img : trackPartImageContainerList)
        if (img) img->color = engine::Color::white();
    if (auto* img = imageOf(_go)) img->color = engine::Color::green();
    // The entry's own image carries the tint, while its "propImage" child holds the sprite that
    // goes onto the grid.
    if (auto* prop = imageOf(_go->find("propImage"))) currentSelectedTrackPartImage = prop->sprite;
}

// Changes one cell and its empty flag together. With an Edit, the old and new sprites are noted
// before the old one is overwritten. Undo and redo pass null, so replaying a step does not record
// a new one. A null cell, or one without a renderer, is left alone.
void OvTrainGameController::setCellSprite(GameObject* cell, const engine::SpriteRef& sprite, Edit* edit) {
    auto* r = rendererOf(cell);
    if (!r) return;
    if (edit) {
        int idx = -1;
        const std::string between = CommonStaticData::getValueBetweenChar('(', ')', cell->name);
        // Only one to five digits reach stoi, so it cannot throw or overflow. "base(12)" gives 12,
        // while "base(x)" keeps -1 and its change is applied but not recorded.
        if (!between.empty() && between.find_first_not_of("0123456789") == std::string::npos && between.size() < 6)
            idx = std::stoi(between);
        // A cell that already shows the sprite adds nothing, so cleaning an already clean grid
        // leaves no undo step.
        if (idx >= 0 && r->sprite != sprite) edit->push_back({idx, r->sprite, sprite});
    }
    r->sprite = sprite;
    const std::string emptyName =
        defaultSpriteOnTrackContainer ? defaultSpriteOnTrackContainer->shortName() : std::string(railgrid::kEmptyCell);
    // createTrack() skips cells by this flag and does not compare sprites again, so it has to
    // follow every sprite change. A null sprite counts as empty too.
    if (auto* flag = cell->getComponent<OvOnCreateBaseController>())
        flag->isEmpty = !sprite || sprite->shortName() == emptyName;
}

void OvTrainGameController::gotClickOnTrackPartContainer(GameObject* _go) {
    // The flag is off while the pointer is over a camera slider, so using the slider does not edit
    // the cell behind it.
    if (!_go || !canClickOnCreatePanel) return;
    if (railGameMode == RailGameMode::Running) {
        RailRunController::gotClickOnTrackPartContainer(_go);
        return;
    }
    auto* r = rendererOf(_go);
    if (!r) return;
    const std::string cellName = r->sprite ? r->sprite->shortName() : std::string();
    const std::string emptyName = defaultSpriteOnTrackContainer ? defaultSpriteOnTrackContainer->shortName() : "";
    const std::string selected = currentSelectedTrackPartImage ? currentSelectedTrackPartImage->shortName() : "";
    engine::log(cellName + " : " + emptyName + " : " + selected);
    Edit edit;
    // The cell's state is judged by sprite name. An empty cell takes the selected part, and any
    // other cell is only cleared, so swapping one part for another takes two clicks.
    if (cellName == emptyName) {
        if (!currentSelectedTrackPartImage) return;
        // The grid holds one car at most, so placing one first clears every other cell whose
        // sprite name contains "car". All of it lands in one Edit: with a car in cell 4 and a
        // click on cell 9, the Edit holds the clearing of 4 and the filling of 9, and a single
        // undo reverses both.
        if (selected.find("car") != std::string::npos)
            for (GameObject* other : world().findAllWithTag("trackBaseContainer"))
                if (cellSpriteName(other).find("car") != std::string::npos)
                    setCellSprite(other, defaultSpriteOnTrackContainer, &edit);
        setCellSprite(_go, currentSelectedTrackPartImage, &edit);
        if (auto& tex = currentSelectedTrackPartImage->texture; tex) fitPictureToCell(*tex);
    } else {
        setCellSprite(_go, defaultSpriteOnTrackContainer, &edit);
    }
    record(std::move(edit));
}

// ---------------------------------------------------------------- undo and redo

void OvTrainGameController::record(Edit edit) {
    // Returns before redo_ is cleared, so an action that changed nothing does not cost the user
    // the steps still to be redone.
    if (edit.empty()) return;
    undo_.push_back(std::move(edit));
    while (undo_.size() > kUndoLimit) undo_.pop_front();
    // The steps in redo_ were recorded against a layout that this new edit has just changed, so
    // they no longer fit.
    redo_.clear();
}

// Undo walks the changes backwards so that a cell listed twice ends with its earliest sprite. For
// cell 5 going A to B and then B to C, the reverse order sets B and then A, where forward order
// would stop at B.
void OvTrainGameController::applyEdit(const Edit& edit, bool forward) {
    if (forward) {
        for (const auto& c : edit) setCellSprite(gridCell(c.cell), c.after, nullptr);
    } else {
        for (auto it = edit.rbegin(); it != edit.rend(); ++it) setCellSprite(gridCell(it->cell), it->before, nullptr);
    }
}

bool OvTrainGameController::undoLastEdit() {
    if (railGameMode != RailGameMode::Setting || undo_.empty()) return false;
    // The step moves from one stack to the other, so redo can apply it again. The return value
    // tells the caller whether there was anything to take back.
    Edit e = std::move(undo_.back());
    undo_.pop_back();
    applyEdit(e, false);
    redo_.push_back(std::move(e));
    return true;
}

bool OvTrainGameController::redoLastEdit() {
    if (railGameMode != RailGameMode::Setting || redo_.empty()) return false;
    Edit e = std::move(redo_.back());
    redo_.pop_back();
    applyEdit(e, true);
    // Pushed directly and not through record(), which would clear the remaining redo steps.
    undo_.push_back(std::move(e));
    return true;
}

void OvTrainGameController::clearEditHistory() {
    undo_.clear();
    redo_.clear();
}

// ---------------------------------------------------------------- buttons

void OvTrainGameController::forEachPanel(bool toggle) {
    for (auto* p : gameObject().getComponentsInChildren<OvUIDragAndHide>(true)) {
        if (toggle)
            p->gotButtonController();
        else
            p->gotButtonControllerF(true);
    }
}

void OvTrainGameController::gotButtonClick(GameObject* _go) {
    if (!_go) return;
    const std::string& n = _go->name;
    if (n == "ButtonCleanTrack") {
        // The whole grid is cleared in one Edit, so a single undo brings the entire layout back.
        // Cells are found by their mouse controller, inactive ones included.
        Edit edit;
        if (GameObject* root = baseStationController.get())
            for (auto* m : root->getComponentsInChildren<OnMouseEventController>(true))
                setCellSprite(&m->gameObject(), defaultSpriteOnTrackContainer, &edit);
        record(std::move(edit));
    } else if (n == "ButtonChangeCamera") {
        changeCamera();
    } else if (n == "ButtonCreateTrack" || n == "ButtonPlayTrack") {
        startRoutine(createTrack());
    } else if (n == "ButtonMainMenu") {
        world().loadScene("MainMenu");
    } else if (n == "ButtonReload") {
        world().loadScene(world().activeSceneName());
    } else if (n == "ButtonViewStationController") {
        if (GameObject* camGo = cameraSettings.get()) {
            if (!camGo->activeSelf()) {
                // Set before the camera is switched on, so from its first frame it draws over the
                // picture already there and does not erase it.
                if (auto* cam = camGo->getComponent<engine::Camera>())
                    cam->clearFlags = engine::CameraClearFlags::Nothing;
                camGo->setActive(true);
            } else {
                camGo->setActive(false);
            }
        }
        forEachPanel(false);
    } else if (n == "ButtonSaveRailTrack") {
        // If the field or its input is missing, the name is empty and saveTrack() returns without
        // writing.
        GameObject* field = world().find("InputFieldTrackName");
        auto* input = field ? field->getComponent<engine::InputField>() : nullptr;
        saveTrack(input ? input->text() : std::string(), TrackType::RailAndRoad);
    }
}

void OvTrainGameController::saveTrack(const std::string& trackName, TrackType type) {
    // The check comes after cleaning, so a name made up only of removed characters is treated like
    // an empty one and nothing is saved.
    const std::string clean = CommonStaticData::RemoveNonAlphanumeric(trackName);
    if (clean.empty()) return;
    // The editor stores rail layouts only: whatever the type, the file is a RailAndRoad track.
    (void)type;
    const std::string file = std::string(CreatedRoadsAPI::namePrefixRailAndRoad) + clean;
    // The prefix counts towards the limit. Nine bytes are kept free of the 255, so a full name of
    // 246 bytes passes and one of 247 is refused.
    if (!fitsFileSystem(file)) {
        engine::logError("saveTrack: refused the name \"" + clean + "\": it is too long for a file name");
        showMessage("Can Not Save, The Name Is Too Long!");
        return;
    }
    std::vector<std::string> lines;
    if (GameObject* root = baseStationController.get())
        for (auto* r : root->getComponentsInChildren<engine::SpriteRenderer>()) {
            const std::string& objName = r->gameObject().name;
            // Only objects with "base" in their name are grid cells; other renderers under the
            // same root must not get into the file.
            if (objName.find("base") == std::string::npos) continue;
            const std::string part = r->sprite ? r->sprite->shortName() : std::string();
            if (part == railgrid::kEmptyCell) continue;
            // A cell "base(12)" showing a part "curve" is stored as "base(12)#curve". Empty cells
            // are left out, so the file lists only what was placed.
            lines.push_back(objName + "#" + part);
        }
    // Success is judged by reading the file back and comparing it with these lines, not by
    // anything this call returns.
    CommonStaticData::saveStringList(lines, file);
    // A save that did not reach the disk keeps the editor as it is, so nothing is lost.
    if (!CommonStaticData::_fileExists(file) || CommonStaticData::getStringList(file) != lines) {
        showMessage("Can Not Save The Track!");
        return;
    }
    const RailPicture thumb = drawTrackThumbnail(lines, 16);
    std::vector<uint8_t> png;
    // The track itself is already stored here. If encoding fails it simply has no thumbnail, which
    // popolateCreatedAssets() allows for by checking for the ".png" first.
    if (engine::encodePng(thumb.width, thumb.height, thumb.rgba, png)) CommonStaticData::saveTexure(file, png);
    // Reloading runs start() again, which rebuilds the list of stored tracks with the new one in
    // it.
    world().loadScene(world().activeSceneName());
}

// ---------------------------------------------------------------- panels, message, sliders

void OvTrainGameController::animatedPanelIsOpen(const std::string&) {
    // The mouse controllers are gathered once, by whichever of the open and close calls comes
    // first, and reused from then on.
    if (_OnMouseEventControllerList.empty() && baseStationController)
        for (auto* m : baseStationController->getComponentsInChildren<OnMouseEventController>(true))
            _OnMouseEventControllerList.emplace_back(m);
    // An open panel lies over the grid, so the cells stop forwarding presses until the panel is
    // closed.
    setBaseStationControllerButtons(false);
}

void OvTrainGameController::animatedPanelIsClosed(const std::string&) {
    if (_OnMouseEventControllerList.empty() && baseStationController)
        for (auto* m : baseStationController->getComponentsInChildren<OnMouseEventController>(true))
            _OnMouseEventControllerList.emplace_back(m);
    setBaseStationControllerButtons(true);
}

void OvTrainGameController::setBaseStationControllerButtons(bool wantButtActive) {
    // Clears or sets the flag that OnMouseEventController::onMouseDown() tests first. The
    // controllers stay in place and just ignore presses.
    for (auto& m : _OnMouseEventControllerList)
        if (m) m->enabledCall = wantButtActive;
}

std::string OvTrainGameController::getValueBetweenChar(char first, char second, const std::string& completeString) {
    return CommonStaticData::getValueBetweenChar(first, second, completeString);
}

void OvTrainGameController::showMessage(const std::string& mess) {
    if (!TextMessageOnGameSettings)
        if (GameObject* g = world().find("TextMessageOnGameSettings"))
            TextMessageOnGameSettings = g->getComponent<engine::Text>();
    startRoutine(_showMessage(mess));
}

// The text is taken by value because a coroutine can outlive the caller's string, as with the
// temporary made from "Loading...". The text field is tested again after the wait because it may
// have gone in the meantime.
engine::Routine OvTrainGameController::_showMessage(std::string mess) {
    if (TextMessageOnGameSettings) TextMessageOnGameSettings->text = mess;
    co_await engine::wait(6);
    if (TextMessageOnGameSettings) TextMessageOnGameSettings->text.clear();
}

// The slider's object name decides what it controls. The two move sliders read the camera's
// position first and replace one coordinate, so they do not undo each other. For the zoom, a
// smaller orthographic size shows less of the scene and so looks closer.
void OvTrainGameController::SliderCameraZoom(engine::Slider* s) {
    if (!s || !cameraSettings) return;
    GameObject& cam = *cameraSettings;
    const std::string& n = s->gameObject().name;
    if (n == "SliderCameraZoom") {
        if (auto* c = cam.getComponent<engine::Camera>()) c->orthographicSize = s->value();
    } else if (n == "SliderCameraZoomMoveDX") {
        auto p = cam.position();
        cam.setPosition({s->value(), p.y, p.z});
    } else if (n == "SliderCameraZoomMoveUPDOWN") {
        auto p = cam.position();
        cam.setPosition({p.x, s->value(), p.z});
    }
}

void OvTrainGameController::OnSliderCameraZoomSliderPointerEnter() { canClickOnCreatePanel = false; }
void OvTrainGameController::OnSliderCameraZoomSliderPointerExit() { canClickOnCreatePanel = true; }

// ---------------------------------------------------------------- stored tracks

void OvTrainGameController::popolateCreatedAssets(TrackType currentTrackType) {
    GameObject* root = world().find("ContentCreatedassetDataRoot");
    if (!root) {
        engine::logError("popolateCreatedAssets: the scene has no ContentCreatedassetDataRoot");
        return;
    }
    const std::vector<std::string> names = CreatedRoadsAPI::getSingleCreatedRoads(currentTrackType);
    float y = 0;
    auto place = [&](GameObject* item) {
        // Stacked downward in list order.
        if (auto* rt = item->getComponent<engine::RectTransform>()) {
            const auto p = rt->anchoredPosition();
            rt->setAnchoredPosition({p.x, p.y - y});
            // The next item starts below this one with a gap of 6. For two items 40 high, the
            // first moves by 0 and the second by 46, and y ends at 92, which becomes the height of
            // the content root.
            y += rt->sizeDelta().y + 6;
        }
    };
    if (names.empty()) {
        if (GameObject* item = engine::instantiateTemplate(world(), "CreatedAssetsItemNodata", root)) {
            place(item);
            if (auto* img = imageOf(item->find("ImageTrackType"))) img->sprite = nullptr;
        }
    }
    for (const std::string& full : names) {
        GameObject* item = engine::instantiateTemplate(world(), "CreatedAssetDataItemCreateRunTime", root);
        // A template that cannot be made for one track would fail for the others as well, so the
        // loop ends.
        if (!item) break;
        place(item);
        if (GameObject* t = item->find("TextAssetName"))
            if (auto* text = t->getComponent<engine::Text>()) text->text = full;
        // The existence check needs the full file name with its extension, while the loader is
        // given the name without it.
        if (CommonStaticData::_fileExists(full + ".png"))
            if (auto tex = CommonStaticData::getTextureFromFile(full))
                if (GameObject* g = item->find("ImageTrackType"))
                    if (auto* raw = g->getComponent<engine::RawImage>()) {
                        raw->texture = tex;
                        raw->setEnabled(true);
                    }
        // The button takes the track's stored name because i_gotLoadAssetButtonClick() reads the
        // track to load from the name of the clicked object.
        if (GameObject* button = item->find("ButtonLoadAsset")) button->name = full;
    }
    // The height is kept at 1 or more, even when no item could be made.
    if (auto* rt = root->getComponent<engine::RectTransform>()) rt->setSizeWithCurrentAnchors(1, std::max(y, 1.0f));
}

void OvTrainGameController::gotLoadAssetButtonClick(GameObject* _go) {
    if (_go) startRoutine(i_gotLoadAssetButtonClick(_go));
}

engine::Routine OvTrainGameController::i_gotLoadAssetButtonClick(engine::Ref<GameObject> _go) {
    const std::string file = _go ? _go->name : std::string();
    if (GameObject* field = world().find("InputFieldTrackName"))
        if (auto* input = field->getComponent<engine::InputField>()) {
            // A file name that yields no bare name leaves the field empty. The field is then
            // locked, so the loaded track's name cannot be edited by typing.
            input->setText(CreatedRoadsAPI::bareNameOf(file).value_or(std::string()));
            input->readOnly = true;
        }
    std::vector<GameObject*> images;
    if (GameObject* panel = world().find("PanelToDragSpritesList"))
        for (auto* g : panel->getComponentsInChildren<engine::CanvasGroup>(true)) images.push_back(&g->gameObject());
    CreatedRoadsAPI::createTrackImagesFromFile(file, images, "base", false, ' ', false, TrackType::RailAndRoad);
    // The grid now shows a stored layout: edits made before it cannot be undone onto it.
    clearEditHistory();
    // The cells and the cleared history are settled in this frame; the panels are toggled and the
    // list is hidden only after it ends.
    co_await engine::endOfFrame();
    forEachPanel(true);
    if (GameObject* root = world().find("ContentCreatedassetDataRoot")) root->setActive(false);
}

// ---------------------------------------------------------------- building

engine::Routine OvTrainGameController::createTrack() {
    // The building state: playing and saving are switched off, so neither can be started from its
    // button during the build.
    setButtons(false, true, true, false, true);
    showMessage("Loading...");
    GameObject* root = baseStationController.get();
    bool drivable = false;
    if (root)
        for (auto* flag : root->getComponentsInChildren<OvOnCreateBaseController>(true)) {
            if (flag->isEmpty) continue;
            const std::string part = cellSpriteName(&flag->gameObject());
            // One part with "_train" or "_car" in its sprite name is enough. Cells flagged empty
            // were skipped above without looking at their sprite.
            if (part.find("_train") != std::string::npos || part.find("_car") != std::string::npos) drivable = true;
        }
    // A missing root also leaves drivable false, so this return guarantees that root is not null
    // in the code below.
    if (!drivable) {
        showMessage("Can Not Play, No Train Or Car Found!");
        co_return;
    }
    // The mode is not changed here, so Ctrl+Z would still be accepted during the build. With the
    // history gone it finds nothing to change.
    clearEditHistory();
    // Only objects carrying the occupancy flag are grid cells; these fade to half opacity and
    // other sprites keep their colour.
    for (auto* r : root->getComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->getComponent<OvOnCreateBaseController>()) r->color = engine::Color{1, 1, 1, 0.5f};
    // Held as Refs because the loop below waits between cells and an object may disappear
    // meanwhile. Missing cells keep their place in the list, so the index stays equal to the cell
    // number.
    std::vector<engine::Ref<GameObject>> cells;
    for (int i = 0; i < numberOfTilesOnStationPanel(); ++i) cells.emplace_back(gridCell(i));
    GameObject* base = copyBaseModel();
    resetBuild();
    // The same care for the base model: the raw pointer is not used again after the first wait.
    engine::Ref<GameObject> baseRef = base;
    co_await engine::endOfFrame();
    for (int i = 0; i < int(cells.size()); ++i) {
        if (cells[std::size_t(i)]) buildCell(i, cells[std::size_t(i)].get(), baseRef.get());
        // One cell is handled per frame, so a panel of 100 cells takes about 100 frames and the
        // screen keeps being drawn meanwhile.
        co_await engine::endOfFrame();
    }
    if (GameObject* f = world().find("InputFieldTrackName")) f->setActive(false);
    if (GameObject* s = world().find("ScrollViewCreatedDataView")) s->setActive(false);
    co_await engine::wait(2);
    finishBuild();
}

void OvTrainGameController::onFinishedEditorSteps() {
    // From here on update() ignores the undo keys and grid clicks are passed to RailRunController,
    // so the palette is no longer needed and is hidden.
    railGameMode = RailGameMode::Running;
    if (GameObject* p = world().find("PanelTrackPartChoice")) p->setActive(false);
    forEachPanel(false);
}

} // namespace Ostrel::Ferrawick
