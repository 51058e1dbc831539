// PNG through stb_image / stb_image_write (Debian's libstb, which carries the implementations).
#include "engine/Png.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

bool isPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
    out.clear();
    if (w <= 0 || h <= 0 || w > INT_MAX / 4 / h) return false;
    if (rgba.size() != std::size_t(w) * std::size_t(h) * 4) return false;
    if (!stbi_write_png_to_func(appendBytes, &out, w, h, 4, rgba.data(), w * 4)) {
        out.clear();
        return false;
    }
    return true;
}

bool decodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba) {
    w = h = 0;
    rgba.clear();
    if (!isPng(bytes) || bytes.size() > std::size_t(INT_MAX)) return false;
    int x = 0, y = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &x, &y, &channels, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + std::size_t(x) * std::size_t(y) * 4);
    stbi_image_free(pixels);
    w = x;
    h = y;
    return true;
}

} // namespace engine
