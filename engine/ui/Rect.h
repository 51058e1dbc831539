#pragma once
// An axis-aligned rectangle: a widget's area in its own units (relative to its pivot) or on the
// screen (pixels, origin at the bottom-left corner, y up).
#include "engine/Reflect.h"

namespace engine {

struct Rect {
    RR_RECORD(Rect)
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so a point on the border of two widgets hits both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// The overlap of two rects (empty, with zero size, when they do not meet).
    Rect intersect(const Rect& o) const;
    /// The smallest rect holding the four corners (x and y of each).
    static Rect bounding(const Vec3 (&corners)[4]);
    bool operator==(const Rect&) const = default;
};

} // namespace engine
