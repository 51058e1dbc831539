/*
 * Runs a parking spot as a small state machine: the trigger callbacks set startFilling, and
 * update() grows or resets the bar from it, then finishes as a loading or a delivery spot by
 * isLoad. The cut-scene and the level's completion run apart from the bar, as routines timed in
 * real time. RocksHitting() is a second way into the completion routine, used by ObjectDropScript.
 */
#include "cargo/LoadItems.h"

#include "career/Gameplay_Script_Handler.h"
#include "cargo/CargoScene.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"

void LoadItems::bind(engine::Binder<LoadItems>& b) {
    using C = LoadItems;
    b.field("startFilling", &C::startFilling)
        .field("parkingfill", &C::parkingfill)
        .field("unLoadButton", &C::unLoadButton)
        .field("arrow", &C::arrow)
        .field("isLoad", &C::isLoad)
        .field("camera", &C::camera)
        .field("loadingObjects", &C::loadingObjects)
        .field("loadingScreen", &C::loadingScreen)
        .field("unloadingScreen", &C::unloadingScreen)
        .field("levelComplete", &C::levelComplete)
        .field("done", &C::done)
        .method("RocksHitting", &C::RocksHitting);
}
RR_REGISTER(LoadItems)

using cargo::show;

void LoadItems::start() {
    startFilling = false;
    done = false;
}

void LoadItems::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // This test and the levelComplete one are independent: a spot with both flags set starts both
    // routines. The cut-scene path leaves startFilling alone, so entry does not start the bar.
    if (loadingObjects) startRoutine(LoadingObjectsStart());
    else startFilling = true;
    if (levelComplete) {
        show(camera, true);
        startRoutine(LevelCompleteCall());
    }
    show(arrow, false);
}

void LoadItems::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    startFilling = false;
    show(arrow, true);
}

void LoadItems::update() {
    engine::Image* bar = parkingfill.get();
    if (!startFilling) {
        // Leaving the spot loses all progress.
        if (bar) bar->setFillAmount(0);
        return;
    }
    if (!bar) {
        if (!reportedNoBar_)
            engine::logError("LoadItems on " + gameObject().path() + ": no fill bar in 'parkingfill'; the spot cannot fill");
        reportedNoBar_ = true;
        return;
    }
    // One branch a frame: the frame that fills the bar only grows it; the next one finishes.
    if (bar->fillAmount() < 1) {
        // At 0.3 a second an empty bar passes 0.5, where a loading spot freezes the excavator,
        // after about 1.7 s and is full after about 3.3 s.
        bar->setFillAmount(bar->fillAmount() + 0.3f * float(world().deltaTime()));
        if (isLoad && bar->fillAmount() > 0.5f && !done) {
            freezeExcavator();
            done = true;
        }
        return;
    }
    bar->gameObject().setActive(false);
    if (isLoad) finishLoading();
    else finishDelivery();
    // Ends the run so that the finish happens once per entry; the next update() takes the reset
    // branch.
    startFilling = false;
}

void LoadItems::freezeExcavator() {
    if (auto* body = cargo::namedComponent<engine::Rigidbody>(world(), "Escavator", "LoadItems")) body->isKinematic = true;
}

void LoadItems::finishLoading() {
    if (engine::GameObject* spot = cargo::named(world(), "LoadItems", "LoadItems")) spot->setActive(false);
    // Needed as well as the halfway freeze, which the done flag skips once it is set.
    freezeExcavator();
    if (auto* engineSound = cargo::namedComponent<engine::AudioSource>(world(), "CraneEngine", "LoadItems"))
        engineSound->stop();
    prefs::ExcavatorLevel.set(world().store(), "2");
}

void LoadItems::finishDelivery() {
    // child(1) depends on the order of the parent's children. A parent with no such child is
    // passed over without a log line, and the button is shown in each case.
    if (engine::GameObject* parent = gameObject().parent()) {
        if (engine::GameObject* c = parent->child(1)) c->setActive(false);
    } else {
        engine::logError("LoadItems on " + gameObject().path() + ": a delivery spot needs a parent with a child 1");
    }
    show(unLoadButton, true);
}

void LoadItems::RocksHitting() {
    show(camera, true);
    startRoutine(LevelCompleteCall());
}

// Camera at 0 s, loading screen at 3 s, the load appears and the screens swap at 4 s, all hidden
// again at 6 s.
engine::Routine LoadItems::LoadingObjectsStart() {
    show(camera, true);
    co_await engine::waitRealtime(3);
    show(loadingScreen, true);
    co_await engine::waitRealtime(1);
    // Read after the waits, since the controller or its truck may have changed in those 4 s.
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    if (engine::GameObject* truck = gsh ? gsh->player.get() : nullptr) {
        if (engine::GameObject* load = truck->child(1)) {
            load->setActive(true);
            engine::log("Truck load shown: " + load->name);
        } else {
            engine::logError("LoadItems: the truck " + truck->path() + " has no child 1 (its load)");
        }
    } else {
        engine::logError("LoadItems: no truck (the level controller's player) to load");
    }
    show(loadingScreen, false);
    show(unloadingScreen, true);
    co_await engine::waitRealtime(2);
    show(unloadingScreen, false);
    show(camera, false);
}

engine::Routine LoadItems::LevelCompleteCall() {
    co_await engine::waitRealtime(4);
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) gsh->level_complete_dailoug();
    else engine::logError("LoadItems: no level controller to complete the level");
}
