#pragma once
// A tile template and a flag kept with the framework's scenes; nothing reads them.
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class OstrelUtil : public engine::Component {
    RR_COMPONENT(OstrelUtil, engine::Component)
public:
    engine::Ref<engine::GameObject> tilePrefab;
    bool isEmty = true;
};

} // namespace Ostrel::Ferrawick
