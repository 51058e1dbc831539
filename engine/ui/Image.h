#pragma once
// A sprite drawn over the widget's rect, tinted by its colour; a filled image shows only the
// `fillAmount` part (progress bars), cut horizontally, vertically or radially.
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    RR_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0; ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the start edge
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void setFillAmount(float v) { fillAmount_ = clamp01(v); }

    /// Sizes the rect to the sprite's pixel size (the anchors collapse to anchorMin).
    void setNativeSize();

private:
    float fillAmount_ = 1;
};

} // namespace engine
