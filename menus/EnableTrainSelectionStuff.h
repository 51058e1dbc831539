#pragma once
// Makes `Trainstuff` active whenever this component is enabled.
#include "engine/Reflect.h"

class EnableTrainSelectionStuff : public engine::Component {
    RR_COMPONENT(EnableTrainSelectionStuff, engine::Component)
public:
    engine::Ref<engine::GameObject> Trainstuff;
    void onEnable() override;
};
