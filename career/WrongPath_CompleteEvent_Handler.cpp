/*
 * Brings the player's train to rest at the end of a wrong branch. The trigger hides the buttons,
 * then calls bringTrainToRest(), which the failure handler shares; without a controller or HUD it
 * still stops the walkers.
 */
#include "career/WrongPath_CompleteEvent_Handler.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/HUD.h"
#include "career/TrainSpeed.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"

void WrongPath_CompleteEvent_Handler::bind(engine::Binder<WrongPath_CompleteEvent_Handler>&) {}
RR_REGISTER(WrongPath_CompleteEvent_Handler)

namespace career {
void bringTrainToRest(engine::GameObject& locomotive) {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    HUD* hud = g ? g->_hud.get() : nullptr;
    // Zeroing the speeds alone would not last, since a throttle left above 0 could drive the train
    // off again.
    if (hud && hud->accel_Slider) hud->accel_Slider->setValue(0);
    stopTrain(&locomotive);
    if (hud) hud->slidingVal2 = 0;
}
} // namespace career

void WrongPath_CompleteEvent_Handler::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Train_Collided_TriggerComplete")) return;
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->hideModeButtons();
    career::bringTrainToRest(gameObject());
}
