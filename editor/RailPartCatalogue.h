#pragma once
// The editor's part catalogue: every rail part a player can lay on the grid, with the geometry
// of its rail paths in the cell's own frame. One table serves the block templates (written by
// tools/make_editor_content), the palette pictures and track thumbnails (drawn at run time and by
// the tool), and the content checks.
//
// A cell is kCellMetres square with its origin at the centre, +z north (up on the grid) and +x
// east. Every rail path starts and ends on the midpoint of a cell edge, so the rails of two
// neighbouring cells meet.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resource.h"

namespace Ostrel::Ferrawick {

struct RailPartPath {
    std::string name;                ///< the path object's name ("rail", "straight", "turn")
    std::vector<engine::Vec3> nodes; ///< in the cell frame, after the part's turn
    bool turnBranch = false;         ///< a switch's diverging path
};

struct RailPart {
    enum class Kind { Straight, Curve, Switch, Station, Crossing, End, TrainStart, CarStart };
    std::string name;
    Kind kind = Kind::Straight;
    int quarterTurns = 0; ///< clockwise seen from above, applied to the northbound base piece
    int wagons = 0;       ///< train starts: wagons behind the locomotive

    /// The turn about the vertical axis in degrees.
    float yaw() const { return 90.0f * float(quarterTurns); }
    std::vector<RailPartPath> paths() const;
};

namespace railgrid {
constexpr float kCellMetres = 20.0f; ///< 3-D size of a cell
constexpr float kCellUnits = 5.12f;  ///< size of a grid cell in the editor (a 512-pixel sprite)
constexpr int kColumns = 14;
constexpr int kRows = 10;
constexpr int kCells = kColumns * kRows;
constexpr int kPartPixels = 256; ///< palette pictures
constexpr int kCellPixels = 512; ///< the empty-cell picture
constexpr const char* kEmptyCell = "basePlaneBordered";

/// The anchor of cell `i` in the 3-D base model (row 0 is the northmost).
engine::Vec3 anchorPosition(int i);
/// The cell's place under the grid root in the editor (row 0 at the top).
engine::Vec3 gridPosition(int i);
} // namespace railgrid

/// Every part, in palette order.
const std::vector<RailPart>& railParts();
/// The part of that name, or nullptr.
const RailPart* findRailPart(const std::string& name);
/// Turns a cell-frame point by `quarterTurns` clockwise seen from above.
engine::Vec3 turnInCell(engine::Vec3 p, int quarterTurns);

/// A part picture 256 pixels high is stretched to 512 by 512, the size of a grid cell, before a
/// cell shows it; other sizes are left alone.
void fitPictureToCell(engine::Texture& t);

/// An RGBA picture, row 0 at the top.
struct RailPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    RailPicture(int w, int h, engine::Color fill);
    void fillRect(float x0, float y0, float x1, float y1, engine::Color c);
    void disc(float cx, float cy, float r, engine::Color c);
    void line(float x0, float y0, float x1, float y1, float width, engine::Color c);
};

/// Draws a part into the square of `size` pixels at (x, y) of the picture.
void drawRailPart(RailPicture& pic, const RailPart& part, float x, float y, float size);
/// The empty cell: a pale tile with a darker border.
void drawEmptyCell(RailPicture& pic, float x, float y, float size);
/// A track thumbnail: the grid's parts drawn cell by cell (lines as in a track data file;
/// lines that name no cell or no part are left out).
RailPicture drawTrackThumbnail(const std::vector<std::string>& lines, int cellPixels);

} // namespace Ostrel::Ferrawick
