#pragma once
// Widget events: a list of bindings (scene data: target object, component type, method name and
// an optional argument, called by reflection) followed by listeners added in code.
#include <functional>
#include <string>
#include <vector>

#include "engine/Reflect.h"

namespace engine {

/// One call a widget event makes, as scene files write it.
struct EventBinding {
    RR_RECORD(EventBinding)
    Ref<GameObject> target;
    std::string component; ///< type name of the target's component; empty: the first that has the method
    std::string method;
    Value argument; ///< null: the method is called without arguments
};

/// Calls one binding by reflection. A missing target, component or method, or an argument the
/// method does not take, is reported on the error log naming `event`; false then.
bool invokeBinding(const EventBinding& b, const std::string& event);

/// An event with bindings and code listeners. Bindings run first, then listeners, each in the
/// order added; the lists are copied before the calls, so a handler may change them.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit UIEvent(std::string name = "event") : name_(std::move(name)) {}

    std::vector<EventBinding> bindings;

    /// Adds a listener; the returned id removes it again.
    int addListener(Listener f) {
        listeners_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the listeners added in code; the bindings stay.
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    const std::string& name() const { return name_; }

    void invoke(Args... args) const {
        const std::vector<EventBinding> calls = bindings;
        for (const auto& b : calls) invokeBinding(b, name_);
        const std::vector<Entry> ls = listeners_;
        for (const auto& e : ls)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::string name_;
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

} // namespace engine
