#include "rail/RailNodeIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ostrel::Ferrawick {

RR_REGISTER_SERVICE(RailNodeIndex, 60)

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr std::size_t kKeptIndexes = 4;
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

engine::GameObject* RailNodeIndex::nearestByScan(const NodeList& nodes, GameObject* from, const std::string& ownBlock) {
    if (!from) return nullptr;
    const Vec3 q = from->position();
    GameObject* best = nullptr;
    float bestD = kInf;
    for (const auto& ref : nodes) {
        GameObject* g = ref.get();
        if (!g || g == from) continue;
        const float d = (g->position() - q).sqrMagnitude();
        // Strictly nearer only, so the earlier node wins a tie; the block test is the dearer one.
        if (d < bestD && g->root()->name != ownBlock) {
            bestD = d;
            best = g;
        }
    }
    return best;
}

std::shared_ptr<RailNodeIndex::Index> RailNodeIndex::indexFor(const NodeList& nodes) {
    for (std::size_t i = 0; i < recent_.size(); ++i)
        if (recent_[i]->holds(nodes)) {
            auto hit = recent_[i];
            recent_.erase(recent_.begin() + std::ptrdiff_t(i));
            recent_.insert(recent_.begin(), hit);
            return hit;
        }
    auto made = std::make_shared<Index>(nodes);
    recent_.insert(recent_.begin(), made);
    if (recent_.size() > kKeptIndexes) recent_.pop_back();
    return made;
}

// ---------------------------------------------------------------- one index

RailNodeIndex::Index::Index(const NodeList& nodes) : list_(nodes) {}

bool RailNodeIndex::Index::holds(const NodeList& nodes) const { return nodes == list_; }

void RailNodeIndex::Index::refresh(const engine::World& w) {
    if (checkedStep_ == w.fixedStepCount() && checkedFrame_ == w.frameCount() && builds_ > 0) return;
    checkedStep_ = w.fixedStepCount();
    checkedFrame_ = w.frameCount();
    // Every node is watched once the grid is built: unless a watched object moved or something
    // was destroyed since the last check, no node can have changed.
    if (builds_ > 0 && w.watchedPoseEpoch() == watchedEpoch_ && w.destroyEpoch() == destroyEpoch_) return;
    watchedEpoch_ = w.watchedPoseEpoch();
    destroyEpoch_ = w.destroyEpoch();
    bool stale = builds_ == 0;
    for (std::size_t i = 0; !stale && i < list_.size(); ++i) stale = list_[i].get() != seen_[i];
    for (std::size_t i = 0; !stale && i < entries_.size(); ++i)
        stale = entries_[i].go->poseVersion() != entries_[i].poseVersion;
    if (stale) build();
}

void RailNodeIndex::Index::build() {
    ++builds_;
    seen_.resize(list_.size());
    entries_.clear();
    entries_.reserve(list_.size());
    float maxX = -kInf, maxZ = -kInf;
    minX_ = kInf;
    minZ_ = kInf;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        GameObject* g = seen_[i] = list_[i].get();
        if (!g) continue; // destroyed nodes are skipped, as the scan skips them
        g->watchPose();
        const Vec3 p = g->position();
        entries_.push_back({g, g->poseVersion(), p, uint32_t(i)});
        minX_ = std::min(minX_, p.x);
        minZ_ = std::min(minZ_, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    if (entries_.empty()) {
        nx_ = nz_ = 0;
        cellStart_.assign(1, 0);
        return;
    }
    // About four nodes per cell where nodes spread evenly; never more than 4096 cells a side.
    const float w = std::max(maxX - minX_, 1.0f), h = std::max(maxZ - minZ_, 1.0f);
    cell_ = std::max({std::sqrt(w * h / float(entries_.size())) * 2.0f, w / 4096.0f, h / 4096.0f, 0.01f});
    nx_ = int(w / cell_) + 1;
    nz_ = int(h / cell_) + 1;
    auto cellOf = [&](const Entry& e) {
        int cx = std::clamp(int((e.pos.x - minX_) / cell_), 0, nx_ - 1);
        int cz = std::clamp(int((e.pos.z - minZ_) / cell_), 0, nz_ - 1);
        return uint32_t(cz * nx_ + cx);
    };
    // Counting sort by cell keeps list order within each cell.
    cellStart_.assign(std::size_t(nx_) * std::size_t(nz_) + 1, 0);
    for (const Entry& e : entries_) ++cellStart_[cellOf(e) + 1];
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    std::vector<Entry> sorted(entries_.size());
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (const Entry& e : entries_) sorted[fill[cellOf(e)]++] = e;
    entries_ = std::move(sorted);
}

GameObject* RailNodeIndex::Index::nearest(const engine::World& w, GameObject* from, const std::string& ownBlock) {
    if (!from) return nullptr;
    refresh(w);
    if (entries_.empty()) return nullptr;
    const Vec3 q = from->position();
    // The query's cell, which may lie outside the grid.
    const int cx = int(std::floor((q.x - minX_) / cell_));
    const int cz = int(std::floor((q.z - minZ_) / cell_));
    const int lastRing = std::max({std::abs(cx), std::abs(cx - (nx_ - 1)), std::abs(cz), std::abs(cz - (nz_ - 1))});

    const Entry* best = nullptr;
    float bestD = kInf;
    auto visit = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return;
        const std::size_t c = std::size_t(z) * std::size_t(nx_) + std::size_t(x);
        for (uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
            const Entry& e = entries_[i];
            if (e.go == from) continue;
            const float d = (e.pos - q).sqrMagnitude();
            if ((d < bestD || (best && d == bestD && e.order < best->order)) && e.go->root()->name != ownBlock) {
                bestD = d;
                best = &e;
            }
        }
    };
    for (int k = 0; k <= lastRing; ++k) {
        if (k == 0) visit(cx, cz);
        for (int x = cx - k; k > 0 && x <= cx + k; ++x) {
            visit(x, cz - k);
            visit(x, cz + k);
        }
        for (int z = cz - k + 1; k > 0 && z <= cz + k - 1; ++z) {
            visit(cx - k, z);
            visit(cx + k, z);
        }
        // Nodes beyond ring k lie at least k cells away across the plane; stop once the best is
        // clearly nearer than that (the margin covers rounding in the squared distances).
        const float reach = float(k) * cell_;
        if (best && bestD < reach * reach * 0.999f) break;
    }
    return best ? best->go : nullptr;
}

} // namespace Ostrel::Ferrawick
