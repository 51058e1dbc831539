#pragma once
// The next-node search of the walkers, answered from a uniform grid over the nodes instead of a
// scan of every node. The answer is exactly the scan's: the node nearest to the query node
// (squared distance), skipping the query node and every node whose block (root object) has the
// query block's name, the earlier node of the list on a tie, however far away it is.
//
// Walkers that gathered the same node list share one index. An index checks its nodes once per
// physics step (and once per frame outside the steps): if any node moved, was re-parented or was
// destroyed since, it is built again. The nodes are watched (GameObject::watchPose), so the check
// is two world counters while none of them moved and nothing was destroyed. Block names are read when a candidate is
// met, so renaming a block needs no rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

class RailNodeIndex : public engine::Service {
public:
    using NodeList = std::vector<engine::Ref<engine::GameObject>>;

    class Index {
    public:
        explicit Index(const NodeList& nodes);
        bool holds(const NodeList& nodes) const;
        /// The nearest node to `from` of another block than one named `ownBlock`, or nullptr.
        engine::GameObject* nearest(const engine::World& w, engine::GameObject* from, const std::string& ownBlock);
        std::size_t size() const { return list_.size(); }
        /// Times the grid was built (tests, diagnostics).
        int builds() const { return builds_; }

    private:
        struct Entry {
            engine::GameObject* go;
            uint64_t poseVersion;
            engine::Vec3 pos;
            uint32_t order; ///< position in the list
        };
        void refresh(const engine::World& w);
        void build();

        NodeList list_;
        std::vector<engine::GameObject*> seen_; ///< the objects the list named at the last build
        std::vector<Entry> entries_;            ///< grouped by cell, list order within a cell
        std::vector<uint32_t> cellStart_;
        float minX_ = 0, minZ_ = 0, cell_ = 1;
        int nx_ = 0, nz_ = 0;
        uint64_t checkedStep_ = ~uint64_t(0), checkedFrame_ = ~uint64_t(0);
        uint64_t watchedEpoch_ = 0, destroyEpoch_ = 0; ///< the world's epochs at the last check
        int builds_ = 0;
    };

    /// The index of `nodes`, shared with every caller that passes the same nodes in the same order.
    std::shared_ptr<Index> indexFor(const NodeList& nodes);

    /// The same search as a plain scan of `nodes` (the definition the index reproduces).
    static engine::GameObject* nearestByScan(const NodeList& nodes, engine::GameObject* from,
                                             const std::string& ownBlock);

private:
    std::vector<std::shared_ptr<Index>> recent_; // most recent first
};

} // namespace Ostrel::Ferrawick
