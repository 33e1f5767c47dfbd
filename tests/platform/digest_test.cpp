// The digests that tell a script changed since its load and a backup copy from a damaged one.

#include <gtest/gtest.h>

#include <string>

#include "platform/digest.h"

namespace tessary {
namespace {

TEST(Sha256, KnownValues) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the padding needs a second block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size();
    }
}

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
