#pragma once
// Marks a station block. The stop itself comes from the `isRailStation` flag of the block's path.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class OvRailStationController : public engine::Component {
    RR_COMPONENT(OvRailStationController, engine::Component)
};

} // namespace Ostrel::Ferrawick
