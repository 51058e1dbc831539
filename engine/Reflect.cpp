/*
 * Looks up reflected types, fields and methods by name, and calls methods with dynamically typed
 * values. Each TypeInfo links to its base, and lookups by name walk that chain from the derived
 * type upward, so a derived member is found before a base one of the same name. A call gathers its
 * candidates by name, then callAmong tries them in turn until one accepts the arguments. Failures
 * come back as false plus an error text, in which Value::describe words the offending value. Two
 * process-wide tables map names to type and record infos without owning them.
 */
#include "engine/Reflect.h"

#include <cstdio>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- Value

bool Value::number(double& out) const {
    // Integers beyond 2^53 may be rounded here, since a double cannot hold each of them exactly.
    if (is<int64_t>()) { out = double(as<int64_t>()); return true; }
    if (is<double>()) { out = as<double>(); return true; }
    if (is<bool>()) { out = as<bool>() ? 1 : 0; return true; }
    return false;
}

const Value* Value::field(std::string_view name) const {
    if (!is<Record>()) return nullptr;
    // With duplicate keys the first entry wins. The returned pointer points into this value, so it
    // lasts only while the record is unchanged.
    for (auto& [k, val] : as<Record>())
        if (k == name) return &val;
    return nullptr;
}

std::string Value::describe() const {
    struct Describer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // %g keeps six significant digits: 1234567.0 reads as 1.23457e+06, good for messages
            // but not for storing the number.
            std::snprintf(buf, sizeof buf, "%g", d);
            return buf;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec2) const { return "a 2-vector"; }
        std::string operator()(Vec3) const { return "a 3-vector"; }
        std::string operator()(Quat) const { return "a quaternion"; }
        std::string operator()(Color) const { return "a colour"; }
        std::string operator()(const ObjectRef& r) const { return r ? "object " + r->path() : "a missing object"; }
        std::string operator()(const ComponentRef& r) const {
            return r ? "component " + componentTypeName(*r) : "a missing component";
        }
        std::string operator()(const ResourceRef& r) const { return r ? "resource " + r->name : "no resource"; }
        std::string operator()(const Array& a) const { return "an array of " + std::to_string(a.size()); }
        std::string operator()(const Record&) const { return "an object"; }
    };
    // The visit compiles only if some overload accepts every alternative of the variant, so a new
    // kind of value needs its wording above.
    return std::visit(Describer{}, v);
}

std::string TypeDesc::describe() const {
    switch (kind) {
    case TypeKind::Void: return "void";
    case TypeKind::Bool: return "bool";
    case TypeKind::Int32: return "int";
    case TypeKind::Int64: return "long";
    case TypeKind::Float: return "float";
    case TypeKind::Double: return "double";
    case TypeKind::String: return "string";
    case TypeKind::Char: return "char";
    case TypeKind::Enum: return name.empty() ? "enum" : name;
    case TypeKind::Vec2: return "Vector2";
    case TypeKind::Vec3: return "Vector3";
    case TypeKind::Quat: return "Quaternion";
    case TypeKind::Color: return "Color";
    case TypeKind::Object: return "GameObject";
    case TypeKind::Component: return name;
    case TypeKind::Resource: return resourceKindName(resource);
    // Recurses through the element type: an array of arrays of Int32 reads "int[][]", and a
    // missing element type gives "?[]".
    case TypeKind::Array: return (elem ? elem->describe() : "?") + "[]";
    case TypeKind::Record: return name;
    case TypeKind::Map: return "map of " + (elem ? elem->describe() : "?");
    case TypeKind::Any: return "any";
    }
    return "?";
}

// Returns false so that a converter can fill in the message and fail in one return statement. An
// integer 3 given for an object yields "expected an object reference, got 3".
bool convertError(std::string& err, const char* expected, const Value& got) {
    err = std::string("expected ") + expected + ", got " + got.describe();
    return false;
}

Component* componentOfType(GameObject* go, const std::string& typeName) {
    return go ? go->getComponent(typeName) : nullptr;
}

std::string componentTypeName(const Component& c) { return c.typeInfo().name; }

// A component reference converts to the object that owns it. Null, or a component already
// destroyed, gives an empty handle and still counts as success; any other kind fails and leaves
// `out` as it was.
bool Convert<Ref<GameObject>>::from(const Value& v, Ref<GameObject>& out, std::string& err) {
    if (v.isNull()) { out = nullptr; return true; }
    if (v.is<Value::ObjectRef>()) { out = v.as<Value::ObjectRef>(); return true; }
    if (v.is<Value::ComponentRef>()) {
        Component* c = v.as<Value::ComponentRef>().get();
        out = c ? &c->gameObject() : nullptr;
        return true;
    }
    return convertError(err, "an object reference", v);
}

// ---------------------------------------------------------------- type info

const FieldInfo* RecordInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::staticField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->staticFields)
            if (f.name == n) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front reverses the walk, so base fields come first: for C derived from B
    // derived from A the order is A, B, C. A name declared at two levels is listed twice, unlike
    // in field().
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (auto* t : chain)
        for (auto& f : t->fields) out.push_back(&f);
    return out;
}

// The order matters to callAmong, which takes the first match that works: derived types before
// bases and, within one type, instance methods before static ones.
std::vector<const MethodInfo*> TypeInfo::methodsNamed(std::string_view n) const {
    std::vector<const MethodInfo*> out;
    for (const TypeInfo* t = this; t; t = t->base) {
        for (auto& m : t->methods)
            if (m.name == n) out.push_back(&m);
        for (auto& m : t->staticMethods)
            if (m.name == n) out.push_back(&m);
    }
    return out;
}

bool TypeInfo::isA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

namespace types {
namespace {
// Built on first use, so types can be registered even while other static objects are still being
// initialised.
std::unordered_map<std::string, const TypeInfo*>& table() {
    static std::unordered_map<std::string, const TypeInfo*> t;
    return t;
}
std::unordered_map<std::string, const RecordInfo*>& records() {
    static std::unordered_map<std::string, const RecordInfo*> r;
    return r;
}
} // namespace
// Registering a second type under the same name replaces the first. Only the pointer is kept, so
// the info must outlive its use through the table.
void add(const TypeInfo* t) { table()[t->name] = t; }
const TypeInfo* find(std::string_view name) {
    auto it = table().find(std::string(name));
    return it == table().end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> all() {
    std::vector<const TypeInfo*> out;
    // The order is that of the hash table and therefore unspecified; sort the result where order
    // matters.
    for (auto& [n, t] : table()) out.push_back(t);
    return out;
}
void addRecord(const RecordInfo* r) { records()[r->name] = r; }
const RecordInfo* findRecord(std::string_view name) {
    auto it = records().find(std::string(name));
    return it == records().end() ? nullptr : it->second;
}
} // namespace types

// ---------------------------------------------------------------- calls

namespace {
bool callAmong(const std::vector<const MethodInfo*>& candidates, void* self, std::span<const Value> args,
               Value& result, std::string& err, std::string_view name) {
    std::string firstErr;
    bool anyArity = false;
    for (const MethodInfo* m : candidates) {
        // Counts must match exactly; a method is not called with fewer arguments than it lists.
        if (m->params.size() != args.size()) continue;
        anyArity = true;
        std::string e;
        if (m->call(m->isStatic ? nullptr : self, args, result, e)) return true;
        // The first failure with a message is the one reported, which belongs to the candidate
        // nearest the derived type.
        if (firstErr.empty()) firstErr = e;
    }
    // With overloads taking one and two arguments, a call with three mentions only the count of
    // the first candidate.
    if (candidates.empty()) err = "no method named '" + std::string(name) + "'";
    else if (!anyArity)
        err = "'" + std::string(name) + "' takes " + std::to_string(candidates.front()->params.size()) +
              " argument(s), got " + std::to_string(args.size());
    else err = firstErr;
    return false;
}
} // namespace

bool callMethod(Component& self, std::string_view method, std::span<const Value> args, Value& result,
                std::string& err) {
    // `self` travels as void* made from a Component*, so the callee has to cast it back to
    // Component* before going down to its own type.
    return callAmong(self.typeInfo().methodsNamed(method), &self, args, result, err, method);
}

bool callStatic(const TypeInfo& type, std::string_view method, std::span<const Value> args, Value& result,
                std::string& err) {
    // Collects static methods only, because there is no object to pass. An instance method of that
    // name is reported as not found.
    std::vector<const MethodInfo*> statics;
    for (const TypeInfo* t = &type; t; t = t->base)
        for (auto& m : t->staticMethods)
            if (m.name == method) statics.push_back(&m);
    return callAmong(statics, nullptr, args, result, err, method);
}

bool hasMethod(const Component& self, std::string_view method) {
    // True for any argument count and for static methods too, so a call by this name can still
    // fail on its arguments.
    return !self.typeInfo().methodsNamed(method).empty();
}

} // namespace engine
