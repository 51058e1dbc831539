// Writes the desktop icon (a square PNG): the front of a red locomotive on rails under a sky,
// drawn from a few shapes so the icon needs no binary file in the tree.
// usage: make_icon OUT.png [SIZE]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

struct Canvas {
    int size;
    std::vector<uint8_t> px;
    explicit Canvas(int s) : size(s), px(std::size_t(s) * std::size_t(s) * 4, 0) {}

    void blend(int x, int y, Rgba c, float cover) {
        if (x < 0 || y < 0 || x >= size || y >= size || cover <= 0) return;
        uint8_t* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
        const float a = std::min(1.0f, cover) * float(c.a) / 255.0f;
        const uint8_t col[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(float(p[i]) * (1 - a) + float(col[i]) * a));
        p[3] = uint8_t(std::min(255L, std::lround(float(p[3]) * (1 - a) + 255.0f * a)));
    }

    // Fills every pixel whose centre (in 0..1 units, y down) satisfies `inside`, 4x4 supersampled.
    template <class F> void fill(Rgba c, F inside) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside((float(x) + (float(sx) + 0.5f) / 4) / float(size),
                                   (float(y) + (float(sy) + 0.5f) / 4) / float(size)))
                            ++hits;
                blend(x, y, c, float(hits) / 16.0f);
            }
    }
};

// A rectangle with rounded corners of radius r (0..1 units).
bool roundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE must be 16..1024\n");
        return 2;
    }
    Canvas c(size);
    // Sky and ground on a rounded tile.
    c.fill({86, 160, 222, 255}, [](float x, float y) { return roundRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.16f); });
    c.fill({88, 150, 72, 255},
           [](float x, float y) { return y > 0.68f && roundRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.16f); });
    // Two rails meeting towards the horizon, with sleepers.
    auto rail = [](float x, float y, float side) {
        if (y < 0.68f || y > 0.95f) return false;
        const float t = (y - 0.68f) / 0.27f;
        const float centre = 0.5f + side * (0.12f + 0.22f * t);
        return std::fabs(x - centre) < 0.012f + 0.01f * t;
    };
    c.fill({120, 90, 60, 255}, [](float x, float y) {
        for (float sy : {0.74f, 0.82f, 0.91f})
            if (std::fabs(y - sy) < 0.012f + (sy - 0.68f) * 0.03f) {
                const float t = (sy - 0.68f) / 0.27f;
                return std::fabs(x - 0.5f) < 0.16f + 0.26f * t;
            }
        return false;
    });
    c.fill({60, 60, 66, 255}, [&](float x, float y) { return rail(x, y, -1) || rail(x, y, 1); });
    // The locomotive's front: body, roof, window, headlight, buffer beam.
    c.fill({206, 40, 36, 255}, [](float x, float y) { return roundRect(x, y, 0.27f, 0.24f, 0.73f, 0.76f, 0.06f); });
    c.fill({150, 24, 24, 255}, [](float x, float y) { return roundRect(x, y, 0.24f, 0.18f, 0.76f, 0.28f, 0.05f); });
    c.fill({210, 236, 250, 255}, [](float x, float y) { return roundRect(x, y, 0.34f, 0.32f, 0.66f, 0.48f, 0.03f); });
    c.fill({255, 236, 140, 255},
           [](float x, float y) { return (x - 0.5f) * (x - 0.5f) + (y - 0.60f) * (y - 0.60f) < 0.055f * 0.055f; });
    c.fill({40, 40, 44, 255}, [](float x, float y) { return roundRect(x, y, 0.24f, 0.72f, 0.76f, 0.80f, 0.02f); });
    if (!stbi_write_png(argv[1], size, size, 4, c.px.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
