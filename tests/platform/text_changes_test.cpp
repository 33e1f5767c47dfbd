/*
 * Checks that two lists of changes, the second made against the result of the first, can be
 * composed into one list against the first text. The expected text comes from applying both lists
 * in turn, and the composed list must reach it from the base in one go. Cases worked out by hand
 * come first, then random rounds that also check the order and bounds of the composed changes and
 * the comparison of a text with a base and its changes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text_changes.h"

namespace tessary {
namespace {

// Changes in order that do not overlap, of every kind: replaced, removed, put in, next to each
// other or at the ends.
std::vector<TextChange> randomChanges(std::mt19937& random, std::size_t size) {
    static const char* const bytes[] = {"", "x", "#CRC 5\r\n", "A=1", "\r\n"};
    std::vector<TextChange> out;
    std::size_t at = 0;
    while (at <= size && random() % 3 != 0) {
        // The remainder is taken before the division: with 10 bytes left the step is 0 to 5, and
        // the length below 0 to 3. So `at` never passes size, the divisor is at least 1, and a
        // step of 0 puts two changes side by side.
        at += random() % (size - at + 1) / 2;
        const std::size_t length = random() % (size - at + 1) / 3;
        out.push_back({at, length, bytes[random() % 5]});
        at += length;
    }
    return out;
}

std::string randomText(std::mt19937& random) {
    std::string text;
    for (std::size_t n = random() % 24; n > 0; --n) {
        text += static_cast<char>('a' + random() % 26);
    }
    return text;
}

// In the second case "abcdef" becomes "abXYef", and the second list, whose positions count in that
// text, makes it "a-Yef". It removes one byte of the base and one that the first list put in.
TEST(TextChanges, ComposedGiveTheTextOfBothInTurn) {
    const struct {
        const char* what;
        std::string base;
        std::vector<TextChange> first, second;
    } cases[] = {
        {"the second takes back what the first put in", "abcdef", {{2, 0, "XY"}}, {{2, 2, ""}}},
        {"the second spans base and the first's bytes", "abcdef", {{2, 2, "XY"}}, {{1, 2, "-"}}},
        {"both at the end", "abc", {{3, 0, "d"}}, {{4, 0, "e"}}},
        {"a text made from nothing", "", {{0, 0, "new"}}, {{0, 1, "N"}}},
    };
    for (const auto& c : cases) {
        const std::string expected = withChanges(withChanges(c.base, c.first), c.second);
        EXPECT_EQ(withChanges(c.base, composedChanges(c.base, c.first, c.second)), expected)
            << c.what;
    }
    // The fixed seed gives the same rounds in each run, so the round number in a failure leads
    // back to its texts.
    std::mt19937 random(28);
    for (int round = 0; round < 5000; ++round) {
        const std::string base = randomText(random);
        const std::vector<TextChange> first = randomChanges(random, base.size());
        const std::string middle = withChanges(base, first);
        const std::vector<TextChange> second = randomChanges(random, middle.size());
        const std::string expected = withChanges(middle, second);
        const std::vector<TextChange> both = composedChanges(base, first, second);
        ASSERT_EQ(withChanges(base, both), expected) << "round " << round;
        // Held as its changes, a text is no larger than what changed.
        for (std::size_t i = 0; i < both.size(); ++i) {
            ASSERT_LE(both[i].at + both[i].length, base.size()) << "round " << round;
            if (i > 0) {
                // Changes may touch but not overlap.
                ASSERT_GE(both[i].at, both[i - 1].at + both[i - 1].length) << "round " << round;
            }
        }
        ASSERT_TRUE(equalsWithChanges(expected, base, both)) << "round " << round;
        ASSERT_FALSE(equalsWithChanges(expected + "z", base, both)) << "round " << round;
        // substr(1) throws on an empty string, so that check needs at least one byte.
        if (!expected.empty()) {
            ASSERT_FALSE(equalsWithChanges(expected.substr(1), base, both)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tessary
