// Generates the game's assets: synthesised sounds (WAV), simple UI images (PNG), tileable ground
// textures (PNG) and the short splash movies (MP4). Nothing is drawn or recorded by hand; run
// by the build into build/assets/.
//
//   make_assets OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = kTau / 2;

// Writes 16-bit mono PCM. The integers go out in the machine's own byte order, and WAV expects
// little-endian, so the code relies on a little-endian host.
void writeWav(const fs::path& file, const std::vector<float>& samples) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = uint32_t(samples.size() * 2);
    // The RIFF size counts everything after itself: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + data); out.write("WAVE", 4);
    // In order: chunk size, PCM format, one channel, sample rate, bytes a second, bytes a sample,
    // bits a sample. A change of channels or sample width has to be made in the last four together
    // and in the data size above.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(data);
    for (float s : samples) {
        // Mixed waves can go past 1, and the clamp stops them from wrapping around in 16 bits.
        // Full scale is 32000, so 0.5 becomes 16000.
        auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
        u16(uint16_t(v));
    }
}

// Calls f once for each sample, in rising time. Callers whose functions keep state, such as the
// noise generator or the low-pass filter, depend on that order.
std::vector<float> synth(double seconds, const std::function<double(double)>& f) {
    std::vector<float> s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(f(double(i) / kRate));
    return s;
}

// Rises in a straight line to 1 during the attack, then falls in a straight line to 0 at length.
// With attack 0.05 and length 1.2, t = 0.625 gives 1 - 0.575 / 1.15 = 0.5. The 1e-3 floor avoids
// dividing by zero when attack equals length.
double envelope(double t, double attack, double length) {
    if (t < attack) return t / attack;
    return std::max(0.0, 1.0 - (t - attack) / std::max(length - attack, 1e-3));
}

// The noisy sounds draw from one generator with a fixed seed, one after another. Adding, removing
// or reordering one of them changes the noise in those that follow.
void makeSounds(const fs::path& dir) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    writeWav(dir / "click.wav", synth(0.06, [](double t) { return std::sin(kTau * 1800 * t) * std::exp(-t * 80) * 0.8; }));
    writeWav(dir / "horn.wav", synth(1.2, [](double t) {
        double e = envelope(t, 0.05, 1.2);
        return e * 0.3 * (std::sin(kTau * 311 * t) + std::sin(kTau * 370 * t) + 0.5 * std::sin(kTau * 466 * t));
    }));
    writeWav(dir / "brake.wav", synth(1.6, [&](double t) {
        double e = envelope(t, 0.1, 1.6);
        return e * (0.25 * std::sin(kTau * (2400 + 300 * std::sin(kTau * 3 * t)) * t) + 0.15 * noise(rng));
    }));
    writeWav(dir / "doors.wav", synth(1.4, [&](double t) {
        // Noise is drawn only during the first 0.6 s, and its envelope reaches 0 there, so the
        // hiss ends without a click. The thump starts at 1.2 s after a pause.
        double hiss = t < 0.6 ? 0.3 * noise(rng) * envelope(t, 0.05, 0.6) : 0;
        double thump = t > 1.2 ? std::sin(kTau * 90 * t) * std::exp(-(t - 1.2) * 30) : 0;
        return hiss + 0.7 * thump;
    }));
    // A loop of exactly 2 s so it repeats without a seam.
    writeWav(dir / "engine_running.wav", synth(2.0, [&](double t) {
        // 6, 55 and 110 Hz all complete whole cycles in 2 s (12, 110 and 220), which is what makes
        // the ends meet. A new frequency here must be a multiple of 0.5 Hz.
        double pulse = 0.5 + 0.5 * std::sin(kTau * 6 * t);
        return 0.35 * std::sin(kTau * 55 * t) * (0.6 + 0.4 * pulse) + 0.15 * std::sin(kTau * 110 * t) + 0.04 * noise(rng);
    }));
    // Each root lasts one bar of four beats. At 96 beats a minute a beat is 0.625 s and a bar 2.5
    // s, so four roots make a 10 s track.
    auto music = [](const std::vector<double>& roots, double bpm) {
        double beat = 60.0 / bpm;
        double bar = beat * 4;
        return synth(bar * double(roots.size()), [=](double t) {
            // The remainder keeps the index in range should rounding push t / bar up to the number
            // of roots.
            auto chord = std::size_t(t / bar) % roots.size();
            double r = roots[chord], tb = std::fmod(t, beat);
            // The ratios 1, 1.25 and 1.5 form a major chord on the root. The pluck sounds an
            // octave above it and restarts on each beat, because its decay runs on the time since
            // the last beat.
            double pad = 0.12 * (std::sin(kTau * r * t) + std::sin(kTau * r * 1.25 * t) + std::sin(kTau * r * 1.5 * t));
            double pluck = 0.2 * std::sin(kTau * r * 2 * t) * std::exp(-tb * 6);
            return pad + pluck;
        });
    };
    writeWav(dir / "music_menu.wav", music({220.0, 174.6, 196.0, 164.8}, 96));
    writeWav(dir / "music_drive.wav", music({196.0, 246.9, 220.0, 261.6}, 120));
    // Outcome jingles: a rising major arpeggio for a completed level, a falling minor one for a failed one.
    auto jingle = [](const std::vector<double>& notes, double step) {
        // The extra 0.6 s lets the last note ring out: four notes 0.14 s apart give 1.16 s.
        return synth(step * double(notes.size()) + 0.6, [=](double t) {
            double sum = 0;
            for (std::size_t i = 0; i < notes.size(); ++i) {
                double start = step * double(i);
                // Start times rise with i, so once one note has not begun, none of the later ones
                // has either. Earlier notes keep sounding under the new ones.
                if (t < start) break;
                double local = t - start;
                sum += 0.22 * std::sin(kTau * notes[i] * local) * std::exp(-local * 3.5);
            }
            return sum;
        });
    };
    // Ambience loops (6 s): the tail of one extra second is blended into the head, so the filtered
    // noise repeats without a seam. Outside: wind in gusts and a few bird calls; in the mine: a deep
    // rumble, the hum of the lamps and water dripping with an echo.
    auto ambience = [&](double seconds, double cutoff, const std::function<double(double, double)>& f) {
        const double extra = 1.0;
        // Coefficient of a one-pole low-pass filter: about 0.069 for a cutoff of 500 Hz and 0.017
        // for 120 Hz. A smaller value follows the noise more slowly and sounds deeper.
        const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
        // Filter memory carried from sample to sample, so it must live outside the function given
        // to synth().
        double low = 0;
        std::vector<float> s = synth(seconds + extra, [&](double t) {
            low += a * (noise(rng) - low);
            return f(t, low);
        });
        // For 6 s, n is 264600 and fade is the 44100 samples of the extra second.
        const std::size_t n = std::size_t(seconds * kRate), fade = s.size() - n;
        for (std::size_t i = 0; i < fade; ++i) {
            // At i = 0 the weight is 0, so the first sample becomes s[n], the one that naturally
            // follows s[n - 1], the last sample kept. The head's own sound takes over as k nears
            // 1.
            const float k = float(i) / float(fade);
            s[i] = s[i] * k + s[n + i] * (1 - k);
        }
        s.resize(n);
        return s;
    };
    auto outside = [](double t, double wind) {
        // Periods of 6 s and 3 s fit the 6 s loop, so the gusts meet at the seam as well. The
        // factor stays between 0.1 and 1.
        const double gust = 0.55 + 0.45 * std::sin(kTau * t / 6.0) * std::sin(kTau * t / 3.0 + 1.0);
        double birds = 0;
        // The calls all start after the blended first second, so the fade does not weaken them.
        for (double start : {1.3, 1.5, 4.2, 4.35}) {
            const double u = t - start;
            // A chirp of rising pitch. The half sine over its 0.12 s starts and ends at 0, which
            // prevents clicks.
            if (u > 0 && u < 0.12) birds += 0.12 * std::sin(kTau * (2900 + 2500 * u) * u) * std::sin(kPi * u / 0.12);
        }
        return 1.8 * wind * gust + birds;
    };
    auto tunnel = [](double t, double rumble) {
        double drips = 0;
        for (double start : {0.7, 3.1, 4.9})
            for (int echo = 0; echo < 3; ++echo) {
                // Echoes follow 0.23 s apart, each 0.45 times as loud as the one before: 0.16,
                // 0.072, 0.032.
                const double u = t - start - 0.23 * echo;
                if (u > 0 && u < 0.25)
                    drips += 0.16 * std::pow(0.45, echo) * std::sin(kTau * (1300 - 900 * u) * u) * std::exp(-u * 28);
            }
        return 3.0 * rumble + 0.05 * std::sin(kTau * 100 * t) + drips;
    };
    writeWav(dir / "ambience_outside.wav", ambience(6.0, 500, outside));
    writeWav(dir / "ambience_tunnel.wav", ambience(6.0, 120, tunnel));
    writeWav(dir / "level_complete.wav", jingle({523.3, 659.3, 784.0, 1046.5}, 0.14));
    writeWav(dir / "level_fail.wav", jingle({392.0, 329.6, 293.7, 261.6}, 0.22));
}

// px returns a colour as 0xRRGGBBAA. It is called once for each pixel, row by row from the top
// left; the road texture draws random numbers inside px, so this order is part of its result.
void writePng(const fs::path& file, int w, int h, const std::function<uint32_t(int, int)>& px) {
    fs::create_directories(file.parent_path());
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = px(x, y);
            uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = uint8_t(c >> 24); p[1] = uint8_t(c >> 16); p[2] = uint8_t(c >> 8); p[3] = uint8_t(c);
        }
    stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4);
}

void makeImages(const fs::path& dir) {
    // A rounded button, a panel, a coin, and a round knob for sliders.
    auto rounded = [](int w, int h, int r, uint32_t fill) {
        return [=](int x, int y) -> uint32_t {
            // Clamping finds the nearest point of the rectangle inset by r. Inside that rectangle
            // the distance is 0; near a corner it is measured from the centre of the corner's
            // circle. For the button, pixel (0, 0) is 33.9 from (24, 24), beyond the radius of 24,
            // and stays transparent.
            int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
            double d = std::hypot(x - cx, y - cy);
            if (d > r) return 0;
            // Opacity falls over the last pixel: at r = 24 a distance of 23.5 gives half of the
            // fill's alpha.
            double edge = std::clamp(double(r) - d, 0.0, 1.0);
            return (fill & 0xffffff00u) | uint32_t(double(fill & 0xff) * edge);
        };
    };
    writePng(dir / "button.png", 256, 96, rounded(256, 96, 24, 0xffffffff));
    writePng(dir / "panel.png", 256, 256, rounded(256, 256, 32, 0xffffffe6));
    writePng(dir / "coin.png", 128, 128, [](int x, int y) -> uint32_t {
        // 63.5 is the middle of pixels 0 to 127, so the coin comes out symmetrical.
        double d = std::hypot(x - 63.5, y - 63.5);
        if (d > 62) return 0;
        return d > 50 ? 0xd9a420ffu : 0xf5c842ffu;
    });
    writePng(dir / "knob.png", 64, 64, [](int x, int y) -> uint32_t {
        return std::hypot(x - 31.5, y - 31.5) <= 30 ? 0xffffffffu : 0;
    });
    // Five-pointed stars for the rating dialog, lit and unlit, edges smoothed by 4 × 4 samples.
    auto star = [](uint32_t fill) {
        return [=](int x, int y) -> uint32_t {
            constexpr double kPi = 3.14159265358979323846;
            double px[10], py[10];
            for (int i = 0; i < 10; ++i) {
                // Ten corners alternate between radius 60 and 24. The first angle points up, since
                // y grows downwards.
                const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 24.0 : 60.0;
                px[i] = 64 + r * std::cos(a);
                // The centre sits at 68, not 64, because the upper tip reaches 60 from it but the
                // lower ones only about 48.5. The star then spans roughly 8 to 116.5.
                py[i] = 68 + r * std::sin(a);
            }
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double qx = x + (sx + 0.5) / 4, qy = y + (sy + 0.5) / 4;
                    bool in = false;
                    // Even-odd test: each edge crossed to the right of the sample flips the
                    // result. j trails i and starts at 9, which includes the closing edge. The
                    // first condition also rules out level edges, so the divisor is never 0.
                    for (int i = 0, j = 9; i < 10; j = i++)
                        if ((py[i] > qy) != (py[j] > qy) &&
                            qx < (px[j] - px[i]) * (qy - py[i]) / (py[j] - py[i]) + px[i])
                            in = !in;
                    inside += in;
                }
            // Coverage scales only the alpha: 8 of 16 samples inside turn 255 into 127.
            return (fill & 0xffffff00u) | uint32_t(double(fill & 0xff) * inside / 16);
        };
    };
    writePng(dir / "star_on.png", 128, 128, star(0xffc526ffu));
    writePng(dir / "star_off.png", 128, 128, star(0x5a606cffu));
}

// A splash movie: a coloured field with a sweeping bar, `seconds` long at 25 frames a second.
// ---------------------------------------------------------------- ground textures
// Tileable 256 × 256 textures the renderer repeats over ground, track and roads. Their mean is
// about 0.8 so the renderer's tint keeps its brightness (it scales them by 1.25).

constexpr int kTex = 256;

// Value noise on a lattice of `cells` per side that wraps around, so the texture tiles.
struct TileNoise {
    // Points on each side of the square lattice, which is stored row by row.
    int cells;
    std::vector<float> lattice;
    TileNoise(int c, uint32_t seed) : cells(c), lattice(std::size_t(c) * c) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 1);
        for (float& v : lattice) v = u(rng);
    }
    // Adding cells before the second remainder handles negative positions: with 4 cells, -1
    // becomes 3 and 4 becomes 0. The last column therefore blends into the first.
    float at(int x, int y) const { return lattice[std::size_t((y % cells + cells) % cells) * cells + (x % cells + cells) % cells]; }
    float operator()(float u, float v) const {  // u, v in [0, 1)
        float x = u * float(cells), y = v * float(cells);
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - float(x0), fy = y - float(y0);
        // Smoothstep flattens the slope at the lattice points, so no creases show along the grid.
        // 0.5 stays 0.5 and 0.25 becomes about 0.156.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }
};

// Packs the channels in the order writePng() unpacks them, fully opaque. Values above 1 are cut
// off, so bright spots may lose some of their tint.
uint32_t rgb(float r, float g, float b) {
    auto c = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | 0xffu;
}

// Each texture has its own generators and seeds inside its own block, so changing one leaves the
// others as they are.
void makeTextures(const fs::path& dir) {
    const float n = float(kTex);
    {
        // From broad patches of 64 pixels down to detail of 2 pixels. The cell counts divide 256,
        // so lattice points fall on whole pixels.
        TileNoise patches(4, 11), mid(16, 12), fine(64, 13), blades(128, 14);
        writePng(dir / "grass.png", kTex, kTex, [&](int x, int y) {
            float u = float(x) / n, v = float(y) / n;
            float p = patches(u, v), m = mid(u, v), f = fine(u, v), b = blades(u, v);
            // With noise averaging about 0.5, this comes to about 0.82.
            float lum = 0.62f + 0.16f * m + 0.12f * f + 0.12f * b;
            // Patches begin where p passes 0.55 and are strongest from 0.95, where dry is 0.5: red
            // then gains 12.5 percent and blue loses 10.
            float dry = std::clamp((p - 0.55f) * 2.5f, 0.0f, 1.0f) * 0.5f;  // yellowish patches
            return rgb(lum * (1.0f + 0.25f * dry), lum * (1.0f + 0.02f * dry), lum * (1.0f - 0.2f * dry));
        });
    }
    {
        // Gravel: each point takes the shade of its nearest stone centre (a wrapping grid of
        // jittered centres); the edges between stones are darker.
        const int g = 24;
        std::mt19937 rng(21);
        std::uniform_real_distribution<float> u01(0, 1);
        std::vector<float> cx(g * g), cy(g * g), shade(g * g), warm(g * g);
        for (int i = 0; i < g * g; ++i) {
            cx[std::size_t(i)] = u01(rng);
            cy[std::size_t(i)] = u01(rng);
            shade[std::size_t(i)] = 0.6f + 0.4f * u01(rng);
            warm[std::size_t(i)] = u01(rng) * 0.12f;
        }
        TileNoise grain(64, 22);
        writePng(dir / "ballast.png", kTex, kTex, [&](int x, int y) {
            // Position in stone cells; one cell is about 10.7 pixels wide.
            float px = float(x) / n * float(g), py = float(y) / n * float(g);
            int ix = int(px), iy = int(py);
            // Squared distances within the 3 × 3 cells searched stay below 8, so 9 is replaced by
            // the first centres found.
            float best = 9, second = 9;
            int bi = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int gx = ix + dx, gy = iy + dy;
                    // The wrapped indices only look up the stone's data. Its position below uses
                    // the unwrapped cell, so distances stay right across the texture's border.
                    int wx = (gx % g + g) % g, wy = (gy % g + g) % g;
                    int k = wy * g + wx;
                    float ddx = float(gx) + cx[std::size_t(k)] - px, ddy = float(gy) + cy[std::size_t(k)] - py;
                    float d = ddx * ddx + ddy * ddy;
                    if (d < best) {
                        // The old nearest has to move to second before it is overwritten;
                        // otherwise the edge between two stones is lost.
                        second = best;
                        best = d;
                        bi = k;
                    } else if (d < second) {
                        second = d;
                    }
                }
            // The two distances are equal on the line between stones, giving 0 there, and the
            // value reaches 1 when they differ by a third of a cell. A difference of 0.1 gives
            // 0.3, and so a brightness factor of 0.615.
            float edge = std::clamp((std::sqrt(second) - std::sqrt(best)) * 3.0f, 0.0f, 1.0f);
            float lum = shade[std::size_t(bi)] * (0.45f + 0.55f * edge) * (0.9f + 0.2f * grain(float(x) / n, float(y) / n));
            float w = warm[std::size_t(bi)];
            return rgb(lum * (1 + w), lum, lum * (1 - w));
        });
    }
    {
        TileNoise mid(16, 31), fine(128, 32);
        std::mt19937 rng(33);
        std::uniform_real_distribution<float> u01(0, 1);
        writePng(dir / "road.png", kTex, kTex, [&](int x, int y) {
            float u = float(x) / n, v = float(y) / n;
            float lum = 0.7f + 0.1f * mid(u, v) + 0.14f * fine(u, v);
            // About one pixel in fifty. Each is drawn independently of its neighbours, so the
            // chippings leave no seam.
            if (u01(rng) < 0.02f) lum += 0.15f;  // light chippings
            return rgb(lum, lum, lum * 1.02f);
        });
    }
    {
        // Paving: 4 × 4 slabs a tile, joints between them, each slab its own shade.
        TileNoise fine(64, 41);
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> u01(0, 1);
        float slab[16];
        for (float& s : slab) s = 0.85f + 0.15f * u01(rng);
        writePng(dir / "platform.png", kTex, kTex, [&](int x, int y) {
            const int size = kTex / 4;
            // Slabs are 64 pixels wide: pixel (70, 10) lies in slab 1 of row 0, at (6, 10) within
            // it.
            int sx = x / size, sy = y / size;
            int lx = x % size, ly = y % size;
            // The joint runs along the left and top of each slab only. The right and bottom
            // borders get theirs from the next slab or the next repeat of the texture.
            bool joint = lx < 2 || ly < 2;
            float lum = joint ? 0.5f : slab[sy * 4 + sx] * (0.82f + 0.18f * fine(float(x) / n, float(y) / n));
            return rgb(lum, lum * 0.98f, lum * 0.94f);
        });
    }
}

// Encodes MPEG-4 video into an MP4 file. The order matters: the encoder is opened before its
// parameters are copied to the stream, the header comes before the packets, and the encoder is
// emptied before the trailer.
bool makeMovie(const fs::path& file, uint8_t r, uint8_t g, uint8_t b, double seconds) {
    fs::create_directories(file.parent_path());
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", file.string().c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return false;
    AVStream* st = avformat_new_stream(fmt, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    // Width and height are even because the colour planes have half the size in each direction.
    const int w = 320, h = 180, fps = 25;
    c->width = w;
    c->height = h;
    // One tick is one frame, so a frame's index can serve as its timestamp.
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 12;
    c->bit_rate = 400000;
    // Such containers keep the codec's setup data in the file header. The flag takes effect only
    // if set before the encoder is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return false;
    avcodec_parameters_from_context(st->codecpar, c);
    st->time_base = c->time_base;
    if (avio_open(&fmt->pb, file.string().c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(fmt, nullptr) < 0) return false;
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = w;
    frame->height = h;
    // Format, width and height must be set first, as they determine the size of the buffers.
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    // A frame may yield no packet or several, so packets are read until the encoder has none
    // ready. Passing null tells it that no more frames follow and brings out those it still holds.
    auto drain = [&](AVFrame* f) {
        avcodec_send_frame(c, f);
        while (avcodec_receive_packet(c, pkt) == 0) {
            // Writing the header may change the stream's time base, so timestamps are converted
            // from the encoder's to whatever the stream has now.
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    // RGB to video-range YUV: black gives Y = 16 and white 235, while greys give U and V close to
    // 128.
    auto Y = [](int R, int G, int B) { return uint8_t(std::clamp(0.257 * R + 0.504 * G + 0.098 * B + 16, 0.0, 255.0)); };
    auto U = [](int R, int G, int B) { return uint8_t(std::clamp(-0.148 * R - 0.291 * G + 0.439 * B + 128, 0.0, 255.0)); };
    auto V = [](int R, int G, int B) { return uint8_t(std::clamp(0.439 * R - 0.368 * G - 0.071 * B + 128, 0.0, 255.0)); };
    const int frames = int(seconds * fps);
    for (int i = 0; i < frames; ++i) {
        // The encoder may still refer to the last picture's buffers; this gives the frame its own
        // copy before drawing over them.
        av_frame_make_writable(frame);
        // With 50 frames, frame 25 puts the bar at 160, the middle.
        int bar = int(double(i) / frames * w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool lit = std::abs(x - bar) < 12 || (y > h / 2 - 4 && y < h / 2 + 4 && x < bar);
                int R = lit ? 255 : r, G = lit ? 255 : g, B = lit ? 255 : b;
                // Rows may be padded, so the offset uses linesize rather than the width.
                frame->data[0][y * frame->linesize[0] + x] = Y(R, G, B);
                // Each 2 × 2 block shares one U and one V value, taken from its top left pixel.
                if (x % 2 == 0 && y % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2] = U(R, G, B);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2] = V(R, G, B);
                }
            }
        frame->pts = i;
        drain(frame);
    }
    drain(nullptr);
    av_write_trailer(fmt);
    // The output has to be closed while fmt still exists, since its handle is kept there.
    avio_closep(&fmt->pb);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    avformat_free_context(fmt);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    fs::path out = argv[1];
    makeSounds(out / "Sounds");
    makeImages(out / "UI");
    makeTextures(out / "Textures");
    struct Movie { const char* name; uint8_t r, g, b; };
    const Movie movies[] = {{"Corvane", 30, 60, 140}, {"Hulst", 140, 40, 40}, {"Merrowin", 30, 120, 70},
                            {"Sandivar", 160, 120, 30}, {"Tolpe", 90, 40, 130},
                            {"RewardedVideo", 20, 20, 20}};
    // Stops at the first movie that fails; files already written stay in place.
    for (const Movie& m : movies)
        if (!makeMovie(out / "movies" / (std::string(m.name) + ".mp4"), m.r, m.g, m.b, 2.0)) {
            std::fprintf(stderr, "make_assets: could not encode %s.mp4\n", m.name);
            return 1;
        }
    return 0;
}
