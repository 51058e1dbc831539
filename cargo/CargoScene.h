#pragma once
// Small lookups the truck-level components share: objects found by name (active ones, as the
// scene's named objects are), with a clear log line when the scene lacks one.
#include <string>

#include "engine/World.h"

namespace cargo {

/// Shows or hides the referenced object, if any.
inline void show(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* g = ref.get()) g->setActive(on);
}

/// The first active object named `name`; nullptr, with an error line naming `who`, when none.
engine::GameObject* named(engine::World& world, const std::string& name, const std::string& who);

/// The component T on the first active object named `name`; nullptr (with a line) when either is missing.
template <class T>
T* namedComponent(engine::World& world, const std::string& name, const std::string& who);

void reportMissing(const std::string& what, const std::string& who);

template <class T>
T* namedComponent(engine::World& world, const std::string& name, const std::string& who) {
    engine::GameObject* g = named(world, name, who);
    if (!g) return nullptr;
    T* c = g->getComponent<T>();
    if (!c) reportMissing(std::string("a ") + T::staticTypeName() + " on \"" + name + "\"", who);
    return c;
}

} // namespace cargo
