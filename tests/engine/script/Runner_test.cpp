// The script runner: the tokenizer in process, and the built executable on small generated
// scripts for exit codes, failure reports, query lines and the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/script/Runner.h"

namespace fs = std::filesystem;
using namespace engine::script;

namespace {

// ---------------------------------------------------------------- tokenizer

struct Expected {
    // For a quoted token this is the decoded string without its quotes and escapes. For the other
    // JSON tokens it is the source slice exactly as written, so inner spaces have to match too.
    std::string text;
    const char* kind; ///< "text" (not JSON), "string", "number", "bool", "null", "array", "object"
};

// Maps a token to the same short names the tables use, so a mismatch prints as a word rather than
// an enum number. A token that carries no JSON value is bare text, which is why that is checked
// before `t.json` is dereferenced.
const char* kindOf(const Token& t) {
    if (!t.json) return "text";
    switch (t.json->type()) {
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::boolean:
        return "bool";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::array:
        return "array";
    case nlohmann::json::value_t::object:
        return "object";
    // Signed, unsigned and floating values are separate types in nlohmann::json, and all three
    // land here. 3 and -2.5e1 therefore both count as "number".
    default:
        return "number";
    }
}

// Runs each line through `tokenize` and compares the count, text, kind and quoted flag of every
// token. Empty and comment-only lines must succeed with no tokens rather than fail.
TEST(ScriptTokenizer, SplitsLinesIntoTextAndJsonTokens) {
    struct Case {
        std::string line;
        std::vector<Expected> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"   # only a comment", {}},
        {"get /Root name", {{"get", "text"}, {"/Root", "text"}, {"name", "text"}}},
        {"frames 3 # three more", {{"frames", "text"}, {"3", "number"}}},
        {"set \"/Root/Child A\" Probe.label \"two  words\"",
         {{"set", "text"}, {"/Root/Child A", "string"}, {"Probe.label", "text"}, {"two  words", "string"}}},
        // A JSON token runs to the end of its value, spaces and # included.
        {"set /A P.m { \"x # y\": [1, 2] } # gone",
         {{"set", "text"}, {"/A", "text"}, {"P.m", "text"}, {"{ \"x # y\": [1, 2] }", "object"}}},
        {"call /A P.f [ \"/B\", \"/C D\" ] null true -2.5e1",
         {{"call", "text"},
          {"/A", "text"},
          {"P.f", "text"},
          {"[ \"/B\", \"/C D\" ]", "array"},
          {"null", "null"},
          {"true", "bool"},
          {"-2.5e1", "number"}}},
        // A # inside a bare token is part of it; words that are not JSON stay text.
        {"find level#3 12abc - tru",
         {{"find", "text"}, {"level#3", "text"}, {"12abc", "text"}, {"-", "text"}, {"tru", "text"}}},
        // The log expectations take the rest of the line as it stands.
        {"expect-log [error] Root  complains: #3 ", {{"expect-log", "text"}, {"[error] Root  complains: #3", "text"}}},
        {"expect-no-log \"  padded \"", {{"expect-no-log", "text"}, {"  padded ", "string"}}},
        {"\t prefs\tget  \"a \\\"quoted\\\" key\"",
         {{"prefs", "text"}, {"get", "text"}, {"a \"quoted\" key", "string"}}},
    };
    for (const auto& c : cases) {
        std::vector<Token> toks;
        std::string err;
        ASSERT_TRUE(tokenize(c.line, toks, err)) << c.line << ": " << err;
        // The size check has to abort the test, because the loop below indexes the expected list
        // with the same `i` and would read past its end if the tokenizer returned extra tokens.
        ASSERT_EQ(toks.size(), c.tokens.size()) << c.line;
        for (std::size_t i = 0; i < toks.size(); ++i) {
            EXPECT_EQ(toks[i].text, c.tokens[i].text) << c.line << " token " << i;
            EXPECT_STREQ(kindOf(toks[i]), c.tokens[i].kind) << c.line << " token " << i;
            // Only string tokens may be flagged as quoted. An object that contains strings, such
            // as { "x # y": [1, 2] }, must not be.
            EXPECT_EQ(toks[i].quoted, std::string(c.tokens[i].kind) == "string") << c.line << " token " << i;
        }
    }
}

// Covers five ways a value can break: an array and a string left open, an object member without a
// value, a character glued to the closing bracket, and a brace closed by the wrong bracket. Each
// one has to return false and leave a reason in `err`.
TEST(ScriptTokenizer, RejectsMalformedJsonTokens) {
    for (std::string line : {"set /A P.x [1, 2", "set /A P.x \"open", "set /A P.x {\"a\": }", "set /A P.x [1,2]x",
                             "set /A P.x {\"a\": 1]"}) {
        std::vector<Token> toks;
        std::string err;
        EXPECT_FALSE(tokenize(line, toks, err)) << line;
        EXPECT_FALSE(err.empty()) << line;
    }
}

// The nested value is tried as a whole token, inside an object and after an expectation operator,
// so the depth limit must hold wherever JSON is accepted. Each line is over 200000 characters
// long, which is why the failure output is cut to 300 and the reason itself must stay below 400.
TEST(ScriptTokenizer, RefusesTokensNestedBeyondTheLimitWithAShortReason) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& line : {"set-static A.b " + deep, "call-static A.f 1 {\"x\": " + deep + "}",
                                    "expect get /A P.x == " + deep}) {
        std::vector<Token> toks;
        std::string err;
        EXPECT_FALSE(tokenize(line, toks, err));
        EXPECT_NE(err.find("nest deeper than"), std::string::npos) << err.substr(0, 300);
        EXPECT_LT(err.size(), 400u) << "the token is not repeated whole";
    }
    std::vector<Token> toks;
    std::string err;
    // The limit is inclusive: a value nested exactly `kMaxJsonDepth` levels deep still tokenizes.
    // Together with the refusals above, this catches a limit that has been set far too low.
    const std::string limit = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    EXPECT_TRUE(tokenize("set-static A.b " + limit, toks, err)) << err;
}

// Compares the list of language commands with the registry, so a word added to
// `languageCommands()` without a registered handler fails here by name. The built-ins are
// registered first because the lookups read that registry.
TEST(ScriptCommands, EveryLanguageCommandIsRegisteredAndOtherWordsAreUnknown) {
    registerBuiltinCommands();
    engine::World world;
    for (const auto& name : languageCommands()) EXPECT_NE(findCommand(name), nullptr) << name;
    // The context is filled by position, so reordering or inserting members in `Context` changes
    // what these values mean. An unknown word must come back from `dispatch` as an error result
    // with this exact message.
    Context ctx{world, ".", {}, false, "", {}, {}, {}};
    Result r = Runner::dispatch(ctx, "teleport");
    EXPECT_EQ(r.status, Status::Error);
    EXPECT_EQ(r.message, "unknown command 'teleport'");
}

TEST(ScriptRunner, ARequestToEndStopsTheScriptAfterTheCommandRunning) {
    // The window backend asks after each command whether SIGTERM, SIGINT or a closed window
    // arrived; a script that ran on ignored them until its last line.
    engine::World world;
    // Shared by both callbacks below: `stepFrames` adds to it and `stopRequested` reads it. The
    // lambdas hold it by reference and the options hold pointers to the streams, so all of these
    // are declared before the runner and outlive it.
    int frames = 0;
    std::ostringstream out, err;
    RunnerOptions opts;
    opts.out = &out;
    opts.err = &err;
    // Only counts the frames asked for, which makes the total show exactly which `frames` commands
    // were executed.
    opts.stepFrames = [&frames](int n) { frames += n; };
    opts.stopRequested = [&frames] { return frames >= 3; };
    Runner runner(world, opts);
    EXPECT_EQ(runner.runSource("frames 1\nframes 2\nframes 4\nframes 8\n", ".", "long.rrs"), 2);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(err.str(), "long.rrs line 2: stopped: the run was asked to end\n");
}

// ---------------------------------------------------------------- the executable

struct RunResult {
    // Stays at -1 when the process did not exit normally, for instance when a signal ended it, so
    // a crash cannot match any exit code the tests expect.
    int code = -1;
    std::string out, err;
};

// Reads the whole file unchanged, in binary mode so that exact comparisons see every byte. A file
// that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test its own temporary folder and runs the built executable through the shell, so the
// tests see what a user would: exit code, stdout and stderr. Scripts, captured output and the data
// folder all live under `dir_`. The folder is emptied before and removed after each test, but not
// between runs within one test, so stored preferences carry over from one `run` to the next.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id together keep tests running in parallel processes out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("railrun-script-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an interrupted earlier run with the same process id may have left behind,
        // since old preferences would change the results.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs the executable with `args` (and `env`, "NAME=value ..."); stdout and stderr captured.
    RunResult exec(const std::string& args, const std::string& env = "") {
        // Both files are overwritten by each call, so a `RunResult` holds the output of its own
        // run only.
        fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // `env` and `args` reach the shell as they stand, so callers must put single quotes around
        // paths and empty values. Because the prefix goes to the `env` utility, it can also hold
        // `-u NAME` to remove a variable.
        std::string cmd = "env " + env + " '" + std::string(RAILRUN_BINARY) + "' " + args + " > '" + out.string() +
                          "' 2> '" + err.string() + "'";
        // `std::system` waits for the process and returns a wait status, not the exit code, so the
        // value has to be unpacked with the macros below.
        int status = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }

    /// Writes `script` to a file and runs it headless on a fresh data folder.
    RunResult run(const std::string& script, const std::string& moreArgs = "", const std::string& env = "") {
        fs::path file = dir_ / "test.rrs";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the executable opens it.
        std::ofstream(file, std::ios::binary) << script;
        return exec("--headless --script '" + file.string() + "' --data-dir '" + (dir_ / "data").string() + "' " +
                        moreArgs,
                    env);
    }

    // Splits output at newlines. The final newline adds no empty entry, so "a\nb\n" gives two
    // lines and the size equals the number of printed lines.
    static std::vector<std::string> lines(const std::string& s) {
        std::vector<std::string> out;
        std::stringstream ss(s);
        for (std::string l; std::getline(ss, l);) out.push_back(l);
        return out;
    }

    // Root of everything the test writes. It also holds test.rrs, so relative paths inside a
    // script start here.
    fs::path dir_;
};

// Pins the exit code scheme: 0 for success, 1 for an expectation that was evaluated and did not
// hold, 2 for everything else. An `expect` whose query itself fails, such as `children /Nowhere`,
// gives 2 because there was no value to compare.
TEST_F(ScriptRun, ExitCodesAndTheFailingLine) {
    struct Case {
        const char* script;
        int code;
        std::vector<std::string> inStderr; ///< fragments the error report must hold
    };
    const Case cases[] = {
        {"", 0, {}},
        {"# nothing but comments\n\n   # and blanks\n", 0, {}},
        {"frames 2\nexpect time ~= {\"frame\": 2}\n", 0, {}},
        // A failed expectation: exit 1, with both values.
        {"prefs set int coins 3\n\nexpect prefs get coins == 4\nframes 1\n",
         1,
         {"test.rrs line 3", "expect failed", "got:      3", "expected: == 4"}},
        {"frames 1\nexpect time ~= {\"frame\": 5} 0.5\n",
         1,
         {"line 2", "\"frame\":1", "~= {\"frame\":5}", "tolerance 0.5"}},
        {"expect children /Nowhere contains \"/x\"\n", 2, {"line 1", "no object at '/Nowhere'"}},
        {"expect-log never logged\n", 1, {"line 1", "expect-log failed", "never logged"}},
        // Any other failure: exit 2.
        {"frames 1\n\nbogus 1 2\n", 2, {"line 3", "unknown command 'bogus'"}},
        {"time\nset /A P.x [1, 2\n", 2, {"line 2", "unterminated JSON array"}},
        {"set /A P.x {\"a\": ]}\n", 2, {"line 1", "malformed JSON"}},
        {"timescale -1\n", 2, {"line 1", "timescale"}},
        {"frames many\n", 2, {"line 1", "usage: frames"}},
        {"get /Nowhere name\n", 2, {"line 1", "no object at '/Nowhere'"}},
        {"scene NoSuchSceneAnywhere\n", 2, {"line 1", "NoSuchSceneAnywhere", "not registered"}},
        {"scene-file missing.json\n", 2, {"line 1", "missing.json"}},
        {"screenshot shot.png\n", 2, {"line 1", "window mode"}},
        {"expect timescale 1 == 1\n", 2, {"line 1", "not a query"}},
        {"call-static NoSuchClass.f 1\n", 2, {"line 1", "no class named 'NoSuchClass'"}},
        {"prefs set colour k red\n", 2, {"line 1", "int, float or text"}},
        // Counts and values that would wrap or not fit are refused, not run or stored.
        {"frames 4294967297\n", 2, {"line 1", "more than 2147483647 frames"}},
        {"frames 18446744073709551615\n", 2, {"line 1", "more than 2147483647 frames"}},
        {"run 1e12\n", 2, {"line 1", "run 1e12: more than 2147483647 frames"}},
        {"prefs set float k 1e39\nexpect prefs get k == null\n", 2, {"line 1", "1e39 does not fit a float"}},
        {"prefs set float k -3.5e38\n", 2, {"line 1", "does not fit a float"}},
        {"prefs set int k 18446744073709551615\n", 2, {"line 1", "outside int32"}},
    };
    // All cases share one data folder, so a case that reads a preference must set it first, as the
    // `coins` case does.
    for (const auto& c : cases) {
        RunResult r = run(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << "\nstderr: " << r.err;
        for (const auto& frag : c.inStderr)
            EXPECT_NE(r.err.find(frag), std::string::npos) << c.script << "\nstderr: " << r.err << "\nwanted: " << frag;
    }
}

TEST_F(ScriptRun, StopsAtTheFirstFailure) {
    RunResult r = run("prefs set int a 1\nexpect prefs get a == 2\nprefs set int a 5\nbogus\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.find("bogus"), std::string::npos) << r.err;
    // The line after the failure never ran: the store still holds 1.
    std::ofstream(dir_ / "check.rrs") << "expect prefs get a == 1\n";
    // A second process opens the same data folder, so this also shows that a value set before the
    // failure was written to disk even though the script ended with an error.
    RunResult check = exec("--headless --script '" + (dir_ / "check.rrs").string() + "' --data-dir '" +
                           (dir_ / "data").string() + "'");
    EXPECT_EQ(check.code, 0) << check.err;
}

// Six commands give four lines: `time`, the two `prefs get` and `log` are queries, while `prefs
// set` and `expect` stay silent. Programs reading the output rely on one JSON object per line,
// each with a "value" member.
TEST_F(ScriptRun, QueriesPrintOneJsonLineEach) {
    RunResult r = run("prefs set float v 0.1\n"
                      "time\n"
                      "prefs get v\n"
                      "prefs get absent\n"
                      "expect prefs get v == 0.1\n" // expectations print nothing
                      "log\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    for (const auto& l : out) {
        // Parsing with exceptions turned off yields a discarded value for bad input. That value is
        // not an object, so the assertion below reports the offending line instead of the test
        // ending in an exception.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object() && j.contains("value")) << l;
    }
    auto t = nlohmann::json::parse(out[0])["value"];
    for (const char* k : {"time", "unscaledTime", "timeScale", "frame", "fixedSteps"}) EXPECT_TRUE(t.contains(k)) << k;
    // A float is printed as the decimal that was stored, with its kind.
    EXPECT_EQ(out[1], R"({"value":0.1,"kind":"float"})");
    // An absent key is an answer and not a failure: the value is null, there is no "kind", and the
    // script goes on with exit code 0.
    EXPECT_EQ(out[2], R"({"value":null})");
    EXPECT_TRUE(nlohmann::json::parse(out[3])["value"].is_array());
}

// The scene lies below the script's folder and not below the working directory of the test, so it
// is found only if paths are resolved from the script. Loading the file also makes its scene name
// known: after /Only is destroyed, `scene TinyScene` brings it back by name.
TEST_F(ScriptRun, RelativeScenePathsStartAtTheScript) {
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "tiny.json") << R"({"scene": "TinyScene", "objects": [{"name": "Only", "tag": "t"}]})";
    RunResult r = run("scene-file sub/tiny.json\n"
                      "expect find-tag t == [\"/Only\"]\n"
                      "destroy /Only\n"
                      "frames 1\n"
                      "expect exists /Only == false\n"
                      "scene TinyScene\n"
                      "expect exists /Only == true\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // A file without a "scene" name loads as it is.
    std::ofstream(dir_ / "sub" / "nameless.json") << R"({"objects": [{"name": "Plain"}]})";
    r = run("scene-file sub/nameless.json\nexpect exists /Plain == true\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The start scene (build index 0, or --scene) is built when the script first needs the game,
// unless the script loads a scene before that; store and clock set-up may come first.
TEST_F(ScriptRun, TheStartSceneIsBuiltWhenTheScriptFirstNeedsTheGame) {
    // A content folder with two scenes, Start at index 0 and Other at index 1, takes the place of
    // the usual one through `RAILRUN_CONTENT_DIR`.
    fs::path content = dir_ / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "scenes.json")
        << R"([{"name": "Start", "file": "Start.json"}, {"name": "Other", "file": "Other.json"}])";
    // The probe component counts its awakes, so a count of 1 shows that the start scene was built
    // once and not a second time by a later command.
    std::ofstream(content / "scenes" / "Start.json")
        << R"({"scene": "Start", "objects": [{"name": "StartThing", "components": [{"type": "ScriptProbe"}]}]})";
    std::ofstream(content / "scenes" / "Other.json") << R"({"scene": "Other", "objects": [{"name": "OtherThing"}]})";
    const std::string env = "RAILRUN_CONTENT_DIR='" + content.string() + "'";
    struct Case {
        const char* script;
        const char* args;
        int code;
    };
    // `--scene` takes a name or a zero-based index, so "Other" and "1" select the same scene. When
    // the script loads Other itself, the services record lists Other alone, which shows that Start
    // was never built and then replaced. An unknown name fails once `frames 1` needs the game.
    const Case cases[] = {
        {"prefs set int coins 5\nexpect exists /StartThing == true\nexpect get /StartThing ScriptProbe.awakes == 1\n",
         "", 0},
        // `services` reads records without building the start scene; the first command that
        // needs the game builds it.
        {"expect services ~= {\"scenes\": []}\nexpect exists /StartThing == true\n"
         "expect services ~= {\"scenes\": [\"Start\"]}\n",
         "", 0},
        {"scene Other\nexpect services ~= {\"scenes\": [\"Other\"]}\nexpect exists /StartThing == false\n", "", 0},
        {"expect exists /OtherThing == true\n", "--scene Other", 0},
        {"expect exists /OtherThing == true\n", "--scene 1", 0},
        {"frames 1\n", "--scene Nowhere", 2},
    };
    for (const auto& c : cases) {
        // Every case starts without stored data, so the `coins` value written by the first one
        // cannot reach the others.
        fs::remove_all(dir_ / "data");
        RunResult r = run(c.script, c.args, env);
        EXPECT_EQ(r.code, c.code) << c.script << c.args << "\nstderr: " << r.err;
    }
}

// Help and version go to stdout and exit with 0, while bad options are named on stderr and exit
// with 2, the same code as a script error.
TEST_F(ScriptRun, HelpVersionAndBadOptions) {
    RunResult help = exec("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* opt : {"usage: railrun", "--headless", "--script FILE", "--scene NAME", "--data-dir DIR",
                            "--screenshot-dir DIR", "--demo", "--version"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;

    RunResult version = exec("--version");
    EXPECT_EQ(version.code, 0);
    // Compares the whole output, so any additional line printed by `--version` breaks this.
    EXPECT_EQ(version.out, std::string("railrun ") + RAILRUN_VERSION + "\n");

    RunResult bad = exec("--no-such-option");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos) << bad.err;
    RunResult missing = exec("--headless --script");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("--script needs a value"), std::string::npos) << missing.err;
}

// An option followed by another flag counts as missing its value, so `--script --headless` must
// not try to open a file called --headless. The remaining refusals cover options that belong to
// the other mode and seeds out of range.
TEST_F(ScriptRun, RefusesFlagsAsValuesOptionsOfTheOtherModeAndAWindowWithoutADisplay) {
    std::ofstream(dir_ / "one.rrs") << "frames 1\n";
    const std::string script = "'" + (dir_ / "one.rrs").string() + "'";
    const std::string data = "--data-dir '" + (dir_ / "data").string() + "'";
    // Removes the display and driver variables of the machine running the tests, so the results
    // are the same on a desktop and on a build server.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER";
    struct Case {
        std::string args;
        int code;
        const char* inStderr;
    };
    // The seed range ends at 4294967295, which is 2^32 - 1: that value runs, while 4294967296 and
    // -1 are refused and not wrapped. Each case that gets as far as running uses the test's own
    // data folder.
    const Case cases[] = {
        {"--script --headless", 2, "--script needs a value"},
        {"--headless --script " + script + " --data-dir --demo", 2, "--data-dir needs a value"},
        {"--headless --screenshot-dir x " + data, 2, "--screenshot-dir only applies in the window mode"},
        {"--demo --screenshot-dir x " + data, 2, "--screenshot-dir only applies in the window mode"},
        {"--seconds 2 " + data, 2, "--seconds only applies with --headless"},
        {data, 2, "no display found"},
        {"--headless --record x.rrs " + data, 2, "--record records a session played in the window"},
        {"--record x.rrs --script " + script + " " + data, 2, "--record records a session played in the window"},
        {"--record '' " + data, 2, "--record needs a file name"},
        {"--headless --seed -1 --script " + script + " " + data, 2, "--seed needs a whole number"},
        {"--headless --seed 4294967296 --script " + script + " " + data, 2, "--seed needs a whole number"},
        {"--headless --seed 4294967295 --script " + script + " " + data, 0, ""},
        // A script renders offscreen without a display; the missing sound card is one line.
        {"--script " + script + " " + data, 0, ""},
    };
    for (const auto& c : cases) {
        // A build without the window backend runs every mode headless.
        if (!RAILRUN_BINARY_HAS_WINDOW && std::string(c.inStderr) == "no display found") continue;
        RunResult r = exec(c.args, noDisplay);
        EXPECT_EQ(r.code, c.code) << c.args << "\nstderr: " << r.err;
        EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << c.args << "\nstderr: " << r.err;
        // Messages from the sound library itself must not reach stderr in any case, including the
        // one that runs without a sound device.
        EXPECT_EQ(r.err.find("ALSA"), std::string::npos) << c.args << "\nstderr: " << r.err;
    }
}

// An empty folder name has to be an error and must not be treated as if the option were absent, or
// the run would write to the user's real data. Both spellings are tried, `--data-dir ''` and
// `--data-dir=`, as they are parsed differently.
TEST_F(ScriptRun, RefusesAScriptFolderAndEmptyDataOrScreenshotFolders) {
    fs::create_directories(dir_ / "scripts");
    std::ofstream(dir_ / "ok.rrs") << "prefs set int k 1\n";
    const std::string script = "'" + (dir_ / "ok.rrs").string() + "'";
    const std::string data = "'" + (dir_ / "data").string() + "'";
    struct Case {
        std::string args;
        const char* inStderr;
    };
    const Case cases[] = {
        {"--headless --script '" + (dir_ / "scripts").string() + "' --data-dir " + data, "is a directory"},
        {"--headless --script " + script + " --data-dir ''", "--data-dir needs a folder name"},
        {"--headless --script " + script + " --data-dir=", "--data-dir needs a folder name"},
        {"--script " + script + " --data-dir " + data + " --screenshot-dir ''", "--screenshot-dir needs a folder name"},
        {"--script " + script + " --data-dir " + data + " --screenshot-dir=", "--screenshot-dir needs a folder name"},
    };
    // With HOME pointing here, a fall-back to the usual data folder would show as a new folder.
    const fs::path home = dir_ / "home";
    for (const auto& c : cases) {
        // Both variables that could name a data folder are removed, which leaves HOME as the place
        // a default would be derived from.
        RunResult r = exec(c.args, "-u RAILRUN_DATA_DIR -u XDG_DATA_HOME HOME='" + home.string() + "'");
        EXPECT_EQ(r.code, 2) << c.args << "\nstderr: " << r.err;
        EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << c.args << "\nstderr: " << r.err;
        // The folder was never created by the test, so its presence would mean the program wrote
        // there before or despite the refusal.
        EXPECT_FALSE(fs::exists(home)) << c.args;
    }
}

// With no script to end the run, `--seconds` bounds it; the call returns only when the process
// exits by itself.
TEST_F(ScriptRun, HeadlessWithoutAScriptRunsItsSecondsAndExits) {
    RunResult r = exec("--headless --seconds 0.5 --data-dir '" + (dir_ / "data").string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "data")) << "the data folder is created";
}

// Only the last line of output has to be a query line, so the demo may print other text before it.
// A clock above 1.0 shows that the game really advanced and did not just start and exit.
TEST_F(ScriptRun, DemoRunsHeadlessAndReportsTheClock) {
    RunResult r = exec("--demo --data-dir '" + (dir_ / "data").string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    auto out = lines(r.out);
    // `out.back()` on an empty vector is undefined, so this has to abort the test and not merely
    // record a failure.
    ASSERT_FALSE(out.empty());
    auto j = nlohmann::json::parse(out.back(), nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("value")) << out.back();
    EXPECT_GT(j["value"]["time"].get<double>(), 1.0);
}

} // namespace
