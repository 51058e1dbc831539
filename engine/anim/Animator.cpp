/*
 * Keeps named animation parameters and the last played state, and stamps changes with the world's
 * clock so that callers can ask how long ago they happened. The maps of values, the state and the
 * speed are bound as fields, while held triggers and time stamps are private and stay out of the
 * binding. A trigger enters through setTrigger, which counts, holds and stamps it, and leaves the
 * held set through resetTrigger or consumeTrigger with its count and stamp kept.
 */
#include "engine/anim/Animator.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Animator::bind(Binder<Animator>& b) {
    b.field("bools", &Animator::bools)
        .field("floats", &Animator::floats)
        .field("integers", &Animator::integers)
        .field("triggerCounts", &Animator::triggerCounts)
        .field("state", &Animator::state)
        .field("speed", &Animator::speed)
        .method("setBool", &Animator::setBool)
        .method("getBool", &Animator::getBool)
        .method("setFloat", &Animator::setFloat)
        .method("getFloat", &Animator::getFloat)
        .method("setInteger", &Animator::setInteger)
        .method("getInteger", &Animator::getInteger)
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger)
        .method("isTriggerSet", &Animator::isTriggerSet)
        .method("play", &Animator::play);
}
RR_REGISTER(Animator)

void Animator::setBool(const std::string& name, bool value) {
    // try_emplace leaves an existing entry alone, so the next line still compares against the old
    // value. A new name gets a stamp even for false; repeating a value keeps the old stamp.
    auto [it, added] = bools.try_emplace(name, value);
    if (!added && it->second == value) return;
    it->second = value;
    boolTimes_[name] = world().time();
}

double Animator::boolAge(const std::string& name) const {
    auto it = boolTimes_.find(name);
    return it == boolTimes_.end() ? -1.0 : world().time() - it->second;
}

bool Animator::getBool(const std::string& name) const {
    // Looked up with find, since operator[] would add the name to the bound map.
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = integers.find(name);
    return it == integers.end() ? 0 : it->second;
}

void Animator::setTrigger(const std::string& name) {
    ++triggerCounts[name];
    // A set holds each name once: three calls before a consume raise the count by 3 but allow one
    // successful consume.
    pending_.insert(name);
    triggerTimes_[name] = world().time();
}

void Animator::resetTrigger(const std::string& name) { pending_.erase(name); }

bool Animator::consumeTrigger(const std::string& name) { return pending_.erase(name) > 0; }

double Animator::triggerAge(const std::string& name) const {
    auto it = triggerTimes_.find(name);
    return it == triggerTimes_.end() ? -1.0 : world().time() - it->second;
}

void Animator::play(const std::string& stateName) {
    if (stateName.empty()) {
        logError("Animator.play on " + gameObject().path() + ": a state name was expected");
        return;
    }
    state = stateName;
    // Playing the same state again restarts its age, unlike setBool with an unchanged value.
    stateTime_ = world().time();
}

double Animator::stateAge() const { return stateTime_ < 0 ? -1.0 : world().time() - stateTime_; }

} // namespace engine
