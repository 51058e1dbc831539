#pragma once
// Shows a mesh at its object's pose: a primitive ("box", "cylinder", "sphere", "plane", unit
// sized and centred) or a generated model by name, tinted by `color`, optionally textured.
#include <string>
#include <string_view>

#include "engine/Reflect.h"

namespace engine {

class MeshRenderer : public Component {
    RR_COMPONENT(MeshRenderer, Component)
public:
    std::string mesh = "box";
    Color color = Color::white();
    TextureRef texture;

    /// One of the built-in primitives (anything else names a model).
    static bool isPrimitive(std::string_view meshName);
};

} // namespace engine
