#pragma once
// A chase camera: after everything moved (lateUpdate) it eases toward a point `distance` behind
// and `height` above its target, following the target's heading, and looks at the target.
// The first frame with a target puts it there at once.
#include "engine/Reflect.h"

namespace engine {

class CarFollowCamera : public Component {
    RR_COMPONENT(CarFollowCamera, Component)
public:
    Ref<GameObject> target;
    float distance = 8;
    float height = 3.5f;
    float lookAtHeight = 1;  ///< the point looked at, above the target's pivot
    float heightDamping = 2; ///< per second; higher follows tighter
    float rotationDamping = 3;

    /// Jumps to the follow position on the next lateUpdate (after a teleport or a target change).
    void snap() { snapped_ = false; }

    void lateUpdate() override;

private:
    bool snapped_ = false;
    float yaw_ = 0;
    float y_ = 0;
};

} // namespace engine
