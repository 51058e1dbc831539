// Reading scenes for content rules: each registered scene is built without waking its components,
// so a rule sees the objects and fields as the file lays them out, before anything moves.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace validate {

/// Calls f on g and everything below it, inactive objects included.
inline void walk(engine::GameObject* g, const std::function<void(engine::GameObject*)>& f) {
    if (!g) return;
    f(g);
    for (engine::GameObject* c : g->children()) walk(c, f);
}

/// A reflected field's value, or none when the component has no such field.
inline engine::Value fieldOf(const engine::Component& c, const char* name) {
    const engine::FieldInfo* f = c.typeInfo().field(name);
    return f ? f->get(&c) : engine::Value{};
}

inline bool boolField(const engine::Component& c, const char* name) {
    engine::Value v = fieldOf(c, name);
    return v.is<bool>() && v.as<bool>();
}

/// The object an object or component reference points at.
inline engine::GameObject* objectOf(const engine::Value& v) {
    using engine::Value;
    if (v.is<Value::ObjectRef>()) return v.as<Value::ObjectRef>().get();
    if (v.is<Value::ComponentRef>())
        if (engine::Component* c = v.as<Value::ComponentRef>().get()) return &c->gameObject();
    return nullptr;
}

inline engine::Component* componentOf(const engine::Value& v) {
    using engine::Value;
    return v.is<Value::ComponentRef>() ? v.as<Value::ComponentRef>().get() : nullptr;
}

inline std::size_t arraySize(const engine::Value& v) {
    using engine::Value;
    return v.is<Value::Array>() ? v.as<Value::Array>().size() : 0;
}

/// Element i of an array value, or none past its end.
inline const engine::Value& element(const engine::Value& v, std::size_t i) {
    using engine::Value;
    static const Value none;
    if (!v.is<Value::Array>() || i >= v.as<Value::Array>().size()) return none;
    return v.as<Value::Array>()[i];
}

/// Builds each registered scene in turn without waking it, hands its root objects to f, then
/// removes them. Scenes that do not load are skipped: the scene pass reports those.
inline void forEachDormantScene(
    engine::World& world,
    const std::function<void(const std::string& scene, const std::vector<engine::GameObject*>& roots)>& f) {
    for (const engine::SceneEntry& e : world.scenes().all()) {
        std::string err;
        const std::size_t before = world.roots().size();
        world.beginBuild();
        if (!engine::loadSceneFile(world, e.file, err)) {
            world.abortBuild({});
            continue;
        }
        std::vector<engine::GameObject*> built(world.roots().begin() + std::ptrdiff_t(before), world.roots().end());
        f(e.name, built);
        world.abortBuild(built);
    }
}

} // namespace validate
