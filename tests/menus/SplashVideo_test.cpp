// The splash: which movie it plays, and the menu loading at once without one.
#include "menus/SplashVideo.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/services/MoviePlayer.h"
#include "support/TestWorld.h"

namespace {

// The flags are spliced in right after the type's value, so a non-empty text must begin with a
// comma. An empty one leaves the component without flags.
std::string splashScene(const std::string& flags) {
    return R"({"scene": "SplashFixture", "objects": [{"name": "Splash", "components": [{"type": "SplashVideo")" +
           flags + "}]}]}";
}

} // namespace

TEST(SplashVideo, TheFirstFlagInOrderPicksTheMovie) {
    struct Case {
        std::string flags, movie;
    };
    // The order meant is the component's own, not the JSON's: in the first case tolpeSplash is
    // written first, yet Hulst.mp4 plays.
    for (const Case& c : {Case{R"(, "tolpeSplash": true, "hulstSplash": true)", "Hulst.mp4"},
                          Case{R"(, "sandivarSplash": true, "merrowinSplash": true)", "Merrowin.mp4"},
                          Case{R"(, "corvaneSplash": true, "tolpeSplash": true)", "Corvane.mp4"},
                          Case{R"(, "tolpeSplash": true)", "Tolpe.mp4"}}) {
        TestWorld w;
        ASSERT_TRUE(w.loadJson(splashScene(c.flags)));
        w.frames(1);
        auto* player = w.world().service<engine::MoviePlayer>();
        ASSERT_TRUE(player->playing()) << c.flags;
        EXPECT_EQ(player->currentFile().filename(), c.movie) << c.flags;
        EXPECT_EQ(w.world().activeSceneName(), "SplashFixture");
        // The menu follows the movie's end.
        player->cancel();
        // Cancelling counts as the movie's end here, but the scene change only shows after another
        // frame.
        w.frames(1);
        EXPECT_EQ(w.world().activeSceneName(), "Menu") << c.flags;
    }
}

TEST(SplashVideo, WithoutAMovieTheMenuLoadsInTheFirstFrame) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(splashScene("")));
    w.frames(1);
    EXPECT_FALSE(w.world().service<engine::MoviePlayer>()->playing());
    EXPECT_EQ(w.world().activeSceneName(), "Menu");
}

TEST(SplashVideo, AMissingMovieFileLoadsTheMenuAtOnceWithALogLine) {
    TestWorld w;
    // The player's folders are replaced before the first frame, because that frame is when the
    // splash asks for its movie. The test's data folder has no such file.
    w.world().service<engine::MoviePlayer>()->folders = {w.dataDir()};
    ASSERT_TRUE(w.loadJson(splashScene(R"(, "corvaneSplash": true)")));
    // Draining after the load leaves only the frame's own lines to search.
    engine::logbuf::drain();
    w.frames(1);
    EXPECT_EQ(w.world().activeSceneName(), "Menu");
    bool reported = false;
    for (const std::string& line : engine::logbuf::drain())
        reported = reported || line.find("no movie file \"Corvane.mp4\"") != std::string::npos;
    EXPECT_TRUE(reported);
}
