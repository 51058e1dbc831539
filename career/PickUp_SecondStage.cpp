/*
 * Runs the boarding and departure halves of a pick-up stop, with `doorOpened` choosing the half
 * and `selectedlevel` the station. Boarding raises the timer's Stop flag and sets the station's
 * passengers walking; departure clears the stop, brings the driving buttons back and lets the
 * locomotive be served again. In both halves a delayed routine calls the controller's openDoor and
 * hides the passengers two seconds later.
 */
#include "career/PickUp_SecondStage.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/LevelCompleteCall_Handler.h"
#include "career/Person_MovementHandler.h"
#include "career/Sounds.h"
#include "career/TimeScript.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

void PickUp_SecondStage::bind(engine::Binder<PickUp_SecondStage>& b) {
    b.field("endStopper", &PickUp_SecondStage::endStopper)
        .field("trainStop_Person", &PickUp_SecondStage::trainStop_Person)
        .field("trainSec_Stops", &PickUp_SecondStage::trainSec_Stops)
        .field("doorOpen", &PickUp_SecondStage::doorOpen)
        .field("selectedlevel", &PickUp_SecondStage::selectedlevel)
        .field("doorOpened", &PickUp_SecondStage::doorOpened)
        .method("trainStopped_PeopleInit", &PickUp_SecondStage::trainStopped_PeopleInit)
        .method("delayedDisabler", &PickUp_SecondStage::delayedDisabler);
}
RR_REGISTER(PickUp_SecondStage)

namespace {
// Entry i of a per-station array; empty (with a log line) when the array has no such entry.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& a, int32_t i, const char* name) {
    if (i >= 0 && std::size_t(i) < a.size()) return a[std::size_t(i)].get();
    engine::logError(std::string("PickUp_SecondStage: ") + name + " has no entry " + std::to_string(i));
    return nullptr;
}
} // namespace

void PickUp_SecondStage::trainStopped_PeopleInit() {
    const int32_t i = selectedlevel;
    delayedDisabler();
    if (doorOpen) doorOpen->setActive(false);
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    TimeScript* t = g ? g->timer() : nullptr;
    if (!doorOpened) {
        career::playDoorSound();
        // The flag stays up through boarding until the departure half lowers it.
        if (t) t->Stop = true;
        // Sprite 1 is read only when at least two door sprites are set.
        if (g && doorOpen && g->doors.size() > 1)
            if (auto* img = doorOpen->getComponent<engine::Image>()) img->sprite = g->doors[1];
        if (engine::GameObject* people = entry(trainStop_Person, i, "trainStop_Person"))
            for (engine::GameObject* p : people->children()) career::startWalking(*p);
    } else {
        delayedDisabler();
        if (engine::GameObject* s = entry(trainSec_Stops, i, "trainSec_Stops"))
            if (s->child(0)) s->child(0)->setActive(false);
        if (engine::GameObject* e = entry(endStopper, i, "endStopper")) e->setActive(false);
        if (g) g->showModeButtons();
        if (t) t->Stop = false;
        career::playDoorSound();
        // LevelCompleteCall_Handler ignores zones while `once` is set, so without this the train
        // could not be served at its next station.
        if (g && g->player)
            if (auto* h = g->player->getComponent<LevelCompleteCall_Handler>()) h->once = false;
    }
}

// The station index is copied into the routine now, so a change of `selectedlevel` during the wait
// cannot hide another station's passengers.
void PickUp_SecondStage::delayedDisabler() { startRoutine(disabler(selectedlevel)); }

engine::Routine PickUp_SecondStage::disabler(int32_t i) {
    engine::logError("i am running");
    co_await engine::wait(2);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->openDoor();
    // The index is checked here rather than through entry(), so a missing station is skipped
    // without a log line.
    if (i >= 0 && std::size_t(i) < trainStop_Person.size() && trainStop_Person[std::size_t(i)])
        for (engine::GameObject* p : trainStop_Person[std::size_t(i)]->children()) p->setActive(false);
}
