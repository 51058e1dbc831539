#pragma once
// A volume that, on the locomotive's first entry, switches its own box collider off and half a
// second later moves the locomotive on by one waypoint.
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace Ostrel::Ferrawick {
class SplineWalker;
} // namespace Ostrel::Ferrawick

class Node_Path_Adder : public engine::Component {
    RR_COMPONENT(Node_Path_Adder, engine::Component)
public:
    bool once = false;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine advance(engine::Ref<Ostrel::Ferrawick::SplineWalker> walker);
};
