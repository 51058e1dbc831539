// The content validator: loads the project's templates and every registered scene the way the
// game does, runs each for a second, and reports every error line. Exit 0 when all is clean.
//
//   validate_content [CONTENT_DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace fs = std::filesystem;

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
    fs::path data = fs::temp_directory_path() / "railrun-validate";
    fs::remove_all(data);
    fs::create_directories(data);

    engine::World world;
    world.dataFolder = data;
    world.contentFolder = content;
    engine::loadProjectContent(world, content);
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
    std::printf("%d scene(s) checked, %d problem(s)\n", int(world.scenes().all().size()), problems);
    fs::remove_all(data);
    return problems == 0 ? 0 : 1;
}
