#pragma once
// The truck's on-screen pedals and wheel: a component on the control panel whose buttons bind
// their pointer down and up to these methods. The car is the target of the follow camera in
// `camera` (the level hands the spawned truck to that camera), so the panel needs no reference
// to a truck that does not exist yet when the scene is built. With `speedText` set the panel
// shows the car's speed there, a whole number of `speedScale` units (km/h by default).
#include "engine/Reflect.h"

namespace engine {

class CarController;
class CarFollowCamera;
class Text;

class CarControlPanel : public Component {
    RR_COMPONENT(CarControlPanel, Component)
public:
    Ref<CarFollowCamera> camera;
    Ref<Text> speedText;
    float speedScale = 3.6f; ///< shown units per metre a second

    void setThrottle(float v);
    void setBrake(float v);
    void setSteer(float v);
    /// Letting go of the panel: throttle, brake and wheel back to rest.
    void release();
    /// The car driven, or nullptr.
    CarController* car() const;

    void update() override;
    void onDisable() override { release(); }

private:
    mutable ComponentLookup<CarController> car_;
};

} // namespace engine
