#pragma once
// The event system: lays out the canvases, hit-tests widgets, routes the pointer to handlers
// (enter/exit, down/up/click, drag begin/drag/end, drop, scroll), keeps the selection, and lists
// what the window draws.
//
// Order on screen: canvases by sorting order (lower first), then hierarchy order; inside a
// canvas, hierarchy order (children over their parent, later siblings over earlier ones). A hit
// is a widget whose screen rect contains the point, that catches rays (an enabled graphic with
// raycastTarget; an object without any graphic when it has a pointer handler) and whose canvas
// groups block rays. Events go from the topmost hit to the nearest object up the hierarchy that
// handles them.
//
// Each frame, right after the input latch, the pointer reported by a backend is processed: hover,
// press, drag (after a movement of kDragThreshold pixels, unless the dragged widget clears the
// threshold), release with click, drop and end of drag. A press also goes to the collider under
// the pointer (onMouseDown / onMouseUp) through the main camera, independently of the widgets.
// Scripts drive the same steps directly (click, dragTo, enter, exit, down, up).
#include <optional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;

/// One graphic to draw, in drawing order.
struct UIDrawItem {
    Graphic* graphic = nullptr; ///< Image, RawImage or Text (check with dynamic_cast)
    Rect rect;                  ///< screen pixels
    Color color;                ///< colour, tint, fade and canvas-group alpha combined
    bool clipped = false;       ///< under a scroll view: draw only inside `clip`
    Rect clip;
    int sortingOrder = 0;
};

class EventSystem : public Service {
public:
    static constexpr float kDragThreshold = 10;

    // ---- hit testing and drawing
    /// Every widget hit at a screen point, topmost first.
    std::vector<GameObject*> raycastAll(Vec2 screenPos);
    GameObject* raycast(Vec2 screenPos);
    std::vector<UIDrawItem> drawList();
    /// Brings every widget's rect and position up to date (done each frame): only when something
    /// under a canvas changed since the last time (a rect, a move, activation, a component or
    /// object added or removed, the screen size, a canvas's own settings).
    void layout();
    /// How many times the widgets were laid out.
    uint64_t layoutCount() const { return layoutCount_; }
    /// The centre of a widget on the screen; nothing when it is not under a canvas.
    static std::optional<Vec2> centreOf(GameObject& go);

    // ---- selection and pointer state
    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* go);
    GameObject* hovered() const { return data_.pointerEnter.get(); }
    bool isPointerOverWidget() const { return hovered() != nullptr; }
    const PointerEventData& pointer() const { return data_; }

    // ---- pointer steps, shared by the frame processing and scripted gestures; `hit` is the
    // widget under the pointer (or the one a script names)
    void pointerMove(Vec2 pos, GameObject* hit);
    void pointerPress(Vec2 pos, GameObject* hit);
    /// A movement while pressed: begins the drag once past the threshold, then drags.
    void pointerDragTo(Vec2 pos, GameObject* hit);
    /// Begins the drag of the pressed widget at once, whatever the threshold.
    void beginDragNow();
    void pointerRelease(Vec2 pos, GameObject* hit);
    /// The pointer leaves (a finger lifted): exit to everything hovered.
    void pointerLeave();
    void pointerScroll(Vec2 delta, GameObject* hit);

    // ---- scripted gestures; false, with the reason, when ignored
    /// A completed click at the widget's centre as a player makes it: enter, down, up, click,
    /// exit. Ignored when inactive, not interactable, hidden, or covered by another widget.
    bool click(GameObject& go, std::string& why);
    /// Press on `from`, begin the drag, one drag step to `to`'s centre, release there.
    bool dragTo(GameObject& from, GameObject& to, std::string& why);
    bool enter(GameObject& go, std::string& why);
    bool exit(GameObject& go, std::string& why);
    bool down(GameObject& go, std::string& why);
    bool up(GameObject& go, std::string& why);

    // ---- handlers
    /// The active, enabled components of `go` implementing I.
    template <class I> static std::vector<I*> handlersOn(const GameObject& go);
    /// The nearest object from `go` up that handles I.
    template <class I> static GameObject* handlerOf(GameObject* go);
    /// Calls f on every handler of I on `go`; whether there was one.
    template <class I, class F> static bool execute(GameObject* go, F&& f);
    /// execute on handlerOf(go); returns that object.
    template <class I, class F> static GameObject* executeHierarchy(GameObject* go, F&& f);

    /// Where an object's local space lands in the world (screen pixels for widgets).
    struct Affine {
        Vec3 t;
        Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1}; ///< columns of the linear part
        Vec3 apply(Vec3 v) const { return t + cx * v.x + cy * v.y + cz * v.z; }
        /// This transform followed by a child's local position, rotation and scale.
        Affine child(const GameObject& g) const;
        static Affine of(const GameObject& g);
    };

    void onFrameBegin() override;
    void onLateUpdate() override;
    void onSceneUnloaded() override;
    ~EventSystem() override;

    /// Canvases list themselves when they awake and leave when destroyed; widgets are only
    /// looked for under them.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

private:
    // One laid-out widget, in drawing order. Canvas groups and what catches rays are read when
    // hit testing or drawing, from the live components: they are plain fields, set any time.
    struct Node {
        GameObject* go;
        Rect screen;
        bool clipped;
        Rect clip;
        int order;
        int parent; ///< the parent's node, -1 for a layer's root
    };
    /// A canvas's settings as the last layout used them.
    struct CanvasSettings {
        const Canvas* canvas;
        bool enabled, overrideSorting;
        int sortingOrder, scaleMode;
        Vec2 referenceResolution;
        float matchWidthOrHeight, scaleFactor;
        bool operator==(const CanvasSettings&) const = default;
    };
    static CanvasSettings settingsOf(const Canvas& c);
    bool layoutStale() const;
    void collect(std::vector<Node>& out);
    void visit(GameObject& g, const Rect& local, const Affine& place, bool clipped, Rect clip, int order, int parent,
               bool layerRoot, std::vector<Node>& out);
    void findLayers(std::vector<std::pair<Canvas*, int>>& layers);
    /// The canvas-group state of every node of nodes_.
    std::vector<CanvasGroup::State> groupStates() const;
    void updateHover(GameObject* newEnter);
    /// Whether a widget can be reached by the pointer at all (active, shown, blocking rays).
    bool reachable(GameObject& go, std::string& why);
    /// What a press at `at` aimed at `go` hits: `go` or a child of it; nullptr (with the reason)
    /// when something else covers it there.
    GameObject* pressTarget(GameObject& go, Vec2 at, std::string& why);
    void colliderPointer(Vec2 pos, bool down);

    std::vector<Canvas*> canvases_; // awake canvases, in the order they awoke
    // The last layout and what it was made from.
    std::vector<Node> nodes_;
    bool laidOut_ = false;
    uint64_t laidOutVersion_ = 0;
    Vec2 laidOutScreen_;
    std::vector<CanvasSettings> laidOutCanvases_;
    uint64_t layoutCount_ = 0;
    PointerEventData data_;
    bool pressed_ = false;
    Vec2 dragLast_;
    Ref<GameObject> selected_;
    Ref<GameObject> mouseDownObject_;
};

// ---- templates

template <class I> std::vector<I*> EventSystem::handlersOn(const GameObject& go) {
    std::vector<I*> out;
    for (auto& c : go.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
}

template <class I> GameObject* EventSystem::handlerOf(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (!handlersOn<I>(*g).empty()) return g;
    return nullptr;
}

template <class I, class F> bool EventSystem::execute(GameObject* go, F&& f) {
    if (!go) return false;
    // Handles first: a handler may disable or destroy the others.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    return !targets.empty();
}

template <class I, class F> GameObject* EventSystem::executeHierarchy(GameObject* go, F&& f) {
    GameObject* h = handlerOf<I>(go);
    if (h) execute<I>(h, std::forward<F>(f));
    return h;
}

} // namespace engine
