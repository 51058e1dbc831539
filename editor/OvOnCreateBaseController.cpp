/*
 * Binds the cell's occupancy flag under its name and registers the component.
 */
#include "editor/OvOnCreateBaseController.h"

namespace Ostrel::Ferrawick {

void OvOnCreateBaseController::bind(engine::Binder<OvOnCreateBaseController>& b) {
    b.field("isEmpty", &OvOnCreateBaseController::isEmpty);
}
RR_REGISTER(OvOnCreateBaseController)

} // namespace Ostrel::Ferrawick
