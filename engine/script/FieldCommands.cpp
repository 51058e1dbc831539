// Script commands that reach reflected members: get, set, call and their static forms.
// Arguments are converted to the parameter types, choosing among overloads.
#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- argument conversion

/// How naturally a JSON argument fits a parameter type; 0 when it does not fit at all. Among
/// overloads with the same number of parameters the best total fit is called.
int fit(const json& j, const TypeDesc& t, const JsonRefContext& refs) {
    using K = TypeKind;
    // The score ranks conversions and does not permit or refuse them: convertArg adds it after
    // valueFromJson has succeeded, so a 0 here lowers an overload's total without ruling it out.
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
        // For `42`, an integer or enum parameter gives 3, a float or double 2 and a bool 1, so
        // f(int) is picked over f(float) whatever their order.
        return (k == K::Int32 || k == K::Int64 || k == K::Enum) ? 3
               : (k == K::Float || k == K::Double)              ? 2
               : k == K::Bool                                   ? 1
                                                                : 0;
    case json::value_t::number_float:
        return (k == K::Float || k == K::Double) ? 3 : (k == K::Int32 || k == K::Int64 || k == K::Enum) ? 1 : 0;
    case json::value_t::string: {
        const auto& s = j.get_ref<const std::string&>();
        // Text that resolves to an object scores 3 for an object or component and 2 for a text
        // parameter; other text scores 0 and 3. The resolver may be unset, hence the test before
        // the call.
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
            // An array is as good as its worst element. [1, 2.5] scores min(3, 1) = 1 for an
            // integer array and min(2, 3) = 2 for a float array, so the float overload wins.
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
    // The text attempt gets its own error string, so when both fail `err` keeps the message about
    // the JSON reading. Success here adds nothing to `score`, which ranks the text fallback behind
    // a parameter that takes the number itself.
    std::string unused;
    if (a.asText && t.kind == TypeKind::String && valueFromJson(*a.asText, t, refs, out, unused)) return true;
    return false;
}

// Tries the candidates that have as many parameters as there are arguments and returns the one
// with the highest sum of fits, its values in `converted`. Returns null with a message in `err`
// when no candidate qualifies.
const MethodInfo* chooseOverload(const std::vector<const MethodInfo*>& candidates, const std::vector<Arg>& args,
                                 const JsonRefContext& refs, std::vector<Value>& converted, std::string& err) {
    const MethodInfo* best = nullptr;
    // Starts below 0 because a total of 0 is a valid match: a method without parameters scores 0,
    // and so does one filled entirely by the text fallback.
    int bestScore = -1;
    std::string firstErr;
    bool anyArity = false;
    for (const MethodInfo* m : candidates) {
        if (m->params.size() != args.size()) continue;
        anyArity = true;
        // A fresh vector per candidate, so one that fails half way or scores lower leaves the
        // values of the best one so far untouched.
        std::vector<Value> vals(args.size());
        int score = 0;
        bool ok = true;
        for (std::size_t i = 0; i < args.size() && ok; ++i) {
            std::string e;
            if (!convertArg(args[i], m->params[i], refs, vals[i], e, score)) {
                // The first failure is kept, so with several overloads of the right count the
                // message concerns the earliest one that failed.
                if (firstErr.empty()) firstErr = "argument " + std::to_string(i + 1) + ": " + e;
                ok = false;
            }
        }
        // Strictly greater, so on a tie the earlier candidate stays. For `42`, f(float) leads with
        // 2 until f(int) replaces it with 3; a later overload that also scores 3 changes nothing.
        if (ok && score > bestScore) {
            best = m;
            bestScore = score;
            converted = std::move(vals);
        }
    }
    if (best) return best;
    if (!anyArity) {
        // The set sorts the counts and drops repeats: overloads with 3, 1 and 3 parameters called
        // with two arguments give "takes 1 or 3 argument(s), got 2".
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
    // Quotes mark a word as text, so a quoted token gets no second reading; nor does an array or
    // an object. A bare `42` keeps both the number 42 and the text "42".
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
    // Callers check first that token `i` exists. `set /Sign name Block A` has four tokens and i =
    // 2, so rawArgs(2) supplies the value from "Block" onward; it is text already and needs no
    // asText.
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
    // A static method gets null even when the caller supplied a component.
    if (!m->call(m->isStatic ? nullptr : self, vals, result, err)) return Result::error(what + ": not called: " + err);
    // A void method gives a result without output, which `expect` then reports as not being a
    // query.
    if (m->result.kind == TypeKind::Void) return Result::ok();
    return Result::value(valueToJson(result));
}
// ---------------------------------------------------------------- fields

/// Follows ".a.b" / ".0" below a field's value (records, maps, arrays).
bool descend(json& j, const std::string& rest, std::string& err) {
    // `j` is replaced by the value found at each step, so on failure it is the last value reached,
    // which the message shows. For "items.0" the first turn takes "items" and moves pos to 6, the
    // second takes "0" and ends the loop.
    std::size_t pos = 0;
    while (pos < rest.size()) {
        auto dot = rest.find('.', pos);
        std::string seg = rest.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        pos = dot == std::string::npos ? rest.size() : dot + 1;
        // Keys are tried before indexes, so "0" in a map is looked up as a key; an index must be
        // all digits and below the array's size.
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
    // The prefix is 10 characters long; without it "Transform.position" and "position" are the
    // same name. The built-in names below are tested before a component is looked up.
    if (f.rfind("Transform.", 0) == 0) f = f.substr(10);
    if (f == "active") return Result::value(go->activeSelf());
    if (f == "activeInHierarchy") return Result::value(go->activeInHierarchy());
    if (f == "name") return Result::value(go->name);
    if (f == "tag") return Result::value(go->tag);
    if (f == "position") return Result::value(vec(go->position()));
    if (f == "localPosition") return Result::value(vec(go->localPosition()));
    if (f == "rotation" || f == "localRotation") {
        // Brought to unit length before the sign is settled, so (0, 0, 0, -2) reads as (0, 0, 0,
        // 1). With w at 0 the sign is left as it is.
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
    // Splits at the first dot: "stats.hp.0" gives field "stats" and the rest "hp.0" for descend.
    // Without a dot `field` is the whole member and `below` stays empty.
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
        // numbersOf must accept the value before anything is assigned, so a wrong shape leaves the
        // object as it was.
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
        // The word as written comes first, so `set /Sign name 42` stores the text "42" although
        // the token reads as a number.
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

    // The whole member name is looked up as one field here; splitting at dots to descend below a
    // field belongs to `get`.
    std::string field;
    Component* c = componentMember(go, f, field, fail);
    if (!c) return fail;
    const FieldInfo* fi = c->typeInfo().field(field);
    if (!fi) return Result::error(c->typeInfo().name + " has no field '" + field + "'");
    if (fi->readOnly()) return Result::error(c->typeInfo().name + "." + field + " is read-only");
    Value val;
    std::string err;
    int score = 0;
    // The || runs set after a successful conversion only, and `err` comes from whichever of the
    // two failed. `score` is there because convertArg requires it; with one type to fit there is
    // nothing to rank.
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

// Resolves the "Class.member" token for the static commands. Needs at least one token, which the
// callers check. On null `fail` holds the error.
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
    // Derived class first, then its bases. Since chooseOverload keeps the earlier candidate on a
    // tie, a static method redeclared in a derived class with the same parameters wins over the
    // one in the base.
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
    // Conversion and assignment follow the same order as in `set`, text fallback included, with
    // null for the instance because the field is static.
    if (!convertArg(valueArg(ctx, 1), f->type, ctx.refs(), val, err, score) || !f->set(nullptr, val, err))
        return Result::error("set-static " + ctx.args[0].text + ": " + err);
    return Result::ok();
}

} // namespace

void registerFieldCommands() {
    addBuiltins({
        {"get", cmdGet},
        {"set", cmdSet},
        {"call", cmdCall},
        {"call-static", cmdCallStatic},
        {"get-static", cmdGetStatic},
        {"set-static", cmdSetStatic},
    });
}

} // namespace engine::script
