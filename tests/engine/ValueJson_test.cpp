/*
 * Checks parseJsonText, which returns success as a bool and hands back the value, the reason and
 * an optional path through its arguments. One test feeds it text it must accept, the other a table
 * of bad texts with the path and reason fragments each must give.
 */
#include "engine/ValueJson.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

// Depth 2 gives [[1]].
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

} // namespace

TEST(JsonText, ReadsValuesWithCommentsAndKeepsTheLastOfARepeatedKey) {
    json j;
    std::string err;
    ASSERT_TRUE(engine::parseJsonText("// a file\n{\"a\": [1, 2.5, \"x\", null, true], /* note */ \"a2\": {\"b\": {}},"
                                      " \"k\": 1, \"k\": 2}",
                                      j, err))
        << err;
    EXPECT_EQ(j, json::parse(R"({"a": [1, 2.5, "x", null, true], "a2": {"b": {}}, "k": 2})"));
    // The limit itself passes; the failure table puts an object around this same text, one level
    // too many.
    ASSERT_TRUE(engine::parseJsonText(nested(engine::kMaxJsonDepth), j, err)) << err;
    ASSERT_TRUE(engine::parseJsonText("  7 ", j, err)) << err;
    EXPECT_EQ(j, json(7));
}

TEST(JsonText, FailuresSayWhereAndWhyAndThrowNothing) {
    struct Case {
        std::string text;
        std::string where;                 ///< JSON path of the bad value
        std::vector<std::string> inReason; ///< fragments of the reason
    };
    // In the double comma case the second comma is character 13 and stands where element 2
    // belongs, hence a[2].
    const Case cases[] = {
        // A number beyond a double: the parser's range error, not a crash.
        {"{\"objects\": [{\"position\": [1e400, 0, 0]}]}",
         "objects[0].position[0]",
         {"number overflow", "1e400", "line 1, column"}},
        {"{\"a\": 1,\n \"b\": [1, -1e999]}", "b[1]", {"number overflow", "line 2, column"}},
        {"{\"a\": [1, 2,, 3]}", "a[2]", {"syntax error", "line 1, column 13"}},
        {"{\"a\": tru}", "a", {"syntax error"}},
        {"", "", {"syntax error"}},
        // Deep nesting stops at the limit, wherever it is (here under a comment-like key).
        {"{\"//note\": " + nested(engine::kMaxJsonDepth) + "}", "[\"//note\"][0][0]", {"nest deeper than 256"}},
        {nested(100000), "[0][0][0]", {"nest deeper than 256"}},
    };
    for (const auto& c : cases) {
        // A sentinel, so that any write to the output by a failed parse shows.
        json j = "untouched";
        std::string err, where;
        EXPECT_FALSE(engine::parseJsonText(c.text, j, err, &where)) << c.text.substr(0, 80);
        EXPECT_EQ(j, json("untouched"));
        // Only the start is compared, as deep paths run on; an empty expected path matches
        // anything.
        EXPECT_EQ(where.substr(0, c.where.size()), c.where) << c.text.substr(0, 80) << "\n" << err;
        for (const auto& frag : c.inReason)
            EXPECT_NE(err.find(frag), std::string::npos) << c.text.substr(0, 80) << "\nreason: " << err;
        EXPECT_LT(where.size(), 200u) << "a deep path is shortened";
    }
    // Without `where`, the path leads the reason.
    json j;
    std::string err;
    EXPECT_FALSE(engine::parseJsonText("{\"x\": [1e400]}", j, err));
    // A backward search from position 0 can match only there, making this a prefix test.
    EXPECT_EQ(err.rfind("x[0]: number overflow", 0), 0u) << err;
}
