/*
 * Registers the mesh name, tint and texture as reflected fields, and tells primitives from model
 * names by exact, case-sensitive comparison.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("texture", &MeshRenderer::texture);
}
RR_REGISTER(MeshRenderer)

bool MeshRenderer::isPrimitive(std::string_view m) {
    return m == "box" || m == "cylinder" || m == "sphere" || m == "plane";
}

} // namespace engine
