#include "engine/script/CommandSupport.h"

#include "engine/Reflect.h"
#include "engine/World.h"
#include "engine/script/Runner.h"

// Helpers the built-in command families share.
namespace engine::script {

using nlohmann::json;

std::string show(const json& j) { return tidyNumbers(j).dump(-1, ' ', false, json::error_handler_t::replace); }

Result usage(const std::string& form) { return Result::error("usage: " + form); }

bool argCount(const Context& ctx, std::size_t lo, std::size_t hi) {
    return ctx.args.size() >= lo && ctx.args.size() <= hi;
}

/// The object named by argument `i`, or an error naming the path.
GameObject* objectArg(const Context& ctx, std::size_t i, Result& fail) {
    const std::string& path = ctx.args[i].text;
    GameObject* g = ctx.object(path);
    if (!g) fail = Result::error("no object at '" + path + "'");
    return g;
}

json vec(Vec3 v) { return json::array({double(v.x), double(v.y), double(v.z)}); }
json quat(Quat q) { return json::array({double(q.x), double(q.y), double(q.z), double(q.w)}); }

bool numbersOf(const json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

/// A type name as scripts may write it ("Pellock.Constants", "Ostrel::Ferrawick::X") reduced to
/// the registered name (the class name without namespace).
std::string bareTypeName(const std::string& t) {
    auto cut = t.find_last_of(".:");
    return cut == std::string::npos ? t : t.substr(cut + 1);
}

const TypeInfo* findType(const std::string& name) {
    if (const TypeInfo* t = types::find(name)) return t;
    return types::find(bareTypeName(name));
}

/// Splits "Class.member" at the last dot (a class may be written with its namespace).
bool splitStatic(const std::string& s, std::string& cls, std::string& member) {
    auto dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    cls = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

/// Finds the component named by the front of "Type.member[.more]" on `go`: the longest prefix
/// that names a component type of the object. `member` gets the rest.
Component* componentMember(GameObject* go, const std::string& typeMember, std::string& member, Result& fail) {
    for (std::size_t dot = typeMember.rfind('.'); dot != std::string::npos && dot > 0;
         dot = typeMember.rfind('.', dot - 1)) {
        std::string type = typeMember.substr(0, dot);
        Component* c = componentOfType(go, type);
        if (!c && bareTypeName(type) != type) c = componentOfType(go, bareTypeName(type));
        if (c) {
            member = typeMember.substr(dot + 1);
            return c;
        }
        if (dot == 0) break;
    }
    auto dot = typeMember.find('.');
    if (dot == std::string::npos || dot + 1 == typeMember.size())
        fail = Result::error("expected Type.member, got '" + typeMember + "'");
    else if (!findType(typeMember.substr(0, dot)))
        fail = Result::error("no component type named '" + typeMember.substr(0, dot) + "'");
    else
        fail = Result::error(go->path() + " has no " + typeMember.substr(0, dot) + " component");
    return nullptr;
}

Result loadSceneArg(Context& ctx, const std::string& command) {
    const Token& t = ctx.args[0];
    const SceneEntry* e = nullptr;
    if (!t.quoted && t.json && t.json->is_number_integer()) e = ctx.world.scenes().byIndex(t.json->get<int>());
    if (!e) e = ctx.world.scenes().byName(t.text);
    if (!e) return Result::error("scene '" + t.text + "' is not registered");
    SceneEntry entry = *e;
    std::string err;
    if (!ctx.world.loadSceneNow(entry, err)) return Result::error(command + " " + entry.name + ": " + err);
    return Result::ok();
}

void addBuiltins(std::initializer_list<std::pair<const char*, Handler>> commands) {
    for (const auto& [name, h] : commands)
        if (!findCommand(name)) registerCommand(name, h);
}

} // namespace engine::script
