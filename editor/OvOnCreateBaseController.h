#pragma once
// Marks whether a grid cell holds a part (the layout builder trusts this flag).
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class OvOnCreateBaseController : public engine::Component {
    RR_COMPONENT(OvOnCreateBaseController, engine::Component)
public:
    bool isEmpty = true;
};

} // namespace Ostrel::Ferrawick
