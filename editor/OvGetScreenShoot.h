#pragma once
// A developer aid: every release of the J key saves the screen as a PNG named after the screen
// size, the suffix, the scene and a running number, in the screenshot folder.
#include <cstdint>
#include <string>

#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class OvGetScreenShoot : public engine::Component {
    RR_COMPONENT(OvGetScreenShoot, engine::Component)
public:
    std::string levelName = "level_1";
    int32_t progr = 0;
    std::string suffix;

    void start() override;
    void update() override;
    /// The file name the next capture gets.
    std::string nextFileName() const;
    void takeScreenshot();
};

} // namespace Ostrel::Ferrawick
