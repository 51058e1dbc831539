#pragma once
// The headlight button: pressing it swaps the button's picture between "on" and "off" and shows
// or hides the headlight (child 0 of the object tagged "HeadLight").
#include "engine/Reflect.h"

namespace engine {
class Image;
class Button;
} // namespace engine

class Lightson : public engine::Component {
    RR_COMPONENT(Lightson, engine::Component)
public:
    engine::Ref<engine::Image> _lightsonimage;
    engine::Ref<engine::Image> _lightsoffimage;
    bool _islights_On = false;
    engine::Ref<engine::Button> _Onoffbutton;

    void start() override;
    /// The L key presses the button while it is shown, as a click would.
    void update() override;
    void lights_onoff();
};
