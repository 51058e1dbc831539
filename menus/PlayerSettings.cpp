/*
 * Carries the player's choices between the preference store and the engine services, in both
 * directions. On creation the stored quality, full-screen state and master volume are pushed into
 * the services, and then the controls are set silently to match. Later full-screen changes flow
 * back to the store, from the toggle's handler or from the per-frame check. Those two share
 * lastFullScreen_, so that a switch made by the toggle is not taken for one made outside. Volume
 * changes go through the sound manager, which is handed this component's sliders first.
 */
#include "menus/PlayerSettings.h"

#include "core/PrefKeys.h"
#include "core/SoundManager_Script.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

// The range check must come before the lookups, since choice - 1 is the index: choice 3 reads
// entry 2 of both tables, giving level 5 with anti-aliasing 1. A valid choice returns true even
// when there is no RenderSettings service to apply it to.
bool PlayerSettings::applyQuality(engine::World& w, int choice) {
    static constexpr int kLevel[] = {1, 3, 5};
    static constexpr int kAntiAliasing[] = {0, 0, 1};
    if (choice < 1 || choice > 3) return false;
    if (auto* rs = w.service<engine::RenderSettings>()) {
        rs->setQualityLevel(kLevel[choice - 1]);
        rs->setAntiAliasing(kAntiAliasing[choice - 1]);
        rs->setVSyncCount(0);
    }
    return true;
}

// Without a sound manager, a stored value or a music source the volume stays as it is.
void PlayerSettings::applyStoredMusicVolume(engine::World& w) {
    engine::Store& st = w.store();
    SoundManager_Script* sm = SoundManager_Script::_instance.get();
    if (!sm || !prefs::savedMusicVolume.has(st)) return;
    if (engine::AudioSource* music = sm->musicSource()) music->volume = prefs::savedMusicVolume.get(st);
}

// An unset slider is skipped, so a copy of this component without sliders does not clear the
// references another copy has handed over.
void PlayerSettings::wireSoundManager() {
    SoundManager_Script* sm = SoundManager_Script::_instance.get();
    if (!sm) return;
    if (volumeSlider) sm->volumeSilder = volumeSlider;
    if (musicSlider) sm->musicSilder = musicSlider;
}

void PlayerSettings::awake() {
    engine::World& w = world();
    engine::Store& st = w.store();
    // The result is ignored: a stored choice outside 1..3 leaves the render settings untouched.
    applyQuality(w, prefs::qualitySetting.get(st));
    auto* screen = w.service<engine::Screen>();
    if (screen && prefs::fullScreen.has(st)) screen->setFullScreen(prefs::fullScreen.get(st) != 0);
    // Taken after the stored choice is applied, as the baseline for update; taken earlier, the
    // applied choice could look like an outside switch.
    lastFullScreen_ = screen && screen->fullScreen();
    if (prefs::savedVolume.has(st))
        if (auto* audio = w.service<engine::Audio>()) audio->setMasterVolume(prefs::savedVolume.get(st));
    wireSoundManager();
    // The controls show the values in force, without storing them again.
    if (engine::Slider* s = volumeSlider.get()) {
        auto* audio = w.service<engine::Audio>();
        // With no stored volume the slider shows the current master volume, or 1.0 without an
        // audio service.
        s->setValueWithoutNotify(prefs::savedVolume.get(st, audio ? audio->masterVolume() : 1.0f));
    }
    if (engine::Slider* s = musicSlider.get()) s->setValueWithoutNotify(prefs::savedMusicVolume.get(st, 0.7f));
    if (engine::Toggle* t = fullScreenToggle.get()) t->setIsOnWithoutNotify(lastFullScreen_);
}

void PlayerSettings::update() {
    // F11 switches full screen behind the game's back: keep that choice too.
    auto* screen = world().service<engine::Screen>();
    // This runs every frame, so the store is written only when the state differs from the last one
    // seen.
    if (!screen || screen->fullScreen() == lastFullScreen_) return;
    lastFullScreen_ = screen->fullScreen();
    prefs::fullScreen.set(world().store(), lastFullScreen_ ? 1 : 0);
    // The silent setter keeps the toggle's handler from setting the screen a second time.
    if (engine::Toggle* t = fullScreenToggle.get()) t->setIsOnWithoutNotify(lastFullScreen_);
}

void PlayerSettings::changeVolume() {
    // The forwarded call passes no value, so the sliders are handed over first, each time, in case
    // the manager has been replaced since awake.
    wireSoundManager();
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) sm->changeVolume();
}

void PlayerSettings::changeMusic_Vol() {
    wireSoundManager();
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) sm->changeMusic_Vol();
}

void PlayerSettings::changeFullScreen() {
    engine::Toggle* t = fullScreenToggle.get();
    auto* screen = world().service<engine::Screen>();
    if (!t || !screen) return;
    screen->setFullScreen(t->isOn());
    // Recorded here so that update finds no difference in the next frame and does not store the
    // same change again.
    lastFullScreen_ = t->isOn();
    prefs::fullScreen.set(world().store(), lastFullScreen_ ? 1 : 0);
}

void PlayerSettings::bind(engine::Binder<PlayerSettings>& b) {
    using P = PlayerSettings;
    b.field("volumeSlider", &P::volumeSlider)
        .field("musicSlider", &P::musicSlider)
        .field("fullScreenToggle", &P::fullScreenToggle)
        .method("changeVolume", &P::changeVolume)
        .method("changeMusic_Vol", &P::changeMusic_Vol)
        .method("changeFullScreen", &P::changeFullScreen);
}
RR_REGISTER(PlayerSettings)
