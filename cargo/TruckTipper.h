#pragma once
// Tips the truck's load once its animator plays the state "TruckAnimation": every piece of the
// load (the bodies under the truck's child 1) leaves the truck behind its tail and starts to
// fall under gravity, so the pieces land on the ground of the delivery spot; the rest of child 1
// (the heap in the bed) is hidden. This is what the tipping animation does; the animator itself
// only records the state.
#include <string>

#include "engine/Reflect.h"

namespace engine {
class Animator;
}

class TruckTipper : public engine::Component {
    RR_COMPONENT(TruckTipper, engine::Component)
public:
    std::string tipState = "TruckAnimation"; ///< the animator state that tips the load
    float tailDistance = 4;                   ///< metres behind the pivot where the pieces drop
    float dropHeight = 2.5f;                  ///< metres above the pivot
    float throwSpeed = 0;                     ///< backwards, metres per second (nothing slows a sliding piece)
    bool tipped = false;                      ///< the load has been tipped

    void update() override;
    /// Releases the load now.
    void tip();

private:
    engine::ComponentLookup<engine::Animator> animator_;
};
