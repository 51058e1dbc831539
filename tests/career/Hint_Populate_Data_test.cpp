#include "career/Hint_Populate_Data.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// A loading-screen label with the given hints (and the scene's own text "Loading").
std::string labelScene(const std::vector<std::string>& hints) {
    nlohmann::json h = hints;
    return R"({"scene": "Hints", "objects": [{"name": "Label", "components": [
        {"type": "Text", "text": "Loading"}, {"type": "Hint_Populate_Data", "hint_data": )" +
           h.dump() + "}]}]}";
}

struct HintsOn {
    bool before = Hint_Populate_Data::enableHints;
    explicit HintsOn(bool on) { Hint_Populate_Data::enableHints = on; }
    ~HintsOn() { Hint_Populate_Data::enableHints = before; }
};

std::string shown(TestWorld& w) { return w.get<std::string>("/Label", "Text.text"); }

} // namespace

TEST(Hint_Populate_Data, FourHintsShowOnlyTheFirstThreeNeverTheSameTwiceInARow) {
    HintsOn on(true);
    TestWorld w;
    ASSERT_TRUE(w.loadJson(labelScene({"a", "b", "c", "d"})));
    w.run(1.0); // read between draws
    std::set<std::string> seen;
    std::string last;
    for (int i = 0; i < 60; ++i) {
        const std::string now = shown(w);
        EXPECT_NE(now, last) << "draw " << i;
        EXPECT_NE(now, "Hint: d");
        seen.insert(now);
        last = now;
        w.run(2.0);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Hint: a", "Hint: b", "Hint: c"}));
}

TEST(Hint_Populate_Data, ThreeHintsAlternateBetweenTheFirstTwoAndFollowAWrittenPreviousHint) {
    HintsOn on(true);
    TestWorld w;
    ASSERT_TRUE(w.loadJson(labelScene({"a", "b", "c"})));
    w.run(1.0); // read between draws
    const std::string first = shown(w);
    w.run(2.0);
    const std::string second = shown(w);
    EXPECT_NE(first, second);
    w.run(2.0);
    EXPECT_EQ(shown(w), first);
    // The next draw compares with the value the field holds when it draws.
    const int onShow = w.get<int>("/Label", "Hint_Populate_Data.previousHint");
    w.set("/Label", "Hint_Populate_Data.previousHint", 1 - onShow);
    w.run(2.0);
    EXPECT_EQ(w.get<int>("/Label", "Hint_Populate_Data.display_hintNumber"), onShow);
    EXPECT_EQ(shown(w), first);
}

// With fewer than three hints only entry 0 (or nothing) is drawable: the label shows what it can
// once and the routine ends instead of redrawing without end in one frame.
TEST(Hint_Populate_Data, FewerThanThreeHintsNeverSpin) {
    struct Case {
        std::vector<std::string> hints;
        const char* expected;
    };
    for (const Case& c : {Case{{"a", "b"}, "Hint: a"}, Case{{"a"}, "Loading"}, Case{{}, "Loading"}}) {
        SCOPED_TRACE(c.hints.size());
        HintsOn on(true);
        TestWorld w;
        ASSERT_TRUE(w.loadJson(labelScene(c.hints)));
        w.run(5.0);
        EXPECT_EQ(shown(w), c.expected);
        EXPECT_EQ(w.world().routineCount(), 0u);
    }
}

TEST(Hint_Populate_Data, DisabledHintsLeaveTheScenesText) {
    HintsOn off(false);
    TestWorld w;
    ASSERT_TRUE(w.loadJson(labelScene({"a", "b", "c"})));
    w.run(3.0);
    EXPECT_EQ(shown(w), "Loading");
    EXPECT_EQ(w.get<int>("/Label", "Hint_Populate_Data.previousHint"), -1);
}
