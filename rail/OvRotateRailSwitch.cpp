/*
 * Holds a switch's position in switchState and changes the animator trigger and button picture
 * along with it. Two routes change it: goyRailSwitchButton toggles the position and repaints the
 * object passed in, while goTurnSwitch and goStraightSwitch set a fixed position and repaint the
 * button found under controlCanvas. SplineWalker calls the fixed setters when it enters from a
 * branch end and reads switchState when it enters from the common end.
 */
#include "rail/OvRotateRailSwitch.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rail/AnimatorIds.h"

namespace Ostrel::Ferrawick {

void OvRotateRailSwitch::SwitchMessageStruct::bind(engine::RecordBinder<SwitchMessageStruct>& b) {
    b.field("switchState", &SwitchMessageStruct::switchState)
        .field("senderGameObject", &SwitchMessageStruct::senderGameObject);
}
RR_REGISTER_RECORD(OvRotateRailSwitch::SwitchMessageStruct)

void OvRotateRailSwitch::bind(engine::Binder<OvRotateRailSwitch>& b) {
    b.field("switchState", &OvRotateRailSwitch::switchState)
        .field("imageGoAhead", &OvRotateRailSwitch::imageGoAhead)
        .field("imageGoTurn", &OvRotateRailSwitch::imageGoTurn)
        .field("rotationGoTurn", &OvRotateRailSwitch::rotationGoTurn)
        .field("rotationGoAhead", &OvRotateRailSwitch::rotationGoAhead)
        .field("angleReference", &OvRotateRailSwitch::angleReference)
        .field("angleToStopGoTurn", &OvRotateRailSwitch::angleToStopGoTurn)
        .field("startingGoAheadAngle", &OvRotateRailSwitch::startingGoAheadAngle)
        .field("useManualSwitching", &OvRotateRailSwitch::useManualSwitching)
        .field("controlCanvas", &OvRotateRailSwitch::controlCanvas)
        .field("anim", &OvRotateRailSwitch::anim)
        .field("goTurnHash", &OvRotateRailSwitch::goTurnHash)
        .field("goStraightHash", &OvRotateRailSwitch::goStraightHash)
        .method("goyRailSwitchButton", static_cast<void (OvRotateRailSwitch::*)(engine::GameObject*)>(
                                           &OvRotateRailSwitch::goyRailSwitchButton))
        .method("goyRailSwitchButton", static_cast<void (OvRotateRailSwitch::*)(engine::GameObject*, bool)>(
                                           &OvRotateRailSwitch::goyRailSwitchButton))
        .method("goTurnSwitch", &OvRotateRailSwitch::goTurnSwitch)
        .method("goStraightSwitch", &OvRotateRailSwitch::goStraightSwitch);
}
RR_REGISTER(OvRotateRailSwitch)

namespace {
// Sets the picture of the Image on `go`.
void showImage(engine::GameObject* go, const engine::SpriteRef& sprite) {
    if (auto* img = go ? go->getComponent<engine::Image>() : nullptr) img->sprite = sprite;
}
} // namespace

void OvRotateRailSwitch::awake() {
    goTurnHash = animatorParameterId("goTurn");
    goStraightHash = animatorParameterId("goStraight");
}

void OvRotateRailSwitch::start() {
    anim = getComponent<engine::Animator>();
    // Disabling the panel does not lock the switch: goTurnSwitch and goStraightSwitch still work
    // for walkers passing through.
    if (!useManualSwitching && controlCanvas) controlCanvas->setEnabled(false);
    if (angleReference) {
        engine::Vec3 a = gameObject().forward(), b = angleReference->position();
        float m = a.magnitude() * b.magnitude();
        // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. A
        // reference at the world origin makes m zero, and the angle is then 0 instead of the
        // result of a division by zero.
        startingGoAheadAngle =
            m > 1e-15f ? std::acos(std::clamp(engine::dot(a, b) / m, -1.0f, 1.0f)) * engine::kRad2Deg : 0.0f;
    }
}

void OvRotateRailSwitch::showOnControlButton(const engine::SpriteRef& sprite) {
    if (!controlCanvas) return;
    auto* button = controlCanvas->gameObject().getComponentInChildren<engine::Button>(true);
    if (!button) return;
    // A button's image is its target graphic, or the Image on its own object.
    auto* img = dynamic_cast<engine::Image*>(button->targetGraphic.get());
    // The cast gives null both for a button without a target graphic and for one whose graphic is
    // not an Image, so this lookup covers both cases.
    if (!img) img = button->getComponent<engine::Image>();
    if (img) img->sprite = sprite;
}

void OvRotateRailSwitch::goyRailSwitchButton(engine::GameObject* _go) {
    // The picture shows the new position, not the one being left: from GoAhead the button gets
    // imageGoTurn. A null _go or a missing animator skips only its own effect; the state changes
    // regardless.
    if (switchState == SwitchState::GoAhead) {
        showImage(_go, imageGoTurn);
        switchState = SwitchState::GoTurn;
        if (anim) anim->setTrigger("goTurn");
    } else {
        showImage(_go, imageGoAhead);
        if (anim) anim->setTrigger("goStraight");
        switchState = SwitchState::GoAhead;
    }
}

void OvRotateRailSwitch::goyRailSwitchButton(engine::GameObject* _go, bool) { goyRailSwitchButton(_go); }

// Sets the position instead of toggling it, so a wagon that follows its locomotive through the
// same branch leaves the switch at GoTurn.
void OvRotateRailSwitch::goTurnSwitch() {
    if (anim) anim->setTrigger("goTurn");
    switchState = SwitchState::GoTurn;
    showOnControlButton(imageGoTurn);
}

void OvRotateRailSwitch::goStraightSwitch() {
    if (anim) anim->setTrigger("goStraight");
    switchState = SwitchState::GoAhead;
    showOnControlButton(imageGoAhead);
}

} // namespace Ostrel::Ferrawick
