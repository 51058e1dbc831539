#pragma once
// A tutorial volume of level 1: the locomotive entering nearly freezes time and shows the
// turn-right or brake prompt until the player acts.
#include "engine/Reflect.h"

class Gameplay_Script_Handler;

class TutorailHandlerScript : public engine::Component {
    RR_COMPONENT(TutorailHandlerScript, engine::Component)
public:
    bool turnRight = false;
    bool isRight = false; ///< a right-turn hint is waiting for the player
    bool turnLeft = false;
    bool brake = false;
    engine::Ref<Gameplay_Script_Handler> Gameplay_Handler;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Ends a waiting right-turn hint.
    void checkIfIsRight();
};
