#pragma once
// The switch of a switch block: two positions, an animator driven by the triggers "goTurn" and
// "goStraight", and an on-track button whose picture shows the position. Walkers entering at a
// branch's far end throw it; walkers entering at the points end follow it.
#include <cstdint>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"

namespace Ostrel::Ferrawick {

class OvRotateRailSwitch : public engine::Component {
    RR_COMPONENT(OvRotateRailSwitch, engine::Component)
public:
    enum class SwitchState : int32_t { GoAhead = 0, GoTurn = 1 };

    /// What walkers tell the run-mode controller when they throw a switch.
    struct SwitchMessageStruct {
        RR_RECORD(SwitchMessageStruct)
        SwitchState switchState = SwitchState::GoAhead;
        engine::Ref<engine::GameObject> senderGameObject; ///< the switch block's root
    };

    SwitchState switchState = SwitchState::GoAhead;
    engine::SpriteRef imageGoAhead;
    engine::SpriteRef imageGoTurn;
    engine::Vec3 rotationGoTurn{};
    engine::Vec3 rotationGoAhead{};
    engine::Ref<engine::GameObject> angleReference;
    float angleToStopGoTurn = 163.1f;
    float startingGoAheadAngle = 0;
    bool useManualSwitching = true;
    engine::Ref<engine::Canvas> controlCanvas; ///< the on-track button panel
    engine::Ref<engine::Animator> anim;
    int32_t goTurnHash = 0;
    int32_t goStraightHash = 0;

    void awake() override;
    void start() override;

    /// The on-track button: toggles the position and shows it on the pressed button `_go`.
    void goyRailSwitchButton(engine::GameObject* _go);
    /// The same toggle, sent by the run-mode controller; `isRemoteCommand` changes nothing.
    void goyRailSwitchButton(engine::GameObject* _go, bool isRemoteCommand);
    void goTurnSwitch();
    void goStraightSwitch();

private:
    /// The picture on the first button under `controlCanvas`.
    void showOnControlButton(const engine::SpriteRef& sprite);
};

} // namespace Ostrel::Ferrawick
