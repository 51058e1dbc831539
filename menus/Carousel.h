#pragma once
// The shared steps of the two vehicle carousels (TrainSelectionScript, TruckSelectionScript):
// they differ only in their keys, their menu objects, their number of vehicles and a log line.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

namespace menus {

/// What a carousel works on, gathered from its own fields and the menu controller's.
struct CarouselParts {
    const std::vector<engine::Ref<engine::GameObject>>& spots;
    engine::GameObject* camera;
    engine::GameObject* leftbutton;
    engine::GameObject* rightbutton;
    engine::Text* totalCoins_Text;
    engine::Text* coinsRequired;
    engine::GameObject* lockImage;
    engine::GameObject* selectButton;
    engine::GameObject* unlockButton;
    int lastIndex; ///< 7 locomotives, 5 trucks
};

/// Set-up on enable: the balance shown, the ownership read, index 0 with its arrows and buttons,
/// and the camera placed at once at vehicle 0, so what is in view is what the buttons are for.
void carouselEnable(engine::World& w, const CarouselParts& p, const char* ownershipKey, int& current, int& unlocked,
                    int& totalEarned);
/// Shows the lock, the price badge and the unlock button of a locked vehicle, else the select button.
void carouselLockCheck(const CarouselParts& p, int current, int unlocked);
/// One arrow step (+1 right, -1 left): the camera glides to the next spot, the selection key is
/// written, the arrows follow the index.
void carouselStep(engine::World& w, const CarouselParts& p, int direction, const char* selectionKey, int& current);
/// At launch: the selection key names the vehicle in view (the select button only shows for an
/// owned one). A key left from before the carousel was last shown is replaced, with a log line.
void carouselHandOver(engine::World& w, const char* selectionKey, int current);
/// The right arrow while the index is below the last, the left one while it is above 0.
void carouselArrows(const CarouselParts& p, int current);
/// Pays for the vehicle in view, or opens the store when the balance is short.
void carouselUnlock(engine::World& w, const CarouselParts& p, const char* ownershipKey, int current, int& unlocked,
                    int& totalEarned);

} // namespace menus
