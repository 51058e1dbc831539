/*
 * Plays a locomotive's sounds through two sources: a running sound on an object instantiated from
 * a template in start, and one-shot clips on the source beside this component. A missing source
 * makes the calls that need it do nothing, so callers need not check. SplineWalker stops and
 * restarts the running sound as the train halts and leaves, and asks for the horn, braking and
 * door clips.
 */
#include "rail/OvTrainSoundController.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

void OvTrainSoundController::bind(engine::Binder<OvTrainSoundController>& b) {
    b.field("_audioBackground", &OvTrainSoundController::_audioBackground)
        .field("_audioExtraSound", &OvTrainSoundController::_audioExtraSound)
        .field("hornClip", &OvTrainSoundController::hornClip)
        .field("goingClip", &OvTrainSoundController::goingClip)
        .field("stoppingClip", &OvTrainSoundController::stoppingClip)
        .field("doorsClip", &OvTrainSoundController::doorsClip)
        .method("setBackgroundSound", &OvTrainSoundController::setBackgroundSound)
        .method("playHorn", &OvTrainSoundController::playHorn)
        .method("playStopping", &OvTrainSoundController::playStopping)
        .method("playDoors", &OvTrainSoundController::playDoors);
}
RR_REGISTER(OvTrainSoundController)

void OvTrainSoundController::start() {
    if (auto tmpl = world().resources().get<engine::Template>("trainBackgroundSound")) {
        if (engine::GameObject* bg = engine::instantiateTemplate(world(), *tmpl))
            _audioBackground = bg->getComponentInChildren<engine::AudioSource>();
    } else {
        // The one-shot source is still fetched below, so horn, braking and door sounds do not
        // depend on this template.
        engine::logError("OvTrainSoundController on " + gameObject().path() +
                         ": no template resource \"trainBackgroundSound\"; the locomotive runs silent");
    }
    _audioExtraSound = getComponent<engine::AudioSource>();
}

void OvTrainSoundController::setBackgroundSound(bool wantPlay) {
    if (!_audioBackground) return;
    if (!wantPlay) {
        _audioBackground->stop();
        return;
    }
    _audioBackground->play();
    // Unpausing after play covers a source that had been left paused.
    _audioBackground->unPause();
}

namespace {
void oneShot(engine::AudioSource* source, const engine::AudioClipRef& clip) {
    // A clip that was never assigned is skipped silently, so a locomotive may leave out any of its
    // sounds.
    if (source && clip) source->playOneShot(clip);
}
} // namespace

void OvTrainSoundController::playHorn() { oneShot(_audioExtraSound, hornClip); }
void OvTrainSoundController::playStopping() { oneShot(_audioExtraSound, stoppingClip); }
void OvTrainSoundController::playDoors() { oneShot(_audioExtraSound, doorsClip); }

bool OvTrainSoundController::backgroundPlaying() { return _audioBackground && _audioBackground->isPlaying(); }

void OvTrainSoundController::playOnBackground(const engine::AudioClipRef& clip) { oneShot(_audioBackground, clip); }

} // namespace Ostrel::Ferrawick
