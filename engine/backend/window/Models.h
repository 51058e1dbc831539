#pragma once
// Composite models built from primitives: each part is a primitive with a pose inside the model,
// a colour rule, an optional glow and an optional ground material. The model names and their
// conventions are listed in docs/models.md.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/window/GlRenderer.h"

namespace engine::gl {

/// How a part's colour follows the MeshRenderer's colour.
enum class Paint : uint8_t {
    Tint,  ///< the renderer's colour times `tint`
    Own,   ///< `tint` itself, whatever the renderer's colour
    Body,  ///< the renderer's colour, or `tint` while the renderer keeps the default white
};

/// A part that moves with the state of the animator governing its model (docs/models.md).
enum class PartMotion : uint8_t {
    None,
    Door,     ///< slides by `motion` while the doors are open (bool "open_trainDoors")
    LegLeft,  ///< swings about x at the joint `motion` while walking (bool "isWalking")
    LegRight, ///< the same, half a stride later
    ArmLeft,  ///< swings against the leg on its side
    ArmRight,
};

struct ModelPart {
    Primitive primitive;
    Vec3 position;
    Vec3 euler;
    Vec3 scale{1, 1, 1};
    Color tint = Color::white();
    Paint paint = Paint::Tint;
    float glow = 0;       ///< 1: a lamp, drawn at full brightness by day and night
    float nightGlow = 0;  ///< a lit window: glows more as the scene gets darker
    Material material = Material::None;
    PartMotion moves = PartMotion::None;
    Vec3 motion{}; ///< a door's slide when open, a limb's joint
};

/// A light a model carries (headlamps), in the model's space.
struct ModelLight {
    Vec3 position;
    Color color;
    float range = 12;
    float intensity = 1;
};

struct Model {
    std::vector<ModelPart> parts;
    std::vector<ModelLight> lights;
    Vec3 centre; ///< a sphere around every part, in the model's space
    float radius = 0;
    /// The parts drawn from afar: the larger ones (small details are left out), and from far
    /// away only the largest.
    std::vector<ModelPart> coarse, tiny;
};

/// The model of a mesh name: a primitive ("box", "cylinder", "sphere", "plane", "quad") is one
/// part; a model name ("locomotive", "rail_curve_20_90", ...) several; unknown names draw a box.
/// Models with variants ("tree", "house", ...) pick one from `seed`.
const Model& model(const std::string& mesh, uint32_t seed = 0);

/// Whether `mesh` names a generated model or a primitive (not the stand-in box).
bool isKnownModel(const std::string& mesh);
/// Whether the model of `mesh` has seeded variants.
bool hasVariants(const std::string& mesh);

/// The parts of a mesh name (the first variant).
inline const std::vector<ModelPart>& modelParts(const std::string& mesh) { return model(mesh).parts; }

} // namespace engine::gl
