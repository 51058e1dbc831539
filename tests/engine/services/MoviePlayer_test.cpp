// The movie player: lengths from sidecars and headers, playing, cancelling, missing files.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

/// A minimal MP4: an ftyp box and a moov box holding a movie header of the given version.
std::string mp4With(int version, uint32_t timescale, uint64_t length) {
    // Writes v as n bytes, highest first, the byte order MP4 uses: be(600, 4) gives 00 00 02 58.
    auto be = [](uint64_t v, int n) {
        std::string s;
        for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The top byte is the version; the three below it are flags, left zero.
    std::string mvhd = be(uint64_t(version) << 24, 4);
    // Version 1 widens the two timestamps and the length to 64 bits while the timescale stays at
    // 32, so a reader must check the version before it picks its offsets.
    if (version == 1)
        mvhd += be(0, 8) + be(0, 8) + be(timescale, 4) + be(length, 8);
    else
        mvhd += be(0, 4) + be(0, 4) + be(timescale, 4) + be(length, 4);
    // Zeros fill the remaining header fields; a version 0 box comes to 108 bytes, a version 1 box
    // to 120.
    mvhd += std::string(80, '\0');
    // A box's size counts its own eight bytes of size and type.
    const std::string mvhdBox = be(8 + mvhd.size(), 4) + "mvhd" + mvhd;
    return be(16, 4) + "ftypisom" + be(0, 4) + be(8 + mvhdBox.size(), 4) + "moov" + mvhdBox;
}

TEST_F(ServicesTest, MovieLengthComesFromTheSidecarOrTheHeader) {
    TempFolder dir;
    double s = 0;
    // Length over timescale gives seconds: 1500 / 600 = 2.5 here, 4250 / 1000 = 4.25 for v1.
    std::ofstream(dir.path / "v0.mp4", std::ios::binary) << mp4With(0, 600, 1500);
    std::ofstream(dir.path / "v1.mp4", std::ios::binary) << mp4With(1, 1000, 4250);
    std::ofstream(dir.path / "junk.mp4", std::ios::binary) << "not a movie at all";
    std::ofstream(dir.path / "side.mp4", std::ios::binary) << mp4With(0, 600, 1500);
    // The header alone would give 2.5 s, so reading 0.75 shows that the sidecar wins.
    std::ofstream(dir.path / "side.mp4.json") << R"({"duration": 0.75})";
    ASSERT_TRUE(readMovieDuration(dir.path / "v0.mp4", s));
    EXPECT_DOUBLE_EQ(s, 2.5);
    ASSERT_TRUE(readMovieDuration(dir.path / "v1.mp4", s));
    EXPECT_DOUBLE_EQ(s, 4.25);
    ASSERT_TRUE(readMovieDuration(dir.path / "side.mp4", s));
    EXPECT_DOUBLE_EQ(s, 0.75);
    EXPECT_FALSE(readMovieDuration(dir.path / "junk.mp4", s));
}

TEST_F(ServicesTest, MoviePlaysForItsDurationOrUntilCancelled) {
    TempFolder dir;
    // 500 / 1000 is half a second, or 30 frames at 60 a second: still playing after 29, done on
    // the next.
    std::ofstream(dir.path / "Corvane.mp4", std::ios::binary) << mp4With(0, 1000, 500);
    std::ofstream(dir.path / "Junk.mp4", std::ios::binary) << "?";
    auto& movies = *w.service<MoviePlayer>();
    movies.folders = {dir.path};
    int finished = 0;

    ASSERT_TRUE(movies.play("Corvane.mp4", [&] { ++finished; }));
    w.setTimeScale(0.000001); // real time: a near-frozen game does not hold the movie
    w.runFrames(29);
    EXPECT_TRUE(movies.playing());
    EXPECT_EQ(finished, 0);
    w.runFrames(1);
    EXPECT_FALSE(movies.playing());
    EXPECT_EQ(finished, 1);

    // A file with no readable length plays for the default.
    ASSERT_TRUE(movies.play("Junk.mp4", [&] { ++finished; }));
    EXPECT_DOUBLE_EQ(movies.duration(), MoviePlayer::kDefaultDuration);
    movies.touch(); // cancellable
    EXPECT_EQ(finished, 2);

    ASSERT_TRUE(movies.play(
        "Corvane.mp4", [&] { ++finished; }, /*cancelOnTouch=*/false));
    // Started with cancelOnTouch false, so the touch changes nothing.
    movies.touch();
    EXPECT_TRUE(movies.playing());
    // The replaced movie's callback still runs, taking finished from 2 to 3; the new one's 10
    // comes with cancel.
    ASSERT_TRUE(movies.play("Corvane.mp4", [&] { finished += 10; })); // ends the one playing
    EXPECT_EQ(finished, 3);
    movies.cancel();
    EXPECT_EQ(finished, 13);
    movies.cancel(); // none playing: nothing
    EXPECT_EQ(finished, 13);
}

TEST_F(ServicesTest, APointerDownCancelsACancellableMovie) {
    TempFolder dir;
    // A length of 60 seconds, so the few frames run here can't end the movie by themselves.
    std::ofstream(dir.path / "Hulst.mp4", std::ios::binary) << mp4With(0, 1, 60);
    auto& movies = *w.service<MoviePlayer>();
    auto& input = *w.service<Input>();
    movies.folders = {dir.path};
    int finished = 0;
    ASSERT_TRUE(movies.play(
        "Hulst.mp4", [&] { ++finished; }, /*cancelOnTouch=*/false));
    input.pushPointerDown({10, 10});
    w.runFrames(1);
    // Leaves the pointer up before the second movie starts, so the later press is a new one.
    input.pushPointerUp({10, 10});
    w.runFrames(1);
    EXPECT_TRUE(movies.playing());
    // A direct cancel works even on a movie that ignores touches.
    movies.cancel();
    ASSERT_TRUE(movies.play("Hulst.mp4", [&] { ++finished; }));
    w.runFrames(3);
    EXPECT_TRUE(movies.playing()); // no new press, no cancel
    input.pushPointerDown({10, 10});
    w.runFrames(1);
    EXPECT_FALSE(movies.playing());
    EXPECT_EQ(finished, 2);
}

TEST_F(ServicesTest, MissingMovieEndsAtOnceNamingTheFile) {
    auto& movies = *w.service<MoviePlayer>();
    movies.folders = {fs::path(::testing::TempDir()) / "no-such-folder"};
    int finished = 0;
    EXPECT_FALSE(movies.play("Tolpe.mp4", [&] { ++finished; }));
    // The callback runs although play fails, so a caller that waits for it still moves on.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(movies.playing());
    EXPECT_TRUE(logged("[error] MoviePlayer: no movie file \"Tolpe.mp4\""));
}

} // namespace
