/*
 * Registers a marker component that exposes no fields or methods.
 */
#include "rail/OvRailStationController.h"

namespace Ostrel::Ferrawick {

void OvRailStationController::bind(engine::Binder<OvRailStationController>&) {}
RR_REGISTER(OvRailStationController)

} // namespace Ostrel::Ferrawick
