// The `render` script command: ambient light, fog colour and the quality settings.
#include "engine/render/RenderSettings.h"
#include "engine/script/Commands.h"

namespace engine {

namespace {
// Reads the settings of the context's own world rather than going through
// RenderSettings::current(), and changes nothing.
script::Result renderCommand(script::Context& ctx) {
    if (!ctx.args.empty()) return script::Result::error("render: takes no arguments");
    RenderSettings* rs = ctx.world.service<RenderSettings>();
    if (!rs) return script::Result::error("render: the render settings service is missing");
    // The nested braces build one JSON object, which Result::value puts under "value". Colours
    // pass through Value to get the engine's JSON form, while the other settings are plain
    // integers.
    return script::Result::value({{"ambientLight", valueToJson(Value(rs->ambientLight))},
                                  {"fogColor", valueToJson(Value(rs->fogColor))},
                                  {"quality", rs->qualityLevel()},
                                  {"antiAliasing", rs->antiAliasing()},
                                  {"vSyncCount", rs->vSyncCount()}});
}
} // namespace

RR_SCRIPT_COMMAND("render", renderCommand)

} // namespace engine
