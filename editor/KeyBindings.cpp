// The editor's keys, as its key handling reads them, so the window's key help (F2) lists them.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Editor",
                 "createTrackScenePlayMode",
                 {
                     {"undo", {"z"}, "with Ctrl held: take back the last part placed or cleared", {}},
                     {"redo", {"y"}, "with Ctrl held: put it back again", {}},
                 }});
