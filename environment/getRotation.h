#pragma once
// A diagnostic: when it starts, logs its object's world rotation behind a row of degree signs.
#include <string>

#include "engine/Reflect.h"

class getRotation : public engine::Component {
    RR_COMPONENT(getRotation, engine::Component)
public:
    void start() override;
    /// The line written for rotation q.
    static std::string line(engine::Quat q);
};
