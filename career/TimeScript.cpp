/*
 * Runs the level countdown along two paths that share TimerVal. A routine started on enable takes
 * one off per second and refreshes the label, while update() watches for zero and then calls the
 * level controller on the same object. The zero check also needs initalized, so a timer still at
 * its default 0 does not fail the level at once.
 */
#include "career/TimeScript.h"

#include <cmath>

#include "career/Format.h"
#include "career/Gameplay_Script_Handler.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

void TimeScript::bind(engine::Binder<TimeScript>& b) {
    b.field("minutes", &TimeScript::minutes)
        .field("seconds", &TimeScript::seconds)
        .field("temp", &TimeScript::temp)
        .field("TimerText", &TimeScript::TimerText)
        .field("TimerVal", &TimeScript::TimerVal)
        .field("mm_ss", &TimeScript::mm_ss)
        .field("Stop", &TimeScript::Stop)
        .field("initalized", &TimeScript::initalized)
        .field("val", &TimeScript::val);
}
RR_REGISTER(TimeScript)

void TimeScript::onEnable() { startRoutine(count()); }

void TimeScript::start() {
    if (TimerText) TimerText->text = career::plainNumber(TimerVal);
}

engine::Routine TimeScript::count() {
    // Ticks fall on whole seconds counted from the moment the count began, so late frames never
    // make the countdown drift.
    double due = world().time();
    while (true) {
        // For a count begun at 0, a tick that resumes at 1.03 is followed by a wait of 0.97,
        // ending at 2.
        due += 1;
        co_await engine::wait(due - world().time());
        if (!Stop) TimerVal -= 1;
        if (mm_ss) {
            // A TimerVal of 125 gives floor(125 / 60) = 2 minutes and a remainder of 5 seconds.
            // Both fields are refreshed even while the countdown is held; only the label is not.
            minutes = std::floor(TimerVal / 60);
            seconds = std::fmod(TimerVal, 60.0f);
            if (!Stop && TimerText) TimerText->text = career::twoDigits(minutes) + ":" + career::twoDigits(seconds);
        } else if (!Stop && TimerText) {
            TimerText->text = career::plainNumber(TimerVal);
        }
        // Strictly below 30, so 30 itself keeps its colour. This runs while held too, and the
        // enabled test avoids switching the animator on again each second.
        if (TimerVal < 30 && TimerText) {
            TimerText->color = engine::Color{1, 0, 0, 1};
            if (auto* a = TimerText->gameObject().getComponent<engine::Animator>(); a && !a->enabled())
                a->setEnabled(true);
        }
    }
}

void TimeScript::update() {
    // The exact comparison relies on TimerVal starting as a whole number, which steps of 1 bring
    // to precisely 0.
    if (TimerVal == 0 && initalized)
        if (auto* g = getComponent<Gameplay_Script_Handler>()) g->level_fail_dailoug();
}
