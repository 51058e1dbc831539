#pragma once
// A button: a click (pointer up over the button that took the press) while interactable calls
// its onClick bindings, then the listeners added in code.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    RR_COMPONENT(Button, Selectable)
public:
    UIEvent<> onClick{"onClick"};

    void onPointerClick(PointerEventData& e) override;
    /// Clicks the button from code, as a click of the pointer would (ignored when not interactable).
    void press();
};

} // namespace engine
