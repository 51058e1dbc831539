#pragma once
// The volume at the mine's exit: when the truck ("Player") enters it, the mine's lights go out,
// the sun comes back and the ambient light turns light grey. The sounds stay as they are.
#include "engine/Reflect.h"

namespace engine {
class Collider;
}

class LeaveMine : public engine::Component {
    RR_COMPONENT(LeaveMine, engine::Component)
public:
    engine::Ref<engine::GameObject> Directionallight;
    engine::Ref<engine::GameObject> Tunnellight;
    engine::Ref<engine::GameObject> plane;
    engine::Color myColor{0, 0, 0, 1}; ///< set when the component starts

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
