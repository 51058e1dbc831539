#include "engine/ui/ScrollRect.h"

#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::bind(Binder<ScrollRect>& b) {
    b.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .property<Vec2>("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition)
        .property<float>("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                         &ScrollRect::setHorizontalNormalizedPosition)
        .property<float>("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                         &ScrollRect::setVerticalNormalizedPosition)
        .property<std::vector<EventBinding>>(
            "onValueChanged", [](const ScrollRect& s) { return s.onValueChanged.bindings; },
            [](ScrollRect& s, const std::vector<EventBinding>& v) { s.onValueChanged.bindings = v; });
}
RR_REGISTER(ScrollRect)

Rect ScrollRect::viewRect() const {
    GameObject& view = viewport ? viewport->gameObject() : gameObject();
    auto r = RectTransform::screenRectOf(view);
    return r ? *r : Rect{};
}

namespace {
/// The screen offset that brings [lo, lo+len] back over the view [vlo, vlo+vlen] (0 when it
/// already covers it; a content smaller than the view sticks to the view's low edge).
float overshoot(float lo, float len, float vlo, float vlen) {
    if (len <= vlen) return vlo - lo;
    if (lo > vlo) return vlo - lo;
    if (lo + len < vlo + vlen) return (vlo + vlen) - (lo + len);
    return 0;
}
/// Screen pixels per unit of the content's anchored position.
Vec2 unitScale(const GameObject& contentObject) {
    const GameObject* p = contentObject.parent();
    Vec3 s = p ? p->lossyScale() : Vec3{1, 1, 1};
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}
} // namespace

void ScrollRect::moveContent(Vec2 d, bool clamp) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    const Vec2 before = normalizedPosition();
    Vec2 scale = unitScale(c->gameObject());
    c->setAnchoredPosition(c->anchoredPosition() + Vec2{d.x / scale.x, d.y / scale.y});
    if (clamp && movementType != MovementType::Unrestricted) {
        Rect cr = c->screenRect(), vr = viewRect();
        Vec2 fix{horizontal ? overshoot(cr.x, cr.width, vr.x, vr.width) : 0.0f,
                 vertical ? overshoot(cr.y, cr.height, vr.y, vr.height) : 0.0f};
        // Vertical content sticks to the top when shorter than the view, as lists read downward.
        if (vertical && cr.height <= vr.height) fix.y = (vr.y + vr.height) - (cr.y + cr.height);
        if (fix.x != 0 || fix.y != 0)
            c->setAnchoredPosition(c->anchoredPosition() + Vec2{fix.x / scale.x, fix.y / scale.y});
    }
    const Vec2 after = normalizedPosition();
    if (after.x != before.x || after.y != before.y) onValueChanged.invoke(after);
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    Rect cr = c->screenRect(), vr = viewRect();
    auto axis = [](float lo, float len, float vlo, float vlen) {
        if (len <= vlen) return vlo > lo ? 1.0f : 0.0f;
        return (vlo - lo) / (len - vlen);
    };
    return {axis(cr.x, cr.width, vr.x, vr.width), axis(cr.y, cr.height, vr.y, vr.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cr = c->screenRect(), vr = viewRect();
    Vec2 d{0, 0};
    if (cr.width > vr.width) d.x = (vr.x - p.x * (cr.width - vr.width)) - cr.x;
    if (cr.height > vr.height) d.y = (vr.y - p.y * (cr.height - vr.height)) - cr.y;
    // Setting a position moves both axes as asked, whatever the drag axes allow.
    const bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    moveContent(d, false);
    horizontal = h;
    vertical = v;
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::onInitializePotentialDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // From where the finger went down, so the travel before the drag began is not lost.
    dragStartPointer_ = e.pressPosition;
    dragStartContent_ = content->screenRect().min();
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    // Where the content should be: its start plus the pointer's travel since the drag began.
    const Vec2 want = dragStartContent_ + (e.position - dragStartPointer_);
    moveContent(want - content->screenRect().min(), true);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Vec2 d = e.scrollDelta;
    if (vertical && !horizontal) d = {0, d.y != 0 ? d.y : d.x};
    // The wheel turned away from the user shows what lies above: the content moves down.
    moveContent({d.x * scrollSensitivity * 20, -d.y * scrollSensitivity * 20}, true);
}

} // namespace engine
