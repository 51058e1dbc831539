#pragma once
// JSON ↔ reflected values, shared by the scene loader and the script runner (engine-internal;
// game code never sees JSON).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Reflect.h"

namespace engine {

/// The deepest nesting of arrays and objects a JSON read accepts: far beyond any real scene or
/// script value, and shallow enough that code walking a value recursively stays off the end of
/// the stack.
inline constexpr int kMaxJsonDepth = 256;

/// Parses JSON text (`//` and `/* */` comments allowed with `comments`). On failure false, with
/// the reason and where it stands in `err` ("number overflow parsing '1e400' at line 3, column
/// 17") and the JSON path of the value being read in `where` ("objects[0].position[0]", empty at
/// the top). Numbers too large for a double and nesting deeper than `maxDepth` fail like any
/// syntax error; nothing throws.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& err, std::string* where = nullptr,
                   bool comments = true, int maxDepth = kMaxJsonDepth);

struct JsonRefContext {
    /// Resolves "/A/B" (absolute), "~/B" (relative to the template root) and, with
    /// `barePaths`, a plain path string. Returns nullptr when nothing matches.
    std::function<GameObject*(const std::string& path)> resolveObject;
    std::function<std::shared_ptr<Resource>(const std::string& name, ResourceKind kind)> resolveResource;
    /// Script arguments: a JSON string where an object or component is expected names a path.
    bool barePaths = false;
};

/// Converts `j` to a value of type `t`. False, with the reason in `err` (a dangling reference,
/// a wrong value type), when it does not fit. `{"ref": P}`, `{"ref": P, "component": T}`,
/// `{"resource": N}`, arrays for vectors/quaternions/colours, objects for records and maps.
/// With `where`, the JSON path of the offending part inside `j` (e.g. "[2].target") is written
/// there and `err` holds the bare reason; without it the path leads the reason.
bool valueFromJson(const nlohmann::json& j, const TypeDesc& t, const JsonRefContext& ctx, Value& out,
                   std::string& err, std::string* where = nullptr);

/// A JSON value's kind in words, for error messages ("a string", "an array of 2", ...).
std::string describeJson(const nlohmann::json& j);
/// JSON path helpers: `base.key` (or `base["odd key"]`) and `base[i]`.
std::string jsonPathKey(const std::string& base, const std::string& key);
std::string jsonPathIndex(const std::string& base, std::size_t i);

/// The script runner's reading of a value: object references as absolute paths, component
/// references as {"path", "component"}, resources as their names, enums as integers, vectors
/// and colours as arrays, records as objects by field name, none as null.
nlohmann::json valueToJson(const Value& v);

/// Best-effort conversion without a type (a message argument in a script): numbers, strings,
/// bools, arrays, null; {"ref": ...} and {"resource": ...} resolved through ctx.
Value valueFromUntypedJson(const nlohmann::json& j, const JsonRefContext& ctx);

} // namespace engine
