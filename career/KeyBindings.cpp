// The train's keys and pad controls in the gameplay scene, as the HUD's key handling reads them.
#include "career/Gameplay_Script_Handler.h"
#include "core/MyStorePlugin.h"
#include "engine/Bindings.h"

namespace {
// A train level (not a truck round).
bool trainLevel(engine::World&) { return MyStorePlugin::SelectedMod != MyStorePlugin::TruckMod; }
} // namespace

RR_KEY_BINDINGS({"Train",
                 "Level1",
                 {
                     {"throttleUp", {"up", "w"}, "throttle up", {"righttrigger", "lefty-"}},
                     {"throttleDown", {"down", "s"}, "throttle down", {"lefttrigger", "lefty+"}},
                     {"brake", {"space"}, "brake, while held", {"b"}},
                     {"steerLeft", {"left", "a"}, "steer left at switches", {"dpleft", "leftx-"}},
                     {"steerRight", {"right", "d"}, "steer right at switches", {"dpright", "leftx+"}},
                     {"horn", {"h"}, "horn", {"y"}},
                     {"camera", {"c"}, "next camera", {"x"}},
                     {"doors", {"o"}, "the door button shown", {"a"}},
                     {"pause", {"escape"}, "pause (back)", {"start"}},
                 },
                 trainLevel,
                 Gameplay_Script_Handler::drivingKeysInForce});
