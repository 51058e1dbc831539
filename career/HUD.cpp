/*
 * Turns the throttle slider into locomotive speed through a smoothed value that a repeating tick
 * moves in steps. The loop begins two seconds after start, once the locomotive has been fetched
 * from the level controller. Brake presses and releases act between ticks: between them they
 * change the slider, the brake flag and the brake step, and the next tick applies the result.
 * Separately, the fixed update watches for the first throttle in train mode and sounds the horn
 * one second later.
 */
#include "career/HUD.h"

#include <algorithm>

#include "career/Gameplay_Script_Handler.h"
#include "career/TutorailHandlerScript.h"
#include "core/MyStorePlugin.h"
#include "core/PrefKeys.h"
#include "core/SoundManager_Script.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "rail/SplineWalker.h"

using Ostrel::Ferrawick::SplineWalker;

void HUD::bind(engine::Binder<HUD>& b) {
    b.field("accel_Slider", &HUD::accel_Slider)
        .field("leftRight_scroll", &HUD::leftRight_scroll)
        .field("player", &HUD::player)
        .field("applyBrakesDown", &HUD::applyBrakesDown)
        .field("slowlyIncreaseSound", &HUD::slowlyIncreaseSound)
        .field("currentVal", &HUD::currentVal)
        .field("perviousVal", &HUD::perviousVal)
        .field("TutorialHandler", &HUD::TutorialHandler)
        .field("lastVal", &HUD::lastVal)
        .field("isIncrease", &HUD::isIncrease)
        .field("isDecrease", &HUD::isDecrease)
        .field("delayTimeForSpeed", &HUD::delayTimeForSpeed)
        .field("minDelayLimit", &HUD::minDelayLimit)
        .field("slidingVal2", &HUD::slidingVal2)
        .field("slidingIncreaingDecresingFactor", &HUD::slidingIncreaingDecresingFactor)
        .field("slidingIncreaingDecresingFactorForBreak", &HUD::slidingIncreaingDecresingFactorForBreak)
        .method("applyBrakes_Down", &HUD::applyBrakes_Down)
        .method("applyBrakes_Up", &HUD::applyBrakes_Up)
        .method("scrollBar_Up", &HUD::scrollBar_Up)
        .method("delayedSound_Increase", &HUD::delayedSound_Increase);
}
RR_REGISTER(HUD)

namespace {
bool trainMode() { return MyStorePlugin::SelectedMod == MyStorePlugin::TrainMod; }
bool onLevelOne(engine::World& w) { return prefs::Selected_level.get(w.store()) == 1; }
} // namespace

void HUD::start() { startRoutine(startAfterDelay()); }

engine::Routine HUD::startAfterDelay() {
    co_await engine::wait(2);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) player = g->player;
    delayedSound_Increase();
}

// Each call adds another endless loop working on the same throttle state, so startAfterDelay calls
// it just once.
void HUD::delayedSound_Increase() { startRoutine(controlLoop()); }

engine::Routine HUD::controlLoop() {
    while (true) {
        co_await engine::wait(delayTimeForSpeed);
        controlTick();
    }
}

void HUD::controlTick() {
    // With the defaults the wait falls by 0.05 s a tick, so it takes about 20 ticks to go from 2 s
    // to 1 s.
    if (delayTimeForSpeed > minDelayLimit) delayTimeForSpeed -= 0.05f;

    const float s = accel_Slider ? accel_Slider->value() : 0.0f;
    // A throttle at rest on zero counts as braking, and a raised slider cancels the brake. With
    // the slider at zero and the smoothed value still above it, the flag keeps what the brake
    // button last set.
    if (slidingVal2 <= 0 && s == 0)
        applyBrakesDown = true;
    else if (s != 0)
        applyBrakesDown = false;

    // Rising adds 0.1 a tick by default, so a slider at 0.3 is reached in about three ticks.
    // Falling without the brake takes off ten times that step multiplied by the fixed time step.
    if (!applyBrakesDown) {
        if (slidingVal2 < s)
            slidingVal2 += slidingIncreaingDecresingFactor;
        else if (slidingVal2 > s)
            slidingVal2 -= slidingIncreaingDecresingFactor * 10 * float(world().fixedDeltaTime());
        else
            slidingVal2 = s;
    } else if (slidingVal2 > 0) {
        slidingVal2 -= slidingIncreaingDecresingFactorForBreak;
    }
    // A brake step can pass zero, for example 0.05 - 0.075, and a negative value would give a
    // negative speed.
    if (slidingVal2 < 0) slidingVal2 = 0;

    if (!trainMode()) return;
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    SplineWalker* w = player ? player->getComponent<SplineWalker>() : nullptr;
    if (!g || !w) return;
    // The volume uses the speed as it stood before this tick's update, capped at 0.6; a zero top
    // speed is kept out of the division.
    if (auto* src = player->getComponent<engine::AudioSource>())
        src->volume = g->train_MaxSpeed != 0 ? std::clamp(w->speed / g->train_MaxSpeed, 0.0f, 0.6f) : 0.0f;
    w->speed = g->train_MaxSpeed * slidingVal2;
}

void HUD::fixedUpdate() {
    if (!trainMode() || !accel_Slider) return;
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (!g || g->trainStarted || !accel_Slider->gameObject().activeInHierarchy() || accel_Slider->value() <= 0) return;
    g->trainStarted = true;
    if (onLevelOne(world())) g->HandleAccelerateTutorial(false);
    startRoutine(whistle());
}

engine::Routine HUD::whistle() {
    co_await engine::wait(1);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->playHorn_Sound();
}

void HUD::applyBrakes_Down() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (onLevelOne(world())) {
        world().setTimeScale(1);
        if (g) g->HandleBreakTutorial(false);
    }
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) {
        engine::AudioSource* fx = sm->effectsSource();
        if (fx && !fx->isPlaying()) sm->otherSfx_Sounds(sm->trainBrake, true);
    }
    // The slider must drop too, since a non-zero slider would clear the brake flag on the next
    // tick.
    if (accel_Slider) accel_Slider->setValue(0);
    engine::GameObject* loco = player ? player.get() : (g ? g->player.get() : nullptr);
    // Each press on a moving train brakes harder: the default 0.025 becomes 0.075, then 0.125 if
    // pressed again before applyBrakes_Up restores breakingFactor.
    if (auto* w = loco ? loco->getComponent<SplineWalker>() : nullptr; w && w->speed > 0)
        slidingIncreaingDecresingFactorForBreak += 0.05f;
    applyBrakesDown = true;
}

void HUD::applyBrakes_Up() {
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) {
        if (engine::AudioSource* fx = sm->effectsSource()) fx->stop();
        sm->otherSfx_Sounds(nullptr, false);
    }
    applyBrakesDown = false;
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get())
        slidingIncreaingDecresingFactorForBreak = g->breakingFactor;
}

void HUD::scrollBar_Up() {
    if (leftRight_scroll) leftRight_scroll->setValue(0.5f);
}
