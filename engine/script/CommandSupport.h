#pragma once
// Helpers the script's built-in command families share, and each family's registration.
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Reflect.h"
#include "engine/script/Commands.h"

namespace engine::script {

/// A JSON value as a script line shows it (numbers tidied).
std::string show(const nlohmann::json& j);
Result usage(const std::string& form);
bool argCount(const Context& ctx, std::size_t lo, std::size_t hi);
/// The object named by argument `i`, or an error naming the path.
GameObject* objectArg(const Context& ctx, std::size_t i, Result& fail);
nlohmann::json vec(Vec3 v);
nlohmann::json quat(Quat q);
/// Reads an array of exactly `n` numbers into `out`.
bool numbersOf(const nlohmann::json& j, std::size_t n, float* out);
/// A type name as scripts may write it ("Pellock.Constants", "Ostrel::Ferrawick::X") reduced to
/// the registered name (the class name without namespace).
std::string bareTypeName(const std::string& t);
const TypeInfo* findType(const std::string& name);
/// Splits "Class.member" at the last dot (a class may be written with its namespace).
bool splitStatic(const std::string& s, std::string& cls, std::string& member);
/// Finds the component named by the front of "Type.member[.more]" on `go`: the longest prefix
/// that names a component type of the object. `member` gets the rest.
Component* componentMember(GameObject* go, const std::string& typeMember, std::string& member, Result& fail);

/// Loads now the scene the only argument names or numbers (its build index); errors start with
/// `command`.
Result loadSceneArg(Context& ctx, const std::string& command);

/// Registers each command unless one of that name is registered already (a backend's wins).
void addBuiltins(std::initializer_list<std::pair<const char*, Handler>> commands);

// The families, registered together by registerBuiltinCommands().
void registerSceneCommands();
void registerFieldCommands();
void registerObjectCommands();
void registerPrefsCommands();
void registerExpectCommands();

} // namespace engine::script
