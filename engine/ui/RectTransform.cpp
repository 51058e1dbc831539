/*
 * Lays out widgets on demand. localRectOf climbs to the root canvas, and on the way back down
 * syncTo derives each rect from its parent's and writes the object's local position. Rects are not
 * stored, so each query repeats the walk and can move objects even through const methods. Setters
 * sync before they change a field, or a move made directly on the object would be mixed up with
 * the new value.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::bind(Binder<RectTransform>& b) {
    b.property<Vec2>("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property<Vec2>("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property<Vec2>("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property<Vec2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .property<Vec2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property<Rect>("rect", &RectTransform::rect)
        .property<Rect>("screenRect", &RectTransform::screenRect);
}
RR_REGISTER(RectTransform)

namespace {
bool underCanvas(const GameObject& go) {
    // Starts at the parent, so a canvas on the object itself does not count, and a canvas nested
    // in another is laid out like a widget.
    const GameObject* p = go.parent();
    return p && p->getComponentInParent<Canvas>();
}
} // namespace

// ---------------------------------------------------------------- layout

Rect RectTransform::syncTo(const Rect& p) const {
    // In a parent starting at x 0 and 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of
    // 180, and pivot 0.5 puts ref at x 100.
    const Vec2 span{anchorMax_.x - anchorMin_.x, anchorMax_.y - anchorMin_.y};
    const Vec2 size{p.width * span.x + sizeDelta_.x, p.height * span.y + sizeDelta_.y};
    // The anchor point the pivot is offset from, in the parent's units.
    const Vec2 ref{p.x + p.width * (anchorMin_.x + span.x * pivot_.x),
                   p.y + p.height * (anchorMin_.y + span.y * pivot_.y)};
    GameObject& g = gameObject();
    const Vec3 lp = g.localPosition();
    // The first layout skips this because lastLocal_ holds nothing written yet, so the fields win
    // over the object's position. Later, with ref 100 and the object moved from 110 to 130,
    // anchored_ becomes 30.
    if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y)) anchored_ = Vec2{lp.x, lp.y} - ref;
    const Vec2 want = ref + anchored_;
    if (lp.x != want.x || lp.y != want.y) g.setLocalPosition({want.x, want.y, lp.z});
    lastLocal_ = want;
    synced_ = true;
    // The pivot is the origin: a width of 180 with pivot 0.5 starts at x -90.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Only the walk's side effects on positions and anchored_ matter here; the rect is dropped.
void RectTransform::syncNow() const { localRectOf(gameObject()); }

Rect RectTransform::layoutIn(GameObject& go, const Rect& p) {
    return layoutWith(go, go.getComponent<RectTransform>(), p);
}

Rect RectTransform::layoutWith(GameObject& go, const RectTransform* rt, const Rect& p) {
    if (rt) return rt->syncTo(p);
    // Without a rect of its own an object covers its parent's rect, wherever it stands.
    const Vec3 lp = go.localPosition();
    const Vec3 ls = go.localScale();
    // Undoes the object's own offset and scale: a parent rect from -100, 200 wide, seen from x 20
    // at scale 2 starts at -60 and is 100 wide. A zero scale counts as 1 to avoid dividing by it.
    const float sx = ls.x != 0 ? ls.x : 1, sy = ls.y != 0 ? ls.y : 1;
    return {(p.x - lp.x) / sx, (p.y - lp.y) / sy, p.width / sx, p.height / sy};
}

std::optional<Rect> RectTransform::localRectOf(GameObject& go) {
    // The recursion ends at the topmost object: its canvas supplies the root rect, or there is no
    // layout at all.
    if (!underCanvas(go)) {
        if (auto* c = go.getComponent<Canvas>()) return c->driveRoot();
        return std::nullopt;
    }
    auto parent = localRectOf(*go.parent());
    if (!parent) return std::nullopt;
    return layoutIn(go, *parent);
}

Rect RectTransform::toScreen(const GameObject& go, const Rect& r) {
    // All four corners are needed, since under rotation any of them can be the outermost.
    const Vec3 corners[4] = {go.transformPoint({r.x, r.y, 0}), go.transformPoint({r.x + r.width, r.y, 0}),
                             go.transformPoint({r.x, r.y + r.height, 0}),
                             go.transformPoint({r.x + r.width, r.y + r.height, 0})};
    return Rect::bounding(corners);
}

std::optional<Rect> RectTransform::screenRectOf(GameObject& go) {
    // Must come before toScreen, which maps through the positions this call brings up to date.
    auto local = localRectOf(go);
    if (!local) return std::nullopt;
    return toScreen(go, *local);
}

// ---------------------------------------------------------------- fields

void RectTransform::awake() { syncNow(); }

Vec2 RectTransform::anchoredPosition() const {
    syncNow();
    return anchored_;
}

// Each setter first lays out with the old values (so a move of the object is taken into the
// anchored position), then with the new ones; a real change tells the layout.
void RectTransform::set(Vec2& field, Vec2 v) {
    syncNow();
    // Compared after the sync because field may be anchored_ itself, which the sync can change.
    if (field == v) return;
    field = v;
    syncNow();
    gameObject().world().touchUI();
}
void RectTransform::setAnchorMin(Vec2 v) { set(anchorMin_, v); }
void RectTransform::setAnchorMax(Vec2 v) { set(anchorMax_, v); }
void RectTransform::setPivot(Vec2 v) { set(pivot_, v); }
void RectTransform::setAnchoredPosition(Vec2 v) { set(anchored_, v); }
void RectTransform::setSizeDelta(Vec2 v) { set(sizeDelta_, v); }

Vec2 RectTransform::offsetMin() const {
    Vec2 a = anchoredPosition();
    // Anchored at 10 with sizeDelta 100 and pivot 0.5, the offsets are -40 and 60.
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::offsetMax() const {
    Vec2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    syncNow();
    // Size and position change together so that the upper-right corner stays put. From offsets -40
    // and 60, a new minimum of -20 gives sizeDelta 80 and anchored 20, and the maximum is still
    // 60.
    sizeDelta_ = sizeDelta_ - offset;
    anchored_ = anchored_ + Vec2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    syncNow();
    gameObject().world().touchUI();
}
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    syncNow();
    // The mirror case: shifting by the pivot's share of the growth keeps the lower-left corner
    // fixed.
    sizeDelta_ = sizeDelta_ + offset;
    anchored_ = anchored_ + Vec2{offset.x * pivot_.x, offset.y * pivot_.y};
    syncNow();
    gameObject().world().touchUI();
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    GameObject* p = gameObject().parent();
    auto parent = p && underCanvas(gameObject()) ? localRectOf(*p) : std::nullopt;
    // The anchors' span already supplies part of the size: for 150 in a parent 200 wide with
    // anchors 0 and 1, sizeDelta becomes -50. Without a parent rect, it takes the whole size.
    const float parentSize = parent ? (axis == 0 ? parent->width : parent->height) : 0.0f;
    Vec2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - parentSize * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize * (anchorMax_.y - anchorMin_.y);
    setSizeDelta(sd);
}

Rect RectTransform::rect() const {
    auto r = localRectOf(gameObject());
    if (r) return *r;
    // Not under a canvas: the rect the fields describe in an empty parent.
    return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

Rect RectTransform::screenRect() const {
    auto r = screenRectOf(gameObject());
    // Outside a canvas this is a zero rect at the origin.
    return r ? *r : Rect{};
}

} // namespace engine
