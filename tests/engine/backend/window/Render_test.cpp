// Renders fixture scenes offscreen through the real binary and checks pixels of the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[(std::size_t(y) * w + x) * 4]; }
};

// Runs a script that loads `fixture` (none when empty: `extra` loads a scene), renders a few frames
// and writes a screenshot.
Image render(const std::string& fixture, const std::string& extra = "") {
    // A folder of this process's own: another test run at once (another build tree) would remove it.
    fs::path dir = fs::temp_directory_path() /
                   ("railrun-render-" + std::to_string(::getpid()) + "-" + (fixture.empty() ? "scene" : fixture));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    fs::path script = dir / "render.rrs";
    std::ofstream out(script);
    if (!fixture.empty())
        out << "scene-file " << (fs::path(RAILRUN_TEST_DIR) / "engine/backend/window/fixtures" / fixture).string()
            << "\n";
    out << extra << "frames 3\nscreenshot " << shot.string() << "\n";
    out.close();
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(RAILRUN_BINARY) +
                      "' --script '" + script.string() + "' --data-dir '" + (dir / "data").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &img.w, &img.h, &n, 4);
    EXPECT_NE(data, nullptr) << "no screenshot written at " << shot;
    if (data) {
        img.px.assign(data, data + std::size_t(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    if (rc == 0 && !img.px.empty()) fs::remove_all(dir); // kept for a look when it failed
    return img;
}

} // namespace

TEST(Render, LitBoxWhereTheCameraLooks) {
    Image img = render("box.json");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    const unsigned char* c = img.at(640, 400);
    EXPECT_GT(c[0], 60) << "the box's face should be red and lit";
    EXPECT_LT(c[1], c[0] / 2);
    EXPECT_LT(c[2], c[0] / 2);
    const unsigned char* corner = img.at(20, 20);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "the solid black background";
}

TEST(Render, OrthographicSpriteAndACameraThatClearsNothing) {
    Image img = render("sprite.json");
    ASSERT_GT(img.w, 0);
    // 200 px sprite = 2 m; orthographic size 5 → 720 px show 10 m: the sprite spans 144 px.
    const unsigned char* c = img.at(640, 360);
    EXPECT_GT(c[1], 200);
    EXPECT_LT(c[0], 40);
    // The overlay camera (orthographic size 2.5, clearing nothing) draws the sprite twice as large
    // over the first camera's picture, whose blue background stays around it.
    const unsigned char* wide = img.at(640 + 110, 360);
    EXPECT_GT(wide[1], 200) << "the overlay camera's larger sprite";
    const unsigned char* corner = img.at(20, 20);
    EXPECT_GT(corner[2], 100) << "the first camera's blue background";
    EXPECT_LT(corner[1], 40);
}

TEST(Render, UiImageAndText) {
    Image img = render("ui.json");
    ASSERT_EQ(img.w, 1280);
    // The panel: 200×100 reference pixels at (40, 40) from the bottom-left corner.
    const unsigned char* p = img.at(140, 720 - 90);
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[0], 40);
    // The title's glyphs: white pixels inside its centred box, none far outside it.
    int white = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 340; x < 940; ++x)
            if (img.at(x, y)[0] > 200 && img.at(x, y)[1] > 200) ++white;
    EXPECT_GT(white, 2000) << "the text should be drawn in the middle of the screen";
    EXPECT_LT(img.at(1200, 60)[0], 40);
}

// The mean x of the bright pixels in a band of rows, or -1 when there are none.
double meanBrightX(const Image& img, int x0, int x1, int y0, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.at(x, y)[0] > 200) {
                sum += x;
                ++n;
            }
    return n ? sum / n : -1;
}

TEST(Render, CentredAndRightAlignedTextIsAlignedLineByLine) {
    Image img = render("ui_lines.json");
    ASSERT_EQ(img.w, 1280);
    // "A" above "WWWWWWWW", centred in a box about the screen's centre: each line is centred on
    // its own, so the short first line sits in the middle, not at the long line's left end.
    EXPECT_NEAR(meanBrightX(img, 0, 1280, 305, 355), 640, 20) << "the short line should be centred";
    EXPECT_NEAR(meanBrightX(img, 0, 1280, 365, 415), 640, 20) << "the long line should be centred";
    // "I" above "WWWW" in a 400-pixel box at the top left, right-aligned: both lines end at the
    // box's right edge, so the lone "I" stands far right.
    double i = meanBrightX(img, 0, 640, 0, 45);
    EXPECT_GT(i, 370) << "the first line's 'I' should stand at the right edge";
    EXPECT_LT(i, 400);
}

TEST(Render, AnAnimatorPlayingANamedStateDoesNotPulseItsWidget) {
    // 0.45 s in, a pulsing widget is drawn about 11% larger: a prompt (an Animator with no state)
    // grows past its 200 pixels; a panel whose Animator plays its "open" state keeps its size.
    Image img = render("pulse.json", "run 0.4\n");
    ASSERT_EQ(img.w, 1280);
    const int y = 720 - 360;
    EXPECT_GT(img.at(300 + 105, y)[0], 200) << "the prompt should pulse beyond its right edge";
    EXPECT_GT(img.at(900 + 95, y)[0], 200) << "the panel itself";
    EXPECT_LT(img.at(900 + 105, y)[0], 40) << "the panel should keep its size";
}

TEST(Render, ALongInputFieldTextStaysOnOneLineInsideTheField) {
    // A 300 × 50 field at the screen's centre holding far more text than fits: one line, clipped
    // to the field, its end (where typing goes on) in sight.
    Image img =
        render("inputfield.json", "set /Canvas/Field InputField.text \"" +
                                      std::string("A very long name that goes on well past the end of the field") +
                                      "\"\nframes 1\n");
    ASSERT_EQ(img.w, 1280);
    auto bright = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.at(x, y)[0] > 200) ++n;
        return n;
    };
    EXPECT_GT(bright(490, 790, 335, 385), 300) << "the text inside the field";
    EXPECT_GT(bright(740, 790, 335, 385), 40) << "the text's end at the field's right side";
    EXPECT_EQ(bright(400, 880, 250, 333), 0) << "no wrapped line above the field";
    EXPECT_EQ(bright(400, 880, 387, 470), 0) << "no wrapped line below the field";
    EXPECT_EQ(bright(792, 900, 335, 385), 0) << "nothing past the field's right edge";
}

TEST(Render, ATenDigitBalanceStaysOnOneLineInTheMenusCoinBadge) {
    Image img = render("", "prefs set int IS_FIRST_TIME 1\nprefs set int kTotalCoins 2147483647\nscene Menu\n");
    ASSERT_EQ(img.w, 1280);
    // The badge at the top right (x 1025–1255, y 20–80): white digits on one line about its
    // middle, none in a line above or below it (yellow coin and grey badge are not white).
    auto white = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 1030; x < 1252; ++x)
                if (img.at(x, y)[0] > 200 && img.at(x, y)[1] > 200 && img.at(x, y)[2] > 200) ++n;
        return n;
    };
    EXPECT_GT(white(38, 64), 200) << "the balance about the badge's middle";
    EXPECT_EQ(white(20, 35), 0) << "no line above it";
    EXPECT_EQ(white(67, 80), 0) << "no wrapped line below it";
}

TEST(Render, APlayingParticleBurstIsDrawnOverTheWidgets) {
    Image img = render("burst.json");
    ASSERT_EQ(img.w, 1280);
    // Resting particles (speed 0) make one sparkle at the playing burst's centre; the idle one draws nothing.
    const unsigned char* playing = img.at(300, 360);
    EXPECT_GT(playing[0], 200);
    EXPECT_LT(playing[1], 40);
    EXPECT_GT(img.at(300 + 20, 360)[0], 200) << "the sparkle's arm";
    EXPECT_LT(img.at(900, 360)[0], 40);
}
