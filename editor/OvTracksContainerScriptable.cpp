/*
 * Binds the track record and the component that holds a list of them, each field under its own
 * name. The record has a separate binder and registration because it is a list element and not a
 * component.
 */
#include "editor/OvTracksContainerScriptable.h"

namespace Ostrel::Ferrawick {

void TracksDataContainer::bind(engine::RecordBinder<TracksDataContainer>& b) {
    b.field("TracksData", &TracksDataContainer::TracksData)
        .field("trackname", &TracksDataContainer::trackname)
        .field("bytes", &TracksDataContainer::bytes);
}
RR_REGISTER_RECORD(TracksDataContainer)

void OvTracksContainerScriptable::bind(engine::Binder<OvTracksContainerScriptable>& b) {
    b.field("tracksDataList", &OvTracksContainerScriptable::tracksDataList)
        .field("activeTrackToPlay", &OvTracksContainerScriptable::activeTrackToPlay);
}
RR_REGISTER(OvTracksContainerScriptable)

} // namespace Ostrel::Ferrawick
