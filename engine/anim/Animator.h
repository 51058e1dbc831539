#pragma once
// Animation parameters and the last played state of an object. There is no state machine: the
// game sets bools and triggers and plays states by name, and the renderer shows simple poses
// from them (a barrier up or down, doors open or closed, a horn pulse after a trigger).
#include <map>
#include <set>
#include <string>

#include "engine/Reflect.h"

namespace engine {

class Animator : public Component {
    RR_COMPONENT(Animator, Component)
public:
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, int> integers;
    std::map<std::string, int> triggerCounts; ///< how many times each trigger was set
    std::string state;                        ///< the state last played
    float speed = 1;

    /// Sets a bool; the time of a change is kept for whoever shows it (`boolAge`).
    void setBool(const std::string& name, bool value);
    /// False for a parameter never set.
    bool getBool(const std::string& name) const;
    /// Scaled seconds since the bool last changed through `setBool`; a negative number when it
    /// never did (a value from the scene file counts as settled).
    double boolAge(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats[name] = value; }
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value) { integers[name] = value; }
    int getInteger(const std::string& name) const;

    /// Counts the trigger and holds it until reset or consumed.
    void setTrigger(const std::string& name);
    /// Drops a held trigger; the count of times set stays.
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const { return pending_.count(name) > 0; }
    /// Takes a held trigger (for whoever shows it); false when none was held.
    bool consumeTrigger(const std::string& name);
    /// Scaled seconds since the trigger was last set; a negative number when never.
    double triggerAge(const std::string& name) const;

    void play(const std::string& stateName);
    /// Scaled seconds since the current state was played; a negative number when none was.
    double stateAge() const;

private:
    std::set<std::string> pending_;
    std::map<std::string, double> triggerTimes_;
    std::map<std::string, double> boolTimes_;
    double stateTime_ = -1;
};

} // namespace engine
