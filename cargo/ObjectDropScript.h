#pragma once
// A piece of the truck's load. When it lands on ground (a collision of its solid collider, on a
// falling body, with a solid collider on an object tagged "Ground") it reports the landing to the
// first parking spot of the scene, which completes the level.
#include "engine/Reflect.h"

namespace engine {
struct Collision;
}

class ObjectDropScript : public engine::Component {
    RR_COMPONENT(ObjectDropScript, engine::Component)
public:
    void onCollisionEnter(const engine::Collision& collision) override;
};
