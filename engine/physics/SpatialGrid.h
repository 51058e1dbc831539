#pragma once
// A uniform grid over world space, stored as a hash of occupied cells. Each entry is listed in
// every cell its bounds touch; queries visit the cells of a range or walk a ray cell by cell.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct CellRange {
    int32_t lo[3] = {0, 0, 0};
    int32_t hi[3] = {-1, -1, -1}; ///< inclusive; an empty range has hi < lo
    bool empty() const { return hi[0] < lo[0] || hi[1] < lo[1] || hi[2] < lo[2]; }
    uint64_t cellCount() const {
        if (empty()) return 0;
        return uint64_t(hi[0] - lo[0] + 1) * uint64_t(hi[1] - lo[1] + 1) * uint64_t(hi[2] - lo[2] + 1);
    }
    bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
public:
    /// Cell coordinates stay within ±kMaxCell; farther bounds do not go into cells.
    static constexpr int32_t kMaxCell = (1 << 20) - 1;

    explicit SpatialGrid(float cellSize = 4.0f) : cell_(cellSize) {}
    float cellSize() const { return cell_; }
    /// Empties the grid and changes the cell size (callers insert everything again).
    void reset(float cellSize);

    /// Whether bounds can go into cells: finite and within the coordinate range.
    bool fits(const Bounds& b) const {
        const float far = cell_ * float(kMaxCell);
        auto near = [far](float v) { return std::isfinite(v) && std::fabs(v) < far; };
        return near(b.min.x) && near(b.min.y) && near(b.min.z) && near(b.max.x) && near(b.max.y) && near(b.max.z);
    }
    /// The cells `b` touches; with `flat` the z range is the single layer 0 (the 2-D grid).
    CellRange rangeOf(const Bounds& b, bool flat) const {
        CellRange r;
        r.lo[0] = cellOf(b.min.x);
        r.lo[1] = cellOf(b.min.y);
        r.hi[0] = cellOf(b.max.x);
        r.hi[1] = cellOf(b.max.y);
        if (flat) {
            r.lo[2] = r.hi[2] = 0;
        } else {
            r.lo[2] = cellOf(b.min.z);
            r.hi[2] = cellOf(b.max.z);
        }
        return r;
    }
    int32_t cellOf(float v) const {
        const float q = v / cell_;
        // Within the coordinate range the floor is the truncation, one less below zero between
        // whole numbers (cheaper than the library floor).
        if (q >= -float(kMaxCell) && q <= float(kMaxCell)) {
            const int32_t i = int32_t(q);
            return q < float(i) ? i - 1 : i;
        }
        return int32_t(std::clamp(std::floor(q), -float(kMaxCell), float(kMaxCell)));
    }

    void insert(uint32_t id, const CellRange& r);
    void remove(uint32_t id, const CellRange& r);
    const std::vector<uint32_t>* cell(int32_t x, int32_t y, int32_t z) const;
    std::size_t occupiedCells() const { return cells_.size() - emptyCells_; }

    template <class F> void forEachInRange(const CellRange& r, F&& f) const {
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                    if (auto* c = cell(x, y, z))
                        for (uint32_t id : *c) f(id);
    }

    /// Every cell of a range in the order forEachInRange visits them (nullptr when empty).
    template <class F> void forEachCell(const CellRange& r, F&& f) const {
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) f(cell(x, y, z));
    }
    /// Walks the cells a ray crosses (3-D DDA), from where it stands at distance `t0` along the
    /// unit direction `d` up to `t1`, within `covered`. `f(ids, leave)` gets each cell's entries
    /// (nullptr when empty) and the distance where the ray leaves the cell; it returns false to
    /// stop.
    template <class F> void walkRay(const CellRange& covered, Vec3 origin, Vec3 d, float t0, float t1, F&& f) const {
        auto comp = [](Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
        const Vec3 p = origin + d * t0;
        int32_t at[3], step[3];
        float tMax[3], tDelta[3];
        for (int i = 0; i < 3; ++i) {
            at[i] = std::clamp(cellOf(comp(p, i)), covered.lo[i], covered.hi[i]);
            float di = comp(d, i), oi = comp(origin, i);
            if (di > 0) {
                step[i] = 1;
                tMax[i] = (float(at[i] + 1) * cell_ - oi) / di;
                tDelta[i] = cell_ / di;
            } else if (di < 0) {
                step[i] = -1;
                tMax[i] = (float(at[i]) * cell_ - oi) / di;
                tDelta[i] = -cell_ / di;
            } else {
                step[i] = 0;
                tMax[i] = tDelta[i] = std::numeric_limits<float>::infinity();
            }
        }
        while (true) {
            int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
            float leave = tMax[axis];
            if (!f(cell(at[0], at[1], at[2]), leave)) break;
            if (leave > t1) break;
            at[axis] += step[axis];
            if (at[axis] < covered.lo[axis] || at[axis] > covered.hi[axis]) break;
            tMax[axis] += tDelta[axis];
        }
    }

private:
    static uint64_t key(int32_t x, int32_t y, int32_t z) {
        return (uint64_t(uint32_t(x + kMaxCell + 1)) << 42) | (uint64_t(uint32_t(y + kMaxCell + 1)) << 21) |
               uint64_t(uint32_t(z + kMaxCell + 1));
    }
    float cell_;
    /// A cell left empty keeps its list for a while, so a collider stepping back and forth over a
    /// cell edge (a body resting on the ground) costs no allocation; they are swept out in bulk.
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::size_t emptyCells_ = 0;
};

} // namespace engine
