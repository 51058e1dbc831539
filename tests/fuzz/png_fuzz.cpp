// The PNG decoder: an input is a file's bytes. A decoded image must be within the size limit,
// hold exactly its pixels, and survive a round trip through the encoder.
#include "FuzzSupport.h"

#include <cstdlib>
#include <vector>

#include "engine/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!engine::decodePng(bytes, w, h, rgba, &why)) {
        if (w != 0 || h != 0 || !rgba.empty() || why.empty()) std::abort();
        return 0;
    }
    if (w <= 0 || h <= 0 || w > engine::kMaxPngSide || h > engine::kMaxPngSide) std::abort();
    if (rgba.size() != std::size_t(w) * std::size_t(h) * 4) std::abort();
    // Round trips of small images only: large ones cost time, not coverage.
    if (std::size_t(w) * std::size_t(h) <= 64 * 64) {
        std::vector<uint8_t> png, back;
        int w2 = 0, h2 = 0;
        if (!engine::encodePng(w, h, rgba, png) || !engine::decodePng(png, w2, h2, back)) std::abort();
        if (w2 != w || h2 != h || back != rgba) std::abort();
    }
    return 0;
}
