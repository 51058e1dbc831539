#pragma once
// One rail path: the ordered node markers a walker steers along. The order is not fixed: a
// walker entering from the far end reverses the path in place, for every walker at once, and the
// node names ("node (i)") follow the order.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "rail/OvRotateRailSwitch.h"
#include "rail/bNode.h"

namespace Ostrel::Ferrawick {

class pathNodes : public engine::Component {
    RR_COMPONENT(pathNodes, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> nodes; ///< walking order; nodes[i] is "node (i)"
    int32_t idx = -1;                                   ///< index in every walker's block list
    bool isRailSwitchBlock = false;
    bool isRailEndBlock = false;   ///< a locomotive entering brakes to a stop
    bool isRoadCrossBlock = false; ///< level crossing: barriers and horn
    bool isRailStation = false;    ///< a locomotive entering makes a station stop
    std::vector<engine::Ref<bNode>> bn;
    OvRotateRailSwitch::SwitchState _nodeSwitchMode = OvRotateRailSwitch::SwitchState::GoAhead;

    /// Builds `nodes` from the children "node (0)" ... "node (n-1)", n = number of bNodes below.
    void awake() override;
    /// Aligns the path's height with the player's train.
    void setYValue();

    /// The node list built again from the children (also used after a scene edits them).
    void buildNodes();
};

} // namespace Ostrel::Ferrawick
