/*
 * Tracks pointer and selection flags, derives one state from them, and writes that state's colour
 * into the target graphic's tint. Each pointer handler changes its flag and then calls
 * refreshVisual, which also runs every frame. Selection goes round through the EventSystem: a
 * press asks it to select this object, and setSelected is the private entry it may call back on.
 */
#include "engine/ui/Selectable.h"

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void ColorBlock::bind(RecordBinder<ColorBlock>& b) {
    b.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
}
RR_REGISTER_RECORD(ColorBlock)

void Selectable::bind(Binder<Selectable>& b) {
    b.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors);
}
RR_REGISTER(Selectable)

bool Selectable::isInteractable() const { return interactable && CanvasGroup::effective(gameObject()).interactable; }

// The order of the tests is the priority: disabled hides everything, and pressed wins over
// selected. A press needs the pointer inside too, so sliding off while held shows Selected or
// Normal until the pointer returns.
Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (selected_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::stateColor() const {
    Color c = colors.normalColor;
    switch (currentState()) {
    case State::Normal:
        break;
    case State::Highlighted:
        c = colors.highlightedColor;
        break;
    case State::Pressed:
        c = colors.pressedColor;
        break;
    case State::Selected:
        c = colors.selectedColor;
        break;
    case State::Disabled:
        c = colors.disabledColor;
        break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha as well as the colour channels.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::refreshVisual() {
    Graphic* g = targetGraphic.get();
    if (Graphic* old = tinted_.get(); old && old != g) old->tint = Color::white();
    tinted_ = g;
    if (!g) return;
    g->tint = (transition == Transition::ColorTint && isActiveAndEnabled()) ? stateColor() : Color::white();
}

void Selectable::awake() {
    // An assigned target is kept; with no Graphic on this object either, it stays empty and
    // refreshVisual has nothing to tint.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { refreshVisual(); }

void Selectable::onDisable() {
    // No pointer state may survive into the next enable, or the widget would come back looking
    // hovered or held.
    pointerInside_ = pointerDown_ = false;
    if (selected_)
        if (auto* es = world().service<EventSystem>()) es->setSelected(nullptr);
    selected_ = false;
    // Both graphics are reset because the target may have been swapped since the last refresh.
    // This comes after the deselection, so a tint set along the way does not stay.
    if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
    if (Graphic* old = tinted_.get()) old->tint = Color::white();
    tinted_ = nullptr;
}

// Interactability can change through a canvas group far above, so the tint follows every frame.
void Selectable::update() { refreshVisual(); }

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable())
        if (auto* es = world().service<EventSystem>()) es->setSelected(&gameObject());
    // Recorded even when not interactable: if that changes during the hold, the widget then shows
    // as pressed.
    pointerDown_ = true;
    refreshVisual();
}

void Selectable::onPointerUp(PointerEventData&) {
    pointerDown_ = false;
    refreshVisual();
}

void Selectable::onPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    refreshVisual();
}

void Selectable::onPointerExit(PointerEventData&) {
    pointerInside_ = false;
    refreshVisual();
}

void Selectable::setSelected(bool on) {
    if (selected_ == on) return;
    // Set before the hooks run, so isSelected() already gives the new answer inside them; the tint
    // follows last and takes in what they changed.
    selected_ = on;
    if (on)
        onSelect();
    else
        onDeselect();
    refreshVisual();
}

} // namespace engine
