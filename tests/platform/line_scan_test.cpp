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

}  // namespace
}  // namespace tessary
