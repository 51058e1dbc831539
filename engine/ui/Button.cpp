/*
 * Pointer clicks and script calls share `press`, which does nothing unless the button is active,
 * enabled and interactable, and otherwise invokes the bindings.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::bind(Binder<Button>& b) {
    b.property<std::vector<EventBinding>>(
         "onClick", [](const Button& x) { return x.onClick.bindings; },
         [](Button& x, const std::vector<EventBinding>& v) { x.onClick.bindings = v; })
        .method("press", &Button::press);
}
RR_REGISTER(Button)

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
