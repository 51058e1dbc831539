#pragma once
// A light: directional (its object's forward is the direction the light travels) or a point
// light that fades out at its range.
#include "engine/Reflect.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
    RR_COMPONENT(Light, Component)
public:
    LightType lightType = LightType::Directional;
    float intensity = 1;
    Color color = Color::white();
    float range = 10; ///< metres, point lights only
};

} // namespace engine
