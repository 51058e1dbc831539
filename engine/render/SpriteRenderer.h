#pragma once
// Shows a sprite in the world at its object's pose, one world unit per 100 pixels, tinted by
// `color`; higher `sortingOrder` draws on top.
#include "engine/Reflect.h"

namespace engine {

class SpriteRenderer : public Component {
    RR_COMPONENT(SpriteRenderer, Component)
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

} // namespace engine
