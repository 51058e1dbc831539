// Audio sources and the audio service: playing state from clip lengths in scaled time, pauses,
// loops, enabling, one-shots, the master volume and the events a device receives.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

struct AudioFixture : ::testing::Test {
    // Declared first, so the world is built before the clips and destroyed after them.
    World w;
    AudioClipRef second = Resources::makeClip("Sounds/second", 1.0);
    AudioClipRef beep = Resources::makeClip("Sounds/beep", 0.25);

    AudioSource* source(const std::string& name, AudioClipRef clip = nullptr, bool playOnAwake = false) {
        GameObject* go = w.createObject(name);
        // Fields are set before the component is enabled, as a scene file does.
        w.beginBuild();
        auto* s = go->addComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        // The object becomes enabled here with its fields in place, so a source with playOnAwake
        // and a clip is already playing when this helper returns.
        w.endBuild({go});
        return s;
    }
    // Asks the fixture's own world, whichever world the static Audio calls would reach at that
    // moment.
    Audio& audio() { return *w.service<Audio>(); }
};

/// Writes every event as a short line.
struct RecordingOutput : AudioOutput {
    // Borrowed, not owned: the output itself is handed over to the audio service, while the test
    // keeps the vector to read the lines.
    std::vector<std::string>* lines;
    explicit RecordingOutput(std::vector<std::string>* l) : lines(l) {}
    void play(const AudioVoice& v) override { lines->push_back("play " + v.clip->name + " " + std::to_string(v.id)); }
    void stop(uint64_t id) override { lines->push_back("stop " + std::to_string(id)); }
    void pause(uint64_t id) override { lines->push_back("pause " + std::to_string(id)); }
    void resume(const AudioVoice& v) override { lines->push_back("resume " + std::to_string(v.id)); }
    // std::to_string prints six decimals, so a volume of 0.5 is recorded as 0.500000.
    void change(const AudioVoice& v) override { lines->push_back("change " + std::to_string(v.volume)); }
    void setListenerVolume(float v) override { lines->push_back("listener " + std::to_string(v)); }
};

} // namespace

TEST_F(AudioFixture, PlayingLastsTheClipLengthInScaledTime) {
    struct Case {
        double duration, timeScale;
        float pitch;
        int lastPlayingFrame; // frames after play() at which it still plays; one more ends it
    };
    // The frame count is 60 * duration / (timeScale * pitch), and the clip still plays one frame
    // before that. The last row has 60 * 0.5 / 0.5 = 60, so frame 59 plays and frame 60 ends it.
    const Case cases[] = {
        {1.0, 1.0, 1.0f, 59}, {1.0, 0.5, 1.0f, 119}, // half speed: twice the frames
        {1.0, 2.0, 1.0f, 29}, {1.0, 1.0, 2.0f, 29},  // pitch 2 plays the clip in half the time
        {0.5, 1.0, 0.5f, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " timeScale " + std::to_string(c.timeScale) +
                     " pitch " + std::to_string(c.pitch));
        // A new world for each case, so neither the time scale nor the clock carries over from the
        // one before.
        World world;
        world.setTimeScale(c.timeScale);
        world.runFrames(7); // start off a round clock
        GameObject* go = world.createObject("Speaker");
        auto* s = go->addComponent<AudioSource>();
        s->clip = Resources::makeClip("Sounds/x", c.duration);
        s->pitch = c.pitch;
        s->play();
        EXPECT_TRUE(s->isPlaying());
        world.runFrames(c.lastPlayingFrame);
        EXPECT_TRUE(s->isPlaying());
        world.runFrames(1);
        EXPECT_FALSE(s->isPlaying());
        // A finished source reports 0, not the clip's length.
        EXPECT_DOUBLE_EQ(s->time(), 0.0);
    }
}

TEST_F(AudioFixture, TimeFrozenByTimeScaleZeroOrPauseDoesNotCount) {
    auto* s = source("Speaker", second);
    s->play();
    w.runFrames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);

    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    w.runFrames(120);
    EXPECT_FALSE(s->isPlaying());
    // 120 paused frames are twice the clip's length, yet the position stays at the 0.5 s where it
    // was paused.
    EXPECT_NEAR(s->time(), 0.5, 1e-6);

    s->unPause();
    w.setTimeScale(0);
    w.runFrames(60);
    // Unlike a pause, a time scale of zero leaves the source playing; its position just does not
    // advance.
    EXPECT_TRUE(s->isPlaying());
    w.setTimeScale(1);
    // 30 of the clip's 60 frames were used before the pause, so 29 more leave one to go.
    w.runFrames(29);
    EXPECT_TRUE(s->isPlaying());
    w.runFrames(1);
    EXPECT_FALSE(s->isPlaying());

    // play() restarts from the beginning, even from a pause.
    s->play();
    w.runFrames(45);
    s->pause();
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0, 1e-9);
    // Seeking moves the end closer.
    s->setTime(0.9);
    // From 0.9 s the clip has 0.1 s left, which is 6 frames: still playing after 5, over after the
    // sixth.
    w.runFrames(5);
    EXPECT_TRUE(s->isPlaying());
    w.runFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, LoopPlaysUntilStoppedAndTimeWraps) {
    auto* s = source("Engine", second);
    s->loop = true;
    s->play();
    w.runFrames(150);
    EXPECT_TRUE(s->isPlaying());
    // 150 frames are 2.5 s, halfway through the third pass of a one-second clip.
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    // Turning the loop off lets the current pass finish.
    s->loop = false;
    // The current pass has 30 frames left. The end must be worked out from this pass and not from
    // the start of play(), which is already more than a clip length ago.
    w.runFrames(29);
    EXPECT_TRUE(s->isPlaying());
    w.runFrames(1);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    // Ten full passes do not end a looping source; stop() does, and it also takes the voice off
    // the playing list.
    w.runFrames(600);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioFixture, EnablingWithPlayOnAwakePlaysAndDisablingStops) {
    auto* awake = source("Music", second, true);
    auto* quiet = source("Effects", second, false);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());

    w.runFrames(30);
    awake->setEnabled(false);
    EXPECT_FALSE(awake->isPlaying());
    awake->setEnabled(true); // plays again, from the start
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_NEAR(awake->time(), 0.0, 1e-9);

    quiet->play();
    // Deactivating the object stops the source just as disabling the component does.
    quiet->gameObject().setActive(false);
    EXPECT_FALSE(quiet->isPlaying());
    logbuf::drain();
    quiet->play(); // inactive: refused with a line
    EXPECT_FALSE(quiet->isPlaying());
    // Fatal, because back() on an empty log would be undefined.
    ASSERT_FALSE(logbuf::pending().empty());
    EXPECT_NE(logbuf::pending().back().find("disabled audio source"), std::string::npos);
}

TEST_F(AudioFixture, OneShotsPlayOverTheClipAndStopWithIt) {
    auto* s = source("Horn", second);
    s->playOneShot(beep, 0.5f);
    // isPlaying() also counts one-shots: the source's own clip was never started here.
    EXPECT_TRUE(s->isPlaying());
    w.runFrames(15); // 0.25 s: the one-shot is over
    EXPECT_FALSE(s->isPlaying());

    s->volume = 0.8f;
    s->play();
    s->playOneShot(beep, 0.5f);
    auto list = audio().playing();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].voice.clip, second);
    EXPECT_FLOAT_EQ(list[0].voice.volume, 0.8f);
    EXPECT_EQ(list[1].voice.clip, beep);
    // A one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4. It is listed after the
    // clip because it started later.
    EXPECT_FLOAT_EQ(list[1].voice.volume, 0.4f);
    EXPECT_FALSE(list[1].voice.loop);

    s->mute = true;
    // Muting brings the volume to 0 for the clip and the one-shot alike, without a new play().
    for (auto& p : audio().playing()) EXPECT_EQ(p.voice.volume, 0.0f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioFixture, PlayingListFollowsSourcesInStartOrderAndForgetsDestroyedOnes) {
    auto* a = source("A", second);
    auto* b = source("B", second);
    // B starts first although A was created first, so the list order below can come from nothing
    // but the order of starting.
    b->play();
    a->play();
    auto list = audio().playing();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].source.get(), b);
    EXPECT_EQ(list[1].source.get(), a);

    w.destroy(&b->gameObject());
    // The frame lets the destruction take effect before the list is read again.
    w.runFrames(1);
    list = audio().playing();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].source.get(), a);
    // With the frame above, A has now run 61 frames, past the 60 of its one-second clip.
    w.runFrames(60);
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioFixture, MasterVolumeIsClampedAndReadThroughTheWorldInUse) {
    EXPECT_FLOAT_EQ(Audio::listenerVolume(), 1.0f);
    Audio::setListenerVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);

    logbuf::drain();
    // The range is 0 to 1. Each of the two calls out of range is clamped and logs one line, hence
    // the 2 below.
    Audio::setListenerVolume(3.0f);
    EXPECT_FLOAT_EQ(Audio::listenerVolume(), 1.0f);
    Audio::setListenerVolume(-1.0f);
    EXPECT_FLOAT_EQ(Audio::listenerVolume(), 0.0f);
    EXPECT_EQ(logbuf::drain().size(), 2u);

    // The static reads whichever world is in use.
    {
        // Creating a world makes it the one in use, with its own master volume still at 1. When it
        // goes out of scope the fixture's world is in use again and has kept its 0.
        World other;
        EXPECT_FLOAT_EQ(Audio::listenerVolume(), 1.0f);
    }
    EXPECT_FLOAT_EQ(Audio::listenerVolume(), 0.0f);
}

TEST_F(AudioFixture, DeviceHearsEveryEventInOrder) {
    auto* s = source("Speaker", second);
    s->play(); // voice 1 starts on the silent output
    std::vector<std::string> lines;
    // A new output is brought up to date at once: it gets the listener volume and then a play for
    // the voice already running, which are the first two expected lines.
    audio().setOutput(std::make_unique<RecordingOutput>(&lines));
    s->pause();
    s->unPause();
    s->volume = 0.5f;
    // Setting the volume field sends nothing by itself; the change reaches the output when the
    // frame runs. That is why it comes before the listener line in the list.
    w.runFrames(1);
    Audio::setListenerVolume(0.5f);
    w.runFrames(60); // ends on its own
    // The voice keeps its id 1 through the output switch, the pause and the resume, so a device
    // can match all these events to one sound. The final stop comes from the clip running out.
    const std::vector<std::string> expected = {
        "listener 1.000000", "play Sounds/second 1", "pause 1", "resume 1",
        "change 0.500000",   "listener 0.500000",    "stop 1",
    };
    EXPECT_EQ(lines, expected);
}

TEST(AudioSamples, ReadsWrapWhenLoopingAndSilencePastTheEnd) {
    AudioClip clip;
    clip.sampleRate = 4;
    clip.samples = {1, 2, 3, 4};
    // Filled with -1 so that the zeros expected below must have been written by the read.
    std::vector<float> out(6, -1.0f);
    // Starting at sample 2 leaves two samples, 3 and 4. The rest of the buffer becomes silence and
    // is not counted in the result.
    EXPECT_EQ(readClipSamples(clip, 2, out, false), 2u);
    EXPECT_EQ(out, (std::vector<float>{3, 4, 0, 0, 0, 0}));
    // Looping wraps the start too: 5 modulo 4 is 1, so reading begins at the value 2 and fills all
    // six places.
    EXPECT_EQ(readClipSamples(clip, 5, out, true), 6u);
    EXPECT_EQ(out, (std::vector<float>{2, 3, 4, 1, 2, 3}));

    // A generated silent clip has a length but no samples.
    auto silent = Resources::makeClip("Sounds/silent", 0.5);
    silent->sampleRate = 8;
    // 0.5 s at 8 samples a second is a length of 4, so 4 are counted although the clip stores
    // none. The zeros must replace the values left by the looping read.
    EXPECT_EQ(readClipSamples(*silent, 0, out, false), 4u);
    EXPECT_EQ(out, (std::vector<float>(6, 0.0f)));
}
