/*
 * Binds the component's two fields by name and registers it for reflection.
 */
#include "editor/OstrelUtil.h"

namespace Ostrel::Ferrawick {

void OstrelUtil::bind(engine::Binder<OstrelUtil>& b) {
    b.field("tilePrefab", &OstrelUtil::tilePrefab).field("isEmty", &OstrelUtil::isEmty);
}
RR_REGISTER(OstrelUtil)

} // namespace Ostrel::Ferrawick
