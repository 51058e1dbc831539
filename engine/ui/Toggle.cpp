/*
 * Keeps one boolean and mirrors it in the check mark's opacity. Clicks and code both end in set,
 * which stores, redraws and then reports a real change.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::bind(Binder<Toggle>& b) {
    b.field("graphic", &Toggle::graphic)
        .property<bool>("isOn", &Toggle::isOn, &Toggle::setIsOn)
        .property<std::vector<EventBinding>>(
            "onValueChanged", [](const Toggle& t) { return t.onValueChanged.bindings; },
            [](Toggle& t, const std::vector<EventBinding>& v) { t.onValueChanged.bindings = v; })
        .method("setIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify);
}
RR_REGISTER(Toggle)

void Toggle::set(bool on, bool notify) {
    // Compared before the store, since afterwards the old state is gone; setting the same state
    // again reports nothing.
    const bool changed = isOn_ != on;
    isOn_ = on;
    updateVisuals();
    // While the scene is still being built (before awake) a value is only stored.
    if (notify && changed && awoken()) onValueChanged.invoke(isOn_);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Toggle::updateVisuals() {
    // The mark is hidden by opacity alone, so its object stays active.
    if (Graphic* g = graphic.get()) g->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::onPointerClick(PointerEventData&) {
    // Only clicks are held to this check; setIsOn works on a disabled toggle too.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

} // namespace engine
