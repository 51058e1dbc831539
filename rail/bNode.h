#pragma once
// Side data of one rail node: on the end nodes of a block with two paths it tells a walker
// entering there which path to take (switch blocks) or which straight it belongs to (crossings).
#include <cstdint>

#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class bNode : public engine::Component {
    RR_COMPONENT(bNode, engine::Component)
public:
    enum class SwitchBlockSwitchSideType : int32_t { none = 0, aloneTurn = 1, aloneStraight = 2, switchSide = 3 };
    enum class CrossStrightRailDirection : int32_t { none = 0, Horizontal = 1, Vertical = 2 };

    SwitchBlockSwitchSideType switchBlockSwitchSideType = SwitchBlockSwitchSideType::none;
    CrossStrightRailDirection crossStrightRailDirection = CrossStrightRailDirection::none;
};

} // namespace Ostrel::Ferrawick
