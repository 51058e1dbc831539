/*
 * Drives the truck choice through the same shared carousel functions as the locomotive one, but
 * with its own members, preference names and menu objects. Enabling and unlocking work with the
 * unlock key, stepping with the selection key. After each step the arrows and the lock display are
 * brought in line with the new number, so the order of those calls matters.
 */
#include "menus/TruckSelectionScript.h"

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "menus/Menus_Script_Handler.h"

// The menu handler keeps separate truck versions of the lock image and of the select and unlock
// buttons, so these are not the members the locomotive carousel passes. Without a handler the
// three are null.
menus::CarouselParts TruckSelectionScript::parts() const {
    Menus_Script_Handler* m = Menus_Script_Handler::msh.get();
    // Matched to CarouselParts by position, so the order must be kept. The closing 5 goes with the
    // six spots, numbered 0 to 5.
    return {truckcamerapositions,
            truckmainCamera.get(),
            leftbutton.get(),
            rightbutton.get(),
            totalCoins_Text.get(),
            coinsRequired.get(),
            m ? m->lockImageTruck.get() : nullptr,
            m ? m->selectTruckButton.get() : nullptr,
            m ? m->unlockTruck_Button.get() : nullptr,
            5};
}

void TruckSelectionScript::onEnable() {
    menus::carouselEnable(world(), parts(), prefs::UnlockedTruck.name, CurrentTruckNumber, unlockedTruck,
                          totalEarned_Coins);
}

void TruckSelectionScript::start() { unlockLock_Check(); }

// Works from CurrentTruckNumber and unlockedTruck as they stand and reads no preference itself, so
// both must be current before the call.
void TruckSelectionScript::unlockLock_Check() { menus::carouselLockCheck(parts(), CurrentTruckNumber, unlockedTruck); }

void TruckSelectionScript::Right_pressed() {
    auto p = parts();
    // The step comes first because CurrentTruckNumber is what the two calls after it show.
    menus::carouselStep(world(), p, +1, prefs::SelectedTruck.name, CurrentTruckNumber);
    menus::carouselArrows(p, CurrentTruckNumber);
    unlockLock_Check();
}

void TruckSelectionScript::Left_pressed() {
    auto p = parts();
    menus::carouselStep(world(), p, -1, prefs::SelectedTruck.name, CurrentTruckNumber);
    menus::carouselArrows(p, CurrentTruckNumber);
    unlockLock_Check();
}

// Despite its name this acts on the truck now shown: it passes the truck's unlock key together
// with the truck members.
void TruckSelectionScript::unlockTrain() {
    menus::carouselUnlock(world(), parts(), prefs::UnlockedTruck.name, CurrentTruckNumber, unlockedTruck,
                          totalEarned_Coins);
}

void TruckSelectionScript::bind(engine::Binder<TruckSelectionScript>& b) {
    using T = TruckSelectionScript;
    b.field("truckcamerapositions", &T::truckcamerapositions)
        .field("truckmainCamera", &T::truckmainCamera)
        .field("CurrentTruckNumber", &T::CurrentTruckNumber)
        .field("leftbutton", &T::leftbutton)
        .field("rightbutton", &T::rightbutton)
        .field("unlockedTruck", &T::unlockedTruck)
        .field("totalEarned_Coins", &T::totalEarned_Coins)
        .field("totalCoins_Text", &T::totalCoins_Text)
        .field("coinsRequired", &T::coinsRequired)
        .method("Right_pressed", &T::Right_pressed)
        .method("Left_pressed", &T::Left_pressed)
        .method("unlockLock_Check", &T::unlockLock_Check)
        .method("unlockTrain", &T::unlockTrain);
}
RR_REGISTER(TruckSelectionScript)
