/*
 * Runs timed changes of position, scale or caller-defined values on game objects. The starting
 * methods record start and end values in tweens_, and onUpdate works out each value from the time
 * since the start rather than by adding up steps. Ending a tween only marks it dead; the list is
 * compacted at the end of onUpdate, so indices stay good while callbacks start or kill tweens.
 * finish() is the shared end for tweens that run out and those killed by a call.
 */
#include "engine/motion/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

RR_REGISTER_SERVICE(Tweens, 60)

namespace {
// Summed 1/60 s frames land a hair short of round numbers.
constexpr double kTweenTimeEps = 1e-7;
} // namespace

// One running change. It is held by unique_ptr, so its address survives growth of the list while a
// callback adds tweens. `start` is a reading of the clock that `unscaled` selects, and a Custom
// tween must have `apply`.
struct Tweens::Tween {
    uint64_t id = 0;
    Kind kind = Kind::Custom;
    Ref<GameObject> target;
    Vec3 from, to;
    double start = 0, duration = 0;
    Ease curve = Ease::Linear;
    bool unscaled = false;
    bool dead = false;
    std::function<void(Vec3)> apply;
    std::function<void()> onComplete;
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

double Tweens::clock(const Tween& t) const { return t.unscaled ? world->unscaledTime() : world->time(); }

TweenId Tweens::add(Kind kind, GameObject& target, Vec3 from, Vec3 to, double duration, Ease e,
                    std::function<void(Vec3)> apply, std::function<void()> onComplete) {
    // Written as a negation so that NaN is caught too; the tween then gets zero length.
    if (!(duration >= 0)) {
        logError("tween of " + target.path() + ": the duration should be zero or positive, got " +
                 std::to_string(duration));
        duration = 0;
    }
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->kind = kind;
    t->target = &target;
    t->from = from;
    t->to = to;
    // Scaled time, matching the default of `unscaled`; setUnscaled() rebases it.
    t->start = world->time();
    t->duration = duration;
    t->curve = e;
    t->apply = std::move(apply);
    t->onComplete = std::move(onComplete);
    TweenId id{t->id};
    tweens_.push_back(std::move(t));
    return id;
}

// Both move kinds write the object's position, so either replaces the other. The replaced tween
// stops where it is, without its callback, and the new one starts from there.
TweenId Tweens::moveTo(GameObject& target, Vec3 to, double duration, Ease e, std::function<void()> onComplete) {
    for (auto& t : tweens_)
        if (!t->dead && t->target.get() == &target && (t->kind == Kind::Move || t->kind == Kind::MoveLocal))
            t->dead = true;
    return add(Kind::Move, target, target.position(), to, duration, e, {}, std::move(onComplete));
}

TweenId Tweens::moveLocalTo(GameObject& target, Vec3 to, double duration, Ease e, std::function<void()> onComplete) {
    for (auto& t : tweens_)
        if (!t->dead && t->target.get() == &target && (t->kind == Kind::Move || t->kind == Kind::MoveLocal))
            t->dead = true;
    return add(Kind::MoveLocal, target, target.localPosition(), to, duration, e, {}, std::move(onComplete));
}

TweenId Tweens::scaleTo(GameObject& target, Vec3 to, double duration, Ease e, std::function<void()> onComplete) {
    for (auto& t : tweens_) {
        if (t->dead || t->target.get() != &target) continue;
        if (t->kind == Kind::Yoyo) target.setLocalScale(t->from); // back to the resting scale
        if (t->kind == Kind::Scale || t->kind == Kind::Yoyo) t->dead = true;
    }
    // The scale is read after the loop, so a pulse from 1 to 1.2 caught at 1.1 hands on its
    // resting 1.
    return add(Kind::Scale, target, target.localScale(), to, duration, e, {}, std::move(onComplete));
}

TweenId Tweens::scaleYoyo(GameObject& target, Vec3 to, double legDuration, Ease e) {
    for (auto& t : tweens_) {
        if (t->dead || t->target.get() != &target) continue;
        if (t->kind == Kind::Yoyo) target.setLocalScale(t->from);
        if (t->kind == Kind::Scale || t->kind == Kind::Yoyo) t->dead = true;
    }
    // For a pulse the stored duration is that of one leg. It has no end to report, so it carries
    // no callback.
    return add(Kind::Yoyo, target, target.localScale(), to, legDuration, e, {}, {});
}

TweenId Tweens::vector(GameObject& target, Vec3 from, Vec3 to, double duration, Ease e, std::function<void(Vec3)> apply,
                       std::function<void()> onComplete) {
    if (!apply) {
        logError("tween of " + target.path() + ": no function to apply the value");
        return {};
    }
    return add(Kind::Custom, target, from, to, duration, e, std::move(apply), std::move(onComplete));
}

TweenId Tweens::value(GameObject& target, float from, float to, double duration, Ease e,
                      std::function<void(float)> apply, std::function<void()> onComplete) {
    // Checked before the wrapping below: a lambda around an empty function is itself not empty, so
    // vector()-style checks would pass and the call would throw.
    if (!apply) {
        logError("tween of " + target.path() + ": no function to apply the value");
        return {};
    }
    return add(
        Kind::Custom, target, {from, 0, 0}, {to, 0, 0}, duration, e, [apply = std::move(apply)](Vec3 v) { apply(v.x); },
        std::move(onComplete));
}

// Dead tweens count as gone although they stay listed until onUpdate. An empty TweenId matches
// nothing, as ids start at 1.
Tweens::Tween* Tweens::find(TweenId id) const {
    for (auto& t : tweens_)
        if (t->id == id.id && !t->dead) return t.get();
    return nullptr;
}

void Tweens::setUnscaled(TweenId id, bool unscaled) {
    Tween* t = find(id);
    if (!t || t->unscaled == unscaled) return;
    // The two clocks may differ, so `start` moves to keep the progress: 2 s into a tween, with the
    // unscaled clock at 50, it becomes 48.
    double elapsed = clock(*t) - t->start;
    t->unscaled = unscaled;
    t->start = clock(*t) - elapsed;
}

void Tweens::applyValue(Tween& t, Vec3 v) {
    GameObject* g = t.target.get();
    if (!g) return;
    switch (t.kind) {
    case Kind::Move:
        g->setPosition(v);
        break;
    case Kind::MoveLocal:
        g->setLocalPosition(v);
        break;
    case Kind::Scale:
    case Kind::Yoyo:
        g->setLocalScale(v);
        break;
    case Kind::Custom:
        t.apply(v);
        break;
    }
}

void Tweens::finish(Tween& t, bool complete) {
    // Set before the callback runs, so a callback that kills the same target's tweens cannot
    // finish this one twice.
    t.dead = true;
    GameObject* g = t.target.get();
    if (!complete || !g) return;
    // Writes the exact end value, whatever rounding the curve has at 1. A pulse has no end, so it
    // stays at its current scale.
    if (t.kind != Kind::Yoyo) applyValue(t, t.to);
    if (t.onComplete) {
        auto cb = std::move(t.onComplete);
        cb();
    }
}

int Tweens::kill(const GameObject& target, bool complete) {
    int n = 0;
    // Completion callbacks may start tweens; walk by index.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.dead || t.target.get() != &target) continue;
        finish(t, complete);
        ++n;
    }
    return n;
}

bool Tweens::kill(TweenId id, bool complete) {
    Tween* t = find(id);
    if (!t) return false;
    finish(*t, complete);
    return true;
}

bool Tweens::isActive(TweenId id) const {
    Tween* t = find(id);
    // A destroyed target already counts as inactive here, before onUpdate marks the tween dead.
    return t && t->target;
}

bool Tweens::isTweening(const GameObject& target) const {
    for (auto& t : tweens_)
        if (!t->dead && t->target.get() == &target) return true;
    return false;
}

std::size_t Tweens::activeCount() const {
    std::size_t n = 0;
    for (auto& t : tweens_)
        if (!t->dead && t->target) ++n;
    return n;
}

void Tweens::onUpdate() {
    // Tweens started by a completion callback join the walk and begin at their start value.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        GameObject* g = t.target.get();
        if (!g) { // the target was destroyed: end quietly
            t.dead = true;
            continue;
        }
        const double elapsed = clock(t) - t.start;
        if (t.kind == Kind::Yoyo) {
            // Avoids a division by zero; the object is held at `to` and the pulse stays active.
            if (t.duration <= 0) {
                g->setLocalScale(t.to);
                continue;
            }
            // With legs of 0.5 s, 0.6 s elapsed gives 1.2: leg 1 is odd, so the fraction 0.2
            // becomes 0.8 on the way back.
            const double legs = elapsed / t.duration + kTweenTimeEps;
            const double leg = std::floor(legs);
            float frac = float(std::clamp(legs - leg, 0.0, 1.0));
            // The way back plays the way out in reverse.
            if (std::fmod(leg, 2.0) >= 1.0) frac = 1.0f - frac;
            g->setLocalScale(lerp(t.from, t.to, ease(t.curve, frac)));
            continue;
        }
        // A zero duration is met at once, before the division below.
        if (elapsed >= t.duration - kTweenTimeEps) {
            finish(t, true);
            continue;
        }
        applyValue(t, lerp(t.from, t.to, ease(t.curve, float(elapsed / t.duration))));
    }
    // Done after the walk, since erasing inside it would shift the entries still to visit and
    // destroy a tween whose callback is running.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

} // namespace engine
