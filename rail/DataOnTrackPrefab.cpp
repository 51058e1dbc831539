/*
 * Registers the component and exposes its three object references by name; it only holds them and
 * has no behaviour.
 */
#include "rail/DataOnTrackPrefab.h"

namespace Ostrel::Ferrawick {

void DataOnTrackPrefab::bind(engine::Binder<DataOnTrackPrefab>& b) {
    b.field("HQDTrackProps", &DataOnTrackPrefab::HQDTrackProps)
        .field("HQDTrackLamps", &DataOnTrackPrefab::HQDTrackLamps)
        .field("HQDTrackTrafficLight", &DataOnTrackPrefab::HQDTrackTrafficLight);
}
RR_REGISTER(DataOnTrackPrefab)

} // namespace Ostrel::Ferrawick
