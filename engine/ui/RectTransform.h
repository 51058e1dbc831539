#pragma once
// A widget's rectangle, laid out inside its parent's: anchors (fractions of the parent's rect),
// a pivot (fraction of its own rect), the pivot's offset from the anchor point, and the size
// beyond the anchors' span. The rect drives the object's local position (x, y) so that world
// positions of widgets are screen pixels, as the canvas maps its units onto the screen; moving
// the object (position, parent) moves the anchored position with it.
//
// An object under a canvas without a RectTransform covers its parent's rect.
#include <optional>

#include "engine/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
    RR_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    /// Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    /// Sets the size along x (axis 0) or y (axis 1) whatever the anchors.
    void setSizeWithCurrentAnchors(int axis, float size);

    /// The rect in the object's own units, relative to the pivot (empty when not under a canvas).
    Rect rect() const;
    /// The rect on the screen in pixels.
    Rect screenRect() const;

    void awake() override;

    /// The rect of any object in its own units: a root canvas's screen in canvas units, a
    /// RectTransform's laid-out rect, or the parent's rect for an object without one. Brings the
    /// positions of the object and its ancestors up to date. Nothing when not under a canvas.
    static std::optional<Rect> localRectOf(GameObject& go);
    /// The screen rect (the bounding box of the local rect's corners as the object's transform
    /// places them). Nothing when not under a canvas.
    static std::optional<Rect> screenRectOf(GameObject& go);
    /// The local rect of `go` given its parent's local rect (`go` is not a root canvas).
    static Rect layoutIn(GameObject& go, const Rect& parentRect);
    /// The same with `go`'s RectTransform already looked up (nullptr when it has none).
    static Rect layoutWith(GameObject& go, const RectTransform* rt, const Rect& parentRect);
    /// Maps a local rect of `go` to the screen.
    static Rect toScreen(const GameObject& go, const Rect& local);

private:
    Rect syncTo(const Rect& parentRect) const;
    void syncNow() const;
    void set(Vec2& field, Vec2 v);

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
    // The anchored position follows the transform: when the object's local position differs
    // from what the last layout wrote, someone moved it and the offset is taken from there.
    mutable Vec2 anchored_{};
    mutable Vec2 lastLocal_{};
    mutable bool synced_ = false;
};

} // namespace engine
