#pragma once
// The base of widgets the player works (Button, Slider, Scrollbar, Toggle, InputField): whether
// it is interactable (itself and every canvas group above it), and the colour set its target
// graphic is tinted with by state: normal, highlighted (pointer over it), pressed (pointer down
// on it), selected (pressed last), disabled (not interactable).
#include "engine/Reflect.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    RR_RECORD(ColorBlock)
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f; ///< kept for scene data; the tint changes at once
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    RR_COMPONENT(Selectable, Component)
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic; ///< the graphic on this object when left empty
    ColorBlock colors;

    /// Its own flag and every enabled canvas group above it allow interaction.
    bool isInteractable() const;
    State currentState() const;
    /// The colour of the current state, times the multiplier.
    Color stateColor() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isSelected() const { return selected_; }
    /// Re-tints the target graphic for the current state; a graphic that stopped being the
    /// target goes back to its own colour.
    void refreshVisual();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    /// The event system's selection moved to or away from this widget.
    virtual void onSelect() {}
    virtual void onDeselect() {}

private:
    friend class EventSystem;
    void setSelected(bool on);
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
    Ref<Graphic> tinted_; ///< the graphic last tinted, untinted again when the target changes
};

} // namespace engine
