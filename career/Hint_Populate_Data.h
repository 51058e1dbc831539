#pragma once
// A loading-screen label that shows a random driving hint every 2 s, never the same one twice
// in a row. The last entry of `hint_data` is never drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Routine.h"

class Hint_Populate_Data : public engine::Component {
    RR_COMPONENT(Hint_Populate_Data, engine::Component)
public:
    /// Hints are shown at all; set by the main menu.
    static inline bool enableHints = false;

    std::vector<std::string> hint_data;
    int32_t display_hintNumber = 0;
    int32_t previousHint = -1;

    void start() override;

private:
    engine::Routine showHint();
};
