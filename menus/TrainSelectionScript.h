#pragma once
// The locomotive carousel: the camera glides between the eight locomotive spots, each step
// stores the locomotive under "Selected_Train", a locked locomotive shows its price and an
// unlock button. Shown by making its objects active (Menus_Script_Handler::PlayLevel).
#include <vector>

#include "engine/Reflect.h"
#include "menus/Carousel.h"

namespace engine {
class Text;
}

class TrainSelectionScript : public engine::Component {
    RR_COMPONENT(TrainSelectionScript, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> camerapositions; ///< camera spots before locomotives 0..7
    engine::Ref<engine::GameObject> mainCamera;                   ///< the carousel camera
    int CurrentTrainNumber = 0;
    engine::Ref<engine::GameObject> leftbutton, rightbutton;
    int unlockedTrain = 0; ///< copy of "unlockedTrain"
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
