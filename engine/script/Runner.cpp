/*
 * Runs a script line by line and turns the first failure into the exit code. runSource cuts the
 * text into lines, tokenize splits each into a command word and arguments, prepare builds the
 * start scene if the command needs it, and dispatch calls the registered handler. The handler's
 * Result then comes back to runSource, which prints its output and stops unless the status is Ok.
 * Preparation has to come before dispatch, and prepared_ carries over between runSource calls on
 * the same Runner.
 */
#include "engine/script/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

namespace engine::script {

// ---------------------------------------------------------------- tokenizer

namespace {
// Newline is left out because runSource has already split on it. The fixed list also avoids
// std::isspace, which depends on the locale and is undefined for negative char values.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

/// The end (one past) of the JSON value starting at `i`, found by matching quotes and brackets;
/// npos when the line ends first. Whether it really is JSON is up to the parser.
std::size_t jsonExtent(std::string_view s, std::size_t i) {
    // A string ends at its first unescaped quote; skipping the character after a backslash keeps
    // \" from ending it, and brackets inside do not count.
    if (s[i] == '"') {
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] == '\\')
                ++j;
            else if (s[j] == '"')
                return j + 1;
        }
        return std::string_view::npos;
    }
    // Brackets are counted without checking that their kinds match: [1} ends here at the brace and
    // is left for the parser to reject. Quoted text is skipped, so in {"a":"}"} the first closing
    // brace is ignored and the result is 9, one past the second.
    int depth = 0;
    bool inString = false;
    for (std::size_t j = i; j < s.size(); ++j) {
        char c = s[j];
        if (inString) {
            if (c == '\\')
                ++j;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && --depth == 0)
            return j + 1;
    }
    return std::string_view::npos;
}

/// `expect-log TEXT` and `expect-no-log TEXT` take the rest of the line as it stands (log lines
/// start with "[error] ", which is no JSON): the command word and one text token. A rest that is
/// exactly one JSON string is taken decoded.
bool rawTextLine(const std::string& line, std::vector<Token>& out) {
    std::size_t b = 0;
    while (b < line.size() && isSpace(line[b])) ++b;
    std::size_t e = b;
    while (e < line.size() && !isSpace(line[e])) ++e;
    std::string word = line.substr(b, e - b);
    // For these two commands tokenize returns before its own loop, so a # in the text is kept and
    // does not start a comment.
    if (word != "expect-log" && word != "expect-no-log") return false;
    out.clear();
    Token cmd;
    cmd.text = word;
    cmd.begin = b;
    cmd.end = e;
    out.push_back(cmd);
    std::size_t rb = e, re = line.size();
    while (rb < re && isSpace(line[rb])) ++rb;
    while (re > rb && isSpace(line[re - 1])) --re;
    // With nothing after the command word only that token is returned, and the handler sees an
    // empty argument list.
    if (rb == re) return true;
    Token rest;
    rest.text = line.substr(rb, re - rb);
    rest.begin = rb;
    rest.end = re;
    // The whole rest must parse as one string. "gold" is decoded to gold, but "gold" left fails to
    // parse and stays as written, quotes included.
    if (rest.text.front() == '"') {
        auto j = nlohmann::json::parse(rest.text, nullptr, false);
        if (j.is_string()) {
            rest.text = j.get<std::string>();
            rest.quoted = true;
            rest.json = std::move(j);
        }
    }
    out.push_back(std::move(rest));
    return true;
}
} // namespace

// On failure err holds the reason and out may hold the tokens read so far, so a caller must not
// use out after false. A blank or comment-only line succeeds with no tokens.
bool tokenize(std::string_view sv, std::vector<Token>& out, std::string& err) {
    const std::string line(sv);
    if (rawTextLine(line, out)) return true;
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break; // a comment runs to the end of the line
        Token t;
        t.begin = i;
        char c = line[i];
        if (c == '"' || c == '[' || c == '{') {
            std::size_t end = jsonExtent(line, i);
            if (end == std::string_view::npos) {
                err = std::string("unterminated JSON ") +
                      (c == '"'   ? "string"
                       : c == '[' ? "array"
                                  : "object") +
                      " starting at column " + std::to_string(i + 1);
                return false;
            }
            std::string src(line.substr(i, end - i));
            nlohmann::json j;
            std::string why, where; // a token is short: its column says enough without the path
            if (!parseJsonText(src, j, why, &where, /*comments=*/false)) {
                constexpr std::size_t kShown = 80;
                err = "malformed JSON at column " + std::to_string(i + 1) + " (" + why +
                      "): " + (src.size() > kShown ? src.substr(0, kShown) + "..." : src);
                return false;
            }
            // Without this check [1]x would split into two tokens with no space between them. The
            // column reported is where the value starts, counted from 1.
            if (end < line.size() && !isSpace(line[end])) {
                err = "expected a space after the JSON value at column " + std::to_string(i + 1);
                return false;
            }
            // For a string, text is the decoded content; for an array or object it is the source
            // as typed. The quoted flag lets a handler tell "5" from 5.
            t.quoted = j.is_string();
            t.text = t.quoted ? j.get<std::string>() : src;
            t.json = std::move(j);
            t.end = end;
            i = end;
        } else {
            std::size_t end = i;
            while (end < line.size() && !isSpace(line[end])) ++end;
            t.text = std::string(line.substr(i, end - i));
            // Parsing without exceptions gives a discarded value for a plain word such as scene,
            // which then has text but no json; 5, true and null get both.
            auto j = nlohmann::json::parse(t.text, nullptr, false);
            if (!j.is_discarded()) t.json = std::move(j);
            t.end = end;
            i = end;
        }
        out.push_back(std::move(t));
    }
    return true;
}

// dispatch searches this list to tell a command that has no handler here from a misspelt one, so a
// new command has to be added for that answer to be right.
const std::vector<std::string>& languageCommands() {
    static const std::vector<std::string> names = {
        "scene",        "scene-file", "frames",      "run",        "time",          "timescale", "get",
        "set",          "call",       "call-static", "get-static", "set-static",    "send",      "broadcast",
        "activate",     "destroy",    "instantiate", "press",      "slider",        "pointer",   "drag",
        "key",          "prefs",      "find-tag",    "find",       "exists",        "children",  "log",
        "services",     "ads",        "clock",       "screen",     "render",        "audio",     "file",
        "texture-size", "screenshot", "expect",      "expect-log", "expect-no-log", "seed",      "sandbox",
        "start-scene",  "mouse",      "text",        "navigate"};
    return names;
}

// ---------------------------------------------------------------- number tidying

namespace {
// Tries ever more digits until the decimal reads back as the same float. 0.1f arrives as
// 0.10000000149011612, and one digit already gives 0.1. Nine significant digits are enough for any
// float. The double 0.1 differs from its float form and is returned unchanged.
double tidyDouble(double d) {
    if (!std::isfinite(d)) return d;
    float f = float(d);
    if (double(f) != d) return d; // a genuine double: keep every digit
    char buf[40];
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, d);
        double r = std::strtod(buf, nullptr);
        if (float(r) == f) return r;
    }
    return d;
}
} // namespace

// Recurses through arrays and objects; integers, strings and the rest pass through untouched.
nlohmann::json tidyNumbers(nlohmann::json j) {
    if (j.is_number_float()) return tidyDouble(j.get<double>());
    if (j.is_array() || j.is_object())
        for (auto& e : j) e = tidyNumbers(std::move(e));
    return j;
}

// ---------------------------------------------------------------- runner

namespace {
// Invalid UTF-8 is replaced instead of throwing. That matters because runSource prints query lines
// outside dispatch's try block.
std::string dumpJson(const nlohmann::json& j) {
    return tidyNumbers(j).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// A query's line, "value" first and then the keys a row adds: {"value":5,"kind":"int"}.
std::string queryLine(const nlohmann::json& row) {
    // The library's default object sorts its keys, which would put "kind" ahead of "value", so the
    // line is put together by hand. Rows without "value", or with nothing else, need no
    // reordering.
    if (!row.is_object() || !row.contains("value") || row.size() == 1) return dumpJson(row);
    std::string s = "{\"value\":" + dumpJson(row["value"]);
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key() != "value") s += "," + dumpJson(it.key()) + ":" + dumpJson(it.value());
    return s + "}";
}
} // namespace

Runner::Runner(World& world, RunnerOptions opts) : world_(world), opts_(std::move(opts)) { registerBuiltinCommands(); }

Result Runner::dispatch(Context& ctx, const std::string& command) {
    const Handler* h = findCommand(command);
    if (!h) {
        for (const auto& n : languageCommands())
            if (n == command) return Result::notAvailable(command);
        return Result::error("unknown command '" + command + "'");
    }
    try {
        return (*h)(ctx);
    } catch (const std::exception& e) {
        // Handlers report their own failures; this catches a JSON value of an unexpected kind.
        return Result::error(command + ": " + e.what());
    }
}

// Matching is on the command word alone, so every form of a listed command, reads included, leaves
// the start scene unbuilt.
bool Runner::isSetupCommand(const std::string& command) {
    static const std::set<std::string> setup = {"prefs",     "clock",      "screen",        "file",       "services",
                                                "timescale", "time",       "get-static",    "set-static", "call-static",
                                                "log",       "expect-log", "expect-no-log", "seed",       "sandbox"};
    return setup.count(command) > 0;
}

void Runner::prepare(const std::string& command) {
    if (prepared_ || isSetupCommand(command)) return;
    // Set before the scene check, so a script that opens with scene counts as prepared and a later
    // frames does not build the start scene over it.
    prepared_ = true;
    if (command == "scene" || command == "scene-file" || command == "start-scene")
        return; // it replaces the start scene
    if (opts_.prepareWorld) opts_.prepareWorld();
}

int Runner::runFile(const std::filesystem::path& file) {
    std::ostream& err = opts_.err ? *opts_.err : std::cerr;
    // A directory opens as an empty stream here, which would read as a script with no lines.
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no
    // directory and is caught by the open check below.
    if (std::filesystem::is_directory(file, ec)) {
        err << file.string() << ": is a directory, not a script file\n";
        return int(Status::Error);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file.string() << ": cannot read the script\n";
        return int(Status::Error);
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::path dir = file.parent_path();
    // A bare file name has an empty parent path, so relative paths are then anchored at the
    // current directory.
    if (dir.empty()) dir = ".";
    return runSource(ss.str(), dir, file.filename().string());
}

int Runner::runSource(const std::string& source, const std::filesystem::path& dir, const std::string& name) {
    std::ostream& out = opts_.out ? *opts_.out : std::cout;
    std::ostream& err = opts_.err ? *opts_.err : std::cerr;
    std::size_t lineNo = 0, pos = 0;
    // The <= gives the text after the last newline its own pass, even when empty. For "a\n", pos
    // goes 0, 2, 3, and the second pass sees an empty line and skips it.
    while (pos <= source.size()) {
        std::size_t nl = source.find('\n', pos);
        if (nl == std::string::npos) nl = source.size();
        std::string line = source.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3); // a UTF-8 byte-order mark

        std::vector<Token> tokens;
        std::string why;
        Result r;
        if (!tokenize(line, tokens, why)) {
            r = Result::error(why);
        } else if (tokens.empty()) {
            continue;
        } else {
            // `expect` needs the world its query needs.
            const std::string& word = tokens.front().text;
            // So expect prefs ... leaves the world unbuilt, while expect get ... builds it. A bare
            // expect is passed as itself and builds it too.
            prepare(word == "expect" && tokens.size() > 1 ? tokens[1].text : word);
            // Only the tokens after the first are moved out, so word, a reference to the first
            // token's text, stays valid for dispatch.
            Context ctx{
                world_,
                dir,
                std::vector<Token>(std::make_move_iterator(tokens.begin() + 1), std::make_move_iterator(tokens.end())),
                opts_.windowMode,
                line,
                opts_.screenshotDir,
                opts_.stepFrames,
                opts_.screenshot};
            r = dispatch(ctx, word);
            // Asked only after success, so a failing command keeps its own message. A stop
            // replaces the whole result, and the output of the command just run is not printed.
            if (r.status == Status::Ok && opts_.stopRequested && opts_.stopRequested())
                r = Result::error("stopped: the run was asked to end");
        }
        // Printed before the status is looked at, so a failing result that carries output still
        // shows it, ahead of the error line.
        if (r.output) {
            out << queryLine(*r.output) << '\n';
            out.flush();
        }
        if (r.status != Status::Ok) {
            out.flush();
            err << name << " line " << lineNo << ": " << r.message << '\n';
            err.flush();
            return int(r.status);
        }
    }
    return int(Status::Ok);
}

} // namespace engine::script
