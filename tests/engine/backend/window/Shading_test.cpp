// The renderer's shading in small hidden windows: multisampled edges, sun shadows by quality
// level, glowing lamps at night and the sky gradient.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/GlRenderer.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Screen.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 192, kH = 108;

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[(std::size_t(y) * w + x) * 4]; }
    int sum(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
};

// One small hidden window for the whole suite (opening one costs more than drawing in it).
class Shading : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        app = std::make_unique<engine::WindowApp>();
        if (!app->open(o, openError)) app.reset();
    }
    static void TearDownTestSuite() { app.reset(); }
    static std::unique_ptr<engine::WindowApp> app;
    static std::string openError;
};
std::unique_ptr<engine::WindowApp> Shading::app;
std::string Shading::openError;

engine::WindowApp* window(std::string& err) {
    if (!Shading::app) err = "no window: " + Shading::openError;
    return Shading::app.get();
}

// Loads `scene` into a fresh world, renders a few frames at `quality` with `samples` of
// anti-aliasing and reads the picture back.
Frame render(const std::string& scene, int quality = 3, int samples = 0,
             const std::function<void(engine::World&)>& setup = {}) {
    engine::World world;
    std::string err;
    Frame f;
    engine::WindowApp* app = window(err);
    if (!app) {
        ADD_FAILURE() << err;
        return f;
    }
    if (!engine::loadSceneJson(world, scene, "shading.json", err)) {
        ADD_FAILURE() << err;
        return f;
    }
    world.service<engine::Screen>()->setSize(kW, kH); // the window takes the world's screen size
    auto* rs = world.service<engine::RenderSettings>();
    rs->setQualityLevel(quality);
    rs->setAntiAliasing(samples);
    if (setup) setup(world);
    for (int i = 0; i < 2; ++i) app->step(world, engine::World::kHeadlessFrame);
    fs::path shot = fs::temp_directory_path() / ("railrun-shading-" + std::to_string(::getpid()) + ".png");
    if (!app->screenshot(shot, err)) {
        ADD_FAILURE() << err;
        return f;
    }
    int n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &f.w, &f.h, &n, 4);
    if (!data) {
        ADD_FAILURE() << "no picture at " << shot;
        return f;
    }
    f.px.assign(data, data + std::size_t(f.w) * f.h * 4);
    stbi_image_free(data);
    fs::remove(shot);
    return f;
}

const char* kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -6],
    "components": [{"type": "Camera", "clearFlags": 1, "backgroundColor": [0, 0, 0, 1]}]})";

// Looking straight down at white ground; a box floats 3 m up and the sun falls at 60°, so
// the shadow lies 1.7 m towards +z (up on the screen) from under the box.
const char* kShadowScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5, "clearFlags": 1,
                     "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light", "lightType": 0}]},
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [30, 1, 30],
     "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Box", "position": [0, 3, 0], "scale": [1.5, 1.5, 1.5],
     "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})";

} // namespace

TEST_F(Shading, MultisamplingBlendsTheEdgesOfATiltedBox) {
    // A white face lit evenly, turned 30° on the screen: its edges cross pixels diagonally.
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "Sun", "components": [{"type": "Light", "lightType": 0}]},
        {"name": "Box", "rotation": [0, 0, 30], "scale": [2.5, 2.5, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})";
    struct Case {
        int samples;
        bool blended;
    };
    for (Case c : {Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.samples);
        Frame f = render(scene, 3, c.samples);
        ASSERT_EQ(f.w, kW);
        const int inside = f.sum(kW / 2, kH / 2);
        ASSERT_GT(inside, 300) << "the face should be lit";
        // Pixels between the black background and the face's colour lie only along its edges.
        int between = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int s = f.sum(x, y);
                if (s > inside / 5 && s < inside * 4 / 5) ++between;
            }
        if (c.blended)
            EXPECT_GT(between, 60) << "the edges should be smoothed";
        else
            EXPECT_LT(between, 10) << "without samples an edge pixel is face or background";
    }
}

TEST_F(Shading, MultisampledModelsShowInEveryCornerOfTheView) {
    // Only the parts of the screen something was drawn in are resolved: boxes near each corner
    // of a perspective view, where the projection stretches them most, must all show.
    std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "Sun", "components": [{"type": "Light", "lightType": 0}]})";
    const float corners[4][2] = {{-5.6f, -3.0f}, {5.3f, -1.9f}, {-4.5f, 2.9f}, {5.6f, 3.0f}};
    for (const auto& c : corners)
        scene += R"(, {"name": "Box", "position": [)" + std::to_string(c[0]) + ", " + std::to_string(c[1]) +
                 R"(, 0], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "mesh": "box"}]})";
    scene += "]}";
    Frame f = render(scene, 1, 4);
    ASSERT_EQ(f.w, kW);
    // At 6 m the view is 2·6·tan 30° ≈ 6.93 m high.
    const float pxPerMetre = kH / 6.93f;
    for (const auto& c : corners) {
        SCOPED_TRACE(std::to_string(c[0]) + ", " + std::to_string(c[1]));
        const int x = kW / 2 + int(c[0] * pxPerMetre), y = kH / 2 - int(c[1] * pxPerMetre);
        EXPECT_GT(f.sum(x, y), 90) << "the box is drawn, not the black background";
    }
}

TEST_F(Shading, SunShadowsFromTheMiddleQualityLevelUp) {
    const std::string scene = kShadowScene;
    const float pxPerMetre = kH / 10.0f;
    const int shadowY = kH / 2 - int(1.73f * pxPerMetre), openY = kH / 2 + int(3.5f * pxPerMetre);
    struct Case {
        int quality;
        bool shadow;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.quality);
        Frame f = render(scene, c.quality);
        ASSERT_EQ(f.w, kW);
        const int open = f.sum(kW / 2, openY), under = f.sum(kW / 2, shadowY);
        ASSERT_GT(open, 400) << "sunlit ground";
        if (c.shadow)
            EXPECT_LT(under, open / 2) << "the box's shadow on the ground";
        else
            EXPECT_NEAR(under, open, 12) << "no shadows at the lowest levels";
    }
}

TEST_F(Shading, LampsGlowInTheDarkAndShowTheRenderersColour) {
    // No sun, only the dim default ambient light: a lamp (a model's glowing part) keeps its
    // colour, a plain sphere of the same colour is dark.
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "Lamp", "position": [-1, 0, 0], "scale": [4, 4, 4],
         "components": [{"type": "MeshRenderer", "mesh": "signal_lamp", "color": [0.1, 0.9, 0.2, 1]}]},
        {"name": "Ball", "position": [1, 0, 0], "scale": [1.2, 1.2, 1.2],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0.1, 0.9, 0.2, 1]}]}]})";
    Frame f = render(scene);
    ASSERT_EQ(f.w, kW);
    // 1 m is 108 / (2·6·tan 30°) ≈ 15.6 px at 6 m.
    const int lampX = kW / 2 - 16, ballX = kW / 2 + 16;
    EXPECT_GT(f.at(lampX, kH / 2)[1], 200) << "the lamp glows green";
    EXPECT_LT(f.at(lampX, kH / 2)[0], 60);
    EXPECT_LT(f.at(ballX, kH / 2)[1], 80) << "an unlit sphere stays dark";
}

TEST_F(Shading, LampsShineThroughFogThatHidesPlainParts) {
    // Fog fully grey at 10 m; a lamp and a plain sphere of the same colour 8 m away.
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "Lamp", "position": [-1.6, 0, 2], "scale": [8, 8, 8],
         "components": [{"type": "MeshRenderer", "mesh": "signal_lamp", "color": [0.1, 0.9, 0.2, 1]}]},
        {"name": "Ball", "position": [1.6, 0, 2], "scale": [2.5, 2.5, 2.5],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0.1, 0.9, 0.2, 1]}]}]})";
    Frame f = render(scene, 3, 0, [](engine::World& w) {
        auto* rs = w.service<engine::RenderSettings>();
        rs->fog = true;
        rs->fogColor = {0.5f, 0.5f, 0.5f, 1};
        rs->fogStartDistance = 0;
        rs->fogEndDistance = 10;
    });
    ASSERT_EQ(f.w, kW);
    // 1 m is about 15.6 px at 6 m and 11.7 px at 8 m.
    const unsigned char* lamp = f.at(kW / 2 - 19, kH / 2);
    const unsigned char* ball = f.at(kW / 2 + 19, kH / 2);
    EXPECT_GT(lamp[1] - lamp[0], 100) << "the lamp keeps its green through the fog";
    EXPECT_LT(std::abs(ball[1] - ball[0]), 60) << "the plain sphere is mostly fog";
}

TEST_F(Shading, TheSkyIsLighterAtTheHorizon) {
    // A level camera with the built-in sky: the top of the picture is deeper blue than the
    // middle row, which looks at the horizon.
    const std::string scene = R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
        "components": [{"type": "Camera", "clearFlags": 0}]},
        {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": 0}]}]})";
    Frame f = render(scene);
    ASSERT_EQ(f.w, kW);
    const unsigned char* top = f.at(kW / 2, 2);
    const unsigned char* horizon = f.at(kW / 2, kH / 2);
    EXPECT_GT(horizon[0], top[0] + 10);
    EXPECT_GT(top[2], top[0]) << "blue overhead";
}

TEST_F(Shading, AnimatorBoolsLowerBarriersAndOpenCoachDoors) {
    // A crossing's arm (as the level crossing holds it: along x of the animator's object) seen
    // from the front, and a coach's door seen from the side, with the animator bools the career
    // sets: "closeBarrier" lowers the arm, "open_trainDoors" slides the door off its doorway.
    auto scene = [](const char* bools) {
        return std::string(R"({"objects": [
            {"name": "Front", "position": [2.5, 2, -10], "components": [{"type": "Camera", "orthographic": true,
             "orthographicSize": 3, "clearFlags": 1, "backgroundColor": [0, 0, 0, 1],
             "depth": 0}]},
            {"name": "Sun", "rotation": [40, -60, 0], "components": [{"type": "Light", "lightType": 0}]},
            {"name": "Barrier", "components": [{"type": "Animator", "bools": )") +
               bools + R"(}], "children": [{"name": "arm", "position": [2.6, 0, 0], "rotation": [0, 90, 0],
                 "scale": [3, 3, 1.3], "components": [{"type": "MeshRenderer", "mesh": "barrier"}]}]},
            {"name": "Coach", "position": [0, 0, 40], "components": [{"type": "Animator", "bools": )" +
               bools + R"(}], "children": [{"name": "body", "components": [{"type": "MeshRenderer",
                 "mesh": "wagon_passenger"}]}]},
            {"name": "Side", "position": [10, 1.8, 44.85], "rotation": [0, -90, 0], "components": [{"type": "Camera",
             "orthographic": true, "orthographicSize": 0.4, "clearFlags": 1, "backgroundColor": [0, 0, 0, 1],
             "depth": 1}]}]})";
    };
    // The side camera draws over the front one: its picture is the whole frame, so look at the
    // two in separate renders by moving the coach's camera out of the way.
    auto frontOnly = [](std::string s) {
        s.replace(s.find("\"depth\": 1"), 10, "\"depth\": -1");
        return s;
    };
    const float pxPerMetre = kH / 6.0f;
    const int tipX = kW / 2 + int(1.5f * pxPerMetre), armY = kH / 2 + int(2 * pxPerMetre); // 4 m along, 0 m up
    const int upX = kW / 2 - int(2.1f * pxPerMetre), upY = kH / 2 - int(2 * pxPerMetre);   // 0.4 m along, 4 m up
    Frame raised = render(frontOnly(scene("{}"))), lowered = render(frontOnly(scene(R"({"closeBarrier": true})")));
    ASSERT_EQ(raised.w, kW);
    ASSERT_EQ(lowered.w, kW);
    EXPECT_LT(raised.sum(tipX, armY), 30) << "a raised arm leaves the road clear";
    EXPECT_GT(lowered.sum(tipX, armY), 120) << "the lowered arm lies across the road";
    EXPECT_GT(raised.sum(upX, upY), 120) << "the raised arm stands up";
    EXPECT_LT(lowered.sum(upX, upY), 30);

    Frame shut = render(scene("{}")), open = render(scene(R"({"open_trainDoors": true})"));
    ASSERT_EQ(shut.w, kW);
    const unsigned char* door = shut.at(kW / 2, kH / 2);
    const unsigned char* doorway = open.at(kW / 2, kH / 2);
    EXPECT_GT(door[2], doorway[2] + 40) << "the blue door slides away from a dark doorway";
}

TEST_F(Shading, AStillSceneKeepsItsShadowMapAndAMovedCasterRedrawsIt) {
    std::string err;
    ASSERT_TRUE(window(err)) << err;
    engine::World world;
    ASSERT_TRUE(engine::loadSceneJson(world, kShadowScene, "shading.json", err)) << err;
    world.service<engine::RenderSettings>()->setQualityLevel(2);
    engine::gl::GlRenderer r;
    ASSERT_TRUE(r.init(err)) << err;
    for (int i = 0; i < 3; ++i) engine::drawScene(world, r, kW, kH);
    EXPECT_TRUE(r.shadowsDrawn());
    EXPECT_EQ(r.shadowMapRenders(), 1u) << "nothing moved: the first map serves";
    world.findPath("/Box")->setPosition({0.5f, 3, 0});
    engine::drawScene(world, r, kW, kH);
    EXPECT_EQ(r.shadowMapRenders(), 2u) << "a caster moved";
    world.findPath("/Sun")->setEulerAngles({70, 0, 0});
    engine::drawScene(world, r, kW, kH);
    EXPECT_EQ(r.shadowMapRenders(), 3u) << "the sun turned";
}

TEST_F(Shading, ATextureAtAFreedTexturesAddressShowsItsOwnPixels) {
    std::string err;
    ASSERT_TRUE(window(err)) << err;
    engine::gl::GlRenderer r;
    ASSERT_TRUE(r.init(err)) << err;
    // Both textures live in the same storage, one after the other, as a reused allocation would.
    alignas(engine::Texture) unsigned char storage[sizeof(engine::Texture)];
    auto drawFilledWith = [&](uint8_t red, uint8_t green) {
        auto* t = new (storage) engine::Texture();
        t->width = t->height = 1;
        t->rgba = {red, green, 0, 255};
        r.beginFrame(kW, kH, {});
        r.setCamera(engine::gl::Mat4{}, engine::gl::Mat4{}, {0, 0, -1}); // clip space is world space
        r.clear(1, engine::Color{0, 0, 0, 1}, true);
        r.add(engine::gl::Primitive::Quad, engine::gl::Mat4::trs({}, {}, {2, 2, 1}), engine::Color::white(), t, true);
        r.flush();
        r.endFrame();
        std::vector<uint8_t> px = r.readPixels(kW, kH);
        t->~Texture();
        const uint8_t* c = &px[(std::size_t(kH / 2) * kW + kW / 2) * 4];
        return std::vector<int>{c[0], c[1]};
    };
    EXPECT_EQ(drawFilledWith(255, 0), (std::vector<int>{255, 0}));
    EXPECT_EQ(drawFilledWith(0, 255), (std::vector<int>{0, 255})) << "the second texture, not the first one's image";
}
