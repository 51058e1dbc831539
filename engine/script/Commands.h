#pragma once
// The script runner's command registry. Engine services add their own commands (press, audio,
// render, ...) at start-up with RR_SCRIPT_COMMAND, so the runner needs no edit for them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ValueJson.h"
#include "engine/World.h"

namespace engine::script {

struct Token {
    std::string text;                    ///< the token as written (a JSON string token: its decoded text)
    std::optional<nlohmann::json> json;  ///< the token parsed as JSON, when it parses
    bool quoted = false;                 ///< written as a JSON string
};

enum class Status { Ok = 0, ExpectFailed = 1, Error = 2 };

struct Result {
    Status status = Status::Ok;
    std::string message;                   ///< the reason, for failures
    std::optional<nlohmann::json> output;  ///< a query's line, e.g. {"value": ...}
    static Result ok() { return {}; }
    static Result value(nlohmann::json v) { return {Status::Ok, {}, nlohmann::json{{"value", std::move(v)}}}; }
    static Result line(nlohmann::json obj) { return {Status::Ok, {}, std::move(obj)}; }
    static Result error(std::string why) { return {Status::Error, std::move(why), std::nullopt}; }
    static Result notAvailable(const std::string& cmd) { return error(cmd + ": not available yet"); }
};

struct Context {
    World& world;
    std::filesystem::path scriptDir;
    std::vector<Token> args;  ///< tokens after the command word
    bool windowMode = false;
    /// An object path argument resolved (absolute "/A/B" or a plain name path); nullptr if none.
    GameObject* object(const std::string& path) const;
    /// The reference context for script arguments (bare paths allowed).
    JsonRefContext refs() const;
};

using Handler = std::function<Result(Context&)>;

void registerCommand(const std::string& name, Handler h);
const Handler* findCommand(const std::string& name);

} // namespace engine::script

#define RR_SCRIPT_COMMAND(NAME, FN) \
    static const bool RR_CONCAT(rr_script_cmd_, __LINE__) = (::engine::script::registerCommand(NAME, FN), true);
