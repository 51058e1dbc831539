// The `audio` script command: the master volume and every sound playing now.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/script/Commands.h"

namespace engine {

namespace {
script::Result audioCommand(script::Context& ctx) {
    if (!ctx.args.empty()) return script::Result::error("audio: takes no arguments");
    Audio* audio = ctx.world.service<Audio>();
    if (!audio) return script::Result::error("audio: the audio service is missing");
    // Made an array explicitly, so that silence is reported as an empty list and not as null.
    nlohmann::json playing = nlohmann::json::array();
    // playing() syncs the sources first, so clips that have just ended are already gone from the
    // report.
    for (const auto& p : audio->playing()) {
        AudioSource* s = p.source.get();
        playing.push_back({{"path", s ? nlohmann::json(s->gameObject().path()) : nlohmann::json(nullptr)},
                           {"clip", p.voice.clip ? nlohmann::json(p.voice.clip->name) : nlohmann::json(nullptr)},
                           {"volume", double(p.voice.volume)},
                           {"loop", p.voice.loop}});
    }
    // The master volume is not multiplied into the voices' volumes: a voice at 0.5 under a master
    // of 0.5 is still listed as 0.5.
    return script::Result::value({{"listenerVolume", double(audio->masterVolume())}, {"playing", playing}});
}
} // namespace

RR_SCRIPT_COMMAND("audio", audioCommand)

} // namespace engine
