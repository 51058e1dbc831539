#pragma once
// The parent of a group of passengers; each child walks along its waypoint path when boarding
// begins.
#include <cstdint>

#include "engine/Reflect.h"

class Person_MovementHandler : public engine::Component {
    RR_COMPONENT(Person_MovementHandler, engine::Component)
public:
    int32_t totalPersons = 0; ///< the number of children, counted at start

    void start() override;
    /// "isWalking" on and the waypoint mover enabled on each of the first totalPersons children.
    void initalize_Movement();
    /// Deactivates each of the first totalPersons children.
    void disableAll();
};

namespace career {
/// Sets the animator bool "isWalking" and enables the waypoint mover of one passenger.
void startWalking(engine::GameObject& person);
} // namespace career
