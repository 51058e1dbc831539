/*
 * Checks that the PNG decoder refuses an image by its declared size, accepts one exactly at the
 * limit, and names the reason for bytes it cannot read. The helpers encode a real 1 x 1 image,
 * overwrite the size in its header and recompute the header's checksum, so the size is the thing
 * left to object to.
 */
#include "engine/Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

uint32_t crc32(const uint8_t* p, std::size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0 - (c & 1) is all ones for a set low bit and zero otherwise, so the constant is mixed
        // in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG stores numbers with the highest byte first, hence the shifts 24, 16, 8, 0.
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

/// A valid PNG of a 1 x 1 image whose header declares `w` x `h` (with a correct checksum): what a
/// hostile thumbnail looks like before any pixel is unpacked.
std::vector<uint8_t> withDeclaredSize(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png;
    EXPECT_TRUE(engine::encodePng(1, 1, {1, 2, 3, 4}, png));
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, then the CRC.
    std::vector<uint8_t> ihdr(png.begin() + 12, png.begin() + 12 + 17);
    ihdr[4] = ihdr[5] = ihdr[6] = ihdr[7] = ihdr[8] = ihdr[9] = ihdr[10] = ihdr[11] = 0;
    std::vector<uint8_t> size;
    put32(size, w);
    put32(size, h);
    std::copy(size.begin(), size.end(), ihdr.begin() + 4);
    std::copy(ihdr.begin(), ihdr.end(), png.begin() + 12);
    std::vector<uint8_t> crc;
    // The checksum covers the chunk's type and data but not its length, which is why ihdr starts
    // at byte 12 and not at 8.
    put32(crc, crc32(ihdr.data(), ihdr.size()));
    std::copy(crc.begin(), crc.end(), png.begin() + 29);
    return png;
}

} // namespace

TEST(Png, DeclaredSizesOverTheLimitAreRefusedBeforeDecoding) {
    struct Case {
        uint32_t w, h;
        const char* why;
    };
    // The last row is 2^31 pixels, one more than a 32-bit int can hold.
    const Case cases[] = {
        {100000, 100000, "100000 x 100000 pixels, larger than the 8192 x 8192"},
        {8193, 1, "8193 x 1 pixels"},
        {1, 8193, "1 x 8193 pixels"},
        {65536, 32768, "65536 x 32768 pixels"},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        // The outputs start with values other than the expected ones, so the checks below prove
        // that a refusal resets them.
        std::vector<uint8_t> rgba{9};
        std::string why;
        EXPECT_FALSE(engine::decodePng(withDeclaredSize(c.w, c.h), w, h, rgba, &why)) << c.w << "x" << c.h;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(rgba.empty());
    }
}

TEST(Png, ImagesAtTheLimitDecodeAndDamagedOnesSaySo) {
    std::vector<uint8_t> png, rgba(std::size_t(engine::kMaxPngSide) * 4, 200);
    ASSERT_TRUE(engine::encodePng(engine::kMaxPngSide, 1, rgba, png));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(engine::decodePng(png, w, h, back));
    EXPECT_EQ(w, engine::kMaxPngSide);
    EXPECT_EQ(back, rgba);

    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // 40 bytes keep the signature and the whole header chunk (8 + 25 = 33) and break off inside
    // the next chunk.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
    const Case cases[] = {
        {{'G', 'I', 'F', '8'}, "is not a PNG image"},
        {{}, "is not a PNG image"},
        {cut, "is a damaged PNG image"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(engine::decodePng(c.bytes, w, h, back, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}
