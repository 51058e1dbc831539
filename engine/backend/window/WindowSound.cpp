/*
 * Mixes the engine's playing voices into an SDL audio device. The audio service calls a Forwarder,
 * which edits the voice table in the shared Mixer, and SDL's audio thread runs the callback that
 * reads that table and fills the output buffer. Both sides touch the table under the device lock,
 * which SDL holds itself during the callback. open() starts the device, and sync() must see a
 * world with an Audio service before any voice can arrive.
 */
#include "engine/backend/window/WindowSound.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"

namespace engine {

struct WindowSound::Mixer {
    struct Voice {
        AudioClipRef clip;
        double pos = 0;  // in clip samples
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
    };
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    float listener = 1;
    std::unordered_map<uint64_t, Voice> voices;  // guarded by the device lock

    // Runs on SDL's audio thread. A frame is one left and one right float, so 8192 bytes hold 1024
    // frames. The buffer is zeroed first because voices are added onto it.
    static void callback(void* self, Uint8* stream, int len) {
        auto* m = static_cast<Mixer*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = len / int(sizeof(float) * 2);
        std::fill(out, out + frames * 2, 0.0f);
        for (auto it = m->voices.begin(); it != m->voices.end();) {
            Voice& v = it->second;
            // Silent voices stay in the table with their position kept. Skipping empty clips also
            // keeps the loop wrap below from dividing by zero.
            if (v.paused || !v.clip || v.clip->samples.empty()) {
                ++it;
                continue;
            }
            const auto& s = v.clip->samples;
            // Clip samples to advance per output frame: a 22050 Hz clip on a 44100 Hz device at
            // pitch 1 steps by 0.5, so each sample is used twice.
            const double step = double(v.clip->sampleRate) / m->rate * v.pitch;
            bool ended = false;
            for (int f = 0; f < frames; ++f) {
                auto i = std::size_t(v.pos);
                if (i >= s.size()) {
                    if (!v.loop) { ended = true; break; }
                    // Wrapping keeps the fraction, so the loop stays in time: position 100.5 in a
                    // 100-sample clip becomes 0.5.
                    v.pos = std::fmod(v.pos, double(s.size()));
                    i = std::size_t(v.pos);
                }
                float x = s[i] * v.volume * m->listener;
                out[2 * f] += x;
                out[2 * f + 1] += x;
                v.pos += step;
            }
            it = ended ? m->voices.erase(it) : std::next(it);
        }
        // Overlapping voices can add up past full scale; 0.8 and 0.7 give 1.5, which is cut to 1.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    // Without an open device no callback runs, so there is nothing to lock against.
    void lock() { if (device) SDL_LockAudioDevice(device); }
    void unlock() { if (device) SDL_UnlockAudioDevice(device); }
};

namespace {
// The sound library prints its own lines to stderr when it finds no card; the game says so in
// one line of its own instead. The library is loaded by SDL at run time, so it is looked up here.
extern "C" void quietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}

void silenceSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Takes the copy already in the process if there is one, and loads it otherwise. The handle is
    // not closed, so the library stays loaded with the handler set.
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    if (auto* set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        set(&quietSoundLibrary);
}

// Hands the audio service's events to the mixer.
class Forwarder final : public AudioOutput {
public:
    // Shared ownership keeps the mixer's memory valid for as long as the audio service holds this
    // output.
    explicit Forwarder(std::shared_ptr<void> mixer) : mixer_(std::move(mixer)) {}
    WindowSound::Mixer* m() const { return static_cast<WindowSound::Mixer*>(mixer_.get()); }
    void play(const AudioVoice& v) override {
        if (v.clip) loadSamples(*v.clip); // before the mixer thread can see the clip
        m()->lock();
        // An id already in the table is reused, so playing it again replaces its clip and settings
        // and moves its position.
        auto& voice = m()->voices[v.id];
        voice.clip = v.clip;
        voice.volume = v.volume;
        voice.pitch = v.pitch;
        voice.loop = v.loop;
        voice.paused = false;
        // Converts seconds to clip samples: 0.5 s at 22050 Hz starts at sample 11025.
        voice.pos = v.clip ? v.position * v.clip->sampleRate : 0;
        m()->unlock();
    }
    void stop(uint64_t id) override {
        m()->lock();
        m()->voices.erase(id);
        m()->unlock();
    }
    void pause(uint64_t id) override {
        m()->lock();
        // The callback erases voices that have ended, so an id may be gone by now; find() ignores
        // it where operator[] would add an empty voice.
        if (auto it = m()->voices.find(id); it != m()->voices.end()) it->second.paused = true;
        m()->unlock();
    }
    void resume(const AudioVoice& v) override {
        m()->lock();
        if (auto it = m()->voices.find(v.id); it != m()->voices.end()) it->second.paused = false;
        m()->unlock();
    }
    void change(const AudioVoice& v) override {
        m()->lock();
        if (auto it = m()->voices.find(v.id); it != m()->voices.end()) {
            it->second.volume = v.volume;
            it->second.pitch = v.pitch;
        }
        m()->unlock();
    }
    void setListenerVolume(float volume) override {
        m()->lock();
        m()->listener = volume;
        m()->unlock();
    }

private:
    std::shared_ptr<void> mixer_;
};
} // namespace

WindowSound::WindowSound() : mixer_(std::make_shared<Mixer>()) {}

WindowSound::~WindowSound() {
    // Closing the device ends the callback, which holds a bare pointer to the mixer, before this
    // owner lets go of it.
    if (mixer_->device) SDL_CloseAudioDevice(mixer_->device);
}

void WindowSound::open() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::callback;
    want.userdata = mixer_.get();
    silenceSoundLibrary();
    auto tryOpen = [&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The final 0 allows no changes to the format, so SDL converts where needed and the
        // callback can count on stereo floats.
        mixer_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        return mixer_->device != 0;
    };
    if (!tryOpen()) {
        // No sound device: the dummy driver keeps the game going (SDL would not pick it itself).
        log("No sound device found; the game plays without sound.");
        // The driver is chosen when the subsystem starts, so it has to be shut down before the
        // variable can take effect.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!tryOpen()) {
            logError(std::string("Even the dummy sound driver failed: ") + SDL_GetError());
            return;
        }
    }
    mixer_->rate = have.freq;
    // SDL opens audio devices paused; this starts the callback.
    SDL_PauseAudioDevice(mixer_->device, 0);
}

void WindowSound::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (mixer_->device) SDL_PauseAudioDevice(mixer_->device, paused ? 1 : 0);
}

// Cheap to call repeatedly: it connects once per world, and tries again on the next call while the
// world has no Audio service.
void WindowSound::sync(World& world) {
    if (connected_ == &world) return;
    if (auto* audio = world.service<Audio>()) {
        audio->setOutput(std::make_unique<Forwarder>(std::shared_ptr<void>(mixer_, mixer_.get())));
        connected_ = &world;
    }
}

} // namespace engine
