// The script language's own commands: scenes, time, reflection, messages, objects, the store,
// the log and the expectations. Commands of other subsystems (press, audio, ...) are registered
// by those subsystems.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- small helpers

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
    for (std::size_t dot = typeMember.rfind('.'); dot != std::string::npos && dot > 0; dot = typeMember.rfind('.', dot - 1)) {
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

// ---------------------------------------------------------------- argument conversion

/// How naturally a JSON argument fits a parameter type; 0 when it does not fit at all. Among
/// overloads with the same number of parameters the best total fit is called.
int fit(const json& j, const TypeDesc& t, const JsonRefContext& refs) {
    using K = TypeKind;
    const K k = t.kind;
    switch (j.type()) {
    case json::value_t::null:
        return (k == K::Object || k == K::Component || k == K::Resource) ? 3
               : (k == K::String || k == K::Array)                       ? 1
                                                                         : 0;
    case json::value_t::boolean:
        return k == K::Bool ? 3 : 0;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return (k == K::Int32 || k == K::Int64 || k == K::Enum) ? 3
               : (k == K::Float || k == K::Double)              ? 2
               : k == K::Bool                                   ? 1
                                                                : 0;
    case json::value_t::number_float:
        return (k == K::Float || k == K::Double) ? 3 : (k == K::Int32 || k == K::Int64 || k == K::Enum) ? 1 : 0;
    case json::value_t::string: {
        const auto& s = j.get_ref<const std::string&>();
        bool isPath = refs.resolveObject && refs.resolveObject(s) != nullptr;
        if (k == K::Object || k == K::Component) return isPath ? 3 : 0;
        if (k == K::String) return isPath ? 2 : 3;
        if (k == K::Char) return s.size() == 1 ? 3 : 0;
        return 0;
    }
    case json::value_t::array: {
        auto allNumbers = [&] { return std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); }); };
        if (k == K::Vec2) return j.size() == 2 && allNumbers() ? 3 : 0;
        if (k == K::Vec3) return j.size() == 3 && allNumbers() ? 3 : 0;
        if (k == K::Quat) return j.size() == 4 && allNumbers() ? 3 : 0;
        if (k == K::Color) return (j.size() == 3 || j.size() == 4) && allNumbers() ? 3 : 0;
        if (k == K::Array) {
            if (j.empty()) return 2;
            if (!t.elem) return 1;
            int worst = 3;
            for (const auto& e : j) worst = std::min(worst, fit(e, *t.elem, refs));
            return worst;
        }
        return 0;
    }
    case json::value_t::object:
        if (j.contains("ref")) return (k == K::Object || k == K::Component) ? 3 : 0;
        if (j.contains("resource")) return k == K::Resource ? 3 : 0;
        return (k == K::Record || k == K::Map) ? 3 : 0;
    default:
        return 0;
    }
}

/// Picks among `candidates` the method whose parameters take `args` best, converting them.
/// A script argument: its JSON reading and, for a bare word that read as a number, `true` or
/// `null`, the word as a text (so `42` can fill a text parameter when nothing else takes it).
struct Arg {
    json j;
    std::optional<json> asText;
};

/// Converts `a` for a parameter of type `t`: its JSON reading, else the word as written.
bool convertArg(const Arg& a, const TypeDesc& t, const JsonRefContext& refs, Value& out, std::string& err, int& score) {
    if (valueFromJson(a.j, t, refs, out, err)) {
        score += fit(a.j, t, refs);
        return true;
    }
    std::string unused;
    if (a.asText && t.kind == TypeKind::String && valueFromJson(*a.asText, t, refs, out, unused)) return true;
    return false;
}

const MethodInfo* chooseOverload(const std::vector<const MethodInfo*>& candidates, const std::vector<Arg>& args,
                                 const JsonRefContext& refs, std::vector<Value>& converted, std::string& err) {
    const MethodInfo* best = nullptr;
    int bestScore = -1;
    std::string firstErr;
    bool anyArity = false;
    for (const MethodInfo* m : candidates) {
        if (m->params.size() != args.size()) continue;
        anyArity = true;
        std::vector<Value> vals(args.size());
        int score = 0;
        bool ok = true;
        for (std::size_t i = 0; i < args.size() && ok; ++i) {
            std::string e;
            if (!convertArg(args[i], m->params[i], refs, vals[i], e, score)) {
                if (firstErr.empty()) firstErr = "argument " + std::to_string(i + 1) + ": " + e;
                ok = false;
            }
        }
        if (ok && score > bestScore) {
            best = m;
            bestScore = score;
            converted = std::move(vals);
        }
    }
    if (best) return best;
    if (!anyArity) {
        std::set<std::size_t> counts;
        for (auto* m : candidates) counts.insert(m->params.size());
        std::string list;
        for (auto n : counts) list += (list.empty() ? "" : " or ") + std::to_string(n);
        err = "takes " + list + " argument(s), got " + std::to_string(args.size());
    } else
        err = firstErr;
    return nullptr;
}

Arg argOf(const Token& t) {
    Arg a{t.arg(), std::nullopt};
    if (!t.quoted && t.json && t.json->is_primitive()) a.asText = json(t.text);
    return a;
}

std::vector<Arg> scriptArgs(const Context& ctx, std::size_t from) {
    std::vector<Arg> out;
    for (std::size_t i = from; i < ctx.args.size(); ++i) out.push_back(argOf(ctx.args[i]));
    return out;
}

/// The single value of a `set`: one token, or several tokens read as one text.
Arg valueArg(const Context& ctx, std::size_t i) {
    if (ctx.args.size() == i + 1) return argOf(ctx.args[i]);
    return Arg{json(ctx.rawArgs(i)), std::nullopt};
}

Result invoke(const std::string& what, const std::vector<const MethodInfo*>& candidates, void* self, const Context& ctx,
              std::size_t firstArg) {
    if (candidates.empty()) return Result::error(what + ": no such method");
    auto refs = ctx.refs();
    std::vector<Value> vals;
    std::string err;
    const MethodInfo* m = chooseOverload(candidates, scriptArgs(ctx, firstArg), refs, vals, err);
    if (!m) return Result::error(what + ": not called: " + err);
    Value result;
    if (!m->call(m->isStatic ? nullptr : self, vals, result, err)) return Result::error(what + ": not called: " + err);
    if (m->result.kind == TypeKind::Void) return Result::ok();
    return Result::value(valueToJson(result));
}

// ---------------------------------------------------------------- scenes and time

Result cmdScene(Context& ctx) {
    if (ctx.args.size() != 1) return usage("scene NAME|INDEX");
    const Token& t = ctx.args[0];
    const SceneEntry* e = nullptr;
    if (!t.quoted && t.json && t.json->is_number_integer()) e = ctx.world.scenes().byIndex(t.json->get<int>());
    if (!e) e = ctx.world.scenes().byName(t.text);
    if (!e) return Result::error("scene '" + t.text + "' is not registered");
    SceneEntry entry = *e;
    std::string err;
    if (!ctx.world.loadSceneNow(entry, err)) return Result::error("scene " + entry.name + ": " + err);
    ctx.runFrames(1);
    return Result::ok();
}

Result cmdSceneFile(Context& ctx) {
    if (ctx.args.size() != 1) return usage("scene-file PATH");
    std::filesystem::path file = ctx.args[0].text;
    if (file.is_relative()) file = ctx.scriptDir / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Result::error("scene-file: no file " + file.string());
    std::string err;
    auto name = sceneNameOfFile(file, err);
    if (!name) return Result::error("scene-file " + file.string() + ": " + err);
    SceneEntry entry;
    if (!name->empty()) {
        // Registered for the rest of the run, in place of a project scene of that name.
        int index = ctx.world.scenes().add(*name, file);
        entry = *ctx.world.scenes().byIndex(index);
    } else {
        entry.name = file.stem().string();
        entry.file = file;
    }
    if (!ctx.world.loadSceneNow(entry, err)) return Result::error("scene-file " + file.string() + ": " + err);
    ctx.runFrames(1);
    return Result::ok();
}

Result cmdFrames(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number_integer() ||
        ctx.args[0].json->get<long long>() < 0)
        return usage("frames N (a whole number, 0 or more)");
    ctx.runFrames(ctx.args[0].json->get<int>());
    return Result::ok();
}

Result cmdRun(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number() ||
        ctx.args[0].json->get<double>() < 0)
        return usage("run SECONDS (0 or more)");
    ctx.runFrames(int(std::lround(ctx.args[0].json->get<double>() * 60.0)));
    return Result::ok();
}

Result cmdTime(Context& ctx) {
    if (!ctx.args.empty()) return usage("time");
    World& w = ctx.world;
    return Result::value({{"time", w.time()},
                          {"unscaledTime", w.unscaledTime()},
                          {"timeScale", w.timeScale()},
                          {"frame", w.frameCount()},
                          {"fixedSteps", w.fixedStepCount()}});
}

Result cmdTimescale(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number() ||
        ctx.args[0].json->get<double>() < 0)
        return usage("timescale X (0 or more)");
    ctx.world.setTimeScale(ctx.args[0].json->get<double>());
    return Result::ok();
}

// ---------------------------------------------------------------- fields

/// Follows ".a.b" / ".0" below a field's value (records, maps, arrays).
bool descend(json& j, const std::string& rest, std::string& err) {
    std::size_t pos = 0;
    while (pos < rest.size()) {
        auto dot = rest.find('.', pos);
        std::string seg = rest.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        pos = dot == std::string::npos ? rest.size() : dot + 1;
        if (j.is_object() && j.contains(seg)) {
            json next = j[seg];
            j = std::move(next);
        } else if (j.is_array() && !seg.empty() && std::all_of(seg.begin(), seg.end(), ::isdigit) &&
                   std::stoul(seg) < j.size()) {
            json next = j[std::stoul(seg)];
            j = std::move(next);
        } else {
            err = "no '" + seg + "' in " + show(j);
            return false;
        }
    }
    return true;
}

Result cmdGet(Context& ctx) {
    if (ctx.args.size() != 2) return usage("get PATH FIELD");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::string f = ctx.args[1].text;
    if (f.rfind("Transform.", 0) == 0) f = f.substr(10);
    if (f == "active") return Result::value(go->activeSelf());
    if (f == "activeInHierarchy") return Result::value(go->activeInHierarchy());
    if (f == "name") return Result::value(go->name);
    if (f == "tag") return Result::value(go->tag);
    if (f == "position") return Result::value(vec(go->position()));
    if (f == "localPosition") return Result::value(vec(go->localPosition()));
    if (f == "rotation" || f == "localRotation") {
        Quat q = (f == "rotation" ? go->rotation() : go->localRotation()).normalized();
        if (q.w < 0) q = Quat{-q.x, -q.y, -q.z, -q.w}; // the same rotation, written with w >= 0
        return Result::value(quat(q));
    }
    if (f == "eulerAngles") return Result::value(vec(go->eulerAngles()));
    if (f == "localEulerAngles") return Result::value(vec(go->localEulerAngles()));
    if (f == "localScale") return Result::value(vec(go->localScale()));
    if (f == "lossyScale") return Result::value(vec(go->lossyScale()));
    if (f == "childCount") return Result::value(go->childCount());
    if (f == "parent") return Result::value(go->parent() ? json(go->parent()->path()) : json(nullptr));
    if (f == "path") return Result::value(go->path());
    if (f == "siblingIndex") return Result::value(go->siblingIndex());

    std::string member;
    Component* c = componentMember(go, f, member, fail);
    if (!c) return fail;
    std::string field = member.substr(0, member.find('.'));
    std::string below = field.size() < member.size() ? member.substr(field.size() + 1) : "";
    const FieldInfo* fi = c->typeInfo().field(field);
    if (!fi) return Result::error(c->typeInfo().name + " has no field '" + field + "'");
    json j = valueToJson(fi->get(c));
    std::string err;
    if (!below.empty() && !descend(j, below, err)) return Result::error(f + ": " + err);
    return Result::value(std::move(j));
}

Result cmdSet(Context& ctx) {
    if (ctx.args.size() < 3) return usage("set PATH FIELD JSON");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::string f = ctx.args[1].text;
    if (f.rfind("Transform.", 0) == 0) f = f.substr(10);
    const Arg arg = valueArg(ctx, 2);
    const json& v = arg.j;
    float n[4];
    if (f == "position" || f == "localPosition" || f == "eulerAngles" || f == "localEulerAngles" || f == "localScale") {
        if (!numbersOf(v, 3, n)) return Result::error("set " + f + ": expected [x, y, z], got " + show(v));
        Vec3 p{n[0], n[1], n[2]};
        if (f == "position")
            go->setPosition(p);
        else if (f == "localPosition")
            go->setLocalPosition(p);
        else if (f == "eulerAngles")
            go->setEulerAngles(p);
        else if (f == "localEulerAngles")
            go->setLocalEulerAngles(p);
        else
            go->setLocalScale(p);
        return Result::ok();
    }
    if (f == "rotation" || f == "localRotation") {
        if (!numbersOf(v, 4, n)) return Result::error("set " + f + ": expected [x, y, z, w], got " + show(v));
        Quat q{n[0], n[1], n[2], n[3]};
        if (f == "rotation")
            go->setRotation(q.normalized());
        else
            go->setLocalRotation(q);
        return Result::ok();
    }
    if (f == "name" || f == "tag") {
        const json& text = arg.asText ? *arg.asText : v;
        if (!text.is_string()) return Result::error("set " + f + ": expected a text, got " + show(v));
        (f == "name" ? go->name : go->tag) = text.get<std::string>();
        return Result::ok();
    }
    if (f == "active") {
        if (!v.is_boolean()) return Result::error("set active: expected true or false, got " + show(v));
        go->setActive(v.get<bool>());
        return Result::ok();
    }

    std::string field;
    Component* c = componentMember(go, f, field, fail);
    if (!c) return fail;
    const FieldInfo* fi = c->typeInfo().field(field);
    if (!fi) return Result::error(c->typeInfo().name + " has no field '" + field + "'");
    if (fi->readOnly()) return Result::error(c->typeInfo().name + "." + field + " is read-only");
    Value val;
    std::string err;
    int score = 0;
    if (!convertArg(arg, fi->type, ctx.refs(), val, err, score) || !fi->set(c, val, err))
        return Result::error("set " + f + ": " + err);
    return Result::ok();
}

Result cmdCall(Context& ctx) {
    if (ctx.args.size() < 2) return usage("call PATH Type.method [ARGS...]");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::string method;
    Component* c = componentMember(go, ctx.args[1].text, method, fail);
    if (!c) return fail;
    auto candidates = c->typeInfo().methodsNamed(method);
    if (candidates.empty()) return Result::error(c->typeInfo().name + " has no method '" + method + "'");
    return invoke(c->typeInfo().name + "." + method, candidates, c, ctx, 2);
}

const TypeInfo* staticTarget(const Context& ctx, std::string& member, Result& fail) {
    std::string cls;
    if (!splitStatic(ctx.args[0].text, cls, member)) {
        fail = Result::error("expected Class.member, got '" + ctx.args[0].text + "'");
        return nullptr;
    }
    const TypeInfo* t = findType(cls);
    if (!t) fail = Result::error("no class named '" + cls + "'");
    return t;
}

Result cmdCallStatic(Context& ctx) {
    if (ctx.args.empty()) return usage("call-static Class.method [ARGS...]");
    std::string method;
    Result fail;
    const TypeInfo* t = staticTarget(ctx, method, fail);
    if (!t) return fail;
    std::vector<const MethodInfo*> statics;
    for (const TypeInfo* b = t; b; b = b->base)
        for (auto& m : b->staticMethods)
            if (m.name == method) statics.push_back(&m);
    if (statics.empty()) return Result::error(t->name + " has no static method '" + method + "'");
    return invoke(t->name + "." + method, statics, nullptr, ctx, 1);
}

Result cmdGetStatic(Context& ctx) {
    if (ctx.args.size() != 1) return usage("get-static Class.field");
    std::string field;
    Result fail;
    const TypeInfo* t = staticTarget(ctx, field, fail);
    if (!t) return fail;
    const FieldInfo* f = t->staticField(field);
    if (!f) return Result::error(t->name + " has no static field '" + field + "'");
    return Result::value(valueToJson(f->get(nullptr)));
}

Result cmdSetStatic(Context& ctx) {
    if (ctx.args.size() < 2) return usage("set-static Class.field JSON");
    std::string field;
    Result fail;
    const TypeInfo* t = staticTarget(ctx, field, fail);
    if (!t) return fail;
    const FieldInfo* f = t->staticField(field);
    if (!f) return Result::error(t->name + " has no static field '" + field + "'");
    if (f->readOnly()) return Result::error(t->name + "." + field + " is read-only");
    Value val;
    std::string err;
    int score = 0;
    if (!convertArg(valueArg(ctx, 1), f->type, ctx.refs(), val, err, score) || !f->set(nullptr, val, err))
        return Result::error("set-static " + ctx.args[0].text + ": " + err);
    return Result::ok();
}

// ---------------------------------------------------------------- messages and objects

Result message(Context& ctx, bool broadcast) {
    if (!argCount(ctx, 2, 3)) return usage(std::string(broadcast ? "broadcast" : "send") + " PATH METHOD [ARG]");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::optional<Value> arg;
    if (ctx.args.size() == 3) arg = valueFromUntypedJson(ctx.args[2].arg(), ctx.refs());
    // As the game's own messages: a missing receiver is reported on the error log.
    if (broadcast)
        ctx.world.broadcastMessage(go, ctx.args[1].text, arg, true);
    else
        ctx.world.sendMessage(go, ctx.args[1].text, arg, true);
    return Result::ok();
}

Result cmdActivate(Context& ctx) {
    if (ctx.args.size() != 2 || !ctx.args[1].json || !ctx.args[1].json->is_boolean())
        return usage("activate PATH true|false");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    go->setActive(ctx.args[1].json->get<bool>());
    return Result::ok();
}

Result cmdDestroy(Context& ctx) {
    if (ctx.args.size() != 1) return usage("destroy PATH");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    ctx.world.destroy(go);
    return Result::ok();
}

Result cmdInstantiate(Context& ctx) {
    if (ctx.args.size() != 2 && ctx.args.size() != 3 && ctx.args.size() != 5)
        return usage("instantiate RESOURCE NAME [x y z]");
    std::optional<Vec3> pos;
    if (ctx.args.size() > 2) {
        json p = ctx.args.size() == 3 ? ctx.args[2].arg() : json::array();
        for (std::size_t i = 2; ctx.args.size() == 5 && i < 5; ++i) p.push_back(ctx.args[i].arg());
        float n[3];
        if (!numbersOf(p, 3, n)) return Result::error("instantiate: expected a position x y z, got " + show(p));
        pos = Vec3{n[0], n[1], n[2]};
    }
    const std::string& res = ctx.args[0].text;
    World& w = ctx.world;
    auto tmpl = w.resources().get<Template>(res);
    GameObject* original = tmpl ? nullptr : (res.empty() || res[0] != '/' ? nullptr : ctx.object(res));
    if (!tmpl && !original) return Result::error("instantiate: no template resource '" + res + "'");
    // Name and position are in place before the copy's components wake.
    w.beginBuild();
    GameObject* copy = tmpl ? instantiateTemplate(w, *tmpl) : w.instantiate(*original);
    if (copy) {
        copy->name = ctx.args[1].text;
        if (pos) copy->setPosition(*pos);
    }
    w.endBuild(copy ? std::vector<GameObject*>{copy} : std::vector<GameObject*>{});
    if (!copy) return Result::error("instantiate: copying '" + res + "' failed (see the log)");
    return Result::ok();
}

Result cmdFindTag(Context& ctx) {
    if (ctx.args.size() != 1) return usage("find-tag TAG");
    json out = json::array();
    for (GameObject* g : ctx.world.findAllWithTag(ctx.args[0].text)) out.push_back(g->path());
    return Result::value(std::move(out));
}

Result cmdFind(Context& ctx) {
    if (ctx.args.size() != 1) return usage("find NAME");
    GameObject* g = ctx.world.find(ctx.args[0].text);
    return Result::value(g ? json(g->path()) : json(nullptr));
}

Result cmdExists(Context& ctx) {
    if (ctx.args.size() != 1) return usage("exists PATH");
    return Result::value(ctx.object(ctx.args[0].text) != nullptr);
}

Result cmdChildren(Context& ctx) {
    if (ctx.args.size() != 1) return usage("children PATH");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    json out = json::array();
    for (GameObject* c : go->children()) out.push_back(c->path());
    return Result::value(std::move(out));
}

Result cmdTextureSize(Context& ctx) {
    if (ctx.args.size() != 2) return usage("texture-size PATH Type.field");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::string field;
    Component* c = componentMember(go, ctx.args[1].text, field, fail);
    if (!c) return fail;
    const FieldInfo* fi = c->typeInfo().field(field);
    if (!fi) return Result::error(c->typeInfo().name + " has no field '" + field + "'");
    Value v = fi->get(c);
    if (!v.is<Value::ResourceRef>() || !v.as<Value::ResourceRef>())
        return Result::error(ctx.args[1].text + " holds no sprite or texture (" + v.describe() + ")");
    const auto& r = v.as<Value::ResourceRef>();
    const Texture* tex = nullptr;
    if (r->kind == ResourceKind::Texture)
        tex = static_cast<const Texture*>(r.get());
    else if (r->kind == ResourceKind::Sprite)
        tex = static_cast<const Sprite*>(r.get())->texture.get();
    else
        return Result::error(ctx.args[1].text + " holds a " + resourceKindName(r->kind) + ", not a sprite or texture");
    if (!tex) return Result::error(ctx.args[1].text + ": the sprite has no texture");
    return Result::value(json::array({tex->width, tex->height}));
}

Result cmdScreenshot(Context& ctx) {
    if (ctx.args.size() != 1) return usage("screenshot FILE");
    if (!ctx.windowMode || !ctx.screenshot)
        return Result::error(
            "screenshot: needs the window mode (run without --headless); headless runs render nothing");
    std::filesystem::path file = ctx.args[0].text;
    if (file.is_relative() && !ctx.screenshotDir.empty()) file = ctx.screenshotDir / file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string err;
    if (!ctx.screenshot(file, err)) return Result::error("screenshot " + file.string() + ": " + err);
    return Result::ok();
}

// ---------------------------------------------------------------- the store

json prefRow(const std::optional<PrefValue>& v) {
    if (!v) return {{"value", nullptr}};
    switch (v->kind) {
    case PrefKind::Int:
        return {{"value", v->i}, {"kind", "int"}};
    case PrefKind::Float:
        return {{"value", double(v->f)}, {"kind", "float"}};
    case PrefKind::Text:
        return {{"value", v->s}, {"kind", "text"}};
    }
    return {{"value", nullptr}};
}

Result cmdPrefs(Context& ctx) {
    const char* forms = "prefs get KEY | prefs set int|float|text KEY VALUE | prefs delete KEY | prefs clear";
    if (ctx.args.empty()) return usage(forms);
    Store& store = ctx.world.store();
    const std::string& op = ctx.args[0].text;
    if (op == "get" && ctx.args.size() == 2) return Result::line(prefRow(store.get(ctx.args[1].text)));
    if (op == "delete" && ctx.args.size() == 2) {
        store.deleteKey(ctx.args[1].text);
        return Result::ok();
    }
    if (op == "clear" && ctx.args.size() == 1) {
        store.deleteAll();
        return Result::ok();
    }
    if (op == "set" && ctx.args.size() >= 4) {
        const std::string& kind = ctx.args[1].text;
        const std::string& key = ctx.args[2].text;
        const Token& val = ctx.args[3];
        if (kind == "text") {
            store.setString(key, ctx.args.size() == 4 ? val.text : ctx.rawArgs(3));
            return Result::ok();
        }
        if (ctx.args.size() != 4) return usage(forms);
        if (kind == "int") {
            if (val.quoted || !val.json || !val.json->is_number_integer())
                return Result::error("prefs set int: expected a whole number, got " + val.text);
            long long n = val.json->get<long long>();
            if (n < INT32_MIN || n > INT32_MAX)
                return Result::error("prefs set int: " + val.text + " is outside int32");
            store.setInt(key, int32_t(n));
            return Result::ok();
        }
        if (kind == "float") {
            if (val.quoted || !val.json || !val.json->is_number())
                return Result::error("prefs set float: expected a number, got " + val.text);
            store.setFloat(key, val.json->get<float>());
            return Result::ok();
        }
        return Result::error("prefs set: the kind is int, float or text, not '" + kind + "'");
    }
    return usage(forms);
}

// ---------------------------------------------------------------- the log

Result cmdLog(Context& ctx) {
    if (!ctx.args.empty()) return usage("log");
    return Result::value(logbuf::drain());
}

/// The text of `expect-log`: the rest of the line (the runner hands it over as one token), or
/// the words of tokens made up by a caller.
std::string logText(const Context& ctx) {
    if (ctx.args.size() == 1) return ctx.args[0].text;
    return ctx.rawArgs(0);
}

Result expectLog(Context& ctx, bool wanted) {
    std::string text = logText(ctx);
    const char* cmd = wanted ? "expect-log" : "expect-no-log";
    if (text.empty()) return usage(std::string(cmd) + " TEXT");
    const auto& lines = logbuf::pending();
    auto hit = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(text) != std::string::npos; });
    if (wanted && hit == lines.end())
        return Result::failed("expect-log failed: no line logged since the last `log` contains \"" + text +
                              "\"; lines: " + show(json(lines)));
    if (!wanted && hit != lines.end())
        return Result::failed("expect-no-log failed: a line logged since the last `log` contains \"" + text +
                              "\": " + show(json(*hit)));
    return Result::ok();
}

// ---------------------------------------------------------------- expectations

double num(const json& j) { return j.get<double>(); }

/// JSON equality with numbers compared by value; a float field read back equals the decimal
/// that was written into it (0.1 == 0.1f), as scripts write decimals.
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        if (!a.is_number_float() && !b.is_number_float()) return a == b;
        double x = num(a), y = num(b);
        return x == y || (std::isfinite(x) && std::isfinite(y) && float(x) == float(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !same(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

/// Within `tol`: numbers, arrays element-wise, objects over the keys `expected` names.
bool near(const json& actual, const json& expected, double tol) {
    if (expected.is_number()) return actual.is_number() && std::fabs(num(actual) - num(expected)) <= tol;
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!near(actual[i], expected[i], tol)) return false;
        return true;
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !near(actual[it.key()], it.value(), tol)) return false;
        return true;
    }
    return same(actual, expected);
}

bool holds(const json& actual, const json& elem) {
    if (actual.is_array())
        return std::any_of(actual.begin(), actual.end(), [&](const json& e) { return same(e, elem); });
    if (actual.is_string() && elem.is_string())
        return actual.get_ref<const std::string&>().find(elem.get_ref<const std::string&>()) != std::string::npos;
    return false;
}

bool isOperator(const Token& t) {
    return !t.quoted && !t.json && (t.text == "==" || t.text == "~=" || t.text == "contains" || t.text == "lacks");
}

Result cmdExpect(Context& ctx) {
    const char* form = "expect QUERY... == JSON | ~= NUMBER|ARRAY|OBJECT [TOLERANCE] | contains JSON | lacks JSON";
    // The operator is the last one that has a value after it (a query may take the same words).
    std::size_t op = 0;
    for (std::size_t i = ctx.args.size(); i-- > 1;)
        if (isOperator(ctx.args[i]) && i + 1 < ctx.args.size()) {
            op = i;
            break;
        }
    if (op == 0) return usage(form);
    const std::string& opText = ctx.args[op].text;
    json expected;
    double tol = 1e-4;
    std::size_t after = ctx.args.size() - op - 1;
    if (opText == "~=") {
        if (after > 2) return usage(form);
        expected = ctx.args[op + 1].arg();
        if (after == 2) {
            const Token& t = ctx.args[op + 2];
            if (t.quoted || !t.json || !t.json->is_number() || t.json->get<double>() < 0)
                return Result::error("expect ~=: the tolerance should be a number of 0 or more, got " + t.text);
            tol = t.json->get<double>();
        }
        if (!expected.is_number() && !expected.is_array() && !expected.is_object())
            return Result::error("expect ~=: expected a number, an array or an object, got " + show(expected));
    } else {
        // Several bare words after the operator read as one text ("== Block A").
        expected = after == 1 ? ctx.args[op + 1].arg() : json(ctx.rawArgs(op + 1));
    }
    // A bare word that reads as a number, true or null also stands for itself as a text, so
    // `== 100` matches the text "100" a label shows.
    std::optional<json> asWritten;
    if (after == 1 && !ctx.args[op + 1].quoted && expected.is_primitive()) asWritten = json(ctx.args[op + 1].text);

    Context q = ctx;
    q.args.assign(ctx.args.begin() + 1, ctx.args.begin() + long(op));
    const std::string query = ctx.args[0].text;
    if (query == "expect" || query == "expect-log" || query == "expect-no-log")
        return Result::error("expect: '" + query + "' is not a query");
    Result r = Runner::dispatch(q, query);
    if (r.status != Status::Ok) return r;
    if (!r.output) return Result::error("expect: '" + query + "' is not a query (it prints nothing)");
    // A row without "value" (such as `services`) is compared whole.
    const json actual =
        tidyNumbers(r.output->is_object() && r.output->contains("value") ? (*r.output)["value"] : *r.output);

    bool pass = false;
    auto holdsEither = [&] { return holds(actual, expected) || (asWritten && holds(actual, *asWritten)); };
    if (opText == "==")
        pass = same(actual, expected) || (asWritten && actual.is_string() && actual == *asWritten);
    else if (opText == "~=")
        pass = near(actual, expected, tol);
    else if (opText == "contains")
        pass = holdsEither();
    else
        pass = (actual.is_array() || actual.is_string()) && !holdsEither();
    if (pass) return Result::ok();
    std::string what = "expect failed: " + ctx.rawArgs(0) + "\n  got:      " + show(actual) +
                       "\n  expected: " + opText + " " + show(expected);
    if (opText == "~=") what += " (tolerance " + show(json(tol)) + ")";
    if ((opText == "contains" || opText == "lacks") && !actual.is_array() && !actual.is_string())
        what += " (the value is not an array)";
    return Result::failed(what);
}

} // namespace

void registerBuiltinCommands() {
    static const std::pair<const char*, Handler> builtins[] = {
        {"scene", cmdScene},
        {"scene-file", cmdSceneFile},
        {"frames", cmdFrames},
        {"run", cmdRun},
        {"time", cmdTime},
        {"timescale", cmdTimescale},
        {"get", cmdGet},
        {"set", cmdSet},
        {"call", cmdCall},
        {"call-static", cmdCallStatic},
        {"get-static", cmdGetStatic},
        {"set-static", cmdSetStatic},
        {"send", [](Context& c) { return message(c, false); }},
        {"broadcast", [](Context& c) { return message(c, true); }},
        {"activate", cmdActivate},
        {"destroy", cmdDestroy},
        {"instantiate", cmdInstantiate},
        {"prefs", cmdPrefs},
        {"find-tag", cmdFindTag},
        {"find", cmdFind},
        {"exists", cmdExists},
        {"children", cmdChildren},
        {"log", cmdLog},
        {"expect", cmdExpect},
        {"expect-log", [](Context& c) { return expectLog(c, true); }},
        {"expect-no-log", [](Context& c) { return expectLog(c, false); }},
        {"texture-size", cmdTextureSize},
        {"screenshot", cmdScreenshot},
    };
    for (const auto& [name, h] : builtins)
        if (!findCommand(name)) registerCommand(name, h);
}

} // namespace engine::script
