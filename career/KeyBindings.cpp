// The train's keys in the gameplay scene, as the HUD's key handling reads them.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Train",
                 "Level1",
                 {
                     {"throttleUp", {"up", "w"}, "throttle up"},
                     {"throttleDown", {"down", "s"}, "throttle down"},
                     {"brake", {"space"}, "brake, while held"},
                     {"steerLeft", {"left", "a"}, "steer left at switches"},
                     {"steerRight", {"right", "d"}, "steer right at switches"},
                     {"horn", {"h"}, "horn"},
                     {"camera", {"c"}, "next camera"},
                     {"doors", {"o"}, "the door button shown"},
                     {"pause", {"escape"}, "pause (back)"},
                 }});
