/*
 * Exposes the image's texture and its shown region to binding.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::bind(Binder<RawImage>& b) {
    b.field("texture", &RawImage::texture).field("uvMin", &RawImage::uvMin).field("uvMax", &RawImage::uvMax);
}
RR_REGISTER(RawImage)

} // namespace engine
