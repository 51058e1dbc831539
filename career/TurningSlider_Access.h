#pragma once
// A branch-choice volume at a switch. Its own tag names the branch ("Turn Right", "Turn Left",
// "Straight"); the locomotive passing it with the steering control held that way hands the
// whole train to `newPath`. A "Turn Right" volume also pauses time for 2 s of real time and
// shows its hint, for every car that enters.
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace Ostrel::Ferrawick {
class pathNodes;
class SplineWalker;
} // namespace Ostrel::Ferrawick

class TurningSlider_Access : public engine::Component {
    RR_COMPONENT(TurningSlider_Access, engine::Component)
public:
    engine::Ref<Ostrel::Ferrawick::pathNodes> newPath;
    engine::Ref<engine::GameObject> turnRight; ///< the hint shown during the pause

    void onTriggerEnter(engine::Collider& other) override;

    /// Hands the locomotive and every wagon of its list to `newPath` from its first node.
    void takeBranch(Ostrel::Ferrawick::SplineWalker& locomotive);

private:
    engine::Routine Tutorial();
};
