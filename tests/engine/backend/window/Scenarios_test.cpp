// Window-mode script scenarios (tests/scripts/window/*.rrs) through the real binary, offscreen:
// each exits 0, and every picture it writes has the size its `screen W H` line gave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <stb/stb_image.h>

namespace fs = std::filesystem;

TEST(WindowScenarios, RunAndWritePicturesOfTheScreenSize) {
    const fs::path scripts = fs::path(RAILRUN_TEST_DIR) / "scripts" / "window";
    int ran = 0;
    for (const auto& entry : fs::directory_iterator(scripts)) {
        if (entry.path().extension() != ".rrs") continue;
        ++ran;
        SCOPED_TRACE(entry.path().filename().string());
        int width = 1280, height = 720;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word;
            if (words >> word && word == "screen") words >> width >> height;
        }
        // A folder of this process's own, so two test runs at once cannot remove each other's pictures.
        const fs::path data = fs::temp_directory_path() /
                              ("railrun-window-" + std::to_string(::getpid()) + "-" + entry.path().stem().string());
        fs::remove_all(data);
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(RAILRUN_BINARY) +
                                "' --script '" + entry.path().string() + "' --data-dir '" + data.string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        int pictures = 0;
        for (const auto& f : fs::directory_iterator(data)) {
            if (f.path().extension() != ".png") continue;
            ++pictures;
            int w = 0, h = 0, n = 0;
            ASSERT_TRUE(stbi_info(f.path().string().c_str(), &w, &h, &n)) << f.path();
            EXPECT_EQ(w, width) << f.path();
            EXPECT_EQ(h, height) << f.path();
        }
        EXPECT_GT(pictures, 0) << "the scenario wrote no picture";
        fs::remove_all(data);
    }
    EXPECT_GT(ran, 0);
}
