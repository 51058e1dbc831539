// The include check: a table of includes judged one by one, and a small tree with one wrong
// include found by the whole check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "IncludeCheck.h"

using includecheck::Rules;

namespace {

// Lists direct uses only: cargo names just career, yet reaches rail and core through it. The keys
// also decide which folders count as game folders at all, so a folder missing here would escape
// the folder rules.
Rules gameRules() {
    Rules r;
    r.uses = {{"core", {}},
              {"rail", {"core"}},
              {"career", {"rail", "core"}},
              {"cargo", {"career"}},
              {"environment", {"core"}},
              {"menus", {"career"}},
              {"editor", {"rail", "core"}}};
    return r;
}

} // namespace

// judge() returns a reason or an empty string. The table compares only whether a reason was given,
// not which rule gave it.
TEST(IncludeCheck, JudgesEachIncludeByTheFolderItIsWrittenIn) {
    struct Case {
        const char* file;
        const char* header;
        bool wrong;
    };
    // The paths are judged as plain text, so none of these files has to exist.
    const Case cases[] = {
        {"engine/World.cpp", "engine/Log.h", false},
        {"engine/World.cpp", "rail/SplineWalker.h", true}, // the engine includes no game header
        {"engine/ui/Text.cpp", "SDL2/SDL.h", true},        // a system library outside the backends
        {"engine/services/Store.cpp", "sqlite3.h", true},
        {"engine/backend/sqlite/Store.cpp", "sqlite3.h", false},
        {"engine/backend/window/WindowApp.cpp", "GL/gl.h", false},
        {"engine/backend/window/WindowApp.cpp", "rail/pathNodes.h", true},
        {"engine/Resources.cpp", "engine/backend/stb/Png.h", true}, // the engine reaches backends by interface
        {"core/Constants.cpp", "stb/stb_image.h", true},
        {"core/Constants.cpp", "engine/World.h", false},
        {"core/Constants.cpp", "rail/bNode.h", true}, // core is below rail
        {"rail/SplineWalker.cpp", "core/Constants.h", false},
        {"cargo/Truck.cpp", "rail/bNode.h", false}, // through career
        {"cargo/Truck.cpp", "editor/CreatedRoadsAPI.h", true},
        {"menus/Showroom.cpp", "career/Level.h", false},
        {"menus/Showroom.cpp", "cargo/Truck.h", true},
        {"environment/Sky.cpp", "career/Level.h", true},
        {"editor/Grid.cpp", "engine/backend/window/Draw.h", true},
        {"tests/rail/SplineWalker_test.cpp", "career/Gameplay_Script_Handler.h", true},
        {"tests/engine/World_test.cpp", "core/Constants.h", true},
        {"tests/engine/backend/window/Render_test.cpp", "engine/backend/window/GlRenderer.h", false},
        {"tests/engine/ui/Text_test.cpp", "SDL2/SDL.h", true},
        {"tests/engine/backend/sqlite/Store_test.cpp", "sqlite3.h", false}, // a backend's own tests
        {"app/main.cpp", "engine/App.h", false},
        {"app/main.cpp", "imgui.h", true},
        {"core/Constants.cpp", "nlohmann/json.hpp", false},
        {"core/Constants.cpp", "vector", false},
    };
    const Rules rules = gameRules();
    // EXPECT keeps going after a mismatch, so one run reports every wrong row, each named by its
    // file and header.
    for (const Case& c : cases)
        EXPECT_EQ(!includecheck::judge(rules, c.file, c.header).empty(), c.wrong) << c.file << " includes " << c.header;
}

TEST(IncludeCheck, FindsADeliberatelyWrongIncludeInATree) {
    // A folder of its own: a fixed name would be shared with another test run at once.
    std::string templ = testing::TempDir() + "include_check_tree-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own buffer, and root may be
    // built only afterwards, from the final name.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::filesystem::path root = templ;
    // The parent folder is made first because ofstream creates no folders. The temporary stream
    // closes at the end of its statement, so the text is on disk before the check reads it.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("engine/World.h", "#pragma once\n#include <string>\n");
    // The blank second line proves that lines without an include are counted too, and the spaces
    // around the # prove that the pattern accepts them.
    write("core/Prefs.cpp",
          "#include \"engine/World.h\"\n\n  #  include \"rail/Walker.h\" // wrong: core is below rail\n");
    // The tree holds no core/Prefs.h. That does not matter, because an included header is never
    // opened.
    write("rail/Walker.h", "#pragma once\n#include \"core/Prefs.h\"\n");
    // If this folder were walked, the count would be 4 and the SDL header would add a second
    // problem.
    write("tests/fixtures/engine/Bad.cpp", "#include <SDL2/SDL.h>\n"); // data, not checked
    int checked = 0;
    const auto problems = includecheck::check(gameRules(), root, &checked);
    // World.h, Prefs.cpp and Walker.h.
    EXPECT_EQ(checked, 3);
    // ASSERT rather than EXPECT, since the lines below index the first element.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "core/Prefs.cpp");
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_EQ(problems[0].header, "rail/Walker.h");
    EXPECT_EQ(problems[0].reason, "core/ may not include rail/ headers");
    std::filesystem::remove_all(root);
}
