// The service script commands: bad arguments fail with exit 2 and a reason.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

/// Runs a one-line script through the real executable; returns its exit code and error stream.
int runScriptLine(const TempFolder& dir, const std::string& line, std::string& errText) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(dir.path / "s.rrs") << line << "\n";
    const fs::path errFile = dir.path / "err.txt";
    // Single quotes keep paths with spaces whole for the shell; normal output is dropped and
    // errors go to err.txt.
    const std::string cmd = std::string("'") + RAILRUN_BINARY + "' --headless --script '" +
                            (dir.path / "s.rrs").string() + "' --data-dir '" + (dir.path / "data").string() +
                            "' >/dev/null 2>'" + errFile.string() + "'";
    // system() returns a wait status, not the exit code. Death by a signal becomes -1, which can't
    // pass for the expected 2.
    const int status = std::system(cmd.c_str());
    errText = slurp(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServiceCommands, BadArgumentsFailWithExitTwoAndAReason) {
    TempFolder dir;
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason is a fragment to be found in the error text, not the whole message.
    const Case cases[] = {
        {"file write ../escape.txt hi", "path separator"},
        {"file write-base64 .. aGk=", "\"..\""},
        {"file read sub/x", "path separator"},
        {"file delete \"a\\\\b\"", "path separator"},
        {"file write-base64 ok.bin not*base64", "not valid base64"},
        {"clock set 2023-02-29T10:00:00", "no such date-time"},
        {"clock set 2024-01-01T10:00:00 90.5", "whole minutes"},
        {"clock advance soon", "HOURS must be a number"},
        {"screen 0 720", "out of range"},
        {"ads show", "usage: ads reward"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(runScriptLine(dir, c.line, err), 2) << c.line;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.line << " gave: " << err;
    }
    EXPECT_FALSE(fs::exists(dir.path / "escape.txt"));
    // The bad base64 text was refused without leaving a file behind.
    EXPECT_FALSE(fs::exists(dir.path / "data" / "ok.bin"));
}

} // namespace
