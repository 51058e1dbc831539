// The truck's keys in the gameplay scene, as its car controller reads them.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Truck",
                 "Level1",
                 {
                     {"truckForward", {"up", "w"}, "drive forward"},
                     {"truckBack", {"down", "s"}, "drive back"},
                     {"truckLeft", {"left", "a"}, "steer left"},
                     {"truckRight", {"right", "d"}, "steer right"},
                     {"truckBrake", {"space"}, "brake"},
                 }});
