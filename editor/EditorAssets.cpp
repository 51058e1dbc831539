/*
 * Draws the rail editor's pictures in code and offers each one as a texture and a sprite under the
 * same resource name. The constructor only registers names with loader callbacks. The first
 * texture request draws the whole set once, and later requests copy from it. Names and drawings
 * are tied together by index alone, so drawAll, pictureCount and pictureName must keep the same
 * order and number.
 */
#include "editor/EditorAssets.h"

#include <cmath>

#include "editor/RailPartCatalogue.h"
#include "engine/Resources.h"

namespace Ostrel::Ferrawick {

RR_REGISTER_SERVICE(EditorAssets, 51)

namespace {

struct Picture {
    std::string name;
    RailPicture pic;
};

// The order of the push_back calls is a contract with pictureName: the catalogue's parts, the
// empty cell, the train marker, the switch arrow and the editor picture.
std::vector<Picture> drawAll() {
    using namespace railgrid;
    std::vector<Picture> out;
    for (const RailPart& p : railParts()) {
        RailPicture pic(kPartPixels, kPartPixels, engine::Color::white());
        drawRailPart(pic, p, 0, 0, float(kPartPixels));
        out.push_back({std::string(EditorAssets::kImages) + p.name, std::move(pic)});
    }
    RailPicture empty(kCellPixels, kCellPixels, engine::Color::white());
    drawEmptyCell(empty, 0, 0, float(kCellPixels));
    out.push_back({std::string(EditorAssets::kImages) + kEmptyCell, std::move(empty)});

    RailPicture marker(64, 64, engine::Color::clear());
    // The white disc drawn over the black one leaves a black ring 5 pixels wide, so the order
    // matters.
    marker.disc(32, 32, 30, engine::Color::black());
    marker.disc(32, 32, 25, engine::Color::white());
    out.push_back({EditorAssets::kTrainMarker, std::move(marker)});

    // An arrow pointing up (north), white so that it can be tinted.
    RailPicture arrow(128, 128, engine::Color::clear());
    // The head widens row by row: at y = 14 its half width is 0, at y = 63 it is 49 x 0.9 = 44.1.
    for (int y = 14; y < 64; ++y) {
        const float half = float(y - 14) * 0.9f;
        arrow.fillRect(64 - half, float(y), 64 + half, float(y + 1), engine::Color::white());
    }
    // The shaft is 28 wide, centred on 64, and starts at 60 so that it overlaps the head without a
    // gap.
    arrow.fillRect(50, 60, 78, 116, engine::Color::white());
    out.push_back({EditorAssets::kSwitchArrow, std::move(arrow)});

    // The editor as a player sees it: a loop with a siding, a station and a train on the grid.
    const std::vector<std::string> sample = {
        "base(30)#railCurve_0",     "base(31)#railStraight_1", "base(32)#railStraight_1", "base(33)#railStraight_1",
        "base(34)#railStraight_1",  "base(35)#railCurve_1",    "base(44)#rail_train@1@N", "base(49)#railStraight_0",
        "base(58)#railStraight_0",  "base(60)#railEnd_0",      "base(63)#railStation_0",  "base(72)#railCurve_3",
        "base(73)#railStraight_1",  "base(74)#railSwich_1",    "base(75)#railStraight_1", "base(76)#railStraight_1",
        "base(77)#railCurve_2",     "base(61)#road_car"};
    // The loop's left side is cells 30, 44, 58, 72 and its right side 35, 49, 63, 77, so the
    // sample assumes rows of 14 cells.
    out.push_back({EditorAssets::kEditorPicture, drawTrackThumbnail(sample, 24)});
    return out;
}

// The pictures' names, in drawing order, known without drawing them.
std::size_t pictureCount() { return railParts().size() + 4; }
std::string pictureName(std::size_t i) {
    const auto& parts = railParts();
    if (i < parts.size()) return std::string(EditorAssets::kImages) + parts[i].name;
    switch (i - parts.size()) {
    case 0: return std::string(EditorAssets::kImages) + railgrid::kEmptyCell;
    case 1: return EditorAssets::kTrainMarker;
    case 2: return EditorAssets::kSwitchArrow;
    default: return EditorAssets::kEditorPicture;
    }
}

const std::vector<Picture>& pictures() {
    // Filled on the first call and kept until the program ends.
    static const std::vector<Picture> all = drawAll();
    return all;
}

} // namespace

EditorAssets::EditorAssets() {
    engine::World* w = engine::World::current();
    if (!w) return;
    // Listed now, drawn when a picture is first looked up (most runs never show the editor).
    engine::Resources& res = w->resources();
    for (std::size_t i = 0; i < pictureCount(); ++i) {
        const std::string name = pictureName(i);
        // The index is captured by value, as the callback runs after the loop has ended.
        res.addLazy(name, engine::ResourceKind::Texture, [i] {
            const Picture& p = pictures()[i];
            auto tex = std::make_shared<engine::Texture>();
            tex->name = p.name;
            tex->width = p.pic.width;
            tex->height = p.pic.height;
            tex->rgba = p.pic.rgba;
            return tex;
        });
        // Asking for the sprite fetches the texture of the same name, which may trigger the
        // drawing. `res` is captured by reference, so the callback must not outlive it.
        res.addLazy(name, engine::ResourceKind::Sprite, [&res, name] {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = name;
            sprite->texture = res.get<engine::Texture>(name);
            return sprite;
        });
    }
}

} // namespace Ostrel::Ferrawick
