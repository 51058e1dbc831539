/*
 * Checks which folder the engine picks for its data and its screenshots, given a command-line
 * value, environment variables and HOME. The fixture saves the process environment, points HOME
 * into a fresh scratch folder and restores the old values after each test. Both tests are tables:
 * each row rebuilds the environment through setEnv, resolves one folder and compares the path.
 * Table paths start with "@", which at() replaces by the scratch root, because that root has a new
 * name on each run.
 */
#include "engine/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using engine::resolveDataFolder;
using engine::resolveScreenshotFolder;

namespace {

// Runs each case in a scratch HOME with the variables the folders depend on under control,
// and puts the caller's environment back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    // A variable that a row sets has to be in this list. SetUp saves, setEnv clears and TearDown
    // restores by walking it, so a missing name would leak into later rows and tests.
    static constexpr const char* kVars[] = {"HOME", "RAILRUN_DATA_DIR", "XDG_DATA_HOME", "XDG_PICTURES_DIR",
                                            "XDG_CONFIG_HOME"};
    void SetUp() override {
        // A variable that was not set gets no entry in saved_, which is how TearDown tells "unset"
        // from "set to an empty string".
        for (const char* v : kVars)
            if (const char* old = std::getenv(v)) saved_[v] = old;
        std::string templ = ::testing::TempDir() + "railrun-folders-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so templ holds the real folder name
        // only after this call.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        // Nothing creates this home folder, so rows that fall back to HOME also show that missing
        // parent folders are made.
        setEnv({{"HOME", (root_ / "home").string()}});
    }
    void TearDown() override {
        for (const char* v : kVars) {
            auto it = saved_.find(v);
            if (it == saved_.end())
                unsetenv(v);
            else
                setenv(v, it->second.c_str(), 1);
        }
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(root_, ec);
    }
    // Sets the given variables (a value of "-" unsets one); HOME stays unless named.
    void setEnv(const std::map<std::string, std::string>& vars) {
        // Clearing first means a variable from the previous row cannot decide this one.
        for (const char* v : kVars)
            if (std::string(v) != "HOME") unsetenv(v);
        for (const auto& [name, value] : vars) {
            if (value == "-")
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // "@" at the start of a path stands for the scratch root.
    std::string at(const std::string& p) const { return p.rfind('@', 0) == 0 ? root_.string() + p.substr(1) : p; }

    std::map<std::string, std::string> saved_;
    fs::path root_;
};

TEST_F(DataFolderTest, DataFolderPrecedenceAndCreation) {
    struct Case {
        const char* name;
        std::optional<std::string> cli;
        std::map<std::string, std::string> env;
        std::string want;
    };
    // The flag and RAILRUN_DATA_DIR name the folder itself, while XDG_DATA_HOME and HOME name a
    // parent: "@/xdg" becomes "@/xdg/railrun".
    const std::vector<Case> cases = {
        {"flag wins", "@/cli", {{"RAILRUN_DATA_DIR", "@/env"}, {"XDG_DATA_HOME", "@/xdg"}}, "@/cli"},
        {"then the variable", std::nullopt, {{"RAILRUN_DATA_DIR", "@/env"}, {"XDG_DATA_HOME", "@/xdg"}}, "@/env"},
        {"then XDG", std::nullopt, {{"XDG_DATA_HOME", "@/xdg"}}, "@/xdg/railrun"},
        {"empty values count as unset",
         std::string(),
         {{"RAILRUN_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}},
         "@/home/.local/share/railrun"},
        {"relative XDG is ignored", std::nullopt, {{"XDG_DATA_HOME", "relative/xdg"}}, "@/home/.local/share/railrun"},
        {"then HOME", std::nullopt, {}, "@/home/.local/share/railrun"},
        {"path is normalised", "@/a/./b/../c", {}, "@/a/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> env;
        for (const auto& [k, v] : c.env) env[k] = at(v);
        setEnv(env);
        // nullopt means no flag was given. The row with an empty string still passes a value, to
        // show that an empty flag falls through to HOME.
        fs::path got = resolveDataFolder(c.cli ? std::optional(at(*c.cli)) : std::nullopt);
        EXPECT_EQ(got, fs::path(at(c.want)));
        EXPECT_TRUE(fs::is_directory(got));
    }
}

TEST_F(DataFolderTest, ScreenshotFolderPrecedence) {
    fs::create_directories(root_ / "config");
    // "$HOME" is written literally, so the resolver has to expand it. The comment and the desktop
    // entry come first to show that other lines are passed over.
    std::ofstream(root_ / "config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    struct Case {
        const char* name;
        std::optional<std::string> shot, data;
        std::map<std::string, std::string> env;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"flag wins", "@/shots", "@/data", {{"XDG_PICTURES_DIR", "@/pics"}}, "@/shots"},
        {"data folder flag", std::nullopt, "@/data", {{"XDG_PICTURES_DIR", "@/pics"}}, "@/data"},
        {"pictures variable", std::nullopt, std::nullopt, {{"XDG_PICTURES_DIR", "@/pics"}}, "@/pics/railrun"},
        {"user-dirs.dirs", std::nullopt, std::nullopt, {{"XDG_CONFIG_HOME", "@/config"}}, "@/home/Bilder/railrun"},
        {"then HOME", std::nullopt, std::nullopt, {}, "@/home/Pictures/railrun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> env;
        for (const auto& [k, v] : c.env) env[k] = at(v);
        setEnv(env);
        auto opt = [&](const std::optional<std::string>& v) { return v ? std::optional(at(*v)) : std::nullopt; };
        fs::path got = resolveScreenshotFolder(opt(c.shot), opt(c.data));
        EXPECT_EQ(got, fs::path(at(c.want)));
        // Nothing is created until a screenshot is taken.
        if (!c.data) {
            EXPECT_FALSE(fs::exists(got));
        }
    }
}

} // namespace
