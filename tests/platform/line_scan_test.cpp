#include "platform/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tessary {
namespace {

std::size_t firstLineEnd(const std::string& text, std::size_t from) {
    while (from < text.size() && text[from] != '\r' && text[from] != '\n') {
        ++from;
    }
    return from < text.size() ? from : text.size();
}

// Texts of long and short lines with line ends of one kind, of both or of none, so that line
// ends fall on either side of the places where the search goes on to more of the text.
TEST(LineScan, FindsTheFirstCrOrLfFromEveryPlace) {
    std::mt19937 random(7);
    const char* const ends[] = {"\r", "\n", "\r\n", "\n\r"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 6);
        for (int i = 0; i < lines; ++i) {
            text.append(random() % 700, 'x');
            text += ends[random() % (round % 3 == 0 ? 1 : round % 3 == 1 ? 2 : 4)];
        }
        text.append(random() % 300, 'y');
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(lineEndAt(text, from), firstLineEnd(text, from))
                << "round " << round << ", from " << from;
        }
    }
}

// A CR LF text of many short lines, and the same with one line end made a lone CR, a lone LF or
// an LF CR at every place: sixteen bytes are looked at together, so each place of a piece counts.
TEST(LineScan, TellsTextsWithOnlyCrLfLineEnds) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += std::string(static_cast<std::size_t>(i % 5), 'k') + "\r\n";
    }
    ASSERT_TRUE(onlyCrLfLineEnds(text));
    EXPECT_TRUE(onlyCrLfLineEnds(""));
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r') {
            continue;
        }
        for (const char* replaced : {"\r", "\n", "\n\r", "x\n"}) {
            std::string changed = text;
            changed.replace(at, 2, replaced);
            EXPECT_FALSE(onlyCrLfLineEnds(changed)) << at << " " << replaced;
        }
    }
}

}  // namespace
}  // namespace tessary
