/*
 * Opens and closes a panel, either by sliding it or by playing animator states.
 * gotButtonController is the toggle for both. An animated panel flips isOpen at once, while a
 * sliding one just raises the open or close flag, and fixedUpdate then moves it step by step and
 * changes isOpen on arrival. Opening a panel toggles the open ones in its list shut.
 * AnimatedPanelPose reads the state last played by the animator and places the rect to match.
 */
#include "editor/OvUIDragAndHide.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"

namespace Ostrel::Ferrawick {

using engine::Vec3;

void OvUIDragAndHide::bind(engine::Binder<OvUIDragAndHide>& b) {
    b.field("moveMode", &OvUIDragAndHide::moveMode)
        .field("menuBlockerOpen", &OvUIDragAndHide::menuBlockerOpen)
        .field("menuBlockerClose", &OvUIDragAndHide::menuBlockerClose)
        .field("buttonActivate", &OvUIDragAndHide::buttonActivate)
        .field("moveSpeed", &OvUIDragAndHide::moveSpeed)
        .field("close", &OvUIDragAndHide::close)
        .field("open", &OvUIDragAndHide::open)
        .field("isOpen", &OvUIDragAndHide::isOpen)
        .field("isMoveing", &OvUIDragAndHide::isMoveing)
        .field("othersPanelToHide", &OvUIDragAndHide::othersPanelToHide)
        .field("currentVectorDirectionOnOpen", &OvUIDragAndHide::currentVectorDirectionOnOpen)
        .field("currentVectorDirectionOnClose", &OvUIDragAndHide::currentVectorDirectionOnClose)
        .field("tapClip", &OvUIDragAndHide::tapClip)
        .field("dragClip", &OvUIDragAndHide::dragClip)
        .field("WValue", &OvUIDragAndHide::WValue)
        .field("HValue", &OvUIDragAndHide::HValue)
        .field("cameraToUse", &OvUIDragAndHide::cameraToUse)
        .field("openAtStart", &OvUIDragAndHide::openAtStart)
        .field("moveListClipsOpen", &OvUIDragAndHide::moveListClipsOpen)
        .field("moveListClipsClose", &OvUIDragAndHide::moveListClipsClose)
        .field("currentAniOpen", &OvUIDragAndHide::currentAniOpen)
        .field("currentAniClose", &OvUIDragAndHide::currentAniClose)
        .field("useAnimations", &OvUIDragAndHide::useAnimations)
        .method("gotButtonController", &OvUIDragAndHide::gotButtonController)
        .method("gotButtonControllerF", &OvUIDragAndHide::gotButtonControllerF)
        .method("closeOthersPanels", &OvUIDragAndHide::closeOthersPanels)
        .method("setPositionsController", &OvUIDragAndHide::setPositionsController);
}
RR_REGISTER(OvUIDragAndHide)

const char* OvUIDragAndHide::openStateName(MoveListClipsOpen v) {
    // The result is passed to the animator as a state name, so the spelling and case must match
    // the animator's states. A value outside the enum gives an empty name.
    switch (v) {
    case MoveListClipsOpen::chatView:
        return "chatView";
    case MoveListClipsOpen::heliDashBoardOpen:
        return "heliDashBoardOpen";
    case MoveListClipsOpen::PanelSettingsCarRaceOpen:
        return "PanelSettingsCarRaceOpen";
    case MoveListClipsOpen::PanelGameContainerCarOpen:
        return "PanelGameContainerCarOpen";
    }
    return "";
}

const char* OvUIDragAndHide::closeStateName(MoveListClipsClose v) {
    switch (v) {
    case MoveListClipsClose::chatViewClose:
        return "chatViewClose";
    case MoveListClipsClose::HeliDashBoardClose:
        return "HeliDashBoardClose";
    case MoveListClipsClose::PanelSettingsCarRaceClose:
        return "PanelSettingsCarRaceClose";
    case MoveListClipsClose::PanelGameContainerCarClose:
        return "PanelGameContainerCarClose";
    }
    return "";
}

// Fills in what the panel needs but was not given: an audio source, the two clips and a camera.
// Clips and a camera that are already set are kept.
void OvUIDragAndHide::awake() {
    if (!getComponent<engine::AudioSource>()) {
        auto* src = gameObject().addComponent<engine::AudioSource>();
        src->playOnAwake = false;
    }
    auto& res = world().resources();
    if (!tapClip) tapClip = res.get<engine::AudioClip>("tap");
    if (!dragClip) dragClip = res.get<engine::AudioClip>("drag");
    if (!cameraToUse) cameraToUse = engine::Camera::main();
    // Replaces whatever speed the field held before awake; a value set later stays in force.
    moveSpeed = 10;
}

// An animated panel needs just its two state names here. A sliding one needs its size, its two
// directions and its markers, because fixedUpdate works from them.
void OvUIDragAndHide::start() {
    if (useAnimations) {
        currentAniOpen = openStateName(moveListClipsOpen);
        currentAniClose = closeStateName(moveListClipsClose);
    } else {
        if (!cameraToUse) cameraToUse = engine::Camera::main();
        if (auto* rt = getComponent<engine::RectTransform>()) {
            WValue = rt->sizeDelta().x;
            HValue = rt->sizeDelta().y;
        }
        switch (moveMode) {
        case MoveMode::RightToLeft:
            currentVectorDirectionOnOpen = Vec3::left(), currentVectorDirectionOnClose = Vec3::right();
            break;
        case MoveMode::LeftToRight:
            currentVectorDirectionOnOpen = Vec3::right(), currentVectorDirectionOnClose = Vec3::left();
            break;
        case MoveMode::TopToDown:
            currentVectorDirectionOnOpen = Vec3::down(), currentVectorDirectionOnClose = Vec3::up();
            break;
        case MoveMode::BottonToUp:
            currentVectorDirectionOnOpen = Vec3::up(), currentVectorDirectionOnClose = Vec3::down();
            break;
        }
        setPositionsController();
    }
    // Must stay last: the toggle uses the state names or the slide set-up prepared above.
    if (openAtStart) gotButtonController();
}

void OvUIDragAndHide::setPositionsController() {
    switch (moveMode) {
    case MoveMode::RightToLeft:
    case MoveMode::TopToDown:
        if (menuBlockerOpen) menuBlockerOpen->setLocalPosition(menuBlockerOpen->localPosition());
        if (menuBlockerClose) menuBlockerClose->setLocalPosition(menuBlockerClose->localPosition());
        break;
    case MoveMode::LeftToRight:
        break;
    case MoveMode::BottonToUp: {
        const float y = gameObject().localPosition().y;
        float B = 0;
        if (buttonActivate)
            if (auto* rt = buttonActivate->getComponent<engine::RectTransform>()) B = rt->sizeDelta().y;
        // The |y| and B terms cancel out, so h + B is the panel height. With HValue 200, B 40 and
        // y -300, h is 500 - 40 - 300 = 160, and the markers move by 160 + 40 = 200: the open one
        // up, the close one down.
        const float h = (HValue + std::fabs(y)) - B - std::fabs(y);
        if (menuBlockerOpen) {
            Vec3 p = menuBlockerOpen->localPosition();
            menuBlockerOpen->setLocalPosition({p.x, p.y + h + B, p.z});
        }
        if (menuBlockerClose) {
            Vec3 p = menuBlockerClose->localPosition();
            menuBlockerClose->setLocalPosition({p.x, p.y - (h + B), p.z});
        }
        break;
    }
    }
}

// Sends the panel's name as the argument, so the controller can tell which panel changed. The
// match on "Settings" is case-sensitive, and without a tagged controller nothing is sent. The
// calls come from the animated branches, so a sliding panel reports nothing.
void OvUIDragAndHide::tellController(const char* method) {
    if (gameObject().name.find("Settings") == std::string::npos) return;
    if (engine::GameObject* gc = world().findWithTag("GameController"))
        world().sendMessage(gc, method, engine::Value(gameObject().name));
}

void OvUIDragAndHide::playClip(const engine::AudioClipRef& clip) {
    if (!clip) return;
    if (auto* src = getComponent<engine::AudioSource>()) src->playOneShot(clip);
}

// Toggles the panel. The branch that closes never calls closeOthersPanels, so two panels that list
// each other cannot keep toggling one another.
void OvUIDragAndHide::gotButtonController() {
    auto* anim = getComponent<engine::Animator>();
    if (useAnimations) {
        world().broadcastMessage(&gameObject(), "resetAlertCol");
        if (!isOpen) {
            tellController("animatedPanelIsOpen");
            // Set before the other panels are closed, so this panel already counts as open while
            // they react. The controller hears of this opening first and of their closings
            // afterwards.
            isOpen = true;
            if (anim) anim->play(currentAniOpen);
            closeOthersPanels();
        } else {
            isOpen = false;
            if (anim) anim->play(currentAniClose);
            tellController("animatedPanelIsClosed");
        }
        return;
    }
    if (isMoveing) return; // a toggle during a slide is ignored
    setPositionsController();
    world().broadcastMessage(&gameObject(), "resetAlertCol");
    playClip(tapClip);
    // These flags are requests that fixedUpdate carries out; isOpen keeps its old value until the
    // slide has ended.
    if (isOpen) {
        close = true;
    } else {
        open = true;
        closeOthersPanels();
    }
    startRoutine(playDrag());
}

// Closes an open panel and never opens one: with forceClose false, or on a panel that is already
// closed, it does nothing. Unlike the toggle it plays no clips and leaves the markers where they
// are. A panel still sliding open has isOpen false, so it is left to finish.
void OvUIDragAndHide::gotButtonControllerF(bool forceClose) {
    if (!forceClose || !isOpen) return;
    if (useAnimations) {
        isOpen = false;
        if (auto* anim = getComponent<engine::Animator>()) anim->play(currentAniClose);
        tellController("animatedPanelIsClosed");
    } else if (!isMoveing) {
        // A sliding panel has no close state to play: it slides closed.
        open = false;
        close = true;
    }
}

void OvUIDragAndHide::closeOthersPanels() {
    // Works on a copy, because closing a panel sends messages whose handlers might change the list
    // during the loop.
    const auto others = othersPanelToHide;
    for (const auto& ref : others) {
        engine::GameObject* g = ref.get();
        if (!g) continue;
        auto* panel = g->getComponentInChildren<OvUIDragAndHide>(true);
        if (!panel || !panel->isOpen) continue;
        // The toggle acts as a close here, since closed panels were skipped just above. A listed
        // panel that is in mid-slide ignores it.
        panel->gotButtonController();
        // Moves the panel to the last place among its siblings, or among the world's roots when it
        // has no parent. Under a parent with 6 children that is index 5.
        panel->gameObject().setSiblingIndex(int(panel->gameObject().parent()
                                                    ? panel->gameObject().parent()->childCount() - 1
                                                    : world().roots().size() - 1));
    }
}

// Runs as a routine so that the drag clip follows the tap clip after a pause instead of sounding
// together with it.
engine::Routine OvUIDragAndHide::playDrag() {
    co_await engine::wait(1);
    playClip(dragClip);
}

// Advances a slide by one physics step. With neither flag raised, or on an animated panel, it
// returns at once.
void OvUIDragAndHide::fixedUpdate() {
    if (useAnimations || (!open && !close)) return;
    engine::GameObject& self = gameObject();
    const float W = WValue, H = HValue;
    auto step = [&](Vec3 dir) {
        Vec3 d = dir * float(world().deltaTime()) * moveSpeed;
        // Turns the direction with the camera, so that left or up keeps its meaning in the
        // camera's view even when the camera is rotated.
        if (cameraToUse) d = cameraToUse->gameObject().rotation() * d;
        self.translate(d);
        isMoveing = true;
    };
    if (open) {
        const Vec3 p = self.localPosition();
        const Vec3 o = menuBlockerOpen ? menuBlockerOpen->localPosition() : p;
        bool go = false;
        // Opening compares the marker with the panel's position plus half its size. For
        // RightToLeft with W 200 and the marker at x = -100, the panel keeps going while -100 <
        // p.x + 100, so it stops once p.x is -200 or less. There is no snap to the marker, so it
        // may rest slightly past it.
        switch (moveMode) {
        case MoveMode::RightToLeft:
            go = o.x < p.x + W / 2;
            break;
        case MoveMode::LeftToRight:
            go = o.x > p.x + W / 2;
            break;
        case MoveMode::TopToDown:
            go = o.y < p.y + H / 2;
            break;
        case MoveMode::BottonToUp:
            go = p.y + H / 2 < o.y;
            break;
        }
        if (go) {
            step(currentVectorDirectionOnOpen);
        } else {
            open = false;
            isOpen = true;
            isMoveing = false;
        }
    }
    if (close) {
        const Vec3 p = self.localPosition();
        const Vec3 c = menuBlockerClose ? menuBlockerClose->localPosition() : p;
        bool go = false;
        // Closing mirrors the opening test with the position minus half the size. For RightToLeft
        // with W 200 and the marker at x = 300, the panel moves right while p.x - 100 < 300 and
        // stops at 400 or just beyond.
        switch (moveMode) {
        case MoveMode::RightToLeft:
            go = p.x - W / 2 < c.x;
            break;
        case MoveMode::LeftToRight:
            go = c.x < p.x - W / 2;
            break;
        case MoveMode::TopToDown:
            go = p.y - H / 2 < c.y;
            break;
        case MoveMode::BottonToUp:
            go = c.y < p.y - H / 2;
            break;
        }
        if (go) {
            step(currentVectorDirectionOnClose);
        } else {
            // Arrival ends the request and the motion together; clearing isMoveing is what lets
            // the toggle work again.
            close = false;
            isOpen = false;
            isMoveing = false;
        }
    }
}

// ---------------------------------------------------------------- AnimatedPanelPose

void AnimatedPanelPose::bind(engine::Binder<AnimatedPanelPose>& b) {
    b.field("openPosition", &AnimatedPanelPose::openPosition)
        .field("closedPosition", &AnimatedPanelPose::closedPosition);
}
RR_REGISTER(AnimatedPanelPose)

void AnimatedPanelPose::start() { lateUpdate(); }

// Reading the pose late in the frame picks up a state played earlier in the same frame. Without a
// rect or a panel there is nothing to place.
void AnimatedPanelPose::lateUpdate() {
    auto* rt = getComponent<engine::RectTransform>();
    auto* panel = getComponent<OvUIDragAndHide>();
    auto* anim = getComponent<engine::Animator>();
    if (!rt || !panel) return;
    // The empty check keeps an animator that has played nothing from matching a panel whose state
    // names are not filled in yet. No animator also means the closed pose.
    const bool shownOpen = anim && !anim->state.empty() && anim->state == panel->currentAniOpen;
    const engine::Vec2 want = shownOpen ? openPosition : closedPosition;
    // Writes the position on a difference only, so a panel at rest does not touch its rect each
    // frame.
    if (!(rt->anchoredPosition() == want)) rt->setAnchoredPosition(want);
}

} // namespace Ostrel::Ferrawick
