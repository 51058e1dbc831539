#pragma once
// Called at the end of a cut-scene animation: shows the level controller's door button.
#include "engine/Reflect.h"

class CutScene_CompleteDoor_Enabler : public engine::Component {
    RR_COMPONENT(CutScene_CompleteDoor_Enabler, engine::Component)
public:
    void doorEnabler();
};
