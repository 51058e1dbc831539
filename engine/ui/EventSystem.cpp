/*
 * Flattens the visible canvases into one list of nodes in drawing order, then uses that list for
 * hit tests and draw items. Each frame begins by finding the widget under the pointer and passing
 * it through the move, press, drag and release steps; a late pass refreshes the layout after the
 * frame's updates. Scripted gestures feed the same steps without the input service. The steps
 * share one event object, so a press has to come before the drag or click that relies on it. Nodes
 * hold plain pointers, so readers call layout() first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/services/MoviePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

// After the input latch (Input is 0), before anything else looks at the frame.
RR_REGISTER_SERVICE(EventSystem, 5)

namespace {

/// Graphics catch rays by their raycastTarget flag; an object with no graphic at all catches
/// them when something on it handles the pointer (a button or trigger without an image).
bool catchesRays(const GameObject& go) {
    // A graphic counts even when it is disabled or not a raycast target. An object whose graphic
    // is switched off therefore lets rays through, even if it also has a pointer handler.
    bool anyGraphic = false, handler = false;
    for (auto& c : go.components()) {
        const uint8_t roles = c->uiRoles();
        if (roles & uiroles::Graphic) {
            anyGraphic = true;
            if (c->enabled() && static_cast<const Graphic*>(c.get())->raycastTarget) return true;
        }
        if ((roles & uiroles::PointerHandler) && c->isActiveAndEnabled()) handler = true;
    }
    return !anyGraphic && handler;
}

// Both objects count as their own ancestors, so if `b` lies above `a` the answer is `b`. Null
// comes back for separate trees or when either is null.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

/// The screen bounding box of a local rect.
Rect screenBounds(const EventSystem::Affine& m, const Rect& r) {
    // All four corners are needed once the widget is rotated: a unit square turned by 45 degrees
    // is about 1.41 wide, yet two of its opposite corners then share the same x and would give no
    // width.
    const Vec3 corners[4] = {m.apply({r.x, r.y, 0}), m.apply({r.x + r.width, r.y, 0}),
                             m.apply({r.x, r.y + r.height, 0}), m.apply({r.x + r.width, r.y + r.height, 0})};
    return Rect::bounding(corners);
}

} // namespace

// ---------------------------------------------------------------- layout and hit testing

EventSystem::Affine EventSystem::Affine::child(const GameObject& g) const {
    // Scales each local axis, rotates it, then carries it through the parent's columns. With a
    // parent scale of 2 and a child scale of 3, both unrotated, the x column is 6 long, and a
    // child offset of 10 moves it 20 pixels.
    const Quat r = g.localRotation();
    const Vec3 s = g.localScale();
    const Vec3 ax = r * Vec3{s.x, 0, 0}, ay = r * Vec3{0, s.y, 0}, az = r * Vec3{0, 0, s.z};
    Affine out;
    out.t = apply(g.localPosition());
    out.cx = cx * ax.x + cy * ax.y + cz * ax.z;
    out.cy = cx * ay.x + cy * ay.y + cz * ay.z;
    out.cz = cx * az.x + cy * az.y + cz * az.z;
    return out;
}

EventSystem::Affine EventSystem::Affine::of(const GameObject& g) {
    return (g.parent() ? of(*g.parent()) : Affine{}).child(g);
}

// Appends the object before its children, so a later node draws over an earlier one and a parent's
// index is always smaller than its child's. The clip is passed by value, so narrowing it for one
// subtree leaves the siblings alone.
void EventSystem::visit(GameObject& g, const Rect& local, const Affine& place, bool clipped, Rect clip, int order,
                        int parent, bool layerRoot, std::vector<Node>& out) {
    ScrollRect* scroll = nullptr;
    for (auto& c : g.components()) {
        const uint8_t roles = c->uiRoles();
        // The layer's own canvas skips this test; otherwise an overriding canvas would return here
        // and never be drawn by the layer it starts.
        if ((roles & uiroles::Canvas) && !layerRoot) {
            auto* canvas = static_cast<Canvas*>(c.get());
            if (!canvas->enabled() || canvas->overrideSorting) return; // hidden, or a layer of its own
        }
        if ((roles & uiroles::ScrollRect) && c->isActiveAndEnabled()) scroll = static_cast<ScrollRect*>(c.get());
    }
    const int self = int(out.size());
    out.push_back({&g, screenBounds(place, local), clipped, clip, order, parent});
    // The view narrows the clip only after this object's node was stored, so the scroll rect
    // itself keeps the clip from above and just its contents are cut.
    if (scroll) {
        const Rect view = scroll->viewRect();
        clip = clipped ? clip.intersect(view) : view;
        clipped = true;
    }
    for (GameObject* ch : g.children()) {
        // Testing the object's own flag is enough, because the walk only gets here through active
        // parents.
        if (!ch->activeSelf()) continue;
        const RectTransform* rt = nullptr;
        for (auto& c : ch->components())
            if (c->uiRoles() & uiroles::RectTransform) {
                rt = static_cast<const RectTransform*>(c.get());
                break;
            }
        // Layout first: it places the child's object, which the child's transform then reads.
        const Rect childLocal = RectTransform::layoutWith(*ch, rt, local);
        visit(*ch, childLocal, place.child(*ch), clipped, clip, order, self, false, out);
    }
}

EventSystem::~EventSystem() {
    // Canvases may outlive this system; clearing their back pointers keeps their destructors from
    // calling into it.
    for (Canvas* c : canvases_) c->events_ = nullptr;
}

void EventSystem::addCanvas(Canvas& c) {
    // A set back pointer means the canvas is listed already, so a repeated call cannot add it
    // twice.
    if (c.events_) return;
    c.events_ = this;
    canvases_.push_back(&c);
    laidOut_ = false;
}

void EventSystem::removeCanvas(Canvas& c) {
    if (c.events_ != this) return;
    std::erase(canvases_, &c);
    c.events_ = nullptr;
    laidOut_ = false;
}

namespace {
/// The canvas that speaks for an object: its first canvas component.
Canvas* canvasOn(const GameObject& g) {
    for (auto& c : g.components())
        if (c->uiRoles() & uiroles::Canvas) return static_cast<Canvas*>(c.get());
    return nullptr;
}
} // namespace

// Canvases that start a layer, in hierarchy order: root canvases and nested ones with their own
// sorting, whose objects are active and that no disabled canvas above them hides.
void EventSystem::findLayers(std::vector<std::pair<Canvas*, int>>& layers) {
    struct Found {
        Canvas* canvas;
        std::vector<std::size_t> where; // sibling indices from the root down
    };
    std::vector<Found> found;
    std::vector<const GameObject*> path;
    std::vector<std::pair<const GameObject*, std::size_t>> rootIndex;
    const auto& roots = world->roots();
    for (Canvas* canvas : canvases_) {
        const GameObject& go = canvas->gameObject();
        // Further canvas components on the same object start no layer, so its widgets are not
        // collected twice.
        if (canvasOn(go) != canvas || !canvas->enabled()) continue;
        path.clear();
        for (const GameObject* g = &go; g; g = g->parent()) path.push_back(g);
        bool shown = true, inCanvas = false;
        // Runs from the root down to the direct parent; index 0 is the canvas's own object, which
        // is tested after the loop.
        for (std::size_t i = path.size(); i-- > 1 && shown;) {
            const GameObject* g = path[i];
            if (!g->activeSelf()) shown = false;
            else if (Canvas* above = canvasOn(*g)) {
                if (!above->enabled()) shown = false;
                inCanvas = true;
            }
        }
        // A nested canvas without its own sorting is left out here because visit() reaches it as
        // part of the layer above.
        if (!shown || !go.activeSelf() || (inCanvas && !canvas->overrideSorting)) continue;
        Found f{canvas, {}};
        const GameObject* root = path.back();
        // Several canvases can share a root, so its place among the world's roots is looked up
        // once and remembered.
        auto known = std::find_if(rootIndex.begin(), rootIndex.end(), [&](auto& e) { return e.first == root; });
        if (known == rootIndex.end()) {
            auto at = std::find(roots.begin(), roots.end(), root);
            rootIndex.emplace_back(root, std::size_t(at - roots.begin()));
            known = rootIndex.end() - 1;
        }
        f.where.push_back(known->second);
        // Adds one sibling index for each level below the root: the third child of the second root
        // becomes {1, 2}.
        for (std::size_t i = path.size() - 1; i-- > 0;) {
            const auto& kids = path[i + 1]->children();
            f.where.push_back(std::size_t(std::find(kids.begin(), kids.end(), path[i]) - kids.begin()));
        }
        found.push_back(std::move(f));
    }
    // Vectors compare element by element and a prefix comes first, so {1} precedes {1, 2}, which
    // precedes {2}: a parent canvas is placed before those nested in it.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.where < b.where; });
    for (const Found& f : found) layers.emplace_back(f.canvas, f.canvas->sortingOrder);
}

void EventSystem::collect(std::vector<Node>& out) {
    // Canvases that start a layer: root canvases and nested ones with their own sorting.
    std::vector<std::pair<Canvas*, int>> layers;
    findLayers(layers);
    // The sort must be stable: layers with equal sorting orders keep the hierarchy order that
    // findLayers gave them.
    std::stable_sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    for (const auto& [canvas, order] : layers) {
        GameObject& root = canvas->gameObject();
        auto local = RectTransform::localRectOf(root);
        if (!local) continue;
        bool clipped = false;
        Rect clip;
        // A nested layer starts its own walk, so visit() never passed the scroll rects above it.
        // Their views are intersected here, or a canvas with its own sorting would spill out of
        // them.
        for (GameObject* a = root.parent(); a; a = a->parent())
            if (auto* sr = a->getComponent<ScrollRect>(); sr && sr->isActiveAndEnabled()) {
                clip = clipped ? clip.intersect(sr->viewRect()) : sr->viewRect();
                clipped = true;
            }
        visit(root, *local, Affine::of(root), clipped, clip, order, -1, true, out);
    }
}

// These are the canvas values whose change forces a new layout. A new canvas field that affects
// placement or order has to be added here as well, or changing it goes unnoticed by layoutStale().
// The pointer tells apart two canvases with equal settings.
EventSystem::CanvasSettings EventSystem::settingsOf(const Canvas& c) {
    return {&c,
            c.enabled(),
            c.overrideSorting,
            c.sortingOrder,
            int(c.uiScaleMode),
            c.referenceResolution,
            c.matchWidthOrHeight,
            c.scaleFactor};
}

bool EventSystem::layoutStale() const {
    if (!laidOut_ || world->uiVersion() != laidOutVersion_) return true;
    const Input* in = world->service<Input>();
    if (in && in->screenSize() != laidOutScreen_) return true;
    // A canvas's settings are plain fields: compare them with what the last layout used.
    if (laidOutCanvases_.size() != canvases_.size()) return true;
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (!(settingsOf(*canvases_[i]) == laidOutCanvases_[i])) return true;
    return false;
}

void EventSystem::layout() {
    if (!layoutStale()) return;
    nodes_.clear();
    collect(nodes_);
    ++layoutCount_;
    laidOut_ = true;
    // Taken after the pass: placing the widgets is itself a change of their poses.
    laidOutVersion_ = world->uiVersion();
    const Input* in = world->service<Input>();
    laidOutScreen_ = in ? in->screenSize() : Vec2{};
    laidOutCanvases_.clear();
    for (const Canvas* c : canvases_) laidOutCanvases_.push_back(settingsOf(*c));
}

// One forward pass is enough because a parent's state is filled before its children's. The states
// are worked out on each call and not stored with the layout, so a fading group takes effect
// without a new pass.
std::vector<CanvasGroup::State> EventSystem::groupStates() const {
    std::vector<CanvasGroup::State> states(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        CanvasGroup::State inherited;
        // A layer's first node has no parent in the list, so what it inherits is gathered from the
        // real hierarchy. Without this a nested canvas with its own sorting would ignore the
        // groups above it.
        if (n.parent >= 0)
            inherited = states[std::size_t(n.parent)];
        else if (GameObject* p = n.go->parent())
            inherited = CanvasGroup::effective(*p);
        states[i] = CanvasGroup::apply(*n.go, inherited);
    }
    return states;
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 p) {
    layout();
    const std::vector<CanvasGroup::State> states = groupStates();
    std::vector<GameObject*> hits;
    // Goes backwards through the drawing order, which puts the topmost widget first in the result;
    // raycast() relies on that.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!states[i].blocksRaycasts || !n.screen.contains(p)) continue;
        if (n.clipped && !n.clip.contains(p)) continue;
        if (catchesRays(*n.go)) hits.push_back(n.go);
    }
    return hits;
}

GameObject* EventSystem::raycast(Vec2 p) {
    auto hits = raycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<UIDrawItem> EventSystem::drawList() {
    layout();
    const std::vector<CanvasGroup::State> states = groupStates();
    std::vector<UIDrawItem> items;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        for (auto& c : n.go->components()) {
            if (!(c->uiRoles() & uiroles::Graphic) || !c->enabled()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            const Color k = g->color, t = g->tint;
            // Group alpha touches only the alpha channel. A colour alpha of 0.8, a tint alpha of
            // 1, a fade of 0.5 and a group alpha of 0.5 give 0.2.
            const Color drawn{k.r * t.r, k.g * t.g, k.b * t.b, k.a * t.a * g->fadeAlpha * states[i].alpha};
            items.push_back({g, n.screen, drawn, n.clipped, n.clip, n.order});
        }
    }
    return items;
}

std::optional<Vec2> EventSystem::centreOf(GameObject& go) {
    auto r = RectTransform::screenRectOf(go);
    if (!r) return std::nullopt;
    return r->center();
}

// ---------------------------------------------------------------- selection

void EventSystem::setSelected(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before anyone is told, so code run by the notifications already sees the new
    // selection.
    selected_ = go;
    if (old)
        for (auto* s : old->getComponents<Selectable>()) s->setSelected(false);
    // Deselecting the old object may itself have changed the selection; then the newer choice
    // stands and this object is not marked.
    if (go && selected_.get() == go)
        for (auto* s : go->getComponents<Selectable>()) s->setSelected(true);
}

// ---------------------------------------------------------------- pointer steps

void EventSystem::updateHover(GameObject* newEnter) {
    // Tells only the objects whose state changes. Moving from A/B/C to A/B/D sends an exit to C
    // and an enter to D, while A and B stay entered and hear nothing.
    GameObject* current = data_.pointerEnter.get();
    if (!newEnter || !current) {
        // Works on a copy, since an exit handler could cause the list to change during the loop.
        auto hovered = data_.hovered;
        for (auto& h : hovered) execute<IPointerExitHandler>(h.get(), [&](auto& x) { x.onPointerExit(data_); });
        data_.hovered.clear();
        if (!newEnter) {
            data_.pointerEnter = nullptr;
            return;
        }
    }
    if (current == newEnter) return;
    GameObject* common = commonRoot(current, newEnter);
    for (GameObject* g = current; g && g != common; g = g->parent()) {
        execute<IPointerExitHandler>(g, [&](auto& x) { x.onPointerExit(data_); });
        // Also drops entries whose object has been destroyed meanwhile.
        std::erase_if(data_.hovered, [g](const Ref<GameObject>& r) { return r.get() == g || !r; });
    }
    data_.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = g->parent()) {
        execute<IPointerEnterHandler>(g, [&](auto& x) { x.onPointerEnter(data_); });
        data_.hovered.emplace_back(g);
    }
}

void EventSystem::pointerMove(Vec2 pos, GameObject* hit) {
    // Taken before the position is overwritten, or it would always be zero.
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.pointerCurrentRaycast = hit;
    updateHover(hit);
}

void EventSystem::pointerPress(Vec2 pos, GameObject* hit) {
    if (auto* movie = world->service<MoviePlayer>()) movie->touch();
    data_.position = data_.pressPosition = pos;
    data_.delta = {};
    data_.pointerCurrentRaycast = hit;
    data_.eligibleForClick = true;
    data_.dragging = false;
    // Has to be restored before the initialize-potential-drag call below, whose handler may clear
    // it for this press.
    data_.useDragThreshold = true;
    data_.used = false;
    data_.clickCount = 1;
    dragLast_ = pos;

    // A press anywhere but on the selected widget ends the selection (an input field's edit).
    if (handlerOf<Selectable>(hit) != selected_.get()) setSelected(nullptr);

    GameObject* pressed = executeHierarchy<IPointerDownHandler>(hit, [&](auto& x) { x.onPointerDown(data_); });
    // An object that handles only clicks must still take the press, because the release compares
    // this object with the click handler under the pointer.
    if (!pressed) pressed = handlerOf<IPointerClickHandler>(hit);
    data_.pointerPress = pressed;
    data_.rawPointerPress = hit;
    data_.pointerDrag = handlerOf<IDragHandler>(hit);
    execute<IInitializePotentialDragHandler>(data_.pointerDrag.get(),
                                             [&](auto& x) { x.onInitializePotentialDrag(data_); });
    pressed_ = true;
}

void EventSystem::beginDragNow() {
    GameObject* d = data_.pointerDrag.get();
    // A second call during the same drag does nothing, so begin handlers run once for each drag.
    if (!pressed_ || !d || data_.dragging) return;
    execute<IBeginDragHandler>(d, [&](auto& x) { x.onBeginDrag(data_); });
    data_.dragging = true;
    // Dragging something other than what took the press cancels the press.
    if (GameObject* p = data_.pointerPress.get(); p != d) {
        // The up is sent now and the press forgotten, so the later release neither repeats it nor
        // raises a click.
        execute<IPointerUpHandler>(p, [&](auto& x) { x.onPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
        data_.rawPointerPress = nullptr;
    }
}

void EventSystem::pointerDragTo(Vec2 pos, GameObject* hit) {
    if (!pressed_) return;
    // Measured from the last drag step and not from the event's position: in a normal frame
    // pointerMove() has already set that to `pos`, and the difference would be zero.
    const Vec2 moved = pos - dragLast_;
    if (moved.x == 0 && moved.y == 0) return;
    data_.delta = moved;
    data_.position = pos;
    data_.pointerCurrentRaycast = hit;
    dragLast_ = pos;
    GameObject* d = data_.pointerDrag.get();
    if (!d) return;
    if (!data_.dragging) {
        // Travel counts from the press point, so a slow drag made of tiny steps still reaches the
        // threshold.
        const Vec2 travel = pos - data_.pressPosition;
        if (!data_.useDragThreshold || travel.length() >= kDragThreshold) beginDragNow();
    }
    // The step that starts a drag also delivers its first drag event, so the movement that crossed
    // the threshold is not lost.
    if (data_.dragging) execute<IDragHandler>(d, [&](auto& x) { x.onDrag(data_); });
}

void EventSystem::pointerRelease(Vec2 pos, GameObject* hit) {
    data_.position = pos;
    data_.pointerCurrentRaycast = hit;
    if (!pressed_) {
        // An up without a press before it (a script's lone `pointer up`).
        executeHierarchy<IPointerUpHandler>(hit, [&](auto& x) { x.onPointerUp(data_); });
        return;
    }
    GameObject* press = data_.pointerPress.get();
    execute<IPointerUpHandler>(press, [&](auto& x) { x.onPointerUp(data_); });
    // The click handler is searched upwards from the widget under the release. Pressing a button's
    // background and letting go over its label still finds the button, while a release elsewhere
    // gives no click.
    if (press && data_.eligibleForClick && press == handlerOf<IPointerClickHandler>(hit))
        execute<IPointerClickHandler>(press, [&](auto& x) { x.onPointerClick(data_); });
    GameObject* drag = data_.pointerDrag.get();
    const bool wasDragging = drag && data_.dragging;
    // Drop comes before end-drag, and the dragged object stays in the event data for both; it is
    // cleared only afterwards.
    if (wasDragging) executeHierarchy<IDropHandler>(hit, [&](auto& x) { x.onDrop(data_); });
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    if (wasDragging) execute<IEndDragHandler>(drag, [&](auto& x) { x.onEndDrag(data_); });
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    pressed_ = false;
    // What the pointer is over now hears of it, even if the press kept it from noticing.
    if (hit != data_.pointerEnter.get()) updateHover(hit);
}

void EventSystem::pointerLeave() {
    updateHover(nullptr);
    data_.pointerCurrentRaycast = nullptr;
}

void EventSystem::pointerScroll(Vec2 delta, GameObject* hit) {
    data_.scrollDelta = delta;
    executeHierarchy<IScrollHandler>(hit, [&](auto& x) { x.onScroll(data_); });
    // Cleared so that later events sharing this data do not carry an old scroll.
    data_.scrollDelta = {};
}

// ---------------------------------------------------------------- the frame

void EventSystem::colliderPointer(Vec2 pos, bool down) {
    auto tell = [](GameObject* go, bool isDown) {
        if (!go || !go->activeInHierarchy()) return;
        // Collected as references first: a handler may add or destroy components, and a destroyed
        // one then reads as null and is skipped.
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components()) targets.emplace_back(c.get());
        for (auto& r : targets)
            if (Component* c = r.get(); c && c->isActiveAndEnabled()) isDown ? c->onMouseDown() : c->onMouseUp();
    };
    // The up goes to the object that received the down, wherever the pointer is now, so no new
    // pick is made.
    if (!down) {
        tell(mouseDownObject_.get(), false);
        mouseDownObject_ = nullptr;
        return;
    }
    Camera* cam = Camera::main();
    Physics* physics = world->service<Physics>();
    const Input* in = world->service<Input>();
    if (!cam || !physics || !in) return;
    const Vec2 screen = in->screenSize();
    const Camera::Ray ray = cam->screenPointToRay(pos.x, pos.y, screen.x, screen.y);
    Collider* c = physics->pickAt(ray.origin, ray.direction);
    mouseDownObject_ = c ? &c->gameObject() : nullptr;
    tell(mouseDownObject_.get(), true);
}

void EventSystem::onFrameBegin() {
    const Input* in = world->service<Input>();
    // Without a pointer no ray is cast, so the layout that raycast() would have triggered is asked
    // for directly.
    if (!in || !in->pointerPresent()) {
        layout();
        return;
    }
    const Vec2 pos = in->pointerPosition();
    GameObject* hit = raycast(pos);
    pointerMove(pos, hit);
    if (in->pointerWentDown()) {
        colliderPointer(pos, true);
        pointerPress(pos, hit);
    } else if (in->pointerHeld()) {
        pointerDragTo(pos, hit);
    }
    // Separate from the branch above, so a press and release within one frame are both delivered,
    // in that order.
    if (in->pointerWentUp()) {
        pointerRelease(pos, hit);
        colliderPointer(pos, false);
    }
    if (in->scrollDelta().x != 0 || in->scrollDelta().y != 0) pointerScroll(in->scrollDelta(), hit);
}

// Picks up what changed after the frame began; when nothing did, the stale check makes this cheap.
void EventSystem::onLateUpdate() { layout(); }

void EventSystem::onSceneUnloaded() {
    // The gesture is dropped silently: no exit, up or end-drag event is sent for it.
    data_ = PointerEventData{};
    pressed_ = false;
    selected_ = nullptr;
    mouseDownObject_ = nullptr;
}

// ---------------------------------------------------------------- scripted gestures

bool EventSystem::reachable(GameObject& go, std::string& why) {
    if (!go.activeInHierarchy()) {
        why = "it is inactive";
        return false;
    }
    // Climbs all the way up even after finding a canvas, since a disabled one further above hides
    // the widget too.
    bool underCanvas = false;
    for (GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) {
            underCanvas = true;
            if (!c->enabled()) {
                why = "its canvas " + g->path() + " is disabled";
                return false;
            }
        }
    if (!underCanvas) {
        why = "it is not under a canvas";
        return false;
    }
    return true;
}

GameObject* EventSystem::pressTarget(GameObject& go, Vec2 at, std::string& why) {
    const auto hits = raycastAll(at);
    if (!hits.empty()) {
        // A hit on a descendant is accepted, so a label lying on a button does not count as
        // covering it.
        if (hits.front() != &go && !hits.front()->isChildOf(&go)) {
            why = "it is covered by " + hits.front()->path();
            return nullptr;
        }
        return hits.front();
    }
    // Nothing catches rays there: the widget itself takes the press (a handler without a
    // graphic), unless rays could not reach it anyway.
    if (!CanvasGroup::effective(go).blocksRaycasts) {
        why = "its canvas group lets pointer rays through";
        return nullptr;
    }
    for (GameObject* a = go.parent(); a; a = a->parent())
        if (auto* sr = a->getComponent<ScrollRect>(); sr && sr->isActiveAndEnabled() && !sr->viewRect().contains(at)) {
            why = "it is scrolled out of the view of " + a->path();
            return nullptr;
        }
    return &go;
}

bool EventSystem::click(GameObject& go, std::string& why) {
    if (!reachable(go, why)) return false;
    const Vec2 c = *centreOf(go);
    GameObject* target = pressTarget(go, c, why);
    if (!target) return false;
    // Asks only the nearest selectable at or above the target; a widget without any is clicked
    // without this test.
    for (GameObject* g = target; g; g = g->parent()) {
        auto sel = handlersOn<Selectable>(*g);
        if (sel.empty()) continue;
        if (!sel.front()->isInteractable()) {
            why = "it is not interactable";
            return false;
        }
        break;
    }
    pointerMove(c, target);
    pointerPress(c, target);
    pointerRelease(c, target);
    // Leaves no hover behind, so the next gesture starts with nothing entered.
    pointerLeave();
    return true;
}

bool EventSystem::dragTo(GameObject& from, GameObject& to, std::string& why) {
    if (!reachable(from, why)) return false;
    if (!reachable(to, why)) {
        why = "the target: " + why;
        return false;
    }
    const Vec2 a = *centreOf(from);
    const Vec2 b = *centreOf(to);
    GameObject* source = pressTarget(from, a, why);
    if (!source) return false;
    pointerMove(a, source);
    pointerPress(a, source);
    // Starts the drag outright, so two widgets closer together than the drag threshold still work.
    beginDragNow();
    GameObject* over = raycast(b);
    pointerDragTo(b, over ? over : &to);
    // The drag step may have moved widgets (the dragged one under the pointer): look again.
    over = raycast(b);
    // With nothing catching rays at the end point, the named target itself receives the drop.
    if (!over) over = &to;
    pointerMove(b, over);
    pointerRelease(b, over);
    pointerLeave();
    return true;
}

bool EventSystem::enter(GameObject& go, std::string& why) {
    if (!reachable(go, why)) return false;
    // Uses the object directly without a ray, so a covered widget can be entered as well. The
    // hover lasts until a later step changes it.
    pointerMove(*centreOf(go), &go);
    return true;
}

bool EventSystem::exit(GameObject& go, std::string& why) {
    if (!reachable(go, why)) return false;
    bool hovering = false;
    for (auto& h : data_.hovered)
        if (h.get() == &go) hovering = true;
    // If the object is hovered, the whole entered chain leaves with it; otherwise only its own
    // handlers are told.
    if (hovering)
        pointerLeave();
    else
        execute<IPointerExitHandler>(&go, [&](auto& x) { x.onPointerExit(data_); });
    return true;
}

bool EventSystem::down(GameObject& go, std::string& why) {
    if (!reachable(go, why)) return false;
    // The press stays open until an `up` or another release, and neither covering widgets nor
    // interactability are tested here.
    pointerPress(*centreOf(go), &go);
    return true;
}

bool EventSystem::up(GameObject& go, std::string& why) {
    if (!reachable(go, why)) return false;
    pointerRelease(*centreOf(go), &go);
    return true;
}

} // namespace engine
