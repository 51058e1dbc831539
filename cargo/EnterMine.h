#pragma once
// The volume at the mine's mouth: when the truck's "Bus" collider enters, the outdoor sound gives
// way to the tunnel sound, the sun goes out and the mine's lights come on, and the ambient light
// turns dark grey.
#include "engine/Reflect.h"

namespace engine {
class Collider;
}

class EnterMine : public engine::Component {
    RR_COMPONENT(EnterMine, engine::Component)
public:
    engine::Ref<engine::GameObject> Directionallight; ///< the scene's sun
    engine::Ref<engine::GameObject> Tunnellight;      ///< the mine's lights
    engine::Ref<engine::GameObject> plane;            ///< hidden on entry
    engine::Color myColor{0, 0, 0, 1};                ///< set when the component starts

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
