/*
 * Drives the locomotive choice by passing this component's state to the shared carousel functions.
 * The scene objects are gathered anew for each handler call, so they reflect the references as
 * they are at that moment. A press of an arrow button runs in a fixed order: the step, then the
 * arrows, then the lock display, the last two working from the number the step leaves behind.
 */
#include "menus/TrainSelectionScript.h"

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "menus/Menus_Script_Handler.h"

// The lock image and the select and unlock buttons belong to the menu handler; without one they
// are passed as null, while the rest still comes from this component.
menus::CarouselParts TrainSelectionScript::parts() const {
    Menus_Script_Handler* m = Menus_Script_Handler::msh.get();
    // The values are matched to the members of CarouselParts by position. The closing 7 goes with
    // the eight spots, numbered 0 to 7.
    return {camerapositions,
            mainCamera.get(),
            leftbutton.get(),
            rightbutton.get(),
            totalCoins_Text.get(),
            coinsRequired.get(),
            m ? m->lockImage.get() : nullptr,
            m ? m->selectButton.get() : nullptr,
            m ? m->unlockTrain_Button.get() : nullptr,
            7};
}

void TrainSelectionScript::onEnable() {
    menus::carouselEnable(world(), parts(), prefs::unlockedTrain.name, CurrentTrainNumber, unlockedTrain,
                          totalEarned_Coins);
}

void TrainSelectionScript::start() { unlockLock_Check(); }

// No world or preference name is passed, so the check relies on the members alone: unlockedTrain
// must be up to date before the call.
void TrainSelectionScript::unlockLock_Check() { menus::carouselLockCheck(parts(), CurrentTrainNumber, unlockedTrain); }

void TrainSelectionScript::Right_pressed() {
    auto p = parts();
    menus::carouselStep(world(), p, +1, prefs::Selected_Train.name, CurrentTrainNumber);
    engine::log(std::to_string(CurrentTrainNumber) + "current train number");
    // Must follow the step, or the arrows would be set for the locomotive just left.
    menus::carouselArrows(p, CurrentTrainNumber);
    unlockLock_Check();
}

void TrainSelectionScript::Left_pressed() {
    auto p = parts();
    menus::carouselStep(world(), p, -1, prefs::Selected_Train.name, CurrentTrainNumber);
    menus::carouselArrows(p, CurrentTrainNumber);
    unlockLock_Check();
}

// Acts on the locomotive now shown, given by CurrentTrainNumber, and passes the key of the
// unlocked state, not that of the selection.
void TrainSelectionScript::unlockTrain() {
    menus::carouselUnlock(world(), parts(), prefs::unlockedTrain.name, CurrentTrainNumber, unlockedTrain,
                          totalEarned_Coins);
}

void TrainSelectionScript::bind(engine::Binder<TrainSelectionScript>& b) {
    using T = TrainSelectionScript;
    b.field("camerapositions", &T::camerapositions)
        .field("mainCamera", &T::mainCamera)
        .field("CurrentTrainNumber", &T::CurrentTrainNumber)
        .field("leftbutton", &T::leftbutton)
        .field("rightbutton", &T::rightbutton)
        .field("unlockedTrain", &T::unlockedTrain)
        .field("totalEarned_Coins", &T::totalEarned_Coins)
        .field("totalCoins_Text", &T::totalCoins_Text)
        .field("coinsRequired", &T::coinsRequired)
        .method("Right_pressed", &T::Right_pressed)
        .method("Left_pressed", &T::Left_pressed)
        .method("unlockLock_Check", &T::unlockLock_Check)
        .method("unlockTrain", &T::unlockTrain);
}
RR_REGISTER(TrainSelectionScript)
