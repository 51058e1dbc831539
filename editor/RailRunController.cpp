/*
 * Turns the filled cells of the editor grid into rail blocks, trains and a car on a copy of the
 * base model, then runs the result. A build needs resetBuild and copyBaseModel before the
 * buildCell calls and finishBuild after them, which activates the vehicles and, when there are
 * trains, calls activateTrains. From then on block reports move the train markers on the station
 * panel, and clicks on the panel throw switches. The cell index ties the parts together: cell 17
 * is "base(17)" on the grid, "base_17" on the base model, "railBlock_17" once built and entry 17
 * of the marker lists.
 */
#include "editor/RailRunController.h"

#include <charconv>

#include "editor/CommonStaticData.h"
#include "editor/OnMouseEventController.h"
#include "editor/OvOnCreateBaseController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "rail/SplineWalker.h"
#include "rail/pathNodes.h"

namespace Ostrel::Ferrawick {

using engine::GameObject;
using engine::Quat;
using engine::Value;
using engine::Vec3;
using SwitchState = OvRotateRailSwitch::SwitchState;

void RailRunController::RotateRailSwitchData::bind(engine::RecordBinder<RotateRailSwitchData>& b) {
    b.field("ovRotateRailSwitchScript", &RotateRailSwitchData::ovRotateRailSwitchScript)
        .field("switchState", &RotateRailSwitchData::switchState)
        .field("positionIdx", &RotateRailSwitchData::positionIdx);
}
RR_REGISTER_RECORD(RailRunController::RotateRailSwitchData)

void RailRunController::PlayerVehiclesData::bind(engine::RecordBinder<PlayerVehiclesData>& b) {
    b.field("locomotorName", &PlayerVehiclesData::locomotorName)
        .field("lastPos", &PlayerVehiclesData::lastPos)
        .field("previousPos", &PlayerVehiclesData::previousPos);
}
RR_REGISTER_RECORD(RailRunController::PlayerVehiclesData)

void RailRunController::bind(engine::Binder<RailRunController>& b) {
    using R = RailRunController;
    // The strings are the names by which data and messages reach these members, so renaming a C++
    // member must leave its string alone. numberOfTilesOnStationPanel has a getter but no setter
    // and goes through the virtual call, so a derived controller's count is the one read. The
    // casts on updateSwitchRotaion are needed because the address of an overloaded method is
    // ambiguous without its exact type.
    b.field("arrowRotationUp", &R::arrowRotationUp)
        .field("arrowRotationRight", &R::arrowRotationRight)
        .field("arrowRotationDown", &R::arrowRotationDown)
        .field("arrowRotationleft", &R::arrowRotationleft)
        .field("playerVehiclesData", &R::playerVehiclesData)
        .field("playerVehicles", &R::playerVehicles)
        .field("carPrefab", &R::carPrefab)
        .field("trainPrefab", &R::trainPrefab)
        .field("vagonPrefab", &R::vagonPrefab)
        .field("MainCameraTrainPrefab", &R::MainCameraTrainPrefab)
        .field("CompleteRealBaseTrack", &R::CompleteRealBaseTrack)
        .field("baseStationController", &R::baseStationController)
        .field("m_playerCarCameraSettings", &R::m_playerCarCameraSettings)
        .field("m_playerTrainLocomotorCameraSettings", &R::m_playerTrainLocomotorCameraSettings)
        .field("smoothFollowOnCamera", &R::smoothFollowOnCamera)
        .field("activeCamera", &R::activeCamera)
        .field("listOfTrainIndicatorOnStationPanel", &R::listOfTrainIndicatorOnStationPanel)
        .field("listOfSwitchIndicatorOnStationPanel", &R::listOfSwitchIndicatorOnStationPanel)
        .field("listOfRotateSwitchController", &R::listOfRotateSwitchController)
        .field("updateStationPanel", &R::updateStationPanel)
        .field("currentCameraIsOnTrainIdx", &R::currentCameraIsOnTrainIdx)
        .field("currentActiveLocomotor", &R::currentActiveLocomotor)
        .property<int32_t>("numberOfTilesOnStationPanel", [](const R& r) { return r.numberOfTilesOnStationPanel(); })
        .method("activateTrains", &R::activateTrains)
        .method("changeCamera", &R::changeCamera)
        .method("gotClickOnTrainSpeed", &R::gotClickOnTrainSpeed)
        .method("gotTrainChangeRailBlock", &R::gotTrainChangeRailBlock)
        .method("updateSwitchRotaion",
                static_cast<void (R::*)(const OvRotateRailSwitch::SwitchMessageStruct&)>(&R::updateSwitchRotaion))
        .method("updateSwitchRotaion", static_cast<void (R::*)(GameObject*, SwitchState)>(&R::updateSwitchRotaion))
        .method("setRailSwitchOnRunnigMode", &R::setRailSwitchOnRunnigMode)
        .method("gotClickOnTrackPartContainer", &R::gotClickOnTrackPartContainer)
        .method("gotButtonClick", &R::gotButtonClick);
}
RR_REGISTER(RailRunController)

namespace {

// Everything after the first "_" ("railBlock_17" gives "17"); empty without one.
std::string afterFirstUnderscore(const std::string& s) {
    auto p = s.find('_');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

// Succeeds when the whole text is one decimal number that fits an int: "17" gives 17, while "",
// "17a" and an overflowing number return false. A minus sign is accepted, so callers must check
// the range themselves. Do not read out after a false return, since "17a" has already stored 17
// there.
bool parseIndex(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

engine::SpriteRenderer* rendererOf(GameObject* go) { return go ? go->getComponent<engine::SpriteRenderer>() : nullptr; }

// The wagon count of a train block: the second piece of its name split at "@", to the end of the
// name when there is no second "@".
std::string wagonCountOf(const std::string& name) {
    // For "T@2@x" the marks are at 1 and 3, so the piece starts at 2 with length 3 - 1 - 1 = 1 and
    // gives "2".
    auto a = name.find('@');
    if (a == std::string::npos) return {};
    auto b = name.find('@', a + 1);
    return name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

} // namespace

// ---------------------------------------------------------------- helpers

GameObject* RailRunController::gridCell(int i) const {
    GameObject* root = baseStationController.get();
    return root ? root->find("base(" + std::to_string(i) + ")") : nullptr;
}

std::string RailRunController::cellSpriteName(const GameObject* cell) {
    auto* r = cell ? cell->getComponent<engine::SpriteRenderer>() : nullptr;
    return r && r->sprite ? r->sprite->shortName() : std::string();
}

// Both lists get one entry for every index below count, null where the cell or its child is
// absent. Skipping absent cells would shift the later entries, and gotTrainChangeRailBlock uses
// the cell index directly as the list index.
void RailRunController::gatherStationPanel(int count) {
    listOfTrainIndicatorOnStationPanel.clear();
    listOfSwitchIndicatorOnStationPanel.clear();
    for (int i = 0; i < count; ++i) {
        GameObject* cell = gridCell(i);
        listOfTrainIndicatorOnStationPanel.emplace_back(cell ? rendererOf(cell->find("New Sprite")) : nullptr);
        listOfSwitchIndicatorOnStationPanel.emplace_back(cell ? rendererOf(cell->find("New Sprite (1)")) : nullptr);
    }
}

// Drops the references without destroying the objects. buildCell appends to these lists, so
// without this step finishBuild would also act on the blocks and vehicles of the previous run.
void RailRunController::resetBuild() {
    car_ = nullptr;
    locomotives_.clear();
    wagons_.clear();
    blocks_.clear();
}

// Accepts either a template resource or a live object and copies whichever the field holds.
// Without pos the copy keeps the placement that instantiation gives it, and rot is ignored; with
// pos but no rot the default rotation is used. A field holding neither kind is logged and yields
// nullptr, which callers must handle.
GameObject* RailRunController::copyOf(const Value& field, const char* fieldName, const Vec3* pos, const Quat* rot) {
    GameObject* copy = nullptr;
    if (field.is<Value::ResourceRef>() && field.as<Value::ResourceRef>() &&
        field.as<Value::ResourceRef>()->kind == engine::ResourceKind::Template) {
        const auto& tmpl = static_cast<const engine::Template&>(*field.as<Value::ResourceRef>());
        copy = pos ? engine::instantiateTemplate(world(), tmpl, *pos, rot ? *rot : Quat{})
                   : engine::instantiateTemplate(world(), tmpl);
    } else if (field.is<Value::ObjectRef>() && field.as<Value::ObjectRef>()) {
        const GameObject& original = *field.as<Value::ObjectRef>().get();
        copy = pos ? world().instantiate(original, *pos, rot ? *rot : Quat{}) : world().instantiate(original);
    }
    if (!copy) engine::logError(gameObject().name + ": " + fieldName + " holds no template to copy");
    return copy;
}

GameObject* RailRunController::copyBaseModel() {
    const Vec3 origin{};
    const Quat none{};
    GameObject* base = copyOf(CompleteRealBaseTrack, "CompleteRealBaseTrack", &origin, &none);
    // From here on the field refers to the live copy, so another call would copy that object and
    // not the template. On failure the field keeps its old value.
    if (base) CompleteRealBaseTrack = Value(Value::ObjectRef(base));
    return base;
}

// The order is distance, height, rotation damping, height damping: {8, 2, 3, 3} puts the camera at
// distance 8 and height 2. A list shorter than four is ignored as a whole, so the camera never
// gets half a setting; extra values are ignored.
void RailRunController::applyCameraSettings(const std::vector<float>& s) {
    SmoothFollow* cam = smoothFollowOnCamera.get();
    if (!cam || s.size() < 4) return;
    cam->distance = s[0];
    cam->height = s[1];
    cam->rotationDamping = s[2];
    cam->heightDamping = s[3];
}

// The digit comes from the switch sprite's name and picks the row, the state picks the column.
// With the default quaternions GoTurn lies a quarter turn of -90 degrees about z from GoAhead in
// each row: for "2" Up (0) becomes Right (-90), for "1" left (90) becomes Up (0). On false, out is
// untouched and the callers leave the arrow as it is.
bool RailRunController::arrowFor(const std::string& digit, SwitchState state, Quat& out) const {
    const bool turn = state == SwitchState::GoTurn;
    if (!turn && state != SwitchState::GoAhead) return false;
    if (digit == "0")
        out = turn ? arrowRotationleft : arrowRotationDown;
    else if (digit == "1")
        out = turn ? arrowRotationUp : arrowRotationleft;
    else if (digit == "2")
        out = turn ? arrowRotationRight : arrowRotationUp;
    else if (digit == "3")
        out = turn ? arrowRotationDown : arrowRotationRight;
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- the builder

void RailRunController::buildCell(int x, GameObject* cell, GameObject* base) {
    auto* flag = cell ? cell->getComponent<OvOnCreateBaseController>() : nullptr;
    // A cell without the flag component counts as empty too, and neither case is logged.
    if (!flag || flag->isEmpty) return;
    const std::string part = cellSpriteName(cell);
    const std::string resource = "RoadAndTrainPrefabs/" + part;
    auto tmpl = world().resources().get<engine::Template>(resource);
    if (!tmpl) {
        engine::logError(gameObject().name + ": cell " + std::to_string(x) + " skipped: no block template '" +
                         resource + "' for the part '" + part + "'");
        return;
    }
    GameObject* block = engine::instantiateTemplate(world(), *tmpl);
    if (!block) return;

    // Hides the block's ground while the block itself stays. The "_canRemove" child is preferred;
    // the block's own mesh is switched off only when there is no such child.
    if (removeBlockTiles()) {
        if (GameObject* tile = block->find("_canRemove"))
            tile->setActive(false);
        else if (auto* mr = block->getComponent<engine::MeshRenderer>())
            mr->setEnabled(false);
    }

    // The tests on block->name from here to carStart read the copied template's name, so they must
    // come before the block is renamed to "railBlock_" plus the index.
    if (block->name.find("Swich") != std::string::npos) {
        // The record ties the switch script to its cell index; setRailSwitchOnRunnigMode searches
        // for that index when the cell is clicked.
        listOfRotateSwitchController.push_back(
            {block->getComponentInChildren<OvRotateRailSwitch>(true), SwitchState::GoAhead, int32_t(x)});
        GameObject* arrow = cell->find("New Sprite (1)");
        if (auto* r = rendererOf(arrow)) r->setEnabled(true);
        // The copy's name still ends in "(Clone)", so "Swich_3(Clone)" gives "3(Clone)", which is
        // why the cases below include that ending.
        const std::string kind = afterFirstUnderscore(block->name);
        if (isEditor()) engine::log("########################### switchType : " + kind);
        float turn = 0;
        bool known = true;
        if (kind == "3(Clone)")
            turn = -90;
        else if (kind == "2(Clone)")
            turn = 0;
        else if (kind == "1(Clone)")
            turn = 90;
        else if (kind == "0(Clone)")
            turn = -180;
        else
            known = false;
        // The turn is applied on top of the arrow's present rotation, not set outright. For an
        // arrow that starts unturned, and with the default quaternions, the result is the GoAhead
        // column of arrowFor: kind 2 stays at 0, kind 1 goes to 90.
        if (arrow && known) arrow->setLocalRotation(arrow->localRotation() * Quat::euler(0, 0, turn));
    }
    const bool trainStart = block->name.find("_train") != std::string::npos;
    const std::string trainName = block->name;
    const bool carStart = block->name.find("car") != std::string::npos;

    GameObject* anchor = base ? base->find("base_" + std::to_string(x)) : nullptr;
    if (!anchor)
        engine::logError(gameObject().name + ": the base model has no anchor 'base_" + std::to_string(x) + "'");
    // The block must stand on its anchor before the vehicles are made, because their poses are
    // read below from the block's children in world space. A missing anchor is logged but does not
    // stop the build of this cell.
    block->setParent(anchor, true);
    block->setLocalPosition({});
    block->name = "railBlock_" + std::to_string(x);
    blocks_.emplace_back(block);

    if (carStart) {
        // The "Car" child marks where the car starts; a block without one starts it at the block's
        // own pose.
        GameObject* pose = block->find("Car");
        const Vec3 p = pose ? pose->position() : block->position();
        const Quat q = pose ? pose->rotation() : block->rotation();
        if (GameObject* car = copyOf(carPrefab, "carPrefab", &p, &q)) car_ = car;
    }

    if (trainStart) {
        const std::string count = wagonCountOf(trainName);
        GameObject* pos = block->find("trainLocomotorPos");
        const Vec3 p = pos ? pos->position() : block->position();
        const Quat q = pos ? pos->rotation() : block->rotation();
        GameObject* loco = copyOf(trainPrefab, "trainPrefab", &p, &q);
        // Without a locomotive no wagons are made, since they would have nothing to follow.
        if (!loco) return;
        // The name carries the cell index, "trainLocomotor_5" for cell 5. activateTrains and
        // gotTrainChangeRailBlock cut the "5" out again to tell which train the camera follows.
        loco->name = "trainLocomotor_" + std::to_string(x);
        locomotives_.emplace_back(loco);
        // A count other than "1", "2" or "3" leaves a locomotive without wagons.
        int n = 0;
        if (count == "1")
            n = 1;
        else if (count == "2")
            n = 2;
        else if (count == "3")
            n = 3;
        // Wagons are collected first and linked afterwards, because the last one is known only
        // when all copies are made. If one of three copies fails, made holds two and the second of
        // them gets isLastVagon.
        std::vector<GameObject*> made;
        for (int k = 0; k < n; ++k) {
            // A wagon with no marker child of its own starts at the locomotive's pose.
            GameObject* at = block->find("trainVagon_" + std::to_string(k));
            const Vec3 wp = at ? at->position() : p;
            const Quat wq = at ? at->rotation() : q;
            if (GameObject* w = copyOf(vagonPrefab, "vagonPrefab", &wp, &wq)) made.push_back(w);
        }
        for (std::size_t k = 0; k < made.size(); ++k) {
            if (auto* walker = made[k]->getComponent<SplineWalker>()) {
                walker->theLocomotor = loco;
                walker->isLastVagon = k + 1 == made.size();
            }
            wagons_.emplace_back(made[k]);
        }
    }
}

void RailRunController::finishBuild() {
    if (car_) car_->setActive(true);
    // With a car and no train, the camera is aimed straight at the car and activateTrains is not
    // called. The camera button is hidden, as playerVehicles is not filled here for changeCamera
    // to step through.
    if (locomotives_.empty() && car_) {
        if (GameObject* gc = gridCamera()) gc->setActive(false);
        if (GameObject* cam = copyOf(MainCameraTrainPrefab, "MainCameraTrainPrefab")) {
            MainCameraTrainPrefab = Value(Value::ObjectRef(cam));
            smoothFollowOnCamera = cam->getComponent<SmoothFollow>();
            if (smoothFollowOnCamera) smoothFollowOnCamera->target = car_.get();
            applyCameraSettings(m_playerCarCameraSettings);
        }
        if (GameObject* b = world().find("ButtonChangeCamera")) b->setActive(false);
    } else if (!locomotives_.empty()) {
        if (GameObject* gc = gridCamera()) gc->setActive(false);
        GameObject* cam = copyOf(MainCameraTrainPrefab, "MainCameraTrainPrefab");
        if (cam) MainCameraTrainPrefab = Value(Value::ObjectRef(cam));
        // Loops over a copy of the list, so code run by the activation may change the member
        // without invalidating the loop. The locomotive and path node loops below do the same.
        for (auto& w : std::vector(wagons_))
            if (w) w->setActive(true);
        for (auto& l : std::vector(locomotives_))
            if (l) l->setActive(true);
        // Must be set before activateTrains, which points this camera at the first vehicle. If the
        // camera copy failed it becomes null, and the run goes on without a following camera.
        smoothFollowOnCamera = cam ? cam->getComponent<SmoothFollow>() : nullptr;
        activateTrains();
        if (isEditor()) world().broadcastMessage(&gameObject(), "gotButtonController");
        if (detachBlocksOnFinish())
            for (auto& b : blocks_)
                if (b && b->parent()) b->setParent(nullptr, true);
        for (auto& b : std::vector(blocks_))
            if (b)
                for (pathNodes* p : b->getComponentsInChildren<pathNodes>(true)) p->setYValue();
    }
    // Called for every finished build, even one that made neither a car nor a train.
    onFinishedEditorSteps();
}

// ---------------------------------------------------------------- run mode

void RailRunController::activateTrains() {
    // playerVehicles and playerVehiclesData are filled side by side, so entry i of both means the
    // same vehicle. gotTrainChangeRailBlock finds a name in one and takes the object from the
    // other, so change them together. The -1 positions mean that no marker has been lit yet.
    playerVehicles.clear();
    playerVehiclesData.clear();
    for (GameObject* v : world().findAllWithTag("Player")) {
        playerVehicles.emplace_back(v);
        playerVehiclesData.push_back({v->name, -1, -1});
        if (logsVehicles()) engine::log("-> playerVehicles[x].name : " + v->name);
    }
    if (playerVehicles.empty()) return;
    GameObject* first = playerVehicles.front().get();
    if (smoothFollowOnCamera) smoothFollowOnCamera->target = first;
    // A name containing "Car" marks a car, another name a train. For a train the text after the
    // underscore is remembered, "5" from "trainLocomotor_5", so that its block reports can be
    // recognised.
    if (first->name.find("Car") == std::string::npos)
        currentCameraIsOnTrainIdx = afterFirstUnderscore(first->name);
    else
        applyCameraSettings(m_playerCarCameraSettings);
    for (auto& ref : playerVehicles) {
        GameObject* v = ref.get();
        if (!v || v->name.find("Car") != std::string::npos) continue;
        if (auto* walker = v->getComponent<SplineWalker>()) walker->m_updateStationPanel = updateStationPanel;
    }
}

void RailRunController::changeCamera() {
    if (playerVehicles.empty()) return;
    // Steps round the list: with three vehicles 0, 1, 2, then 0 again. The next line catches an
    // index left over from a longer list, such as 4 with two vehicles, which would step to 5 and
    // is put back to 0.
    activeCamera = activeCamera + 1 == int32_t(playerVehicles.size()) ? 0 : activeCamera + 1;
    if (activeCamera < 0 || activeCamera >= int32_t(playerVehicles.size())) activeCamera = 0;
    GameObject* v = playerVehicles[std::size_t(activeCamera)].get();
    if (smoothFollowOnCamera) smoothFollowOnCamera->target = v;
    if (!v) return;
    if (v->name.find("Car") != std::string::npos) {
        applyCameraSettings(m_playerCarCameraSettings);
    } else {
        currentCameraIsOnTrainIdx = afterFirstUnderscore(v->name);
        applyCameraSettings(m_playerTrainLocomotorCameraSettings);
    }
}

// Acts on currentActiveLocomotor, which gotTrainChangeRailBlock sets when the followed train
// reports a block. Until that first report the speed buttons do nothing.
void RailRunController::gotClickOnTrainSpeed(GameObject* _go) {
    if (!_go || !currentActiveLocomotor) return;
    auto* walker = currentActiveLocomotor->getComponent<SplineWalker>();
    if (!walker) return;
    OvTrainSoundController* sound = walker->soundController.get();
    if (_go->name == "TrainSpeedDown") {
        // Slowing from 5 gives 0 and stops the sound. A press at 0 goes to -5 and is put back to
        // 0, so the speed never ends below zero.
        if (walker->speed >= 0) walker->speed -= 5;
        if (walker->speed <= 0) {
            walker->speed = 0;
            if (sound) sound->setBackgroundSound(false);
        }
    } else if (_go->name == "TrainSpeedUp") {
        // Steps of 5 end at 55 when starting from a multiple of 5. The sound is switched on once
        // the new speed is above 5, so from standstill the second press, reaching 10, does it.
        if (walker->speed < 55) walker->speed += 5;
        if (walker->speed > 5 && sound) sound->setBackgroundSound(true);
    }
}

// A report reads "name#index": "trainLocomotor_5#17" says that this train is now on cell 17. A
// report without "#", with a bad number or from a name not gathered by activateTrains is dropped.
// If names repeat, the first entry is taken.
void RailRunController::gotTrainChangeRailBlock(const std::string& blockId) {
    if (!acceptsBlockReports()) return;
    const auto hash = blockId.find('#');
    if (hash == std::string::npos) return;
    const std::string name = blockId.substr(0, hash);
    int idx = -1;
    if (!parseIndex(blockId.substr(hash + 1), idx)) return;
    std::size_t entry = playerVehiclesData.size();
    for (std::size_t i = 0; i < playerVehiclesData.size(); ++i)
        if (playerVehiclesData[i].locomotorName == name) {
            entry = i;
            break;
        }
    if (entry == playerVehiclesData.size()) return;
    // The index comes from report text and may be negative or too large, so it is checked before
    // the list is read. Null also covers a cell that has no marker.
    auto marker = [&](int i) -> engine::SpriteRenderer* {
        if (i < 0 || std::size_t(i) >= listOfTrainIndicatorOnStationPanel.size()) return nullptr;
        return listOfTrainIndicatorOnStationPanel[std::size_t(i)].get();
    };
    engine::SpriteRenderer* now = marker(idx);
    if (!now) return; // a cell the panel does not have: the report is ignored
    PlayerVehiclesData& d = playerVehiclesData[entry];
    // The old marker goes out before the new one is lit. In the other order, a second report for
    // the same cell would leave its marker dark.
    if (d.previousPos != -1)
        if (engine::SpriteRenderer* old = marker(d.previousPos)) old->setEnabled(false);
    d.previousPos = idx;
    now->setEnabled(true);
    // The followed train is shown red and becomes the one the speed buttons drive; other trains
    // are yellow. The choice is made at each report, so after a camera change the colours follow
    // with the next reports.
    if (afterFirstUnderscore(d.locomotorName) == currentCameraIsOnTrainIdx) {
        now->color = engine::Color::red();
        currentActiveLocomotor = entry < playerVehicles.size() ? playerVehicles[entry] : nullptr;
    } else {
        now->color = engine::Color::yellow();
    }
}

void RailRunController::updateSwitchRotaion(const OvRotateRailSwitch::SwitchMessageStruct& _mess) {
    showSwitchSetting(_mess.senderGameObject.get(), _mess.switchState);
}

void RailRunController::updateSwitchRotaion(GameObject* _switch, SwitchState _state) {
    showSwitchSetting(_switch, _state);
}

// Works back from the block to its cell: "railBlock_17" gives 17, then "base(17)", whose sprite
// name supplies the digit for arrowFor. It therefore relies on the name buildCell gave the block.
// It turns the arrow only and does not throw the switch.
void RailRunController::showSwitchSetting(GameObject* _switch, SwitchState _state) {
    if (!_switch) return;
    int idx = -1;
    if (!parseIndex(afterFirstUnderscore(_switch->name), idx)) return;
    GameObject* cell = gridCell(idx);
    if (!cell) return;
    const std::string digit = afterFirstUnderscore(cellSpriteName(cell));
    GameObject* arrow = cell->find("New Sprite (1)");
    Quat q;
    if (arrow && arrowFor(digit, _state, q)) arrow->setLocalRotation(q);
}

void RailRunController::setRailSwitchOnRunnigMode(const std::string& posIdx, engine::SpriteRenderer* switchName) {
    if (!switchName) return;
    const std::string digit =
        afterFirstUnderscore(switchName->sprite ? switchName->sprite->shortName() : std::string());
    GameObject* arrow = switchName->gameObject().find("New Sprite (1)");
    int idx = -1;
    if (!parseIndex(posIdx, idx)) return;
    // Points into listOfRotateSwitchController, so the list must not grow or shrink while rec is
    // in use.
    const RotateRailSwitchData* rec = nullptr;
    for (const auto& r : listOfRotateSwitchController)
        if (r.positionIdx == idx) {
            rec = &r;
            break;
        }
    if (!rec || !rec->ovRotateRailSwitchScript) return;
    OvRotateRailSwitch* sw = rec->ovRotateRailSwitchScript.get();
    // The state is read from the live script, not from the record, whose switchState is the value
    // stored at build time. The arrow is turned to the coming state before the switch itself is
    // told to change.
    const SwitchState next = sw->switchState == SwitchState::GoAhead ? SwitchState::GoTurn : SwitchState::GoAhead;
    Quat q;
    if (arrow && arrowFor(digit, next, q)) arrow->setLocalRotation(q);
    auto* button = sw->gameObject().root()->getComponentInChildren<engine::Button>(true);
    sw->goyRailSwitchButton(button ? &button->gameObject() : nullptr, false);
}

void RailRunController::gotClickOnTrackPartContainer(GameObject* _go) {
    if (!_go) return;
    // Cells that show no switch part are ignored, so clicks on plain track or empty cells have no
    // effect.
    if (cellSpriteName(_go).find("Swich") == std::string::npos) return;
    // The cell's index stands between the brackets of its name, as in "base(17)", and must parse
    // as a whole number or the click is dropped.
    setRailSwitchOnRunnigMode(CommonStaticData::getValueBetweenChar('(', ')', _go->name),
                              _go->getComponent<engine::SpriteRenderer>());
}

// Does nothing here; a derived controller overrides it to react to buttons.
void RailRunController::gotButtonClick(GameObject*) {}

} // namespace Ostrel::Ferrawick
