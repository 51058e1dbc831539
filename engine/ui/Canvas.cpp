/*
 * Works out how a canvas maps to the screen and which canvas decides its sorting, and joins or
 * leaves the event system's list over its lifetime. Placing a root uses the current scale both for
 * the object and for the size of the returned rect, so the two agree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace engine {

void Canvas::bind(Binder<Canvas>& b) {
    b.field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor);
}
RR_REGISTER(Canvas)

Canvas::~Canvas() {
    if (events_) events_->removeCanvas(*this);
}

void Canvas::awake() {
    if (auto* es = world().service<EventSystem>()) es->addCanvas(*this);
}

// Unusable sizes fall back to 1, since driveRoot divides by the result.
float Canvas::currentScale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const Input* in = world().service<Input>();
    const Vec2 screen = in ? in->screenSize() : Vec2{1280, 720};
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    if (uiScaleMode == ScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Mixing logarithms makes opposite ratios cancel. For a 2560x720 screen, a 1280x720 reference
    // and a match of 0.5, the logs are 1 and 0, the mix is 0.5 and the scale about 1.41.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject().parent();
    return !(p && p->getComponentInParent<Canvas>());
}

Canvas* Canvas::rootCanvas() const {
    // Keeps climbing past nested canvases, so the topmost one wins; with none above, it is this
    // one.
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        auto* c = g->getComponent<Canvas>();
        if (!c) continue;
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
    }
    return sortingOrder;
}

Rect Canvas::driveRoot() {
    const Input* in = world().service<Input>();
    const Vec2 screen = in ? in->screenSize() : Vec2{1280, 720};
    const float s = currentScale();
    GameObject& g = gameObject();
    const Vec3 pos = g.position();
    // Written only on a difference, so a root already in place is not moved again; z is kept.
    if (pos.x != screen.x * 0.5f || pos.y != screen.y * 0.5f) g.setPosition({screen.x * 0.5f, screen.y * 0.5f, pos.z});
    const Vec3 ls = g.localScale();
    if (ls.x != s || ls.y != s || ls.z != 1) g.setLocalScale({s, s, 1});
    // At 1920x1080 and scale 1.5 this gives 1280x720 units, centred on the origin.
    const float w = screen.x / s, h = screen.y / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

} // namespace engine
