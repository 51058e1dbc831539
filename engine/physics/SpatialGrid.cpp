#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpatialGrid::reset(float cellSize) {
    cell_ = cellSize;
    cells_.clear();
    emptyCells_ = 0;
}

bool SpatialGrid::fits(const Bounds& b) const {
    const float far = cell_ * float(kMaxCell);
    for (float v : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z})
        if (!std::isfinite(v) || std::fabs(v) >= far) return false;
    return true;
}

int32_t SpatialGrid::cellOf(float v) const {
    const float q = v / cell_;
    // Within the coordinate range the floor is the truncation, one less below zero between
    // whole numbers (cheaper than the library floor).
    if (q >= -float(kMaxCell) && q <= float(kMaxCell)) {
        const int32_t i = int32_t(q);
        return q < float(i) ? i - 1 : i;
    }
    float c = std::floor(q);
    return int32_t(std::clamp(c, -float(kMaxCell), float(kMaxCell)));
}

CellRange SpatialGrid::rangeOf(const Bounds& b, bool flat) const {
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

void SpatialGrid::insert(uint32_t id, const CellRange& r) {
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto& v = cells_[key(x, y, z)];
                if (v.empty() && v.capacity()) --emptyCells_;
                v.push_back(id);
            }
}

void SpatialGrid::remove(uint32_t id, const CellRange& r) {
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto it = cells_.find(key(x, y, z));
                if (it == cells_.end()) continue;
                auto& v = it->second;
                auto pos = std::find(v.begin(), v.end(), id);
                if (pos == v.end()) continue;
                *pos = v.back();
                v.pop_back();
                if (v.empty()) ++emptyCells_;
            }
    if (emptyCells_ > 256 && emptyCells_ > cells_.size() / 2) {
        std::erase_if(cells_, [](const auto& kv) { return kv.second.empty(); });
        emptyCells_ = 0;
    }
}

const std::vector<uint32_t>* SpatialGrid::cell(int32_t x, int32_t y, int32_t z) const {
    auto it = cells_.find(key(x, y, z));
    return it == cells_.end() || it->second.empty() ? nullptr : &it->second;
}

} // namespace engine
