#pragma once
// A texture drawn over the widget's rect (thumbnails, camera pictures).
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    RR_COMPONENT(RawImage, Graphic)
public:
    TextureRef texture;
    /// The part of the texture shown, as fractions of its width and height.
    Vec2 uvMin{0, 0}, uvMax{1, 1};
};

} // namespace engine
