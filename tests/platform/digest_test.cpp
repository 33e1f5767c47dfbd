// The digests that tell a script changed since its load and a backup copy from a damaged one.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/digest.h"

namespace tessary {
namespace {

std::string randomBytes(std::size_t size, std::mt19937_64& random) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// Lines of the kind the padded scripts have, `count` of them.
std::string scriptLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "Step" + std::to_string(i) + "=Prompt_" + std::to_string(i * 7) + ".wav\r\n";
    }
    return text;
}

using DigestFunction = std::string (*)(std::string_view);

class EachDigest : public ::testing::TestWithParam<DigestFunction> {};

// One byte changed anywhere, or one more at the end, or a NUL for nothing: another digest.
TEST_P(EachDigest, TellsEveryNearCopyApart) {
    const DigestFunction digestOf = GetParam();
    // Long enough for whole blocks of the wide digest and a part of one after them.
    const std::string lines = scriptLines(120);
    for (const std::string& script :
         {std::string("#CRC 17\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\nORDINAL_MENU_NEW= 10\r\n"),
          lines}) {
        const std::string digest = digestOf(script);
        EXPECT_EQ(digestOf(script), digest);
        for (std::size_t i = 0; i < script.size(); ++i) {
            for (const int bit : {0, 7}) {
                std::string changed = script;
                changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
                ASSERT_NE(digestOf(changed), digest) << i << " bit " << bit;
            }
        }
        EXPECT_NE(digestOf(script + " "), digest);
        EXPECT_NE(digestOf(script + std::string(1, '\0')), digest);
        EXPECT_NE(digestOf(script.substr(0, script.size() - 1)), digest);
    }
    EXPECT_NE(digestOf(""), digestOf(std::string(1, '\0')));
    EXPECT_NE(digestOf(std::string(64, '\0')), digestOf(std::string(65, '\0')));
}

// Parts of a text moved about give another digest: two lines swapped, two 64-byte pieces
// swapped, two 1024-byte pieces swapped (the sizes the wide digest takes at a time).
TEST_P(EachDigest, TellsPartsSwappedApart) {
    const DigestFunction digestOf = GetParam();
    std::mt19937_64 random(11);
    const std::string text = randomBytes(8192, random);
    const std::string digest = digestOf(text);
    for (const auto& [piece, first, second] :
         {std::tuple<std::size_t, std::size_t, std::size_t>{64, 0, 64},
          {64, 128, 960},
          {1024, 0, 1024},
          {1024, 2048, 6144},
          {8, 40, 48}}) {
        std::string swapped = text;
        swapped.replace(first, piece, text, second, piece);
        swapped.replace(second, piece, text, first, piece);
        EXPECT_NE(digestOf(swapped), digest) << piece << " at " << first << " and " << second;
    }
    // Two lines of the same length, one after the other.
    const std::string lines = scriptLines(100);
    const std::size_t line = lines.find("Step50=");
    const std::size_t next = lines.find("Step51=");
    std::string swapped = lines;
    swapped.replace(line, next - line, lines, next, next - line);
    swapped.replace(next, next - line, lines, line, next - line);
    ASSERT_NE(swapped, lines);
    EXPECT_NE(digestOf(swapped), digestOf(lines));
}

INSTANTIATE_TEST_SUITE_P(Digests, EachDigest, ::testing::Values(&quickDigest, &wideDigest),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Quick" : "Wide");
                         });

// The backup manifests hold quick digests: a manifest written by an earlier build must still
// match its copies.
TEST(QuickDigest, KeepsTheValuesManifestsHold) {
    EXPECT_EQ(quickDigest(""), "0:09d72551b8947ca3");
    EXPECT_EQ(quickDigest(std::string(1, '\0')), "1:b2bdc212b4f85bdb");
    EXPECT_EQ(quickDigest("#CRC 17\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\nORDINAL_MENU_NEW= 10\r\n"),
              "56:f04ab3892e26b5b9");
    const std::string lines = scriptLines(1000);
    ASSERT_EQ(lines.size(), 24730u);
    EXPECT_EQ(quickDigest(lines), "24730:5230705fb1886573");
}

// A word at a time and with each set of vector instructions, the wide digest is the same: at
// every length across its stripes and blocks, and wherever the bytes begin in memory.
TEST(WideDigest, IsTheSameEveryWayItIsMade) {
    std::mt19937_64 random(5);
    const std::string pool = randomBytes(5000, random);
    for (std::size_t size = 0; size <= 4200; size += size < 1100 ? 1 : 37) {
        for (const std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
            const std::string_view bytes(pool.data() + offset, size);
            const std::vector<std::string> ways = wideDigestEveryWay(bytes);
            ASSERT_FALSE(ways.empty());
            for (std::size_t way = 0; way < ways.size(); ++way) {
                ASSERT_EQ(ways[way], ways[0]) << "way " << way << ", " << size << " bytes";
            }
            ASSERT_EQ(wideDigest(bytes), ways[0]) << size;
        }
    }
}

}  // namespace
}  // namespace tessary
