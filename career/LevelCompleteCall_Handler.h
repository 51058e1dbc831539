#pragma once
// On the player's locomotive: coming to rest (speed below 0.5) inside a "LevelComplete_Call"
// zone completes the level 2 s later; inside a "Train_Stop" zone it begins a pick-up stop.
// `once` keeps a second zone from being served until the pick-up stage's departure clears it.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class LevelCompleteCall_Handler : public engine::Component {
    RR_COMPONENT(LevelCompleteCall_Handler, engine::Component)
public:
    bool once = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    void delayedLevel_Complete();
    void delayedPickUpStation_Init(engine::GameObject* temp);

private:
    void serve(engine::Collider& zone);
    engine::Routine finalStation();
    engine::Routine pickUpArrival(engine::Ref<engine::GameObject> zone);
};
