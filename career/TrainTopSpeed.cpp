#include "career/TrainTopSpeed.h"

#include "career/Gameplay_Script_Handler.h"

void TrainTopSpeed::bind(engine::Binder<TrainTopSpeed>& b) {
    b.field("train_MaxSpeed", &TrainTopSpeed::train_MaxSpeed);
}
RR_REGISTER(TrainTopSpeed)

void TrainTopSpeed::awake() {
    // Outside a level (the menu's showroom) there is no controller and nothing to set.
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g || &g->world() != &world() || train_MaxSpeed <= 0) return;
    g->train_MaxSpeed = train_MaxSpeed;
}
