#pragma once
// A locomotive's own top speed, for the locomotives whose top speed the level controller takes
// from its `train_MaxSpeed` field as the scene set it (indices above 4). The template is created
// while the controller sets the level up, before it picks the top speed, so writing the field
// here gives each such locomotive its value; for the others the controller's table overrides it.
#include "engine/Reflect.h"

class TrainTopSpeed : public engine::Component {
    RR_COMPONENT(TrainTopSpeed, engine::Component)
public:
    float train_MaxSpeed = 0; ///< walker units (world units per second); 0 leaves the scene's value

    void awake() override;
};
