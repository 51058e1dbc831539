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

// Appends to whatever the vector already holds, so the caller must hand it an empty one; `context`
// is the output vector that encodePng passes through stb.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

bool isPng(const std::vector<uint8_t>& bytes) {
    // The size test comes first because std::equal would otherwise read past the end of a shorter
    // buffer.
    return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
    out.clear();
    // Dividing instead of multiplying keeps the test itself from overflowing: with h = 1000, w may
    // be at most 536870, so w * h * 4 and the row stride still fit an int.
    if (w <= 0 || h <= 0 || w > INT_MAX / 4 / h) return false;
    // stb gets a bare pointer with no length, so the buffer must match the dimensions exactly.
    if (rgba.size() != std::size_t(w) * std::size_t(h) * 4) return false;
    if (!stbi_write_png_to_func(appendBytes, &out, w, h, 4, rgba.data(), w * 4)) {
        out.clear();
        return false;
    }
    return true;
}

bool decodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba, std::string* why) {
    // Cleared up front so that every failure below leaves zero dimensions and no pixels.
    w = h = 0;
    rgba.clear();
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!isPng(bytes)) return fail("is not a PNG image");
    if (bytes.size() > std::size_t(INT_MAX)) return fail("is a PNG file too large to read");
    // The header chunk comes first: its width and height, big-endian, follow the signature,
    // the chunk length and "IHDR".
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return fail("is a damaged PNG image (no header chunk)");
    // Each byte is widened before its shift, since a top byte of 128 or more would overflow a
    // signed int; bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](std::size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const uint32_t declaredW = be32(16), declaredH = be32(20);
    // Compared unsigned and before decoding, so a huge declared size is refused before stb
    // allocates pixels for it.
    if (declaredW > uint32_t(kMaxPngSide) || declaredH > uint32_t(kMaxPngSide))
        return fail("is a PNG image of " + std::to_string(declaredW) + " x " + std::to_string(declaredH) +
                    " pixels, larger than the " + std::to_string(kMaxPngSide) + " x " + std::to_string(kMaxPngSide) +
                    " the game reads");
    int x = 0, y = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file stores; `channels` only receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &x, &y, &channels, 4);
    if (!pixels) {
        // stb leaves the reason unset for some failures.
        const char* reason = stbi_failure_reason();
        return fail(std::string("is a damaged PNG image (") + (reason ? reason : "unreadable data") + ")");
    }
    rgba.assign(pixels, pixels + std::size_t(x) * std::size_t(y) * 4);
    stbi_image_free(pixels);
    w = x;
    h = y;
    return true;
}

} // namespace engine
