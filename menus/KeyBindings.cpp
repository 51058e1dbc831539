// The menu's keys and pad controls, as its back-key handling reads them.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Menus", "Menu", {{"back", {"escape"}, "back, or the exit dialogue", {"b"}}}});
