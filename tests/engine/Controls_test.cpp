// The controls file: read at start, damaged files set aside, written only on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/Bindings.h"
#include "engine/Controls.h"
#include "engine/Navigation.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

class ControlsFile : public ::testing::Test {
protected:
    fs::path dir_ = fs::temp_directory_path() / ("railrun-controls-" + std::to_string(::getpid()));
    fs::path file_ = dir_ / "railrun" / "controls.json";
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(file_.parent_path());
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    static std::string read(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ControlsFile, AMissingFileGivesTheDefaultsAndIsNotCreated) {
    engine::ControlsConfig c = engine::loadControls(file_);
    EXPECT_TRUE(c.pauseOnFocusLoss);
    EXPECT_TRUE(c.keys.empty());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ControlsFile, ReadsTheOptionAndChangedBindings) {
    write(R"({"pauseOnFocusLoss": false, "keys": {"horn": ["f", "h"]}})");
    engine::ControlsConfig c = engine::loadControls(file_);
    EXPECT_FALSE(c.pauseOnFocusLoss);
    ASSERT_EQ(c.keys.count("horn"), 1u);
    EXPECT_EQ(c.keys["horn"], (std::vector<std::string>{"f", "h"}));
    EXPECT_TRUE(fs::exists(file_)) << "a sound file stays where it is";
}

TEST_F(ControlsFile, ADamagedFileIsMovedAsideAndTheDefaultsHold) {
    const char* damaged[] = {
        "{\"pauseOnFocusLoss\": fals",        // cut short
        "[1, 2]",                             // not an object
        "{\"pauseOnFocusLoss\": \"no\"}",     // wrong kind
        "{\"keys\": {\"horn\": \"h\"}}",      // a key where a list belongs
        "{\"keys\": {\"horn\": [\"h\", 3]}}", // a number among the keys
    };
    int n = 0;
    for (const char* text : damaged) {
        write(text);
        engine::ControlsConfig c = engine::loadControls(file_);
        EXPECT_TRUE(c.pauseOnFocusLoss) << text;
        EXPECT_TRUE(c.keys.empty()) << text;
        EXPECT_FALSE(fs::exists(file_)) << text;
        // Each damaged file is kept, none overwritten by the next.
        fs::path aside = file_;
        aside += ++n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        EXPECT_EQ(read(aside), text);
    }
}

TEST_F(ControlsFile, SavedChangesReadBack) {
    engine::ControlsConfig c;
    c.pauseOnFocusLoss = false;
    c.keys["brake"] = {"b"};
    std::string err;
    fs::remove_all(dir_);
    ASSERT_TRUE(engine::saveControls(file_, c, err)) << err;
    engine::ControlsConfig back = engine::loadControls(file_);
    EXPECT_FALSE(back.pauseOnFocusLoss);
    EXPECT_EQ(back.keys, c.keys);
}

TEST(ControlsPath, FollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(engine::controlsFilePath(), fs::path("/tmp/cfg/railrun/controls.json"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace

namespace {

const bool testTable = engine::registerBindings({"Test", "BindingsTestScene", {{"testHorn", {"h"}, "horn", {}}}});

TEST(KeyBindings, AnAddedKeyStandsForTheActionsKeyInItsSceneOnly) {
    ASSERT_TRUE(testTable);
    engine::ControlsConfig c;
    c.keys["testHorn"] = {"f"};
    struct Case {
        const char* scene;
        const char* pressed;
        const char* pushed;
    };
    const Case cases[] = {
        {"BindingsTestScene", "f", "h"}, // the added key
        {"BindingsTestScene", "h", "h"}, // the default still works
        {"BindingsTestScene", "g", "g"}, // unbound keys pass through
        {"OtherScene", "f", "f"},        // the table belongs to its scene
    };
    for (const auto& k : cases)
        EXPECT_EQ(engine::boundKey(k.scene, c, k.pressed), k.pushed) << k.scene << " " << k.pressed;
    auto rows = engine::keyHelpRows("BindingsTestScene", c);
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::make_pair(std::string("h / f"), std::string("Test: horn"))),
              rows.end());
    auto other = engine::keyHelpRows("OtherScene", c);
    EXPECT_TRUE(std::none_of(other.begin(), other.end(), [](const auto& r) { return r.second == "Test: horn"; }));
}

TEST(KeyBindings, AKeyThePlayerBindsDrivesOneActionOnly) {
    engine::ControlsConfig c;
    c.keys["horn"] = {"f"};
    c.keys["camera"] = {"g", "v"};
    EXPECT_TRUE(engine::addBoundKey(c, "horn", "j"));
    EXPECT_EQ(c.keys["horn"], (std::vector<std::string>{"f", "j"}));
    EXPECT_FALSE(engine::addBoundKey(c, "horn", "j")) << "already the action's";
    // Bound to another action, the key leaves the first; an action left with none is dropped.
    EXPECT_TRUE(engine::addBoundKey(c, "camera", "f"));
    EXPECT_EQ(c.keys["horn"], (std::vector<std::string>{"j"}));
    EXPECT_EQ(c.keys["camera"], (std::vector<std::string>{"g", "v", "f"}));
    EXPECT_TRUE(engine::addBoundKey(c, "doors", "j"));
    EXPECT_EQ(c.keys.count("horn"), 0u);
    EXPECT_EQ(c.keys["doors"], (std::vector<std::string>{"j"}));
}

// In "Level1" the train's and the truck's tables share the scene: the key help lists the table of
// the mode played, and a table binds its keys and pad controls only while in force (not under a
// dialog), so they are free for the buttons then.
TEST(KeyBindings, TheKeyHelpListsTheModesTableAndATableOutOfForceBindsNothing) {
    static bool on = false, truck = false, dialog = false;
    static const bool tables = [] {
        engine::BindingTable train{"ModeTrain", "", {{"modeTestHorn", {"h"}, "horn", {"y"}}}};
        train.applies = [](engine::World&) { return on && !truck; };
        train.inForce = [](engine::World&) { return !dialog; };
        engine::BindingTable lorry{"ModeTruck", "", {{"modeTestBrake", {"space"}, "brake", {"y"}}}};
        lorry.applies = [](engine::World&) { return on && truck; };
        lorry.inForce = train.inForce;
        return engine::registerBindings(std::move(train)) && engine::registerBindings(std::move(lorry));
    }();
    ASSERT_TRUE(tables);
    on = true;
    engine::World world;
    engine::ControlsConfig c;
    struct Case {
        bool truck, dialog;
        const char* listed;   ///< the one table the key help lists
        const char* padY;     ///< the key pad Y pushes ("" when it binds nothing)
        bool hFreeForButtons; ///< H moves no selection while bound
    };
    const Case cases[] = {
        {false, false, "ModeTrain: horn", "h", false},
        {true, false, "ModeTruck: brake", "space", true},
        {false, true, "ModeTrain: horn", "", true}, // under a dialog: listed, but binding nothing
    };
    for (const Case& k : cases) {
        truck = k.truck;
        dialog = k.dialog;
        std::vector<std::string> listed;
        for (const auto& row : engine::keyHelpRows(world, c))
            if (row.second.rfind("Mode", 0) == 0) listed.push_back(row.second);
        EXPECT_EQ(listed, std::vector<std::string>{k.listed}) << k.truck << k.dialog;
        EXPECT_EQ(engine::padKey(world, "y"), k.padY) << k.truck << k.dialog;
        EXPECT_EQ(engine::keyFreeForNavigation(world, "h"), k.hFreeForButtons) << k.truck << k.dialog;
    }
    on = truck = dialog = false;
}

} // namespace
