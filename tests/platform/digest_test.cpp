// The digest that tells a script changed since its load and a backup copy from a damaged one.

#include <gtest/gtest.h>

#include <string>

#include "platform/digest.h"

namespace tessary {
namespace {

// One byte changed anywhere, or one more at the end, or a NUL for nothing: another digest.
TEST(QuickDigest, TellsEveryNearCopyApart) {
    const std::string script = "#CRC 17\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\nORDINAL_MENU_NEW= 10\r\n";
    const std::string digest = quickDigest(script);
    EXPECT_EQ(quickDigest(script), digest);
    for (std::size_t i = 0; i < script.size(); ++i) {
        std::string changed = script;
        changed[i] = static_cast<char>(changed[i] ^ 1);
        EXPECT_NE(quickDigest(changed), digest) << i;
    }
    EXPECT_NE(quickDigest(script + " "), digest);
    EXPECT_NE(quickDigest(script + std::string(1, '\0')), digest);
    EXPECT_NE(quickDigest(""), quickDigest(std::string(1, '\0')));
}

}  // namespace
}  // namespace tessary
