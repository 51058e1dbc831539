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
    std::string text;                   ///< the token as written (a JSON string token: its decoded text)
    std::optional<nlohmann::json> json; ///< the token parsed as JSON, when it parses
    bool quoted = false;                ///< written as a JSON string
    std::size_t begin = 0, end = 0;     ///< where the token stands in its line
    /// The token as a JSON argument: its JSON value, or its text as a JSON string.
    nlohmann::json arg() const { return json ? *json : nlohmann::json(text); }
};

enum class Status { Ok = 0, ExpectFailed = 1, Error = 2 };

struct Result {
    Status status = Status::Ok;
    std::string message;                  ///< the reason, for failures
    std::optional<nlohmann::json> output; ///< a query's line, e.g. {"value": ...}
    static Result ok() { return {}; }
    static Result value(nlohmann::json v) { return {Status::Ok, {}, nlohmann::json{{"value", std::move(v)}}}; }
    static Result line(nlohmann::json obj) { return {Status::Ok, {}, std::move(obj)}; }
    static Result error(std::string why) { return {Status::Error, std::move(why), std::nullopt}; }
    static Result failed(std::string why) { return {Status::ExpectFailed, std::move(why), std::nullopt}; }
    static Result notAvailable(const std::string& cmd) { return error(cmd + ": not available yet"); }
};

struct Context {
    World& world;
    std::filesystem::path scriptDir;
    std::vector<Token> args; ///< tokens after the command word
    bool windowMode = false;
    std::string line;                    ///< the script line (for commands that take raw text)
    std::filesystem::path screenshotDir; ///< where a relative `screenshot FILE` goes
    std::function<void(int)> stepFrames; ///< runs n frames (the window renders each); empty: headless
    /// Writes the current frame as a PNG (window mode); empty headless.
    std::function<bool(const std::filesystem::path&, std::string& err)> screenshot;
    /// Runs `n` frames of exactly 1/60 s through `stepFrames`, or headless.
    void runFrames(int n) const;
    /// The source text from argument `from` to the last argument ("" when there is none).
    std::string rawArgs(std::size_t from = 0) const;
    /// An object path argument resolved (absolute "/A/B" or a plain name path); nullptr if none.
    GameObject* object(const std::string& path) const;
    /// The reference context for script arguments (bare paths allowed).
    JsonRefContext refs() const;
};

using Handler = std::function<Result(Context&)>;

/// Registers (or replaces) a command. The runner's built-in commands are added only where no
/// command of that name is registered, so a backend's own version (e.g. `screenshot`) wins.
void registerCommand(const std::string& name, Handler h);
const Handler* findCommand(const std::string& name);

} // namespace engine::script

#define RR_SCRIPT_COMMAND(NAME, FN)                                                                                    \
    static const bool RR_CONCAT(rr_script_cmd_, __COUNTER__) = (::engine::script::registerCommand(NAME, FN), true);
