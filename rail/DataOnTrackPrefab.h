#pragma once
// References a track piece's template keeps to its optional decorations.
#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class DataOnTrackPrefab : public engine::Component {
    RR_COMPONENT(DataOnTrackPrefab, engine::Component)
public:
    engine::Ref<engine::GameObject> HQDTrackProps;
    engine::Ref<engine::GameObject> HQDTrackLamps;
    engine::Ref<engine::GameObject> HQDTrackTrafficLight;
};

} // namespace Ostrel::Ferrawick
