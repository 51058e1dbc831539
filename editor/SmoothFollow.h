#pragma once
// The framework's follow camera: after every other update it stands `distance` behind its target
// and `height` above it, easing its heading and height toward the target's by the dampings.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class SmoothFollow : public engine::Component {
    RR_COMPONENT(SmoothFollow, engine::Component)
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    void lateUpdate() override;
};

} // namespace Ostrel::Ferrawick
