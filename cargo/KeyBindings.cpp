// The truck's keys and pad controls in the gameplay scene, as its car controller reads them.
#include "career/Gameplay_Script_Handler.h"
#include "core/MyStorePlugin.h"
#include "engine/Bindings.h"

namespace {
bool truckRound(engine::World&) { return MyStorePlugin::SelectedMod == MyStorePlugin::TruckMod; }
} // namespace

RR_KEY_BINDINGS({"Truck",
                 "Level1",
                 {
                     {"truckForward", {"up", "w"}, "drive forward", {"righttrigger", "lefty-"}},
                     {"truckBack", {"down", "s"}, "drive back", {"lefttrigger", "lefty+"}},
                     {"truckLeft", {"left", "a"}, "steer left", {"leftx-", "dpleft"}},
                     {"truckRight", {"right", "d"}, "steer right", {"leftx+", "dpright"}},
                     {"truckBrake", {"space"}, "brake", {"b"}},
                 },
                 truckRound,
                 Gameplay_Script_Handler::drivingKeysInForce});
