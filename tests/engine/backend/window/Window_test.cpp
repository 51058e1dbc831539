// The movie player in the window: a generated splash movie decoded and shown full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <stb/stb_image.h>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/backend/window/MovieDecoder.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/services/MoviePlayer.h"
#include "engine/ui/Toggle.h"

#include <SDL2/SDL.h>

namespace fs = std::filesystem;

namespace {
// A hidden window without vertical sync; offscreen when there is no display.
bool openHidden(engine::WindowApp& app, std::string& err) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    return app.open(o, err);
}
} // namespace

TEST(Movie, DecodesFramesOfAGeneratedMovie) {
    fs::path file = fs::path(RAILRUN_ASSETS_DIR) / "movies" / "Corvane.mp4";
    ASSERT_TRUE(fs::exists(file)) << "the asset generator should have written " << file;
    engine::MovieDecoder d;
    double duration = 0;
    std::string err;
    ASSERT_TRUE(d.open(file, duration, err)) << err;
    EXPECT_NEAR(duration, 2.0, 0.1);
    EXPECT_EQ(d.width(), 320);
    const auto* px = d.frameAt(0.0);
    ASSERT_NE(px, nullptr);
    // Far from the sweeping bar, the field is the movie's blue (30, 60, 140).
    const unsigned char* p = &(*px)[(std::size_t(150) * 320 + 300) * 4];
    EXPECT_NEAR(p[0], 30, 20);
    EXPECT_NEAR(p[2], 140, 20);
    uint64_t before = d.frameSerial();
    d.frameAt(1.0);
    EXPECT_GT(d.frameSerial(), before + 10); // decoded forward to the frame due at 1 s
}

TEST(Movie, PlaysFullScreenAndATouchCancelsIt) {
    engine::World world;
    engine::WindowApp app;
    std::string err;
    ASSERT_TRUE(openHidden(app, err)) << err;
    auto* player = world.service<engine::MoviePlayer>();
    ASSERT_NE(player, nullptr);
    player->folders = {fs::path(RAILRUN_ASSETS_DIR) / "movies"};
    app.step(world, engine::World::kHeadlessFrame); // connects the decoder
    int finished = 0;
    ASSERT_TRUE(player->play("Hulst.mp4", [&] { ++finished; }));
    for (int i = 0; i < 10; ++i) app.step(world, engine::World::kHeadlessFrame);
    // This process's own file: another test run at once would overwrite it while it is read.
    fs::path shot = fs::temp_directory_path() / ("railrun-movie-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(app.screenshot(shot, err)) << err;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    // Letterboxed 16:9 movie fills the 1280×720 frame; its field is red (140, 40, 40).
    const unsigned char* p = &data[(std::size_t(600) * w + 1200) * 4];
    EXPECT_NEAR(p[0], 140, 25);
    EXPECT_NEAR(p[1], 40, 25);
    stbi_image_free(data);
    fs::remove(shot);
    EXPECT_EQ(finished, 0);
    player->touch();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->playing());
}

TEST(WindowInput, AMouseClickPressesTheWidgetUnderIt) {
    engine::World world;
    engine::WindowApp app;
    std::string err;
    ASSERT_TRUE(openHidden(app, err)) << err;
    // A toggle in the top-left corner: 100×50 at 20 px from the left and top edges.
    ASSERT_TRUE(engine::loadSceneJson(world, R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"name": "Toggle", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [20, -20], "sizeDelta": [100, 50]},
            {"type": "Image"}, {"type": "Toggle", "isOn": false}]}]}]})",
                                      "toggle.json", err))
        << err;
    app.step(world, engine::World::kHeadlessFrame);
    auto click = [&](int x, int y) {
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            app.step(world, engine::World::kHeadlessFrame);
            app.step(world, engine::World::kHeadlessFrame);
        }
    };
    auto* toggle = world.findPath("/Canvas/Toggle")->getComponent<engine::Toggle>();
    click(60, 700); // the bottom-left corner: nothing there
    EXPECT_FALSE(toggle->isOn());
    click(60, 45); // SDL counts from the top: inside the toggle
    EXPECT_TRUE(toggle->isOn());
}
