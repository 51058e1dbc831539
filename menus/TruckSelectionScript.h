#pragma once
// The truck carousel: the camera glides between the six truck spots, each step
// stores the truck under "SelectedTruck", a locked truck shows its price and an
// unlock button. Shown by making its objects active (Menus_Script_Handler::PlayLevel).
#include <vector>

#include "engine/Reflect.h"
#include "menus/Carousel.h"

namespace engine {
class Text;
}

class TruckSelectionScript : public engine::Component {
    RR_COMPONENT(TruckSelectionScript, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> truckcamerapositions; ///< camera spots before trucks 0..5
    engine::Ref<engine::GameObject> truckmainCamera;                   ///< the carousel camera
    int CurrentTruckNumber = 0;
    engine::Ref<engine::GameObject> leftbutton, rightbutton;
    int unlockedTruck = 0; ///< copy of "unlockedTruck"
    int totalEarned_Coins = 0;
    engine::Ref<engine::Text> totalCoins_Text;
    engine::Ref<engine::Text> coinsRequired; ///< price; its parent is the price badge

    void onEnable() override;
    void start() override;
    void Right_pressed();
    void Left_pressed();
    void unlockLock_Check();
    void unlockTrain();

private:
    menus::CarouselParts parts() const;
};
