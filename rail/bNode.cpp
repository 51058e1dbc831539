/*
 * Exposes a rail node's two side enums to reflection under their own field names.
 */
#include "rail/bNode.h"

namespace Ostrel::Ferrawick {

void bNode::bind(engine::Binder<bNode>& b) {
    b.field("switchBlockSwitchSideType", &bNode::switchBlockSwitchSideType)
        .field("crossStrightRailDirection", &bNode::crossStrightRailDirection);
}
RR_REGISTER(bNode)

} // namespace Ostrel::Ferrawick
