// Private to the World's own source files: the entries behind routines and named timers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {

// Clock comparisons forgive the rounding of summed 1/60 s frames.
inline constexpr double kTimeEps = 1e-7;

struct World::RoutineEntry {
    uint64_t id;
    Routine::Handle h;
    Ref<Component> owner;
    const Component* ownerRaw;
    bool running = false;
    bool dead = false;
};

struct World::Timer {
    Ref<Component> target;
    const Component* targetRaw;
    std::string method;
    double due;
    double period; // < 0 for a one-shot timer
    bool cancelled = false;
};

} // namespace engine
