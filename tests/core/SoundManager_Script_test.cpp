// The sound manager: its three child sources, the volume controls, and the kept instance that
// carries the music across scene loads.
#include "core/SoundManager_Script.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"

using engine::AudioSource;
using engine::World;

namespace {

/// The persistent sound object as scenes carry it: the manager and four children, three of
/// them with the sources it plays through.
SoundManager_Script* buildSoundObject(World& w) {
    // Child order is what counts here, not the names: the manager plays music on child 0, effects
    // on child 2 and jingles on child 3. Inserting or reordering children would send sounds to the
    // wrong source.
    engine::GameObject* go = w.createObject("SoundManager");
    auto* sm = go->addComponent<SoundManager_Script>();
    for (const char* name : {"Music", "Unused", "Effects", "Jingle"}) {
        auto* src = w.createObject(name, go)->addComponent<AudioSource>();
        // Keeps the sources silent until the manager starts them; otherwise the isPlaying checks
        // could pass without any call to it.
        src->playOnAwake = false;
    }
    // The second argument is the clip length in seconds, and the frame counts in the tests are
    // chosen against it: 150 frames at 1/60 s are 2.5 s, or 2.5 times the 1.0 s brake clip.
    sm->mmSound = engine::Resources::makeClip("Sounds/menu", 60);
    sm->gpSound = engine::Resources::makeClip("Sounds/gameplay", 90);
    sm->buttonClick = engine::Resources::makeClip("Sounds/click", 0.2);
    sm->trainBrake = engine::Resources::makeClip("Sounds/brake", 1.0);
    sm->levelComplete = engine::Resources::makeClip("Sounds/complete", 3.0);
    return sm;
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Echo is a process-wide switch, so TearDown turns it back on for the tests that follow. The
    // drain drops lines left over from earlier tests.
    void SetUp() override {
        engine::logbuf::setEcho(false);
        engine::logbuf::drain();
        sm = buildSoundObject(world);
    }
    void TearDown() override { engine::logbuf::setEcho(true); }
    // Dereferences without a check, which holds for indices 0 to 3 because buildSoundObject gives
    // each of those children an AudioSource.
    AudioSource& child(std::size_t i) { return *sm->gameObject().child(i)->getComponent<AudioSource>(); }

    World world;
    // Owned by the world; the pointer is valid only as long as the object lives there.
    SoundManager_Script* sm = nullptr;
};

TEST_F(SoundManagerTest, EachOperationUsesItsChildSource) {
    sm->playMusic_Sound(sm->gpSound, 0.45f);
    EXPECT_EQ(child(0).clip, sm->gpSound);
    EXPECT_FLOAT_EQ(child(0).volume, 0.45f);
    EXPECT_TRUE(child(0).isPlaying());

    sm->buttonClickSound();
    EXPECT_EQ(child(2).clip, sm->buttonClick);
    EXPECT_TRUE(child(2).isPlaying());

    sm->levelFail_Or_CompleteSound(sm->levelComplete);
    EXPECT_EQ(child(3).clip, sm->levelComplete);
    EXPECT_TRUE(child(3).isPlaying());
    // Child 1 has a source too, and none of the three calls above may touch it.
    EXPECT_FALSE(child(1).isPlaying());

    // Only the jingle stops. The music on child 0 plays on, since the two use separate sources.
    sm->Stop_levelFail_Or_CompleteSound();
    EXPECT_FALSE(child(3).isPlaying());
    EXPECT_TRUE(child(0).isPlaying());

    EXPECT_EQ(sm->musicSource(), &child(0));
    EXPECT_EQ(sm->effectsSource(), &child(2));
    EXPECT_EQ(sm->jingleSource(), &child(3));
}

TEST_F(SoundManagerTest, ResumeAfterStopStartsTheMusicFromItsBeginning) {
    sm->playMusic_Sound(sm->gpSound);
    world.runFrames(120);
    // 120 frames of 1/60 s make 2.0 s, a position clearly different from the start.
    EXPECT_NEAR(child(0).time(), 2.0, 1e-6);
    sm->gp_Sound_Stop();
    EXPECT_FALSE(child(0).isPlaying());
    world.runFrames(60);
    // Tells a restart from a pause: a paused source would resume at 2.0 s, and one that kept
    // counting while silent would be at 3.0 s. The clip is still set, so no new clip has to be
    // passed.
    sm->gp_Sound_Resume();
    EXPECT_TRUE(child(0).isPlaying());
    EXPECT_EQ(child(0).clip, sm->gpSound);
    EXPECT_NEAR(child(0).time(), 0.0, 1e-9);
}

// Effects share one source, so loop and clip are state that carries over from one call to the next
// unless the call sets them.
TEST_F(SoundManagerTest, EffectsLoopWhileTheBrakeIsHeldAndStopOnNoClip) {
    sm->otherSfx_Sounds(sm->trainBrake, true);
    EXPECT_TRUE(child(2).loop);
    world.runFrames(150); // 2.5 times the clip
    EXPECT_TRUE(child(2).isPlaying());

    // The click keeps the loop setting it finds.
    sm->buttonClickSound();
    EXPECT_TRUE(child(2).loop);

    // Stopped by hand first, so the next call finds a silent source that still has loop on and a
    // clip set. It must clear both and start nothing.
    child(2).stop();
    sm->otherSfx_Sounds(nullptr, false);
    EXPECT_FALSE(child(2).isPlaying());
    EXPECT_FALSE(child(2).loop);
    EXPECT_EQ(child(2).clip, nullptr);

    sm->otherSfx_Sounds(sm->trainBrake, false);
    // 66 frames are 1.1 s, just past the 1.0 s clip, so a source that does not loop has run out.
    world.runFrames(66);
    EXPECT_FALSE(child(2).isPlaying());
}

// Covers both directions: moving a slider changes the sound and the store, and the set_ methods
// change the sound and move the slider to match.
TEST_F(SoundManagerTest, VolumeControls) {
    auto* volume = world.createObject("Volume")->addComponent<engine::Slider>();
    auto* music = world.createObject("Music Volume")->addComponent<engine::Slider>();
    sm->volumeSilder = volume;
    sm->musicSilder = music;
    // The scene binds the sliders' value events to the handlers.
    volume->onValueChanged.addListener([this](float) { sm->changeVolume(); });
    music->onValueChanged.addListener([this](float) { sm->changeMusic_Vol(); });
    auto* audio = world.service<engine::Audio>();
    ASSERT_TRUE(audio);
    sm->playMusic_Sound(sm->mmSound, 0.7f);

    // setValue fires the listener, and changeVolume takes no argument, so it has to read the new
    // value from the slider itself.
    volume->setValue(0.25f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.25f);
    // The fallback of -1 lies outside the volume range, so a value that was not saved cannot pass
    // for a real one.
    EXPECT_FLOAT_EQ(world.store().getFloat("savedVolume", -1), 0.25f);
    music->setValue(0.4f);
    EXPECT_FLOAT_EQ(child(0).volume, 0.4f);
    EXPECT_FLOAT_EQ(world.store().getFloat("savedMusicVolume", -1), 0.4f);

    sm->set_AudioListinerVolume(0.6f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(volume->value(), 0.6f);
    // The music volume goes to three places that must agree: the source on child 0, the slider and
    // the store.
    sm->set_AudioListinerMusic(0.1f);
    EXPECT_FLOAT_EQ(child(0).volume, 0.1f);
    EXPECT_FLOAT_EQ(music->value(), 0.1f);
    EXPECT_FLOAT_EQ(world.store().getFloat("savedMusicVolume", -1), 0.1f);
}

// A manager with no children and no sliders must report what is absent and carry on, because
// scenes may call it before everything is wired.
TEST(SoundManagerMissingParts, LoggedAndSkipped) {
    engine::logbuf::setEcho(false);
    World world;
    auto* sm = world.createObject("Bare")->addComponent<SoundManager_Script>();
    // Drained after the component is added, so the count below covers only the four calls.
    engine::logbuf::drain();
    sm->playMusic_Sound(engine::Resources::makeClip("Sounds/x", 1));
    sm->otherSfx_Sounds(nullptr, true);
    sm->changeVolume();
    sm->set_AudioListinerMusic(0.5f);
    auto lines = engine::logbuf::drain();
    // Four calls give five lines, so at least one call reports more than one missing part. The
    // first three lines follow the order of the first three calls.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("expected an AudioSource on child 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("expected an AudioSource on child 2"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("volumeSilder is not set"), std::string::npos) << lines[2];
    // Without a slider there is no value to read, so changeVolume must not save anything.
    EXPECT_FALSE(world.store().has("savedVolume"));
    engine::logbuf::setEcho(true);
}

// ---- the kept instance across scene loads

/// What the menu scene does when it starts: menu music at 0.7 through the kept instance.
class MenuMusicStarter : public engine::Component {
    RR_COMPONENT(MenuMusicStarter, engine::Component)
public:
    // Uses _instance without a null check, so a manager must have registered itself before this
    // start runs. Going through _instance also reaches the kept manager on a second load, not the
    // one just built with the scene.
    void start() override {
        auto* sm = SoundManager_Script::_instance.get();
        sm->playMusic_Sound(sm->mmSound, 0.7f);
    }
};
void MenuMusicStarter::bind(engine::Binder<MenuMusicStarter>&) {}
RR_REGISTER(MenuMusicStarter)

TEST(SoundManagerScenes, SecondMenuLoadKeepsOneManagerAndRestartsTheMusic) {
    engine::logbuf::setEcho(false);
    World world;
    world.scenes().add("Menu", "menu.json", 1);
    // Runs on each load, so the second load builds a second manager next to the kept one. That
    // duplicate has to give way, and its sources must stay silent.
    world.setSceneBuilder([](World& w, const engine::SceneEntry&, std::string&) {
        buildSoundObject(w);
        w.createObject("MenuController")->addComponent<MenuMusicStarter>();
        return true;
    });
    world.loadScene("Menu");
    world.runFrames(2);
    // This pointer is used again after the second load, which works only because the object
    // survives scene loads.
    SoundManager_Script* first = SoundManager_Script::_instance.get();
    ASSERT_TRUE(first);
    AudioSource* music = first->musicSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, first->mmSound);
    // Moved away from 0.7 so that the check after the reload can tell whether the menu really set
    // the volume again.
    music->volume = 0.2f;
    world.runFrames(180);
    // 180 frames are 3.0 s. The tolerance of 0.05 s leaves room for the two frames run before,
    // which are about 0.033 s.
    EXPECT_NEAR(music->time(), 3.0, 0.05);

    world.loadScene("Menu");
    world.runFrames(2);
    auto managers = world.findObjectsOfType<SoundManager_Script>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(SoundManager_Script::_instance.get(), first);
    EXPECT_TRUE(first->gameObject().surviveLoads());
    EXPECT_TRUE(music->isPlaying());
    // Two frames after the load the position is at most about 0.033 s. Without the restart it
    // would be above 3 s.
    EXPECT_LT(music->time(), 0.05); // restarted by the new menu controller
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    // Only the kept object's sources sound.
    auto* audio = world.service<engine::Audio>();
    // A count of one also rules out the duplicate manager's music playing over the kept one.
    ASSERT_EQ(audio->playing().size(), 1u);
    EXPECT_EQ(audio->playing()[0].source.get(), music);
    engine::logbuf::setEcho(true);
}

} // namespace
