#pragma once
// A scroll view: dragging (or the wheel) moves the content inside the viewport along the
// enabled axes, kept so that the content never leaves a gap at an edge (unless unrestricted).
// The normalized position is 0..1 per axis: x 0 shows the content's left edge, y 0 its bottom.
// Widgets under a scroll view draw and catch rays only inside its viewport.
#include "engine/ui/EventData.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    RR_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< this object's rect when left empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic; ///< elastic behaves as clamped
    float scrollSensitivity = 1;
    UIEvent<Vec2> onValueChanged{"onValueChanged"};

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);
    /// The viewport's screen rect (what clips the content).
    Rect viewRect() const;

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void onScroll(PointerEventData& e) override;

private:
    /// Moves the content by a screen offset, keeps it in bounds, reports a change.
    void moveContent(Vec2 screenDelta, bool clamp);
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    bool dragging_ = false;
};

} // namespace engine
