#pragma once
// A signal post with one lamp on child 0 and one on child 1.
#include "engine/Reflect.h"

class Signal_Identifier : public engine::Component {
    RR_COMPONENT(Signal_Identifier, engine::Component)
public:
    /// 1 shows child 0 and hides child 1 (stop); 2 the reverse (clear); other values do nothing.
    void changeSignal_Light(int temp);
};
