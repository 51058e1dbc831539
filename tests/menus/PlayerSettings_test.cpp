// The settings that last: the quality choice, full screen and the volumes, applied again when the
// next run creates the settings component.
#include "menus/PlayerSettings.h"

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/audio/Audio.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

namespace {

// The controls start at values that differ from those the first test stores: both sliders at 1 and
// the toggle off. A control that shows a stored value therefore got it from the component, which
// finds the controls by these paths.
constexpr const char* kDialog = R"({"scene": "SettingsFixture", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [{"type": "Slider", "value": 1}]},
    {"name": "Music", "components": [{"type": "Slider", "value": 1}]},
    {"name": "Full", "components": [{"type": "Toggle", "isOn": false}]}]},
  {"name": "Settings", "components": [{"type": "PlayerSettings",
    "volumeSlider": {"ref": "/Canvas/Volume", "component": "Slider"},
    "musicSlider": {"ref": "/Canvas/Music", "component": "Slider"},
    "fullScreenToggle": {"ref": "/Canvas/Full", "component": "Toggle"}}]}]})";

} // namespace

// The preferences go into the store before the scene is loaded, and no frame runs between the load
// and the checks. The choices must therefore be applied by the time loadJson returns.
TEST(PlayerSettings, StoredChoicesComeBackAtTheNextStart) {
    TestWorld w;
    engine::Store& st = w.world().store();
    prefs::qualitySetting.set(st, 3);
    prefs::fullScreen.set(st, 1);
    prefs::savedVolume.set(st, 0.25f);
    prefs::savedMusicVolume.set(st, 0.4f);
    ASSERT_TRUE(w.loadJson(kDialog));
    auto* rs = w.world().service<engine::RenderSettings>();
    // The stored number is a choice, not the engine's level: choice 3 gives level 5 here, while
    // choice 1 gives level 1 in the last test.
    EXPECT_EQ(rs->qualityLevel(), 5);
    EXPECT_EQ(rs->antiAliasing(), 1);
    EXPECT_EQ(rs->vSyncCount(), 0);
    EXPECT_TRUE(w.world().service<engine::Screen>()->fullScreen());
    EXPECT_FLOAT_EQ(w.world().service<engine::Audio>()->masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(w.component<engine::Slider>("/Canvas/Volume")->value(), 0.25f);
    EXPECT_FLOAT_EQ(w.component<engine::Slider>("/Canvas/Music")->value(), 0.4f);
    EXPECT_TRUE(w.component<engine::Toggle>("/Canvas/Full")->isOn());
}

TEST(PlayerSettings, NothingStoredKeepsTheDefaults) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kDialog));
    EXPECT_EQ(w.world().service<engine::RenderSettings>()->qualityLevel(), 3);
    EXPECT_FALSE(w.world().service<engine::Screen>()->fullScreen());
    // Asking has() instead of get() shows that the load wrote no key, since a read could answer
    // with a fallback.
    EXPECT_FALSE(w.world().store().has(prefs::fullScreen.name));
}

TEST(PlayerSettings, TheToggleAndAnOutsideSwitchAreBothKept) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kDialog));
    auto* screen = w.world().service<engine::Screen>();
    w.component<engine::Toggle>("/Canvas/Full")->setIsOn(true);
    // The fixture wires no handler to the toggle, so the test sets it first and then calls the
    // method itself.
    w.call("/Settings", "PlayerSettings.changeFullScreen");
    EXPECT_TRUE(screen->fullScreen());
    EXPECT_EQ(prefs::fullScreen.get(w.world().store()), 1);
    // F11 in the window switches the screen's flag; the next frame stores it and moves the toggle.
    screen->setFullScreen(false);
    w.frames(1);
    EXPECT_EQ(prefs::fullScreen.get(w.world().store()), 0);
    EXPECT_FALSE(w.component<engine::Toggle>("/Canvas/Full")->isOn());
}

TEST(PlayerSettings, QualityChoicesOutsideOneToThreeChangeNothing) {
    TestWorld w;
    // The values 0 and 4 lie just outside the range at either end. applyQuality needs only a
    // world, so no scene is loaded.
    for (int bad : {0, 4, -1}) EXPECT_FALSE(PlayerSettings::applyQuality(w.world(), bad));
    EXPECT_EQ(w.world().service<engine::RenderSettings>()->qualityLevel(), 3);
    EXPECT_TRUE(PlayerSettings::applyQuality(w.world(), 1));
    EXPECT_EQ(w.world().service<engine::RenderSettings>()->qualityLevel(), 1);
}
