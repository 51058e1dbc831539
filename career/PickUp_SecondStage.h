#pragma once
// The pick-up stage of a station on the way, beside the level controller: the door press either
// lets the station's passengers board (doorOpened false) or closes up and departs (doorOpened
// true), which also lets the locomotive's next stop zone be served.
#include <cstdint>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Routine.h"

class PickUp_SecondStage : public engine::Component {
    RR_COMPONENT(PickUp_SecondStage, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> endStopper;       ///< per pick-up index
    std::vector<engine::Ref<engine::GameObject>> trainStop_Person; ///< per pick-up index: passengers' parent
    std::vector<engine::Ref<engine::GameObject>> trainSec_Stops;   ///< per pick-up index: child 0 hidden at the end
    engine::Ref<engine::GameObject> doorOpen;                      ///< the pick-up door button (with an image)
    int32_t selectedlevel = 0;                                     ///< the pick-up index
    bool doorOpened = false;                                       ///< chooses the branch: false boards, true departs

    void trainStopped_PeopleInit();
    void delayedDisabler();

private:
    engine::Routine disabler(int32_t i);
};
