#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/profile.h"

// Writes applied together must leave the bytes that set() called for each in turn leaves.

namespace tessary {
namespace {

std::string oneByOne(const std::string& before, const std::vector<ProfileWrite>& writes,
                     std::vector<WriteResult>* results = nullptr) {
    ProfileText text(before);
    for (const ProfileWrite& w : writes) {
        WriteResult r = text.set(w.section, w.key, w.value);
        if (results) {
            results->push_back(r);
        }
    }
    return text.bytes();
}

// Where the batch must follow the lines as set() leaves them, not as they were before.
TEST(ProfileWriteAll, FollowsTheLinesEarlierWritesLeave) {
    const struct {
        const char* what;
        std::string before;
        std::vector<ProfileWrite> writes;
        std::string after;
    } cases[] = {
        {"later write wins, the file's spelling stays",
         "[Macros]\r\n Menu = 1 \r\n",
         {{"MACROS", "MENU", "2"}, {"macros", "menu", "3"}},
         "[Macros]\r\nMenu=3\r\n"},
        {"a key added once, its first spelling, its last value",
         "[M]\r\nA=1\r\n; tail\r\n",
         {{"M", "New", "1"}, {"M", "B", "2"}, {"m", "NEW", "3"}},
         "[M]\r\nA=1\r\nNew=3\r\nB=2\r\n; tail\r\n"},
        {"new keys of a new section stay together",
         "[X]\nK=1",
         {{"S", "A", "1"}, {"T", "B", "2"}, {"s", "C", "3"}, {"X", "L", "4"}},
         "[X]\nK=1\nL=4\n[S]\nA=1\nC=3\n[T]\nB=2\n"},
        {"a lone CR before the LF of empty lines joins it",
         "[M]\rA=1\r\n\n\n[N]\r",
         {{"M", "B", "2"}, {"M", "C", "3"}, {"M", "D", "4"}, {"M", "E", "5"}},
         "[M]\rA=1\r\nB=2\r\nC=3\r\nD=4\rE=5\r[N]\r"},
        {"only the first of duplicate sections, refusals skipped",
         "[M]\r\nA=1\r\n[m]\r\nB=1\r\n",
         {{"M", "B", "2"}, {"M", "x=y", "1"}, {"M", "A", "x\ny"}, {"M", "A", "3"}},
         "[M]\r\nA=3\r\nB=2\r\n[m]\r\nB=1\r\n"},
    };
    for (const auto& c : cases) {
        ProfileText text(c.before);
        text.setAll(c.writes);
        EXPECT_EQ(text.bytes(), c.after) << c.what;
        EXPECT_EQ(oneByOne(c.before, c.writes), c.after) << c.what;
    }
}

// Random scripts of every kind of line, with line ends of one kind or mixed and with or without a
// final one, and random writes to a few sections and keys spelled in different ways.
class RandomScripts {
public:
    explicit RandomScripts(unsigned seed) : m_random(seed) {}

    std::string text() {
        static const char* const lines[] = {
            "[S]", "[ s ]",   "\t[S] ; again", "[T]",     "[t]x",   "[S]]", "[s",    "[]",   "[U]",
            "A=1", " a = 2 ", "B\t=\t'q'",     "b=\"x\"", "=empty", "C",    "; A=c", "#A=h", "[A=1",
            "",    "  ",      "D= \" d \"",    "c=3=4",
        };
        static const char* const ends[] = {"\r\n", "\n", "\r"};
        // One kind of line end each, or a mix after a first lone CR, the file's line end then,
        // whose new lines may join the LF of an empty line that follows.
        const int style = pick(4);
        std::string out;
        const int count = pick(12);
        for (int i = 0; i < count; ++i) {
            out += lines[pick(sizeof lines / sizeof *lines)];
            if (i + 1 < count || pick(2) == 0) {
                out += ends[style < 3 ? style : i == 0 ? 2 : pick(3)];
            }
        }
        return out;
    }

    std::vector<ProfileWrite> writes() {
        static const char* const sections[] = {"S", " s", "T", "u", "V", "", "S\t"};
        static const char* const keys[] = {"A", "a", " A ", "B",   "c",  "C",   "",
                                           "D", "E", "[x",  "x=y", ";k", "New", "NEW"};
        static const char* const values[] = {"1", "", " 'q' ", "v\n", "[S]", "=", "\"x\"", "2 "};
        std::vector<ProfileWrite> out;
        const int count = pick(30);
        for (int i = 0; i < count; ++i) {
            out.push_back({sections[pick(sizeof sections / sizeof *sections)],
                           keys[pick(sizeof keys / sizeof *keys)],
                           values[pick(sizeof values / sizeof *values)]});
        }
        return out;
    }

    int pick(std::size_t n) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(m_random);
    }

private:
    std::mt19937 m_random;
};

TEST(ProfileWriteAll, GivesTheBytesOfWritesOneByOne) {
    RandomScripts random(20270101);
    for (int round = 0; round < 3000; ++round) {
        const std::string before = random.text();
        const std::vector<ProfileWrite> writes = random.writes();
        std::vector<WriteResult> expected;
        const std::string after = oneByOne(before, writes, &expected);

        ProfileText all(before);
        const std::vector<WriteResult> results = all.setAll(writes);
        ASSERT_EQ(all.bytes(), after) << "round " << round;
        ASSERT_EQ(results.size(), expected.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            ASSERT_EQ(results[i].ok, expected[i].ok) << "round " << round << ", write " << i;
            ASSERT_EQ(results[i].code, expected[i].code) << "round " << round << ", write " << i;
        }

        // As the stretches it replaces, for a review that keeps only those.
        std::vector<WriteResult> changeResults;
        const std::vector<TextChange> changes =
            ProfileText::changesOf(before, writes, changeResults);
        ASSERT_EQ(withChanges(before, changes), after) << "round " << round;
        ASSERT_TRUE(equalsWithChanges(after, before, changes)) << "round " << round;
        for (std::size_t i = 0; i < changeResults.size(); ++i) {
            ASSERT_EQ(changeResults[i].ok, expected[i].ok) << "round " << round << ", write " << i;
        }

        // In pieces, with reads between that index the text of the moment.
        ProfileText pieces(before);
        for (std::size_t from = 0; from < writes.size();) {
            const std::size_t n = 1 + static_cast<std::size_t>(random.pick(5));
            const std::size_t to = std::min(writes.size(), from + n);
            pieces.setAll(std::span(writes).subspan(from, to - from));
            pieces.get(writes[from].section, writes[from].key, "", 127);
            from = to;
        }
        ASSERT_EQ(pieces.bytes(), after) << "round " << round;
    }
}

}  // namespace
}  // namespace tessary
