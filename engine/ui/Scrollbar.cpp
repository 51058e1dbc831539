/*
 * Holds a value and a handle length, both in 0..1, and shows them by moving the handle's anchors.
 * Script, scene and pointer changes to the value all pass through set, which clamps, snaps,
 * redraws and then reports. valueFromPointer does the reverse of updateVisuals, turning a pointer
 * place back into a value, so the two must agree on direction and travel.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::bind(Binder<Scrollbar>& b) {
    b.field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .property<float>("value", &Scrollbar::value, &Scrollbar::setValue)
        .property<float>("size", &Scrollbar::size, &Scrollbar::setSize)
        .property<std::vector<EventBinding>>(
            "onValueChanged", [](const Scrollbar& s) { return s.onValueChanged.bindings; },
            [](Scrollbar& s, const std::vector<EventBinding>& v) { s.onValueChanged.bindings = v; })
        .method("setValueWithoutNotify", &Scrollbar::setValueWithoutNotify);
}
RR_REGISTER(Scrollbar)

void Scrollbar::set(float v, bool notify) {
    v = clamp01(v);
    // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.3 becomes round(1.2) /
    // 4 = 0.25. One step or fewer would divide by zero or less, hence the test.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    const float before = value_;
    value_ = v;
    // Before awake the value is only stored, already clamped and snapped; onEnable draws it later.
    if (!awoken()) return;
    updateVisuals();
    if (notify && value_ != before) onValueChanged.invoke(value_);
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::setSize(float s) {
    size_ = clamp01(s);
    if (awoken()) updateVisuals();
}

void Scrollbar::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    auto* handle = handleRect.get();
    if (!handle) return;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle's near edge can only cover what its own length leaves free. With size 0.2 and
    // value 0.5 it starts at 0.4 and ends at 0.6; value 1 starts at 0.8, so the handle never
    // passes the end.
    const float start = (reverse ? 1 - value_ : value_) * (1 - size_);
    Vec2 lo{0, 0}, hi{1, 1};
    (axis == 0 ? lo.x : lo.y) = start;
    (axis == 0 ? hi.x : hi.y) = start + size_;
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
}

void Scrollbar::valueFromPointer(const PointerEventData& e) {
    GameObject* areaObject = &gameObject();
    if (auto* h = handleRect.get(); h && h->gameObject().parent()) areaObject = h->gameObject().parent();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float at = 0, len = 0;
    if (!pointerAlong(e, *areaObject, horizontal, at, len)) return;
    const float travel = len * (1 - size_);
    // A handle as long as the bar has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0) return;
    const float handleLen = len * size_;
    // Half a handle is taken off so that its centre meets the pointer: over a length of 200 with
    // size 0.2, a pointer at 100 gives (100 - 20) / 160 = 0.5.
    float t = (at - handleLen * 0.5f) / travel;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setValue(clamp01(t));
}

} // namespace engine
