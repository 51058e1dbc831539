#pragma once
// PNG encoding and decoding of 8-bit RGBA images (row 0 at the top), for thumbnails and
// screenshots. Game code reaches images through engine::Texture; only these two calls know
// the file format.
#include <cstdint>
#include <vector>

namespace engine {

/// True when `bytes` start with the eight-byte PNG signature.
bool isPng(const std::vector<uint8_t>& bytes);

/// Encodes a w × h RGBA image (w·h·4 bytes) as PNG into `out`. False, with `out` cleared, when
/// the size is not positive or `rgba` does not hold exactly w·h·4 bytes.
bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out);

/// Decodes PNG bytes into RGBA (any colour type is converted). The signature is checked first:
/// bytes that are not a PNG, or a damaged PNG, give false with w = h = 0 and `rgba` cleared.
bool decodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba);

} // namespace engine
