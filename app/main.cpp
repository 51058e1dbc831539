// railrun: parses the command line and picks a backend; everything else lives in the engine.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/App.h"
#include "engine/script/Commands.h"

namespace {

// Each option listed here has its own branch in main's parsing loop, and the limits and exit codes
// are repeated by hand, so a change to an option means editing both places. The short form -h is
// accepted as well.
const char* kUsage = "usage: railrun [options]\n"
                     "\n"
                     "A train-driving game. Without options it opens a window and starts at the first scene.\n"
                     "\n"
                     "options:\n"
                     "  --headless            run without a window, on fixed 1/60 s frames of a virtual clock\n"
                     "  --script FILE         run an automation script; exit 0 when every line succeeded,\n"
                     "                        1 when an expect failed, 2 on any other error\n"
                     "  --scene NAME          start at this scene (a name or a build index) instead of index 0\n"
                     "  --editor              start at the rail framework's menu and track editor (--scene MainMenu)\n"
                     "  --data-dir DIR        keep the store, files and screenshots in DIR\n"
                     "  --screenshot-dir DIR  write screenshots to DIR\n"
                     "  --seconds S           headless without a script: run S seconds of game time (default 10)\n"
                     "  --seed N              seed the game's random draws with N (0 to 4294967295)\n"
                     "  --record FILE         window play: record the session as a script that\n"
                     "                        'railrun --headless --script FILE' replays to the same state\n"
                     "  --demo                run the headless demo script and print what it reports\n"
                     "  --help                show this help and exit\n"
                     "  --version             show the version and exit\n";

// Writes to stderr, which keeps stdout for what the game or a script prints, and returns the exit
// status so that a caller can write `return badUsage(...)`. The value 2 is also what main returns
// when no window can be opened.
int badUsage(const std::string& why) {
    std::cerr << "railrun: " << why << "\n"
              << "Try 'railrun --help'.\n";
    return 2;
}

// A variable that exists but is empty counts as not set: with DISPLAY="" this returns false.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// `say TEXT`: the rest of the line as a plain line on stdout, so the demo's values read with
// what they show.
RR_SCRIPT_COMMAND("say", [](engine::script::Context& ctx) {
    std::cout << ctx.rawArgs() << "\n";
    return engine::script::Result::ok();
});

} // namespace

// Works in three stages: read every argument into opts, refuse combinations that make no sense,
// then pick a backend and hand over to the engine. The combinations are checked only after the
// loop, so the order of options on the command line does not affect them. --help and --version
// return at once, so arguments after them are not looked at, while an error before them still
// wins.
int main(int argc, char** argv) {
    engine::AppOptions opts;
    // Remembers that the option was present, since opts.seconds holds a number either way and
    // cannot show whether the user gave it.
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--name=value" at the first '=', so "--scene=a=b" gives the name "--scene" and
        // the value "a=b". The value must be copied before a is cut short. Text without the
        // leading dashes, such as "x=1", stays whole and ends up as an unknown option.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // Prefers the part after '=' and otherwise consumes the next argument, moving the loop's
        // own i forward so that it is not parsed again as an option. A single dash passes, so
        // "--seed -5" reaches the number check and gets its message. "--seed=" succeeds with an
        // empty string, which is why callers that need text test for it themselves.
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            // A following option is never taken as the value ("--script --headless").
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "railrun " << RAILRUN_VERSION << "\n";
            return 0;
        } else if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--editor") {
            // Writes the same field as --scene, so the later of the two wins: "--editor --scene
            // Level1" starts at Level1.
            opts.scene = "MainMenu";
        } else if (a == "--demo") {
            opts.demo = true;
        } else if (a == "--script" || a == "--scene" || a == "--data-dir" || a == "--screenshot-dir" ||
                   a == "--seconds" || a == "--seed" || a == "--record") {
            if (!takeValue(v)) return badUsage(a + " needs a value");
            if (a == "--script")
                opts.script = v;
            else if (a == "--scene")
                opts.scene = v;
            else if (a == "--record") {
                if (v.empty()) return badUsage("--record needs a file name, not an empty value");
                opts.record = v;
            } else if (a == "--seed") {
                char* end = nullptr;
                const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                // Each test catches something strtoull lets through. Empty text leaves *end at the
                // terminator and looks like a clean 0; "12x" stops at the x; a minus sign is
                // accepted and wrapped, so "-18446744073709551615" would become 1. A number too
                // large for the type comes back as its maximum, which the upper limit refuses.
                if (v.empty() || *end || v[0] == '-' || n > 0xFFFFFFFFull)
                    return badUsage("--seed needs a whole number from 0 to 4294967295");
                opts.seed = uint32_t(n);
            } else if (a == "--data-dir") {
                // An empty value would quietly fall back to the player's real data folder.
                if (v.empty()) return badUsage("--data-dir needs a folder name, not an empty value");
                opts.dataDir = v;
            } else if (a == "--screenshot-dir") {
                // Likewise: an empty value would fall back to the desktop's pictures folder.
                if (v.empty()) return badUsage("--screenshot-dir needs a folder name, not an empty value");
                opts.screenshotDir = v;
            } else {
                secondsGiven = true;
                char* end = nullptr;
                opts.seconds = std::strtod(v.c_str(), &end);
                // As with the seed, *end must be the terminator, so "2.5" passes and "2.5s" does
                // not, and empty text needs its own test.
                if (v.empty() || *end || opts.seconds < 0) return badUsage("--seconds needs a number of 0 or more");
            }
        } else {
            // Quotes argv[i] rather than a, so the user sees the whole argument, including
            // anything after '='.
            return badUsage("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    if (opts.demo && opts.script) return badUsage("--demo and --script cannot be combined");
    // Must come before the checks below, which look at opts.headless: this is how --demo with
    // --screenshot-dir is refused and --demo with --seconds is allowed.
    if (opts.demo) opts.headless = true; // the demo is the headless showcase
    // Options of one mode are refused in the other rather than silently ignored.
    if (opts.headless && opts.screenshotDir)
        return badUsage("--screenshot-dir only applies in the window mode; headless runs render nothing");
    if (opts.record && (opts.headless || opts.script))
        return badUsage("--record records a session played in the window; it cannot be combined with "
                        "--headless, --demo or --script");
    if (!opts.headless && secondsGiven)
        return badUsage("--seconds only applies with --headless; the window runs until it is closed");

    // Stays null when a headless run was asked for or no window backend was built in; the fallback
    // after this block then supplies the headless one.
    std::unique_ptr<engine::App> app;
    if (!opts.headless) {
#ifdef RAILRUN_HAS_WINDOW
        // Without a display SDL would render to an invisible surface: a person starting the game
        // is told instead. A script, or a video driver asked for on purpose, renders offscreen.
        if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) {
            if (!opts.script) {
                std::cerr << "railrun: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so no window "
                             "can open.\n"
                             "Run 'railrun --demo' or 'railrun --headless' instead, or set "
                             "SDL_VIDEODRIVER=offscreen to render without a display.\n";
                return 2;
            }
            // Has to be set before the window backend is made, as SDL reads it when its video
            // starts. The last argument overwrites an existing value, which here can only be an
            // empty one, since envSet treats that as missing.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        std::string why;
        app = engine::makeWindowApp(why);
        if (!app) {
            std::cerr << "railrun: cannot open a window: the window backend did not load: " << why << "\n"
                      << "Reinstall the game, or run with --headless.\n";
            return 2;
        }
#else
        std::cerr << "railrun: built without a window backend; running headless.\n";
#endif
    }
    if (!app) app = engine::makeHeadlessApp();
    // The engine's result becomes the exit status of the process.
    return engine::runApp(*app, opts);
}
