#pragma once
// The automation script runner: one command per line, dispatched through the command registry.
// Exit codes: 0 every line succeeded, 1 an `expect` failed, 2 any other error; the failing line
// and the reason go to the error stream, each query's JSON line to the output stream.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/Commands.h"

namespace engine::script {

struct RunnerOptions {
    std::ostream* out = nullptr; ///< query lines; stdout when null
    std::ostream* err = nullptr; ///< failures; stderr when null
    bool windowMode = false;
    std::filesystem::path screenshotDir;
    std::function<void(int)> stepFrames; ///< see Context::stepFrames
    std::function<bool(const std::filesystem::path&, std::string&)> screenshot;
    /// Builds the start scene. Called once, before the first command that touches the game
    /// world; never when the script loads a scene (`scene`, `scene-file`) before that. Commands
    /// that only set things up (the store, the clock, the screen, files, statics, the time
    /// scale) or read the clock or the log run before it.
    std::function<void()> prepareWorld;
    /// Asked after every command; true ends the script there with exit code 2.
    std::function<bool()> stopRequested;
};

/// Splits one script line into a command word and its arguments. `#` where a token could start
/// begins a comment; a token starting with `"`, `[` or `{` is one JSON value (spaces included);
/// any other token runs to the next space and is parsed as JSON when it parses. `expect-log`
/// and `expect-no-log` take the rest of the line as it stands, as one text token (log lines
/// start with "[error] "). False, with the reason, for a malformed JSON token.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& err);

/// Every command the script language defines, whether or not something registered it.
const std::vector<std::string>& languageCommands();

/// Registers the runner's own commands where nothing else registered a command of that name.
void registerBuiltinCommands();

/// Makes query values readable: a number that is exactly a 32-bit float prints as the shortest
/// decimal that reads back as that float (0.1f as 0.1, not 0.100000001490116).
nlohmann::json tidyNumbers(nlohmann::json j);

class Runner {
public:
    explicit Runner(World& world, RunnerOptions opts = {});

    /// Runs a script file; returns the exit code.
    int runFile(const std::filesystem::path& file);
    /// Runs script text; `name` labels failure messages, `dir` anchors relative paths.
    int runSource(const std::string& source, const std::filesystem::path& dir, const std::string& name);

    /// Runs one tokenized command (also used by `expect` for its query).
    static Result dispatch(Context& ctx, const std::string& command);

    /// Commands that run before the start scene is built (see RunnerOptions::prepareWorld).
    static bool isSetupCommand(const std::string& command);

private:
    /// Builds the start scene before `command` when it is the first to need it.
    void prepare(const std::string& command);

    World& world_;
    RunnerOptions opts_;
    bool prepared_ = false;
};

} // namespace engine::script
