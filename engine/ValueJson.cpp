/*
 * Converts between JSON and the engine's Value in both directions and words the errors on the way
 * in. Text goes through parseJsonText, whose DomBuilder builds the document and tracks the path of
 * a failure. valueFromJson then checks a document against a TypeDesc with a Converter, which
 * resolves references through the callbacks of JsonRefContext; valueFromUntypedJson works without
 * a type and gives empty references instead of errors. valueToJson goes the other way. The two
 * entry points that can fail leave the caller's output untouched and hand the path to `where`, or
 * put it before the reason when `where` is null.
 */
#include "engine/ValueJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Object.h"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------- helpers

namespace {

// Goes by the first letter, not the sound, which is enough for type and kind names in messages.
bool startsWithVowel(const std::string& s) {
    return !s.empty() && std::string("AEIOUaeiou").find(s[0]) != std::string::npos;
}
std::string withArticle(const std::string& s) { return (startsWithVowel(s) ? "an " : "a ") + s; }

// Looks for the key alone. Whether its value is a string is checked by the code that reads the
// reference, so that a wrong value gets its own message.
bool isRefObject(const json& j) { return j.is_object() && j.contains("ref"); }
bool isResourceObject(const json& j) { return j.is_object() && j.contains("resource"); }

// Wording for the "expected ..." half of a mismatch; the other half comes from describeJson.
std::string expectedText(const TypeDesc& t) {
    switch (t.kind) {
    case TypeKind::Void: return "nothing";
    case TypeKind::Bool: return "a bool";
    case TypeKind::Int32:
    case TypeKind::Int64: return "an integer";
    case TypeKind::Float:
    case TypeKind::Double: return "a number";
    case TypeKind::String: return "a string";
    case TypeKind::Char: return "a one-letter string";
    case TypeKind::Enum: return "an enum value (integer)";
    case TypeKind::Vec2: return "a 2-vector";
    case TypeKind::Vec3: return "a 3-vector";
    case TypeKind::Quat: return "a quaternion";
    case TypeKind::Color: return "a colour";
    case TypeKind::Object: return "an object reference";
    case TypeKind::Component: return "a component reference";
    case TypeKind::Resource: return std::string("a resource reference (") + resourceKindName(t.resource) + ")";
    case TypeKind::Array: return "an array";
    case TypeKind::Record: return "an object with the fields of " + t.name;
    case TypeKind::Map: return "an object";
    case TypeKind::Any: return "any value";
    default: break;
    }
    return "a value";
}

// Returns false so that a caller can fail in one statement. Two numbers given for a Vec3 read
// "expected a 3-vector, got an array of 2".
bool mismatch(std::string& err, const TypeDesc& t, const json& j) {
    err = "expected " + expectedText(t) + ", got " + describeJson(j);
    return false;
}

/// Reads an array of exactly `lo`..`hi` numbers.
bool readFloats(const json& j, std::size_t lo, std::size_t hi, float* out, std::size_t& n) {
    // On failure `out` may be partly filled, so callers use it after success only. `n` tells how
    // many were given; slots past it keep the caller's defaults.
    if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
    n = j.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Holds the state of one conversion. `where` grows on the way down and is put back after an
// element succeeds; a failure returns at once without restoring it, which leaves the path of the
// faulty value for valueFromJson.
struct Converter {
    const JsonRefContext& ctx;
    std::string& err;
    std::string where;  // JSON path inside the value being converted

    bool fail(const std::string& reason) {
        err = reason;
        return false;
    }

    // A context without a resolver acts like one that finds nothing, so references fail with "no
    // object at ..." instead of calling an empty function.
    GameObject* resolve(const std::string& path) {
        return ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    }

    // The object a reference names: {"ref": P} or, in script form, a bare path string.
    bool refTarget(const json& j, GameObject*& go, std::string& componentType, const TypeDesc& t) {
        std::string path;
        if (j.is_string() && ctx.barePaths) {
            path = j.get<std::string>();
        } else if (isRefObject(j)) {
            // Extra keys are refused so that a misspelt "component" is reported rather than
            // silently ignored. The path is extended first, so the error points at the key itself.
            for (auto& [k, v] : j.items())
                if (k != "ref" && k != "component") {
                    where = jsonPathKey(where, k);
                    return fail("unexpected key '" + k + "' in a reference (it takes \"ref\" and \"component\")");
                }
            if (!j["ref"].is_string()) return fail("a reference's \"ref\" is a path string, got " + describeJson(j["ref"]));
            path = j["ref"].get<std::string>();
            if (j.contains("component")) {
                if (!j["component"].is_string())
                    return fail("a reference's \"component\" is a type name, got " + describeJson(j["component"]));
                componentType = j["component"].get<std::string>();
            }
        } else {
            return mismatch(err, t, j);
        }
        go = resolve(path);
        if (!go) return fail("no object at " + path);
        return true;
    }

    // Null gives an empty reference. A "component" key is allowed here as a condition: the object
    // must carry that component, but the result is still the object.
    bool object(const json& j, const TypeDesc& t, Value& out) {
        if (j.is_null()) { out = Value(Value::ObjectRef()); return true; }
        GameObject* go = nullptr;
        std::string comp;
        if (!refTarget(j, go, comp, t)) return false;
        if (!comp.empty()) {
            // Asked before the lookup on the object, so a misspelt type name is told apart from a
            // component that the object lacks.
            if (!types::find(comp)) return fail("unknown component type '" + comp + "'");
            if (!go->getComponent(comp)) return fail("no " + comp + " on " + go->path());
        }
        out = Value(Value::ObjectRef(go));
        return true;
    }

    bool component(const json& j, const TypeDesc& t, Value& out) {
        if (j.is_null()) { out = Value(Value::ComponentRef()); return true; }
        GameObject* go = nullptr;
        std::string comp;
        if (!refTarget(j, go, comp, t)) return false;
        // Without a type name the field takes a plain "Component". The conditional yields a
        // temporary string, which the const reference keeps alive to the end of the function.
        const std::string& wanted = t.name.empty() ? std::string("Component") : t.name;
        Component* c = nullptr;
        if (comp.empty()) {
            c = go->getComponent(wanted);
            if (!c) return fail("no " + wanted + " on " + go->path());
        } else {
            // A named component is looked up by the reference's own type, then tested against the
            // field's type, so a more specific type than the field declares can be named.
            if (!types::find(comp)) return fail("unknown component type '" + comp + "'");
            c = go->getComponent(comp);
            if (!c) return fail("no " + comp + " on " + go->path());
            if (!c->typeInfo().isA(wanted))
                return fail("expected " + withArticle(wanted) + ", got " + withArticle(componentTypeName(*c)));
        }
        out = Value(Value::ComponentRef(c));
        return true;
    }

    // Turns {"resource": name} into a shared reference of the field's kind; null gives an empty
    // one. Unlike object references, a bare string is refused here whatever the context says.
    bool resource(const json& j, const TypeDesc& t, Value& out) {
        if (j.is_null()) { out = Value(Value::ResourceRef()); return true; }
        if (!isResourceObject(j)) return mismatch(err, t, j);
        for (auto& [k, v] : j.items())
            if (k != "resource") return fail("unexpected key '" + k + "' in a resource reference");
        if (!j["resource"].is_string())
            return fail("a resource reference names a resource, got " + describeJson(j["resource"]));
        std::string name = j["resource"].get<std::string>();
        std::shared_ptr<Resource> r = ctx.resolveResource ? ctx.resolveResource(name, t.resource) : nullptr;
        if (!r) return fail(std::string("no ") + resourceKindName(t.resource) + " resource named '" + name + "'");
        // The resolver is told the wanted kind but may answer with another, so the result is
        // checked too and the message names both kinds.
        if (r->kind != t.resource)
            return fail("expected " + withArticle(std::string(resourceKindName(t.resource))) + " resource, '" + name +
                        "' is " + withArticle(std::string(resourceKindName(r->kind))));
        out = Value(std::move(r));
        return true;
    }

    // Dispatches on the declared type and calls itself for elements, map values and record fields.
    // `out` is set on success alone, and the recursion uses native stack, so the nesting of the
    // input matters.
    bool convert(const json& j, const TypeDesc& t, Value& out) {
        switch (t.kind) {
        case TypeKind::Void: return fail("no value is taken here");
        case TypeKind::Bool:
            if (!j.is_boolean()) return mismatch(err, t, j);
            out = Value(j.get<bool>());
            return true;
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Enum: {
            int64_t i = 0;
            if (j.is_number_integer()) {
                // Checked before the signed read, which would turn 9223372036854775808 into a
                // negative number.
                if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
                    return fail("the integer " + j.dump() + " is out of range");
                i = j.get<int64_t>();
            } else if (j.is_number_float()) {
                double d = j.get<double>();
                // Whole floats count as integers: 3.0 gives 3, while 3.5 is a mismatch. The bound
                // of 9.2e18 lies just inside the int64 range, so the cast below is defined.
                if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.2e18) return mismatch(err, t, j);
                i = int64_t(d);
            } else {
                return mismatch(err, t, j);
            }
            // Int32 and Enum share this limit; 2147483648 fails for them but fits an Int64. The
            // Value holds 64 bits either way.
            if (t.kind != TypeKind::Int64 &&
                (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()))
                return fail("the integer " + std::to_string(i) + " is out of range for a 32-bit field");
            out = Value(i);
            return true;
        }
        // Float fields also get the full double here; nothing is narrowed. Integers are accepted,
        // so 3 reads as 3.0.
        case TypeKind::Float:
        case TypeKind::Double:
            if (!j.is_number()) return mismatch(err, t, j);
            out = Value(j.get<double>());
            return true;
        case TypeKind::String:
            if (j.is_null()) { out = Value(std::string()); return true; }
            if (!j.is_string()) return mismatch(err, t, j);
            out = Value(j.get<std::string>());
            return true;
        case TypeKind::Char:
            // The size counts bytes, so one ASCII letter passes, while the empty string and a
            // letter of several UTF-8 bytes are refused.
            if (!j.is_string() || j.get_ref<const std::string&>().size() != 1) return mismatch(err, t, j);
            out = Value(j.get<std::string>());
            return true;
        case TypeKind::Vec2: {
            float f[2];
            std::size_t n;
            if (!readFloats(j, 2, 2, f, n)) return mismatch(err, t, j);
            out = Value(Vec2{f[0], f[1]});
            return true;
        }
        case TypeKind::Vec3: {
            float f[3];
            std::size_t n;
            if (!readFloats(j, 3, 3, f, n)) return mismatch(err, t, j);
            out = Value(Vec3{f[0], f[1], f[2]});
            return true;
        }
        case TypeKind::Quat: {
            float f[4];
            std::size_t n;
            // Exactly four numbers are needed, and they are taken as given, without normalising.
            if (!readFloats(j, 4, 4, f, n)) return mismatch(err, t, j);
            out = Value(Quat{f[0], f[1], f[2], f[3]});
            return true;
        }
        case TypeKind::Color: {
            // Alpha starts at 1, so [1, 0, 0] gives opaque red, and a fourth number replaces it.
            float f[4] = {0, 0, 0, 1};
            std::size_t n;
            if (!readFloats(j, 3, 4, f, n)) return mismatch(err, t, j);
            out = Value(Color{f[0], f[1], f[2], f[3]});
            return true;
        }
        case TypeKind::Object: return object(j, t, out);
        case TypeKind::Component: return component(j, t, out);
        case TypeKind::Resource: return resource(j, t, out);
        case TypeKind::Array: {
            if (j.is_null()) { out = Value(Value::Array{}); return true; }
            // An array type without an element type cannot be converted and is reported as a
            // mismatch too.
            if (!j.is_array() || !t.elem) return mismatch(err, t, j);
            Value::Array a;
            a.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                Value e;
                // Saved because the path is shared by the whole conversion: element 2 of "items"
                // is read under "items[2]", then the path goes back to "items" for the next one.
                std::string at = where;
                where = jsonPathIndex(where, i);
                if (!convert(j[i], *t.elem, e)) return false;
                where = std::move(at);
                a.push_back(std::move(e));
            }
            out = Value(std::move(a));
            return true;
        }
        case TypeKind::Map: {
            if (j.is_null()) { out = Value(Value::Record{}); return true; }
            // Objects that look like references are refused, so a reference put in the wrong place
            // is named as such. It also means a map cannot use "ref" or "resource" as a key.
            if (!j.is_object() || isRefObject(j) || isResourceObject(j) || !t.elem) return mismatch(err, t, j);
            Value::Record r;
            for (auto& [k, v] : j.items()) {
                Value e;
                std::string at = where;
                where = jsonPathKey(where, k);
                if (!convert(v, *t.elem, e)) return false;
                where = std::move(at);
                r.emplace_back(k, std::move(e));
            }
            out = Value(std::move(r));
            return true;
        }
        case TypeKind::Any:
            // A value of any kind (a widget binding's argument): taken as it comes.
            out = valueFromUntypedJson(j, ctx);
            return true;
        case TypeKind::Record: {
            if (!j.is_object() || isRefObject(j) || isResourceObject(j) || !t.record) return mismatch(err, t, j);
            Value::Record r;
            // Walks the keys given, not the fields of the type: a field left out of the JSON is
            // simply missing from the result, and no default is filled in.
            for (auto& [k, v] : j.items()) {
                const FieldInfo* f = t.record->field(k);
                std::string at = where;
                where = jsonPathKey(where, k);
                // The path already includes the key at this point, so unknown and read-only fields
                // are reported at their own place.
                if (!f) return fail("record " + t.record->name + " has no field '" + k + "'");
                if (f->readOnly()) return fail("field '" + k + "' of " + t.record->name + " is read-only");
                Value e;
                // This holds even when the context does not allow bare paths; strings for other
                // field types go through convert as usual.
                if (v.is_string() && f->type.kind == TypeKind::Object) {
                    // A record's object field (a binding's target) may be a bare path string.
                    GameObject* go = resolve(v.get<std::string>());
                    if (!go) return fail("no object at " + v.get<std::string>());
                    e = Value(Value::ObjectRef(go));
                } else if (!convert(v, f->type, e)) {
                    return false;
                }
                where = std::move(at);
                r.emplace_back(k, std::move(e));
            }
            out = Value(std::move(r));
            return true;
        }
        default: break;
        }
        // A kind without a fixed shape (a field holding any value) keeps the JSON as it comes.
        out = valueFromUntypedJson(j, ctx);
        return true;
    }
};

/// Prints a stored float as the shortest decimal that reads back as that float, so 0.1f reads
/// as 0.1 rather than 0.10000000149011612; real doubles keep every digit.
json numberJson(double d) {
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(d)) return nullptr;
    float f = float(d);
    // True for a fraction that a float holds exactly. A double such as 0.1 differs from its
    // nearest float and is returned unchanged, and whole numbers need no shortening.
    if (double(f) == d && d != std::floor(d)) {
        char buf[32];
        // to_chars gives the shortest text for the float, and parsing that text as a double gives
        // the value to print: 0.1f becomes "0.1", then the double 0.1.
        auto res = std::to_chars(buf, buf + sizeof buf, f);
        double back = 0;
        std::from_chars(buf, res.ptr, back);
        return back;
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------- public

std::string describeJson(const json& j) {
    // Arrays state their length because a wrong count is a common reason for a vector mismatch.
    // Objects are tested for "ref" before "resource", so one with both keys counts as a reference
    // to an object or component.
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array of " + std::to_string(j.size());
    case json::value_t::object:
        if (isRefObject(j)) return j.contains("component") ? "a component reference" : "an object reference";
        if (isResourceObject(j)) return "a resource reference";
        return "an object";
    default: return "an unsupported JSON value";
    }
}

std::string jsonPathKey(const std::string& base, const std::string& key) {
    // A plain key has letters, digits and underscores and does not start with a digit. It is
    // joined with a dot, "a" and "b" giving a.b; another key is quoted and escaped by dump, "a"
    // and "my key" giving a["my key"].
    bool plain = !key.empty() && !std::isdigit(static_cast<unsigned char>(key[0]));
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
    if (plain) return base.empty() ? key : base + "." + key;
    return base + "[" + json(key).dump() + "]";
}

std::string jsonPathIndex(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

// ---------------------------------------------------------------- reading text

namespace {

/// Builds the value from parser events, keeping the open arrays and objects on a stack of its
/// own (so depth costs no native stack) and the key being read at each level (for the path of
/// a failure).
class DomBuilder final : public nlohmann::json_sax<json> {
public:
    DomBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    // The scalar events differ just in the type they hand to put. Returning true tells the parser
    // to go on; false stops it.
    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(json::object()); }
    // The parser reports a key inside an open object, so the stack is not empty here. Clearing
    // `done` makes path() include this key until its value is complete.
    bool key(string_t& k) override {
        open_.back().key = std::move(k);
        open_.back().done = false;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drops the library's tag, so "[json.exception.parse_error.101] parse error at ..." starts
        // at "parse error". The false return ends the parse, and the open levels stay on the stack
        // for path().
        std::string what = ex.what();
        if (what.rfind("[json.exception.", 0) == 0)
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        reason = what;
        errorAt = position;
        return false;
    }

    /// The JSON path of the value being read when the parse stopped.
    std::string path() const {
        std::string out;
        for (const Level& l : open_) {
            if (l.node->is_object()) {
                // Between a finished value and the next key the parser stands in the object itself.
                if (l.key && !(l.done && &l == &open_.back())) out = jsonPathKey(out, *l.key);
            } else {
                // The element being read: the open child when one is open, else the next one.
                std::size_t n = l.node->size();
                // In the innermost array the value being read is not stored yet, so its index is
                // the size; in an outer one the open child is already the last element. A failure
                // at the second value inside [[1, 2], [3, gives [1][1].
                out = jsonPathIndex(out, &l == &open_.back() || n == 0 ? n : n - 1);
            }
        }
        return out;
    }

    std::string reason;
    std::optional<std::size_t> errorAt;  ///< byte offset, for errors the parser reports

private:
    // `node` points into the document. It stays valid because a parent receives no further values
    // while a child is open, so its storage cannot move under the child.
    struct Level {
        json* node;
        std::optional<std::string> key;  ///< objects: the key whose value is being read
        bool done = false;               ///< objects: that value is complete
    };

    /// Places a value where the parser stands: the root, the next array element or the value of
    /// the current key (a repeated key keeps its last value).
    json* place(json&& v) {
        // With nothing open the value is the document itself. The returned pointer is what open()
        // keeps as the node of the new level.
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& top = open_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(v));
            return &top.node->back();
        }
        json& slot = (*top.node)[*top.key];
        slot = std::move(v);
        // Also set when a container has just been opened. That does no harm, since path() looks at
        // `done` for the innermost level alone.
        top.done = true;
        return &slot;
    }
    bool put(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json&& container) {
        // Tested before the container is placed. With a limit of 2, the third bracket of [[[ is
        // refused and the path reads [0][0]. No byte offset is recorded, so this message carries
        // the path without a line.
        if (int(open_.size()) >= maxDepth_) {
            reason = "arrays and objects nest deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        json* node = place(std::move(container));
        open_.push_back({node, std::nullopt});
        return true;
    }
    bool close() {
        open_.pop_back();
        // The finished container was the value of the parent's current key, so an error found next
        // belongs to the parent, not to that key.
        if (!open_.empty()) open_.back().done = true;
        return true;
    }

    json& root_;
    int maxDepth_;
    std::vector<Level> open_;
};

/// "line L, column C" of a byte offset (columns count bytes, from 1).
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

/// A long path (deep nesting) keeps its start, where a reader can find it.
std::string shortenedPath(std::string path) {
    constexpr std::size_t kMax = 160;
    if (path.size() > kMax) path = path.substr(0, kMax) + "...";
    return path;
}

} // namespace

bool parseJsonText(std::string_view text, json& out, std::string& err, std::string* where, bool comments,
                   int maxDepth) {
    // Built apart from `out`, which therefore keeps its old value when the parse fails halfway.
    json root;
    DomBuilder dom(root, maxDepth);
    // Strict parsing refuses text left over after the first complete value; `comments` decides
    // whether comments are skipped or are errors.
    bool ok = json::sax_parse(text, &dom, json::input_format_t::json, /*strict=*/true, comments);
    if (ok) {
        out = std::move(root);
        return true;
    }
    err = dom.reason.empty() ? std::string("invalid JSON") : dom.reason;
    // Syntax errors name their line and column already; the others get them here.
    if (dom.errorAt && err.find(" at line ") == std::string::npos) err += " at " + lineAndColumn(text, *dom.errorAt);
    // With `where` given, the path goes there and `err` holds the bare reason, so a caller can
    // join the two its own way without naming the path twice.
    std::string path = shortenedPath(dom.path());
    if (where) *where = path;
    else if (!path.empty()) err = path + ": " + err;
    return false;
}

bool valueFromJson(const json& j, const TypeDesc& t, const JsonRefContext& ctx, Value& out, std::string& err,
                   std::string* where) {
    // The converter writes straight into the caller's `err`, while the value is built in a local
    // and moved to `out` after full success.
    Converter c{ctx, err, {}};
    Value v;
    if (!c.convert(j, t, v)) {
        if (where) *where = c.where;
        else if (!c.where.empty()) err = c.where + ": " + err;
        return false;
    }
    out = std::move(v);
    return true;
}

json valueToJson(const Value& v) {
    // std::visit calls the overload for the alternative held, so a new kind of Value needs one
    // here. Arrays and records call valueToJson again for their contents.
    struct ToJson {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int64_t i) const { return i; }
        json operator()(double d) const { return numberJson(d); }
        json operator()(const std::string& s) const { return s; }
        json operator()(Vec2 p) const { return json::array({numberJson(p.x), numberJson(p.y)}); }
        json operator()(Vec3 p) const { return json::array({numberJson(p.x), numberJson(p.y), numberJson(p.z)}); }
        json operator()(Quat q) const {
            return json::array({numberJson(q.x), numberJson(q.y), numberJson(q.z), numberJson(q.w)});
        }
        json operator()(Color c) const {
            return json::array({numberJson(c.r), numberJson(c.g), numberJson(c.b), numberJson(c.a)});
        }
        // Written as a bare path, or null when the reference no longer yields an object.
        json operator()(const Value::ObjectRef& r) const {
            GameObject* g = r.get();
            return g ? json(g->path()) : json(nullptr);
        }
        json operator()(const Value::ComponentRef& r) const {
            Component* c = r.get();
            if (!c) return nullptr;
            // The path stands under "path", not under the "ref" key that refTarget reads, so this
            // form is not accepted as a component reference on the way in.
            return json{{"path", c->gameObject().path()}, {"component", componentTypeName(*c)}};
        }
        json operator()(const Value::ResourceRef& r) const { return r ? json(r->name) : json(nullptr); }
        json operator()(const Value::Array& a) const {
            json out = json::array();
            for (auto& e : a) out.push_back(valueToJson(e));
            return out;
        }
        json operator()(const Value::Record& r) const {
            json out = json::object();
            // A name that occurs twice in the record keeps its last value, since JSON output has
            // one slot per key.
            for (auto& [k, e] : r) out[k] = valueToJson(e);
            return out;
        }
    };
    return std::visit(ToJson{}, v.v);
}

Value valueFromUntypedJson(const json& j, const JsonRefContext& ctx) {
    // Goes by the JSON's own shape and reports no errors. Convert uses it for Any fields and for
    // kinds it has no case for.
    switch (j.type()) {
    case json::value_t::null: return Value();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return Value(j.get<int64_t>());
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
        Value::Array a;
        for (auto& e : j) a.push_back(valueFromUntypedJson(e, ctx));
        return Value(std::move(a));
    }
    case json::value_t::object: {
        // An object whose "ref" is not a string falls through and becomes an ordinary record.
        // Other keys beside "ref" and "component" are ignored here, where refTarget would refuse
        // them.
        if (isRefObject(j) && j["ref"].is_string()) {
            GameObject* go = ctx.resolveObject ? ctx.resolveObject(j["ref"].get<std::string>()) : nullptr;
            // A missing object or component gives an empty component reference, so the kind of the
            // value still shows what was meant.
            if (j.contains("component") && j["component"].is_string())
                return Value(Value::ComponentRef(go ? go->getComponent(j["component"].get<std::string>()) : nullptr));
            return Value(Value::ObjectRef(go));
        }
        if (isResourceObject(j) && j["resource"].is_string()) {
            // No type to go by: the first kind under that name.
            std::shared_ptr<Resource> r;
            // The order decides when one name exists in several kinds: a sprite wins over a
            // texture. If no kind matches, the result is an empty resource reference.
            for (ResourceKind k : {ResourceKind::Sprite, ResourceKind::AudioClip, ResourceKind::Texture,
                                   ResourceKind::Template, ResourceKind::Font}) {
                if (!ctx.resolveResource) break;
                r = ctx.resolveResource(j["resource"].get<std::string>(), k);
                if (r) break;
            }
            return Value(Value::ResourceRef(std::move(r)));
        }
        // Plain objects become records with their values converted the same way, so references
        // nested inside them are resolved too.
        Value::Record r;
        for (auto& [k, e] : j.items()) r.emplace_back(k, valueFromUntypedJson(e, ctx));
        return Value(std::move(r));
    }
    default: return Value();
    }
}

} // namespace engine
