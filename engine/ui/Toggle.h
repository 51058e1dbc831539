#pragma once
// An on/off switch: a click while interactable flips isOn; a change calls onValueChanged
// (bindings without an argument get none, listeners get the new state). The check-mark graphic
// shows while on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    RR_COMPONENT(Toggle, Selectable)
public:
    Ref<Graphic> graphic; ///< the check mark
    UIEvent<bool> onValueChanged{"onValueChanged"};

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    void onPointerClick(PointerEventData& e) override;

private:
    void set(bool on, bool notify);
    void updateVisuals();
    bool isOn_ = true;
};

} // namespace engine
