// The content validator: loads the project's templates and every registered scene the way the
// game does, runs each for a second, and reports every error line. Exit 0 when all is clean.
//
//   validate_content [CONTENT_DIR]
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "validate/Rules.h"

namespace fs = std::filesystem;

std::vector<validate::NamedRule>& validate::rules() {
    static std::vector<NamedRule> all;
    return all;
}

int main(int argc, char** argv) {
    fs::path content = argc > 1 ? fs::path(argv[1]) : fs::path(RAILRUN_SOURCE_DIR) / "content";
    engine::logbuf::setEcho(false);
    int problems = 0;
    auto report = [&](const std::string& where) {
        for (const std::string& line : engine::logbuf::drain())
            if (line.rfind("[error] ", 0) == 0) {
                std::printf("%s: %s\n", where.c_str(), line.c_str() + 8);
                ++problems;
            }
    };
    // A data folder of this run's own: several validations may run at once (the tests run two).
    fs::path data = fs::temp_directory_path() / ("railrun-validate-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    engine::World world;
    world.dataFolder = data;
    world.contentFolder = content;
    engine::loadProjectContent(world, content);
    // Template files are parsed when first used: every template is looked up, so none goes unchecked.
    for (const std::string& name : world.resources().names())
        world.resources().find(name, engine::ResourceKind::Template);
    report("content");
    for (const engine::SceneEntry& e : world.scenes().all()) {
        std::string err;
        if (!world.loadSceneNow(e, err)) {
            std::printf("scene %s (%s): %s\n", e.name.c_str(), e.file.string().c_str(), err.c_str());
            ++problems;
        }
        world.runFrames(60);
        report("scene " + e.name);
    }
    // The areas' own rules, each on a fresh world so no scene of the first pass lingers.
    for (const validate::NamedRule& r : validate::rules()) {
        engine::World ruleWorld;
        ruleWorld.dataFolder = data;
        ruleWorld.contentFolder = content;
        engine::loadProjectContent(ruleWorld, content);
        engine::logbuf::drain();
        r.rule(ruleWorld, content, [&](const std::string& where, const std::string& what) {
            std::printf("%s: %s: %s\n", r.name, where.c_str(), what.c_str());
            ++problems;
        });
        report(std::string("rule ") + r.name);
    }
    std::printf("%d scene(s) and %d rule(s) checked, %d problem(s)\n", int(world.scenes().all().size()),
                int(validate::rules().size()), problems);
    fs::remove_all(data);
    return problems == 0 ? 0 : 1;
}
