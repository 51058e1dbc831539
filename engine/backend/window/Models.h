#pragma once
// Composite models built from primitives: each part is a primitive with a pose inside the model
// and a colour factor applied to the renderer's colour.
#include <string>
#include <vector>

#include "engine/backend/window/GlRenderer.h"

namespace engine::gl {

struct ModelPart {
    Primitive primitive;
    Vec3 position;
    Vec3 euler;
    Vec3 scale{1, 1, 1};
    Color tint = Color::white();  ///< multiplies the renderer's colour
    bool ownColor = false;        ///< use `tint` as the colour itself
};

/// The parts of a mesh name: a primitive ("box", "cylinder", "sphere", "plane", "quad") is one
/// part; a model name ("locomotive", "wagon", "rail", ...) several; unknown names draw a box.
const std::vector<ModelPart>& modelParts(const std::string& mesh);

} // namespace engine::gl
