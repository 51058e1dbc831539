#pragma once
// The root of another train: 3 s after it starts (its release), its cars' walkers are enabled
// and every second each car gains 0.2 in speed, for as long as the root is active.
#include <vector>

#include "engine/Reflect.h"
#include "engine/Routine.h"

class TrainNPC_MovementIncrease : public engine::Component {
    RR_COMPONENT(TrainNPC_MovementIncrease, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> trainLocomotive; ///< filled with the cars of child 0

    void start() override;

private:
    engine::Routine delayedTrain_Movement();
    engine::Routine delayedTrainSpeedIncrease();
};
