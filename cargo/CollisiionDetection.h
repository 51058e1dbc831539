#pragma once
// A water volume. When the truck's "Bus" collider falls in while the level's outcome is open, the
// player's dot goes, a splash appears where the truck entered, the follow camera stops following
// (if the level controller offers that), the outcome is marked as decided, and 2 s of game time
// later the level fails through the level controller's fail path.
#include "engine/Reflect.h"
#include "engine/Resource.h"

namespace engine {
class Collider;
}

class CollisiionDetection : public engine::Component {
    RR_COMPONENT(CollisiionDetection, engine::Component)
public:
    engine::TemplateRef WaterSplash; ///< the splash effect

    void onTriggerEnter(engine::Collider& other) override;
    /// Shows the fail outcome: the fail dialog's steps after its once-only guard.
    void ShowGameover();
};
