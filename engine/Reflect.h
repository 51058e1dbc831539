/*
 * Lets C++ classes be read, written and called by name at run time. Convert<T> is the bridge for
 * one C++ type: it describes the type, packs it into a Value and unpacks a Value, giving a reason
 * on failure. The binders use it to fill a TypeInfo or RecordInfo with closures over member
 * pointers, so callers need only a void pointer and Values. typeInfoOf and recordInfoOf build a
 * description once, on first use, and add it to the registry in types; the register macros force
 * that first use during static initialisation.
 */
#pragma once
// Reflection: every component type, record type and static helper class registers its type
// name, fields and callable methods in one bind function next to the class. Reflection serves
// scene files, copies, messages by method name, timers, widget bindings, scripts and the
// inspector. A call with arguments that do not fit reports "not called" and does nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Object.h"
#include "engine/Resource.h"

namespace engine {

// ---------------------------------------------------------------- Value

/// A dynamically typed value: what reflection reads and writes.
struct Value {
    using Array = std::vector<Value>;
    using Record = std::vector<std::pair<std::string, Value>>;  ///< fields (or map entries) in order
    using ObjectRef = Ref<GameObject>;
    using ComponentRef = Ref<Component>;
    using ResourceRef = std::shared_ptr<Resource>;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec3, Quat, Color,
                                 ObjectRef, ComponentRef, ResourceRef, Array, Record>;
    // std::monostate comes first in Storage, so a default-constructed Value is null.
    Storage v;

    Value() = default;
    // Takes whatever the variant can hold. Value itself is excluded, or copying a non-const Value
    // would prefer this template to the copy constructor; the conjunction tests that first and
    // stops there.
    template <class T, class = std::enable_if_t<std::conjunction_v<
                           std::negation<std::is_same<std::remove_cvref_t<T>, Value>>, std::is_constructible<Storage, T&&>>>>
    Value(T&& x) : v(std::forward<T>(x)) {}
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    // Integers are held as int64_t and reals as double, so the conversions below have just two
    // number kinds to test: Value(7) holds int64_t 7.
    Value(int x) : v(int64_t(x)) {}
    Value(float x) : v(double(x)) {}
    // The pointer must not be null, since std::string is built from it.
    Value(const char* s) : v(std::string(s)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    template <class T> bool is() const { return std::holds_alternative<T>(v); }
    // Throws std::bad_variant_access when another kind is held, so test with is<T>() first.
    template <class T> const T& as() const { return std::get<T>(v); }
    template <class T> T& as() { return std::get<T>(v); }
    /// Numbers (and bools) as a double.
    bool number(double& out) const;
    const Value* field(std::string_view name) const;  ///< a record's field
    std::string describe() const;  ///< short text for messages
};

// ---------------------------------------------------------------- type descriptions

enum class TypeKind {
    Void, Bool, Int32, Int64, Float, Double, String, Char, Enum,
    Vec2, Vec3, Quat, Color, Object, Component, Resource, Array, Record, Map,
    Any  ///< a Value of any kind, kept as it comes (a widget binding's argument)
};

// Declared ahead because the two refer to each other: a TypeDesc points at a RecordInfo, whose
// fields hold TypeDescs.
struct RecordInfo;
// Which members matter depends on kind: resource goes with Resource, elem with Array and Map,
// record with Record. The others keep their defaults.
struct TypeDesc {
    TypeDesc() = default;
    TypeDesc(TypeKind k, std::string n = {}) : kind(k), name(std::move(n)) {}
    TypeKind kind = TypeKind::Void;
    std::string name;  ///< component, record or enum type name
    ResourceKind resource = ResourceKind::Texture;
    // Held by pointer because a TypeDesc cannot contain itself by value; copies of a description
    // share the element's.
    std::shared_ptr<const TypeDesc> elem;  ///< array element or map value
    const RecordInfo* record = nullptr;
    std::string describe() const;
};

// ---------------------------------------------------------------- conversions

bool convertError(std::string& err, const char* expected, const Value& got);
Component* componentOfType(GameObject* go, const std::string& typeName);
std::string componentTypeName(const Component& c);

// Left undefined on purpose of the scheme: binding a field or parameter whose type has no
// specialisation stops at compile time. A specialisation supplies type(), to() and from(), where
// from() returns false with the reason in err. The second parameter is there for enable_if
// conditions.
template <class T, class = void> struct Convert;

template <> struct Convert<bool> {
    static TypeDesc type() { return {TypeKind::Bool}; }
    static Value to(bool b) { return Value(b); }
    static bool from(const Value& v, bool& out, std::string& err) {
        if (v.is<bool>()) { out = v.as<bool>(); return true; }
        // Any non-zero integer is true. Doubles, strings and null are refused, so 1 converts and
        // 1.0 does not.
        if (v.is<int64_t>()) { out = v.as<int64_t>() != 0; return true; }
        return convertError(err, "a bool", v);
    }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>>> {
    // Types of up to four bytes report Int32, so a uint8_t does too; wider ones report Int64.
    static TypeDesc type() { return {sizeof(T) > 4 ? TypeKind::Int64 : TypeKind::Int32}; }
    static Value to(T x) { return Value(int64_t(x)); }
    static bool from(const Value& v, T& out, std::string& err) {
        if (v.is<int64_t>()) { out = T(v.as<int64_t>()); return true; }
        if (v.is<double>()) {
            double d = v.as<double>();
            // Only whole numbers pass: 3.0 becomes 3 and compares equal, while 3.5 becomes 3,
            // compares unequal to 3.0 and ends in the error below.
            if (d == double(int64_t(d))) { out = T(int64_t(d)); return true; }
        }
        if (v.is<bool>()) { out = T(v.as<bool>()); return true; }
        return convertError(err, "an integer", v);
    }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static TypeDesc type() { return {std::is_same_v<T, float> ? TypeKind::Float : TypeKind::Double}; }
    static Value to(T x) { return Value(double(x)); }
    static bool from(const Value& v, T& out, std::string& err) {
        double d;
        // Value::number() also accepts bools, so they are ruled out first; an integer 2 is read as
        // 2.0.
        if (!v.is<bool>() && v.number(d)) { out = T(d); return true; }
        return convertError(err, "a number", v);
    }
};

template <> struct Convert<char> {
    static TypeDesc type() { return {TypeKind::Char}; }
    static Value to(char c) { return Value(std::string(1, c)); }
    static bool from(const Value& v, char& out, std::string& err) {
        // The size counts bytes, so a letter that takes two or more bytes in UTF-8 is refused.
        if (v.is<std::string>() && v.as<std::string>().size() == 1) { out = v.as<std::string>()[0]; return true; }
        return convertError(err, "a one-letter string", v);
    }
};

template <class E>
struct Convert<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc type() { return {TypeKind::Enum}; }
    static Value to(E e) { return Value(int64_t(e)); }
    static bool from(const Value& v, E& out, std::string& err) {
        if (v.is<int64_t>()) { out = E(v.as<int64_t>()); return true; }
        // A double counts when it has no fraction: 2.0 gives the enum value 2, 2.5 is refused.
        // Unlike the integer conversion, this one takes no bools.
        if (v.is<double>() && v.as<double>() == double(int64_t(v.as<double>()))) {
            out = E(int64_t(v.as<double>()));
            return true;
        }
        return convertError(err, "an enum value (integer)", v);
    }
};

template <> struct Convert<std::string> {
    static TypeDesc type() { return {TypeKind::String}; }
    static Value to(const std::string& s) { return Value(s); }
    static bool from(const Value& v, std::string& out, std::string& err) {
        if (v.is<std::string>()) { out = v.as<std::string>(); return true; }
        // Null reads as the empty string, so null and "" cannot be told apart afterwards; use
        // std::optional<std::string> where that matters.
        if (v.isNull()) { out.clear(); return true; }
        return convertError(err, "a string", v);
    }
};

// For types that are Storage alternatives themselves: only the very same kind is accepted, so
// neither null nor an array of numbers converts to a vector. The macro is undefined after its uses
// to keep it out of including files.
#define RR_CONVERT_PLAIN(T, KIND, WHAT)                                                        \
    template <> struct Convert<T> {                                                            \
        static TypeDesc type() { return {TypeKind::KIND}; }                                    \
        static Value to(const T& x) { return Value(x); }                                       \
        static bool from(const Value& v, T& out, std::string& err) {                           \
            if (v.is<T>()) { out = v.as<T>(); return true; }                                   \
            return convertError(err, WHAT, v);                                                 \
        }                                                                                      \
    };
RR_CONVERT_PLAIN(Vec2, Vec2, "a 2-vector")
RR_CONVERT_PLAIN(Vec3, Vec3, "a 3-vector")
RR_CONVERT_PLAIN(Quat, Quat, "a quaternion")
RR_CONVERT_PLAIN(Color, Color, "a colour")
#undef RR_CONVERT_PLAIN

/// A field holding a value of any kind (JSON-like: null, bool, number, string, array, object,
/// references): stored as given.
template <> struct Convert<Value> {
    static TypeDesc type() { return {TypeKind::Any}; }
    static Value to(const Value& v) { return v; }
    // Cannot fail, so a method parameter of type Value accepts every argument, null included.
    static bool from(const Value& v, Value& out, std::string&) { out = v; return true; }
};

template <> struct Convert<Ref<GameObject>> {
    static TypeDesc type() { return {TypeKind::Object}; }
    static Value to(const Ref<GameObject>& r) { return Value(Value::ObjectRef(r)); }
    static bool from(const Value& v, Ref<GameObject>& out, std::string& err);
};
// Goes through the Ref conversion so that both forms accept the same values, then hands out the
// raw pointer. The pointer does not keep the reference's protection, so it suits call arguments
// better than storage.
template <> struct Convert<GameObject*> {
    static TypeDesc type() { return {TypeKind::Object}; }
    static Value to(GameObject* g) { return Value(Value::ObjectRef(g)); }
    static bool from(const Value& v, GameObject*& out, std::string& err) {
        Ref<GameObject> r;
        if (!Convert<Ref<GameObject>>::from(v, r, err)) return false;
        out = r.get();
        return true;
    }
};

template <class C>
struct Convert<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    // Uses only the class's static name and does not call typeInfoOf<C>(). This lets two component
    // classes, or one class and itself, refer to each other while their bind functions are still
    // running.
    static TypeDesc type() { return {TypeKind::Component, C::staticTypeName()}; }
    // Stored as a reference to the base class, the only component alternative in Storage; from()
    // recovers the real class with dynamic_cast.
    static Value to(const Ref<C>& r) { return Value(Value::ComponentRef(static_cast<Component*>(r.get()))); }
    static bool from(const Value& v, Ref<C>& out, std::string& err) {
        if (v.isNull()) { out = nullptr; return true; }
        Component* c = nullptr;
        // A component reference is used directly. For a game object, the component is looked up by
        // C's type name, so an object can be given where one of its components is expected.
        if (v.is<Value::ComponentRef>()) c = v.as<Value::ComponentRef>().get();
        else if (v.is<Value::ObjectRef>()) c = componentOfType(v.as<Value::ObjectRef>().get(), C::staticTypeName());
        else return convertError(err, "a component reference", v);
        auto* t = dynamic_cast<C*>(c);
        // Only an existing component of the wrong class is an error. When c is null, t is null as
        // well, and the conversion succeeds with a null reference.
        if (c && !t) {
            err = std::string("expected a ") + C::staticTypeName() + ", got a " + componentTypeName(*c);
            return false;
        }
        out = t;
        return true;
    }
};
template <class C>
struct Convert<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static TypeDesc type() { return Convert<Ref<C>>::type(); }
    static Value to(C* c) { return Convert<Ref<C>>::to(Ref<C>(c)); }
    static bool from(const Value& v, C*& out, std::string& err) {
        Ref<C> r;
        if (!Convert<Ref<C>>::from(v, r, err)) return false;
        out = r.get();
        return true;
    }
};

template <class R>
struct Convert<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static TypeDesc type() {
        TypeDesc d{TypeKind::Resource};
        d.resource = ResourceKindOf<R>::value;
        return d;
    }
    static Value to(const std::shared_ptr<R>& r) { return Value(Value::ResourceRef(r)); }
    static bool from(const Value& v, std::shared_ptr<R>& out, std::string& err) {
        if (v.isNull()) { out = nullptr; return true; }
        if (!v.is<Value::ResourceRef>()) return convertError(err, "a resource", v);
        auto& r = v.as<Value::ResourceRef>();
        // The cast below is not checked at run time, so this comparison is what guards it: a
        // resource's kind must identify its C++ class. A null pointer inside the Value passes and
        // stays null.
        if (r && r->kind != ResourceKindOf<R>::value) {
            err = std::string("expected a ") + resourceKindName(ResourceKindOf<R>::value) + " resource, got a " +
                  resourceKindName(r->kind);
            return false;
        }
        out = std::static_pointer_cast<R>(r);
        return true;
    }
};

template <class T>
struct Convert<std::vector<T>> {
    static TypeDesc type() {
        TypeDesc d{TypeKind::Array};
        // Builds the description recursively: std::vector<std::vector<int>> gives an Array whose
        // elem is an Array whose elem is Int32.
        d.elem = std::make_shared<TypeDesc>(Convert<T>::type());
        return d;
    }
    static Value to(const std::vector<T>& xs) {
        Value::Array a;
        a.reserve(xs.size());
        for (const auto& x : xs) a.push_back(Convert<T>::to(x));
        return Value(std::move(a));
    }
    static bool from(const Value& v, std::vector<T>& out, std::string& err) {
        if (v.isNull()) { out.clear(); return true; }
        if (!v.is<Value::Array>()) return convertError(err, "an array", v);
        // Elements are gathered here and moved to out at the end, so a bad element leaves the
        // caller's array unchanged.
        std::vector<T> tmp;
        tmp.reserve(v.as<Value::Array>().size());
        std::size_t i = 0;
        for (const auto& e : v.as<Value::Array>()) {
            T x{};
            if (!Convert<T>::from(e, x, err)) {
                // The index starts at zero and nested arrays add a prefix each: a bad first item
                // in the third row reads "element 2: element 0: ...".
                err = "element " + std::to_string(i) + ": " + err;
                return false;
            }
            tmp.push_back(std::move(x));
            ++i;
        }
        out = std::move(tmp);
        return true;
    }
};

/// An optional value: none reads and writes as null (operations that answer "none").
template <class T>
struct Convert<std::optional<T>> {
    // Reports the plain type of T; the description does not show that null is allowed.
    static TypeDesc type() { return Convert<T>::type(); }
    static Value to(const std::optional<T>& x) { return x ? Convert<T>::to(*x) : Value(); }
    static bool from(const Value& v, std::optional<T>& out, std::string& err) {
        // Tested before T's own conversion sees the value, so null for an optional string means
        // none, not an empty string.
        if (v.isNull()) { out.reset(); return true; }
        T tmp{};
        if (!Convert<T>::from(v, tmp, err)) return false;
        out = std::move(tmp);
        return true;
    }
};

template <class T>
struct Convert<std::map<std::string, T>> {
    static TypeDesc type() {
        TypeDesc d{TypeKind::Map};
        d.elem = std::make_shared<TypeDesc>(Convert<T>::type());
        return d;
    }
    static Value to(const std::map<std::string, T>& m) {
        Value::Record r;
        // std::map iterates in key order, so the entries come out sorted by key, whatever order
        // they were read in.
        for (const auto& [k, x] : m) r.emplace_back(k, Convert<T>::to(x));
        return Value(std::move(r));
    }
    static bool from(const Value& v, std::map<std::string, T>& out, std::string& err) {
        if (v.isNull()) { out.clear(); return true; }
        if (!v.is<Value::Record>()) return convertError(err, "an object", v);
        std::map<std::string, T> tmp;
        for (const auto& [k, e] : v.as<Value::Record>()) {
            T x{};
            if (!Convert<T>::from(e, x, err)) { err = k + ": " + err; return false; }
            // A Record may carry the same key twice; the later entry replaces the earlier one.
            tmp[k] = std::move(x);
        }
        out = std::move(tmp);
        return true;
    }
};

// ---------------------------------------------------------------- fields, methods, types

struct FieldInfo {
    std::string name;
    TypeDesc type;
    // Takes the object's address without its type. The caller must pass an object of the class the
    // field was bound for; static fields ignore it.
    std::function<Value(const void*)> get;
    std::function<bool(void*, const Value&, std::string&)> set;  ///< empty for read-only fields
    bool readOnly() const { return !set; }
};

struct MethodInfo {
    std::string name;
    std::vector<TypeDesc> params;
    // Stays at its default kind, Void, for methods that return nothing.
    TypeDesc result;
    bool isStatic = false;
    /// Converts the arguments and calls; false (with a reason) when they do not fit.
    std::function<bool(void* self, std::span<const Value> args, Value& result, std::string& err)> call;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::shared_ptr<void>()> create;
    const FieldInfo* field(std::string_view n) const;
};

struct TypeInfo {
    std::string name;
    // Null at the root, where Super is void. Own members are stored per class, so inherited ones
    // are reached by following this chain.
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  ///< empty for static classes
    std::vector<FieldInfo> fields;                      ///< own fields, declaration order
    std::vector<MethodInfo> methods;
    std::vector<FieldInfo> staticFields;                ///< get/set ignore the pointer
    std::vector<MethodInfo> staticMethods;
    /// The C++ type registered under this name, the per-frame phases it overrides and the
    /// widget roles it plays.
    const std::type_info* cppType = nullptr;
    // typeInfoOf replaces this for components; static helper classes keep the default.
    uint8_t phases = phases::All;
    uint8_t uiRoles = 0;

    /// Own or inherited field.
    const FieldInfo* field(std::string_view n) const;
    const FieldInfo* staticField(std::string_view n) const;
    /// Every field, base types first.
    std::vector<const FieldInfo*> allFields() const;
    /// Methods named `n` (own and inherited, and static ones), most derived first.
    std::vector<const MethodInfo*> methodsNamed(std::string_view n) const;
    bool isA(std::string_view typeName) const;
};

namespace types {
void add(const TypeInfo* t);
const TypeInfo* find(std::string_view name);
std::vector<const TypeInfo*> all();
void addRecord(const RecordInfo* r);
const RecordInfo* findRecord(std::string_view name);
} // namespace types

/// Calls a method of `self` by name with the given arguments. Overloads are told apart by the
/// number of arguments, then by which one accepts them. Returns false (reason in `err`) when
/// no method of that name takes these arguments.
bool callMethod(Component& self, std::string_view method, std::span<const Value> args, Value& result,
                std::string& err);
bool callStatic(const TypeInfo& type, std::string_view method, std::span<const Value> args, Value& result,
                std::string& err);
bool hasMethod(const Component& self, std::string_view method);

// ---------------------------------------------------------------- binding

namespace detail {
// The type an argument is stored as while a call runs: const std::string& becomes std::string, so
// the converted value has a place to live.
template <class T> using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class... A, std::size_t... I>
bool convertArgs(std::span<const Value> args, std::tuple<Bare<A>...>& out, std::string& err,
                 std::index_sequence<I...>) {
    (void)args;  // unused for methods without parameters
    // The fold below stops converting at the first failure, because ok turns false and && skips
    // the rest. Argument numbers start at one, so a misfit in args[1] reads "argument 2: ...".
    bool ok = true;
    ((ok = ok && (Convert<Bare<A>>::from(args[I], std::get<I>(out), err) ||
                  (err = "argument " + std::to_string(I + 1) + ": " + err, false))),
     ...);
    return ok;
}

// Wraps a callable with parameters A and result R behind one uniform signature. The parameter
// descriptions and the conversions come from the same list A, so they cannot disagree.
template <class R, class F, class... A>
MethodInfo makeMethod(std::string name, bool isStatic, F invoke) {
    MethodInfo m;
    m.name = std::move(name);
    m.isStatic = isStatic;
    (m.params.push_back(Convert<Bare<A>>::type()), ...);
    if constexpr (!std::is_void_v<R>) m.result = Convert<Bare<R>>::type();
    m.call = [invoke](void* self, std::span<const Value> args, Value& result, std::string& err) {
        // Must come before convertArgs, which indexes args without checking. C++ default arguments
        // do not apply here: a call has to supply every parameter.
        if (args.size() != sizeof...(A)) {
            err = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        // Holds the converted arguments until the method returns, so reference parameters can bind
        // to them. What a method writes through a non-const reference is dropped along with this
        // tuple. The parameter types must be default-constructible.
        std::tuple<Bare<A>...> conv;
        if (!convertArgs<A...>(args, conv, err, std::index_sequence_for<A...>{})) return false;
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... a) { invoke(self, a...); }, conv);
            result = Value();
        } else {
            // The inner lambda returns by value, so a method that returns a reference has its
            // result copied before it is converted.
            result = Convert<Bare<R>>::to(std::apply([&](auto&... a) { return invoke(self, a...); }, conv));
        }
        return true;
    };
    return m;
}

template <class T, class V>
FieldInfo makeField(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = Convert<V>::type();
    // A void pointer carries no type to adjust from, so self must be the address of the T itself.
    f.get = [member](const void* self) { return Convert<V>::to(static_cast<const T*>(self)->*member); };
    f.set = [member](void* self, const Value& v, std::string& err) {
        // Converting into a temporary keeps the member's old value when the conversion fails.
        V tmp{};
        if (!Convert<V>::from(v, tmp, err)) return false;
        static_cast<T*>(self)->*member = std::move(tmp);
        return true;
    };
    return f;
}
} // namespace detail

/// Declares the reflected surface of T. Used in T's static `bind` function.
template <class T>
class Binder {
public:
    // Keeps a reference to the description being built; each call appends to it and returns the
    // binder for chaining. The order of calls in bind becomes the order of the fields.
    explicit Binder(TypeInfo& info) : info_(info) {}

    template <class V>
    Binder& field(const char* name, V T::*member) {
        info_.fields.push_back(detail::makeField<T, V>(name, member));
        return *this;
    }
    /// A computed field with a getter and an optional setter.
    template <class V>
    Binder& property(const char* name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set = {}) {
        FieldInfo f;
        f.name = name;
        f.type = Convert<V>::type();
        f.get = [get](const void* self) { return Convert<V>::to(get(*static_cast<const T*>(self))); };
        // Without a setter, f.set stays empty, which is what readOnly() tests.
        if (set)
            f.set = [set](void* self, const Value& v, std::string& err) {
                V tmp{};
                if (!Convert<V>::from(v, tmp, err)) return false;
                set(*static_cast<T*>(self), tmp);
                return true;
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class R, class... A>
    Binder& method(const char* name, R (T::*fn)(A...)) {
        // Binding the same name again adds a second entry instead of replacing the first, which is
        // how overloads are registered. The parameter types are deduced from the member pointer,
        // so an overloaded C++ method must be cast to the signature meant.
        info_.methods.push_back(detail::makeMethod<R, decltype(invoker(fn)), A...>(name, false, invoker(fn)));
        return *this;
    }
    template <class R, class... A>
    Binder& method(const char* name, R (T::*fn)(A...) const) {
        // A pointer to a const method has a different type and so needs its own overload; the
        // object is treated as const here.
        auto inv = [fn](void* self, detail::Bare<A>&... a) -> R { return (static_cast<const T*>(self)->*fn)(a...); };
        info_.methods.push_back(detail::makeMethod<R, decltype(inv), A...>(name, false, inv));
        return *this;
    }
    template <class R, class... A>
    Binder& staticMethod(const char* name, R (*fn)(A...)) {
        // Ignores the object pointer, so callers may pass null.
        auto inv = [fn](void*, detail::Bare<A>&... a) -> R { return fn(a...); };
        info_.staticMethods.push_back(detail::makeMethod<R, decltype(inv), A...>(name, true, inv));
        return *this;
    }
    template <class V>
    Binder& staticField(const char* name, V* ptr) {
        FieldInfo f;
        f.name = name;
        f.type = Convert<V>::type();
        // Both closures keep the raw pointer, so it must point at something that lives as long as
        // the description, such as a static member.
        f.get = [ptr](const void*) { return Convert<V>::to(*ptr); };
        f.set = [ptr](void*, const Value& v, std::string& err) {
            V tmp{};
            if (!Convert<V>::from(v, tmp, err)) return false;
            *ptr = std::move(tmp);
            return true;
        };
        info_.staticFields.push_back(std::move(f));
        return *this;
    }
    /// A static field read through a function (for instance pointers published by a class).
    template <class V>
    Binder& staticProperty(const char* name, std::function<V()> get) {
        FieldInfo f;
        f.name = name;
        f.type = Convert<V>::type();
        // Calls the function on each read, so a value published after registration is seen. No
        // setter is given, so the field is read-only.
        f.get = [get](const void*) { return Convert<V>::to(get()); };
        info_.staticFields.push_back(std::move(f));
        return *this;
    }

private:
    // Builds the closure in one place, so that method() can name its type with decltype and create
    // it with the same expression.
    template <class R, class... A>
    static auto invoker(R (T::*fn)(A...)) {
        return [fn](void* self, detail::Bare<A>&... a) -> R { return (static_cast<T*>(self)->*fn)(a...); };
    }
    TypeInfo& info_;
};

template <class T>
class RecordBinder {
public:
    explicit RecordBinder(RecordInfo& info) : info_(info) {}
    template <class V>
    RecordBinder& field(const char* name, V T::*member) {
        info_.fields.push_back(detail::makeField<T, V>(name, member));
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class T>
const TypeInfo& typeInfoOf() {
    // A function-local static runs its initialiser once, even with several threads. The
    // description is never deleted, so pointers to it stay valid until the program ends. T::bind
    // must not ask for typeInfoOf<T>() itself, since that would re-enter this initialiser.
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo;
        t->name = T::staticTypeName();
        // Building the base first puts it in the registry before T, whatever order the source
        // files are initialised in. Super and the type name have to be declared in T itself;
        // otherwise the inherited ones would be used.
        if constexpr (!std::is_void_v<typename T::Super>) t->base = &typeInfoOf<typename T::Super>();
        // Abstract classes and those without a default constructor are still described, but cannot
        // be created by name.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            t->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_base_of_v<Component, T>) {
            t->cppType = &typeid(T);
            t->phases = phasesOf<T>();
            t->uiRoles = uiRolesOf<T>();
        }
        Binder<T> b(*t);
        T::bind(b);
        types::add(t);
        return t;
    }();
    return *info;
}

template <class T>
const RecordInfo& recordInfoOf() {
    static const RecordInfo* info = [] {
        auto* r = new RecordInfo;
        r->name = T::staticTypeName();
        // The shared_ptr<void> remembers how to destroy a T, so its holder needs no knowledge of
        // the type.
        r->create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        RecordBinder<T> b(*r);
        T::bind(b);
        types::addRecord(r);
        return r;
    }();
    return *info;
}

/// Records: plain structs with `staticTypeName()` and `bind(RecordBinder<T>&)`, passed by value.
template <class T>
concept ReflectedRecord = requires(RecordBinder<T>& b) {
    { T::staticTypeName() };
    T::bind(b);
} && !std::is_base_of_v<Component, T>;

// The concept separates records from the class types with their own specialisations above, so
// nested records, arrays and maps of records convert through the same code.
template <ReflectedRecord T>
struct Convert<T> {
    static TypeDesc type() {
        TypeDesc d{TypeKind::Record};
        // Builds the nested record's description if it does not exist yet. A record therefore must
        // not contain its own type, even through an array, because its initialiser would be
        // entered again.
        d.record = &recordInfoOf<T>();
        d.name = d.record->name;
        return d;
    }
    static Value to(const T& x) {
        Value::Record r;
        for (const auto& f : recordInfoOf<T>().fields) r.emplace_back(f.name, f.get(&x));
        return Value(std::move(r));
    }
    static bool from(const Value& v, T& out, std::string& err) {
        if (!v.is<Value::Record>()) return convertError(err, "an object with the record's fields", v);
        // Starts from T's defaults, and fields absent from the input keep them: for a record with
        // fields a and b, an input with only b leaves a at its default. Unknown names are errors,
        // and null is refused, unlike for arrays and maps.
        T tmp{};
        const auto& info = recordInfoOf<T>();
        for (const auto& [k, e] : v.as<Value::Record>()) {
            const FieldInfo* f = info.field(k);
            if (!f) { err = "record " + info.name + " has no field '" + k + "'"; return false; }
            // set is present for every record field, because RecordBinder adds fields only through
            // makeField, which fills it in.
            if (!f->set(&tmp, e, err)) { err = k + ": " + err; return false; }
        }
        out = std::move(tmp);
        return true;
    }
};

} // namespace engine

/// Inside a component class: its type name, its base and its reflected surface.
#define RR_COMPONENT(T, BASE)                                          \
public:                                                                \
    using Super = BASE;                                                \
    static const char* staticTypeName() { return #T; }                 \
    const ::engine::TypeInfo& typeInfo() const override { return ::engine::typeInfoOf<T>(); } \
    static void bind(::engine::Binder<T>& b);

/// Inside a static helper class (static methods and fields only).
#define RR_STATIC_CLASS(T)                                             \
public:                                                                \
    using Super = void;                                                \
    static const char* staticTypeName() { return #T; }                 \
    static void bind(::engine::Binder<T>& b);

/// Inside a record struct.
#define RR_RECORD(T)                                                   \
    static const char* staticTypeName() { return #T; }                 \
    static void bind(::engine::RecordBinder<T>& b);

// Two steps are needed because ## does not expand its operands: the outer macro first turns
// __COUNTER__ into a number, say 7, and the inner one then forms rr_registered_7.
#define RR_CONCAT_INNER(a, b) a##b
#define RR_CONCAT(a, b) RR_CONCAT_INNER(a, b)
/// In the class's .cpp file: registers the type by name at start-up.
#define RR_REGISTER(T) static const bool RR_CONCAT(rr_registered_, __COUNTER__) = (::engine::typeInfoOf<T>(), true);
// The comma expression runs the registration for its effect and yields true to initialise the
// constant.
#define RR_REGISTER_RECORD(T)                                                                                          \
    static const bool RR_CONCAT(rr_registered_rec_, __COUNTER__) = (::engine::recordInfoOf<T>(), true);
