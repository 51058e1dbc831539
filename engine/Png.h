#pragma once
// PNG encoding and decoding of 8-bit RGBA images (row 0 at the top), for thumbnails and
// screenshots. Game code reaches images through engine::Texture; only these two calls know
// the file format.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// True when `bytes` start with the eight-byte PNG signature.
bool isPng(const std::vector<uint8_t>& bytes);

/// Encodes a w × h RGBA image (w·h·4 bytes) as PNG into `out`. False, with `out` cleared, when
/// the size is not positive or `rgba` does not hold exactly w·h·4 bytes.
bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out);

/// The largest width and height decoded: a few bytes of PNG can declare an image of gigabytes,
/// so the declared size is checked before any pixel is unpacked.
inline constexpr int kMaxPngSide = 8192;

/// Decodes PNG bytes into RGBA (any colour type is converted). The signature is checked first:
/// bytes that are not a PNG, a damaged PNG, or an image wider or taller than kMaxPngSide give
/// false with w = h = 0, `rgba` cleared and, with `why`, the reason ("is not a PNG image", ...).
bool decodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
               std::string* why = nullptr);

} // namespace engine
