#pragma once
// The built-in track collection shipped with the application: ready-made tracks as the lines
// of a track data file, with their shown names and PNG thumbnails. Filled when the application
// is authored (scene data) and read-only at run time, except for the choice of the next track.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

/// One built-in track.
struct TracksDataContainer {
    RR_RECORD(TracksDataContainer)
    std::vector<std::string> TracksData; ///< lines as in a track data file, without line feeds
    std::string trackname;               ///< the name shown to the player
    std::vector<uint8_t> bytes;          ///< the PNG thumbnail
};

class OvTracksContainerScriptable : public engine::Component {
    RR_COMPONENT(OvTracksContainerScriptable, engine::Component)
public:
    std::vector<TracksDataContainer> tracksDataList;
    int32_t activeTrackToPlay = 0; ///< index into tracksDataList of the track to build next
};

} // namespace Ostrel::Ferrawick
