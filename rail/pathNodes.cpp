/*
 * Turns a path's named child markers into the ordered node list, at awake and on each later
 * buildNodes call, and can move the path to a train's height.
 */
#include "rail/pathNodes.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

void pathNodes::bind(engine::Binder<pathNodes>& b) {
    b.field("nodes", &pathNodes::nodes)
        .field("idx", &pathNodes::idx)
        .field("isRailSwitchBlock", &pathNodes::isRailSwitchBlock)
        .field("isRailEndBlock", &pathNodes::isRailEndBlock)
        .field("isRoadCrossBlock", &pathNodes::isRoadCrossBlock)
        .field("isRailStation", &pathNodes::isRailStation)
        .field("bn", &pathNodes::bn)
        .field("_nodeSwitchMode", &pathNodes::_nodeSwitchMode)
        .method("setYValue", &pathNodes::setYValue)
        .method("buildNodes", &pathNodes::buildNodes);
}
RR_REGISTER(pathNodes)

void pathNodes::awake() { buildNodes(); }

// The number of bNodes found decides which names are looked up: three ask for "node (0)" to "node
// (2)", whatever order the children are in.
void pathNodes::buildNodes() {
    engine::GameObject& self = gameObject();
    const std::size_t n = self.getComponentsInChildren<bNode>().size();
    nodes.clear();
    nodes.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string want = "node (" + std::to_string(i) + ")";
        engine::GameObject* node = nullptr;
        // Only direct children are compared, and the first of two equal names wins.
        for (engine::GameObject* c : self.children())
            if (c->name == want) {
                node = c;
                break;
            }
        if (!node) {
            // The path stays walkable over the nodes that exist; the scene needs fixing.
            engine::logError("pathNodes: block '" + self.root()->name + "', path '" + self.name + "' counts " +
                             std::to_string(n) + " bNode(s) but has no child '" + want + "'; it is left out");
            // Skipping closes the gap: without "node (1)", "node (2)" lands at nodes[1], so index
            // and name differ from there on.
            continue;
        }
        if (engine::Component* marker = node->getComponent("MeshRenderer")) marker->setEnabled(false);
        nodes.emplace_back(node);
    }
}

void pathNodes::setYValue() {
    engine::GameObject& self = gameObject();
    for (engine::GameObject* p : world().findAllWithTag("Player")) {
        if (p->name.find("train") == std::string::npos) continue;
        engine::Vec3 pos = self.position();
        // Only y changes; if several tagged trains match, the last one found decides, and with
        // none the path stays put.
        self.setPosition({pos.x, p->position().y, pos.z});
    }
}

} // namespace Ostrel::Ferrawick
