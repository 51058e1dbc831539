/*
 * Reaches the level controller through the reflection registry, by type and field name, so this
 * code needs no include of its class. Each helper starts from levelController() and keeps nothing
 * between calls, so a replaced controller is picked up at once. A missing type or field, or a
 * value of another type, ends in nullptr or false without a log line; only callLevelController
 * reports failure.
 */
#include "cargo/LevelController.h"

#include "engine/Log.h"

namespace cargo {

namespace {
// Must match the registered type name; on a mismatch each function here acts as if no controller
// existed.
constexpr const char* kController = "Gameplay_Script_Handler";

engine::Value readField(engine::Component& c, const char* field) {
    if (const engine::FieldInfo* f = c.typeInfo().field(field)) return f->get(&c);
    return {};
}
} // namespace

engine::Component* levelController() {
    const engine::TypeInfo* t = engine::types::find(kController);
    const engine::FieldInfo* f = t ? t->staticField("gsh") : nullptr;
    if (!f) return nullptr;
    engine::Value v = f->get(nullptr);
    return v.is<engine::Value::ComponentRef>() ? v.as<engine::Value::ComponentRef>().get() : nullptr;
}

engine::GameObject* levelPlayer() {
    engine::Component* c = levelController();
    if (!c) return nullptr;
    engine::Value v = readField(*c, "player");
    return v.is<engine::Value::ObjectRef>() ? v.as<engine::Value::ObjectRef>().get() : nullptr;
}

bool outcomeDecided() {
    engine::Component* c = levelController();
    if (!c) return false;
    engine::Value v = readField(*c, "level_complete_or_fail_event");
    return v.is<bool>() && v.as<bool>();
}

void setOutcomeDecided(bool decided) {
    engine::Component* c = levelController();
    if (!c) return;
    // A read-only flag is left as it is, and the error text is dropped, so callers get no sign of
    // a failed write.
    if (const engine::FieldInfo* f = c->typeInfo().field("level_complete_or_fail_event"); f && !f->readOnly()) {
        std::string err;
        f->set(c, engine::Value(decided), err);
    }
}

bool callLevelController(const std::string& method, const std::string& who) {
    engine::Component* c = levelController();
    if (!c) {
        engine::logError(who + ": no level controller for " + method);
        return false;
    }
    engine::Value result;
    std::string err;
    if (!engine::callMethod(*c, method, {}, result, err)) {
        engine::logError(who + ": the level controller's " + method + " was not called: " + err);
        return false;
    }
    return true;
}

} // namespace cargo
