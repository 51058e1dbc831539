/*
 * Registers the sprite, tint, flips and sorting order as reflected fields; the component holds
 * data and does no drawing itself.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::bind(Binder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}
RR_REGISTER(SpriteRenderer)

} // namespace engine
