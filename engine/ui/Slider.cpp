/*
 * Maps a value in a range to a 0..1 fraction and places the fill and handle by it. Direct changes
 * and pointer input end in set, which clamps, redraws and reports; the pointer path first goes
 * through setNormalizedValue to turn its fraction into a value. Before awake, set only stores, so
 * awake must clamp and onEnable must draw.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::bind(Binder<Slider>& b) {
    b.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .property<float>("minValue", &Slider::minValue, &Slider::setMinValue)
        .property<float>("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property<bool>("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .property<float>("value", &Slider::value, &Slider::setValue)
        .property<float>("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        .property<std::vector<EventBinding>>(
            "onValueChanged", [](const Slider& s) { return s.onValueChanged.bindings; },
            [](Slider& s, const std::vector<EventBinding>& v) { s.onValueChanged.bindings = v; })
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
}
RR_REGISTER(Slider)

float Slider::clampValue(float v) const {
    // The range may be given backwards, and std::clamp requires its low bound not to exceed the
    // high one.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

// Until the slider is created (a scene being built) values are stored as they come, so the
// order in which a file sets value and range does not matter; awake clamps once.
void Slider::set(float v, bool notify) {
    if (!awoken()) {
        value_ = v;
        return;
    }
    const float before = value();
    value_ = clampValue(v);
    updateVisuals();
    if (notify && value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// The range is changed first, then the stored value is passed through set again to fit it: a value
// of 0.3 becomes 0.5 when the minimum rises to 0.5.
void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}
void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}
void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction, so 0 stands in for a division by zero. A backwards range
    // still works: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    if (max_ == min_) return 0;
    return clamp01((value() - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }

void Slider::awake() {
    Selectable::awake();
    // Written directly and not through set, so starting up does not call onValueChanged.
    value_ = clampValue(value_);
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::updateVisuals() {
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    // Works on a copy of v and replaces only the slider's axis; the other axis keeps its full 0..1
    // stretch.
    auto along = [axis](Vec2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (auto* fill = fillRect.get()) {
        // The fill grows from the starting end: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
        // reversed.
        fill->setAnchorMin(along({0, 0}, reverse ? 1 - n : 0));
        fill->setAnchorMax(along({1, 1}, reverse ? 1 : n));
    }
    if (auto* handle = handleRect.get()) {
        const float at = reverse ? 1 - n : n;
        // Both anchors share one place on the axis, so the handle is pinned to a point there.
        handle->setAnchorMin(along({0, 0}, at));
        handle->setAnchorMax(along({1, 1}, at));
    }
}

void Slider::valueFromPointer(const PointerEventData& e) {
    // The area the handle (or the fill) travels in: its parent's rect.
    GameObject* areaObject = &gameObject();
    if (auto* h = handleRect.get(); h && h->gameObject().parent())
        areaObject = h->gameObject().parent();
    else if (auto* f = fillRect.get(); f && f->gameObject().parent())
        areaObject = f->gameObject().parent();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float at = 0, len = 0;
    // Without a position along the area, or with no length to divide by, the value stays as it
    // was.
    if (!pointerAlong(e, *areaObject, horizontal, at, len) || len <= 0) return;
    float t = at / len;
    // Reversed directions count from the far end: 50 along a length of 200 is 0.25, flipped to
    // 0.75, which in a range of 0 to 10 gives 7.5, or 8 with whole numbers.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(clamp01(t));
}

} // namespace engine
