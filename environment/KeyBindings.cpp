// The headlight key in the gameplay scene, for trains and trucks alike: it presses the lights
// button that is shown.
#include "engine/Bindings.h"

RR_KEY_BINDINGS({"Lights", "Level1", {{"lights", {"l"}, "headlights on / off", {"leftshoulder"}}}});
