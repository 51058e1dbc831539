#pragma once
// The root of a widget tree. A root canvas (no canvas above it) covers the screen: its units
// are reference pixels, scaled so that the reference resolution fits the screen (matching the
// width, the height or a mix of both, in log space; or, expanding, whichever of the two fits). Canvases draw by
// `sortingOrder`, lower first, then in hierarchy order; a nested canvas draws with its parent unless it overrides the
// sorting. A disabled canvas hides (and so blocks nothing of) its whole tree.
#include "engine/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class EventSystem;

class Canvas : public Component {
    RR_COMPONENT(Canvas, Component)
public:
    ~Canvas() override;
    /// Joins the event system's list of canvases: layout and hit tests start from that list.
    void awake() override;

    /// Expand: the reference resolution fits inside the screen (the smaller of the width and the
    /// height ratios), so a layout made for it keeps all of itself on a wider or narrower screen,
    /// the spare room going to the stretched and corner-anchored widgets.
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, Expand = 2 };

    int sortingOrder = 0;
    bool overrideSorting = false; ///< a nested canvas sorts by its own order
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0; ///< 0 follows the width, 1 the height
    float scaleFactor = 1;        ///< the scale in constant-pixel-size mode

    /// Screen pixels per canvas unit now.
    float currentScale() const;
    /// No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// The order this canvas's widgets draw at (its own or its parent canvas's).
    int effectiveSortingOrder() const;

    /// Places a root canvas over the screen (position at the screen's centre, scale) and returns
    /// its rect in canvas units.
    Rect driveRoot();

private:
    friend class EventSystem;
    EventSystem* events_ = nullptr; // the event system that lists this canvas
};

} // namespace engine
