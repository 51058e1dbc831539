// The truck's keys and pad controls in the gameplay scene, as its car controller reads them.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Truck",
                 "Level1",
                 {
                     {"truckForward", {"up", "w"}, "drive forward", {"righttrigger", "lefty-"}},
                     {"truckBack", {"down", "s"}, "drive back", {"lefttrigger", "lefty+"}},
                     {"truckLeft", {"left", "a"}, "steer left", {"leftx-", "dpleft"}},
                     {"truckRight", {"right", "d"}, "steer right", {"leftx+", "dpright"}},
                     {"truckBrake", {"space"}, "brake", {"b"}},
                 }});
