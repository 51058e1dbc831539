/*
 * Maps grid cells to the ids whose ranges cover them. An id is listed in each cell of its range,
 * so remove needs the range insert was given. Emptied cells stay for reuse, counted in
 * emptyCells_, until remove sweeps them.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpatialGrid::reset(float cellSize) {
    cell_ = cellSize;
    cells_.clear();
    emptyCells_ = 0;
}

void SpatialGrid::insert(uint32_t id, const CellRange& r) {
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto& v = cells_[key(x, y, z)];
                // An emptied vector keeps its capacity, which tells a reused cell from a new one
                // that was never counted as empty.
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
    // Of 600 cells, 301 empty ones trigger the sweep and 300 do not; 256 or fewer never do.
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
