/*
 * Holds the list of track parts and paints them into pixel buffers. Each part is a kind plus a
 * number of quarter turns: its path is built once in an unturned cell and then rotated, so the
 * shapes are written for one direction. drawRailPart paints a part from those same paths, and
 * drawTrackThumbnail reads stored track lines, finds each part by name and paints it into its
 * cell. fitPictureToCell stands apart and resizes loaded textures.
 */
#include "editor/RailPartCatalogue.h"

#include <cmath>

namespace Ostrel::Ferrawick {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kHalf = railgrid::kCellMetres / 2;

// Five evenly spaced nodes from the south edge to the north edge: i = 0 gives z = -kHalf, i = 2
// the centre and i = 4 +kHalf.
std::vector<Vec3> straightNodes() {
    std::vector<Vec3> n;
    for (int i = 0; i <= 4; ++i) n.push_back({0, 0, -kHalf + float(i) * kHalf / 2});
    return n;
}

// A quarter circle from the south edge's midpoint to the east edge's midpoint.
std::vector<Vec3> curveNodes() {
    std::vector<Vec3> n;
    for (int i = 0; i <= 4; ++i) {
        // Steps of 22.5 degrees around the cell's south-east corner. i = 0 gives (0, -kHalf) in x
        // and z, and i = 4, at 90 degrees, gives (kHalf, 0).
        const float a = float(i) * engine::kPi / 8;
        n.push_back({kHalf - kHalf * std::cos(a), 0, -kHalf + kHalf * std::sin(a)});
    }
    return n;
}

std::vector<RailPart> makeParts() {
    using K = RailPart::Kind;
    std::vector<RailPart> p;
    p.push_back({"railStraight_0", K::Straight, 0, 0});
    p.push_back({"railStraight_1", K::Straight, 1, 0});
    for (int d = 0; d < 4; ++d) p.push_back({"railCurve_" + std::to_string(d), K::Curve, d, 0});
    // The switch's digit names where its arrow points (see the run-mode arrow table): digit 2 is
    // the unturned piece, straight ahead to the north and turning east.
    for (int d = 0; d < 4; ++d) p.push_back({"railSwich_" + std::to_string(d), K::Switch, (d + 2) % 4, 0});
    p.push_back({"railStation_0", K::Station, 0, 0});
    p.push_back({"railStation_1", K::Station, 1, 0});
    p.push_back({"railCrossing_0", K::Crossing, 0, 0});
    p.push_back({"railEnd_0", K::End, 0, 0});
    // Two turns rather than one: the buffer moves from the north end of the cell to the south end.
    p.push_back({"railEnd_1", K::End, 2, 0});
    for (int w = 0; w <= 3; ++w) p.push_back({"rail_train@" + std::to_string(w) + "@N", K::TrainStart, 0, w});
    p.push_back({"road_car", K::CarStart, 0, 0});
    return p;
}

// The clamp keeps an out-of-range channel from wrapping round in the cast. 0.5 becomes 127.5,
// which rounds to 128.
uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

const Color kGround{0.78f, 0.86f, 0.70f, 1};
const Color kBallast{0.55f, 0.53f, 0.50f, 1};
const Color kSleeper{0.45f, 0.30f, 0.18f, 1};
const Color kRail{0.15f, 0.15f, 0.18f, 1};
const Color kTurnRail{0.75f, 0.45f, 0.10f, 1};

} // namespace

// Each turn is clockwise seen from above: a point on the north edge goes to the east edge. The
// double modulo accepts negative counts, so -1 becomes 3 turns.
Vec3 turnInCell(Vec3 p, int quarterTurns) {
    for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i) p = {p.z, p.y, -p.x};
    return p;
}

std::vector<RailPartPath> RailPart::paths() const {
    std::vector<RailPartPath> out;
    if (kind == Kind::Curve) {
        out.push_back({"rail", curveNodes(), false});
    } else if (kind == Kind::Switch) {
        out.push_back({"straight", straightNodes(), false});
        out.push_back({"turn", curveNodes(), true});
    } else {
        out.push_back({"rail", straightNodes(), false});
    }
    // Turning keeps the node order, so a path still starts at its turned south end. railCurve_1,
    // with one turn, runs from west to south.
    for (auto& path : out)
        for (auto& n : path.nodes) n = turnInCell(n, quarterTurns);
    return out;
}

namespace railgrid {
// Cells are numbered row by row from the north-west corner, so i = kColumns is the first cell of
// the second row, at z = -kCellMetres. gridPosition uses the same order but lays the rows along y,
// in grid units.
Vec3 anchorPosition(int i) { return {float(i % kColumns) * kCellMetres, 0, -float(i / kColumns) * kCellMetres}; }
Vec3 gridPosition(int i) { return {float(i % kColumns) * kCellUnits, -float(i / kColumns) * kCellUnits, 0}; }
} // namespace railgrid

const std::vector<RailPart>& railParts() {
    // Built on the first call and never changed afterwards, so the pointers that findRailPart
    // returns stay valid while the program runs.
    static const std::vector<RailPart> parts = makeParts();
    return parts;
}

const RailPart* findRailPart(const std::string& name) {
    // Names must match exactly, including case; an unknown name gives nullptr, which callers have
    // to check.
    for (const auto& p : railParts())
        if (p.name == name) return &p;
    return nullptr;
}

// ---------------------------------------------------------------- pictures

void fitPictureToCell(engine::Texture& t) {
    // Acts on textures 256 pixels high and leaves others alone. As the height is 512 afterwards, a
    // second call changes nothing.
    if (t.height != 256) return;
    const int w = t.width, h = t.height;
    if (w > 0 && t.rgba.size() >= std::size_t(w) * h * 4) {
        std::vector<uint8_t> out(std::size_t(512) * 512 * 4);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // Takes the nearest source pixel. Multiplying before dividing keeps the index in
                // range: for h = 256, y = 511 gives 511 * 256 / 512 = 255, the last row.
                const uint8_t* src = &t.rgba[(std::size_t(y * h / 512) * w + std::size_t(x * w / 512)) * 4];
                std::copy(src, src + 4, &out[(std::size_t(y) * 512 + x) * 4]);
            }
        t.rgba = std::move(out);
    }
    t.width = 512;
    t.height = 512;
}

RailPicture::RailPicture(int w, int h, Color fill) : width(w), height(h), rgba(std::size_t(w) * h * 4) {
    fillRect(0, 0, float(w), float(h), fill);
}

// Accepts the corners in either order, which drawRailPart relies on because turning a part can
// swap them. Partly covered pixels are filled whole: x from 2.3 to 4.6 paints columns 2 to 4.
// Parts outside the picture are clipped, and colours overwrite without blending.
void RailPicture::fillRect(float x0, float y0, float x1, float y1, Color c) {
    const int ax = std::max(0, int(std::floor(std::min(x0, x1)))),
              bx = std::min(width, int(std::ceil(std::max(x0, x1))));
    const int ay = std::max(0, int(std::floor(std::min(y0, y1)))),
              by = std::min(height, int(std::ceil(std::max(y0, y1))));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            uint8_t* px = &rgba[(std::size_t(y) * width + x) * 4];
            px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = byte(c.a);
        }
}

void RailPicture::disc(float cx, float cy, float r, Color c) {
    const int ax = std::max(0, int(cx - r)), bx = std::min(width - 1, int(cx + r + 1));
    const int ay = std::max(0, int(cy - r)), by = std::min(height - 1, int(cy + r + 1));
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) {
            // Tests the pixel's centre, hence the half-pixel offset.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy > r * r) continue;
            uint8_t* px = &rgba[(std::size_t(y) * width + x) * 4];
            px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = byte(c.a);
        }
}

void RailPicture::line(float x0, float y0, float x1, float y1, float w, Color c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // The line is a row of overlapping discs a quarter of its width apart: length 20 and width 4
    // give 20 steps and 21 discs. The minimum of one step avoids a division by zero for a line of
    // no length.
    const int steps = std::max(1, int(len / std::max(0.5f, w * 0.25f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2, c);
    }
}

void drawEmptyCell(RailPicture& pic, float x, float y, float size) {
    // At least one pixel, so small cells keep a visible border: size 64 gives 2, size 16 gives 1.
    const float b = std::max(1.0f, size / 32);
    pic.fillRect(x, y, x + size, y + size, {0.45f, 0.52f, 0.45f, 1});
    pic.fillRect(x + b, y + b, x + size - b, y + size - b, {0.86f, 0.90f, 0.84f, 1});
}

void drawRailPart(RailPicture& pic, const RailPart& part, float x, float y, float size) {
    using K = RailPart::Kind;
    const float s = size / railgrid::kCellMetres;
    // Cell frame (metres, +z north) to picture pixels (row 0 at the top).
    auto px = [&](Vec3 p) { return std::pair<float, float>{x + (p.x + kHalf) * s, y + (kHalf - p.z) * s}; };
    // Quarter turns keep a rectangle parallel to the axes, so turning two opposite corners is
    // enough.
    auto rect = [&](Vec3 a, Vec3 b, Color c) {
        a = turnInCell(a, part.quarterTurns), b = turnInCell(b, part.quarterTurns);
        auto [ax, ay] = px(a);
        auto [bx, by] = px(b);
        pic.fillRect(ax, ay, bx, by, c);
    };
    pic.fillRect(x, y, x + size, y + size, kGround);

    if (part.kind == K::Crossing) rect({-kHalf, 0, -3}, {kHalf, 0, 3}, {0.30f, 0.30f, 0.33f, 1});
    if (part.kind == K::Station) rect({3.0f, 0, -8}, {8.0f, 0, 8}, {0.85f, 0.80f, 0.65f, 1});
    if (part.kind == K::CarStart) rect({3.5f, 0, -kHalf}, {8.5f, 0, kHalf}, {0.35f, 0.35f, 0.38f, 1});

    // Ballast for all paths goes down first. In a single pass, the wide ballast of a switch's
    // turning branch would cover the rails of its straight one.
    const auto paths = part.paths();
    for (const auto& path : paths)
        for (std::size_t i = 0; i + 1 < path.nodes.size(); ++i) {
            auto [ax, ay] = px(path.nodes[i]);
            auto [bx, by] = px(path.nodes[i + 1]);
            pic.line(ax, ay, bx, by, 4.2f * s, kBallast);
        }
    for (const auto& path : paths)
        for (std::size_t i = 0; i + 1 < path.nodes.size(); ++i) {
            auto [ax, ay] = px(path.nodes[i]);
            auto [bx, by] = px(path.nodes[i + 1]);
            pic.line(ax, ay, bx, by, 2.2f * s, kSleeper);
            pic.line(ax, ay, bx, by, 0.9f * s, path.turnBranch ? kTurnRail : kRail);
        }

    switch (part.kind) {
    case K::End:
        rect({-2.5f, 0, 8.0f}, {2.5f, 0, 10.0f}, {0.80f, 0.15f, 0.12f, 1});
        break;
    case K::Crossing:
        rect({-6.5f, 0, -4.0f}, {-3.5f, 0, -3.2f}, {0.95f, 0.95f, 0.95f, 1});
        rect({3.5f, 0, 3.2f}, {6.5f, 0, 4.0f}, {0.95f, 0.95f, 0.95f, 1});
        break;
    case K::TrainStart: {
        // The locomotive pointing north, its wagons behind it along the track.
        rect({-1.7f, 0, 0.0f}, {1.7f, 0, 9.0f}, {0.80f, 0.15f, 0.12f, 1});
        rect({-1.0f, 0, 6.5f}, {1.0f, 0, 8.5f}, {0.95f, 0.85f, 0.3f, 1});
        for (int w = 0; w < part.wagons; ++w) {
            // Wagons are 2.6 long at a spacing of 3.0, which leaves gaps of 0.4. Wagon 0 spans z
            // from -3.4 to -0.8 and wagon 2 from -9.4 to -6.8.
            const float top = -0.8f - 3.0f * float(w);
            rect({-1.5f, 0, top - 2.6f}, {1.5f, 0, top}, {0.20f, 0.45f, 0.75f, 1});
        }
        break;
    }
    case K::CarStart:
        rect({4.5f, 0, -3.0f}, {7.5f, 0, 3.0f}, {0.15f, 0.35f, 0.85f, 1});
        break;
    default:
        break;
    }
}

RailPicture drawTrackThumbnail(const std::vector<std::string>& lines, int cellPixels) {
    using namespace railgrid;
    RailPicture pic(kColumns * cellPixels, kRows * cellPixels, {0.3f, 0.35f, 0.3f, 1});
    for (int i = 0; i < kCells; ++i)
        drawEmptyCell(pic, float(i % kColumns * cellPixels), float(i / kColumns * cellPixels), float(cellPixels));
    for (const std::string& line : lines) {
        // A usable line holds a cell index in brackets and a part name after the first '#', as in
        // "(17)#railCurve_1"; a line without these is skipped.
        const auto open = line.find('('), close = line.find(')'), hash = line.find('#');
        if (open == std::string::npos || close == std::string::npos || hash == std::string::npos || close < open)
            continue;
        const std::string idx = line.substr(open + 1, close - open - 1);
        // Allowing just one to four digits means std::stoi cannot throw here.
        if (idx.empty() || idx.find_first_not_of("0123456789") != std::string::npos || idx.size() > 4) continue;
        const int i = std::stoi(idx);
        const auto hash2 = line.find('#', hash + 1);
        const RailPart* part =
            findRailPart(line.substr(hash + 1, hash2 == std::string::npos ? std::string::npos : hash2 - hash - 1));
        if (i >= kCells || !part) continue;
        // Each part repaints its whole cell, so when two lines name the same cell the later one
        // shows.
        drawRailPart(pic, *part, float(i % kColumns * cellPixels), float(i / kColumns * cellPixels), float(cellPixels));
    }
    return pic;
}

} // namespace Ostrel::Ferrawick
