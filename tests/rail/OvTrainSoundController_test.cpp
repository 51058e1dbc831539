// Locomotive sounds: the synthesised clips, the background object made from the
// "trainBackgroundSound" template, one-shots, and when a walker switches the running sound.
#include <gtest/gtest.h>

#include <cmath>

#include "RailKit.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "rail/RailAssets.h"

using namespace railtest;

namespace {

TEST(RailAssets, EveryWorldHasTheSynthesisedClips) {
    World w;
    for (const char* name :
         {RailAssets::kRunning, RailAssets::kHorn, RailAssets::kStopping, RailAssets::kDoors, RailAssets::kGoing}) {
        SCOPED_TRACE(name);
        auto clip = w.resources().get<AudioClip>(name);
        ASSERT_TRUE(clip);
        // Only a lower bound on the length is checked here. The exact sample count is compared
        // further down, after loadSamples has filled the buffer.
        EXPECT_GT(clip->duration, 0.9);
        loadSamples(*clip); // synthesised when first played
        EXPECT_EQ(clip->samples.size(), std::size_t(clip->duration * clip->sampleRate));
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        // The loudest sample of each clip, of either sign, has to sit at 0.8 of full scale.
        EXPECT_NEAR(peak, 0.8f, 1e-3f);
    }
    // The running sound loops: its end runs on into its start without a jump.
    auto hum = w.resources().get<AudioClip>(RailAssets::kRunning);
    const auto& s = hum->samples;
    // The step between the first two samples serves as the yardstick for a normal change. The jump
    // from last sample to first may be at most four such steps, plus a small allowance for
    // rounding.
    const float step = std::fabs(s[1] - s[0]);
    EXPECT_LT(std::fabs(s.front() - s.back()), 4 * step + 1e-3f);
}

/// A world with the project's content, so the "trainBackgroundSound" template exists.
struct SoundWorld : RailWorld {
    // RailWorld's constructor runs first and opens the build, so the templates are loaded before a
    // test adds its objects and before build() starts any component.
    SoundWorld() { loadProjectContent(w, std::filesystem::path(RAILRUN_SOURCE_DIR) / "content"); }
};

TEST(OvTrainSoundController, StartMakesTheRunningSoundAndOneShotsPlayOverIt) {
    SoundWorld r;
    GameObject* g = r.w.createObject("trainLocomotor_0");
    // With playOnAwake off, whatever is heard later was started by the controller.
    g->addComponent<AudioSource>()->playOnAwake = false;
    auto* sc = g->addComponent<OvTrainSoundController>();
    // Only the horn clip is assigned; playDoors below relies on the doors clip staying unset.
    sc->hornClip = r.w.resources().get<AudioClip>(RailAssets::kHorn);
    sc->setBackgroundSound(true); // before its start: no background source yet, nothing happens
    EXPECT_FALSE(sc->_audioBackground);
    r.build();

    ASSERT_TRUE(sc->_audioBackground);
    EXPECT_EQ(sc->_audioBackground->gameObject().name, "trainBackgroundSound(Clone)");
    EXPECT_EQ(sc->_audioBackground->clip->name, RailAssets::kRunning);
    EXPECT_TRUE(sc->_audioBackground->loop);
    // One-shots go through the locomotive's own source, so the horn and the looping sound don't
    // share one.
    EXPECT_EQ(sc->_audioExtraSound.get(), g->getComponent<AudioSource>());
    EXPECT_FALSE(sc->backgroundPlaying());

    sc->setBackgroundSound(true);
    EXPECT_TRUE(sc->backgroundPlaying());
    r.run(5);
    EXPECT_TRUE(sc->backgroundPlaying()); // looping
    sc->setBackgroundSound(false);
    EXPECT_FALSE(sc->backgroundPlaying());

    sc->playHorn();
    sc->playDoors(); // no doors clip: nothing
    EXPECT_TRUE(sc->_audioExtraSound->isPlaying());
    // A single voice shows that the horn plays and the doors call added nothing.
    EXPECT_EQ(sc->_audioExtraSound->voices().size(), 1u);
    r.run(2);
    EXPECT_FALSE(sc->_audioExtraSound->isPlaying());
}

TEST(OvTrainSoundController, RunningSoundStopsBehindATrainAndReturnsOnlyAboveSpeedFive) {
    SoundWorld r;
    for (int i = 0; i < 4; ++i)
        r.straight("railBlock_" + std::to_string(i), {0, 0, 20.0f * i}, {0, 0, 20.0f * (i + 1)});
    GameObject* g = r.w.createObject("trainLocomotor_1");
    // Node 2 of the first block, at z 10, lies ahead, so the path keeps its order and the train
    // runs toward +z.
    g->setPosition({0, 0, 7.5f});
    g->addComponent<AudioSource>()->playOnAwake = false;
    auto* sc = g->addComponent<OvTrainSoundController>();
    auto* loco = g->addComponent<SplineWalker>();
    loco->isLocomotor = true;
    loco->speed = 8;
    g->addComponent<BoxCollider>();
    GameObject* other = r.w.createObject("trainLocomotor_2");
    other->setPosition({0, 0, 40});
    other->addComponent<BoxCollider>();
    r.build();
    EXPECT_EQ(loco->soundController.get(), sc);
    EXPECT_TRUE(sc->backgroundPlaying()); // switched on at the walker's start

    // The other box's front face is at z 39.5 and the obstacle ray is 30 units long, so the train
    // halts near z 9.5. That is 2 units at speed 8, about a quarter of a second.
    r.run(1.0);
    EXPECT_FALSE(loco->canMove);
    EXPECT_FALSE(sc->backgroundPlaying());

    // The speed drops before the way is cleared, so the train never moves off above five.
    loco->speed = 4;
    other->setPosition({0, 0, 500});
    r.run(0.5);
    EXPECT_TRUE(loco->canMove);
    EXPECT_FALSE(sc->backgroundPlaying());
    // The train is already moving here, so the speed change alone has to bring the sound back.
    loco->speed = 6;
    r.run(0.1);
    EXPECT_TRUE(sc->backgroundPlaying());
}

} // namespace
