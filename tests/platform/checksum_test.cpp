// The program's own script checksum: the CRC-32 of the script's lines, each ended by LF, without
// its "#CRC" lines, whatever line ends the file has.

#include "platform/checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace tessary {
namespace {

TEST(FileScriptChecksum, IsTheCrc32OfTheLinesWithoutChecksumLines) {
    const std::string big(70000, 'x');
    // Short lines past several pieces of the gathering, a checksum line among them.
    std::string many;
    for (int i = 0; i < 6000; ++i) {
        many += "Key" + std::to_string(i) + "=Value_" + std::to_string(i * 7) +
                (i % 3 == 0 ? "\n" : "\r\n") + (i == 4000 ? "#CRC 99\r\n" : "");
    }
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t value;  // zlib.crc32 of the lines, each ended by LF
    };
    const Case cases[] = {
        {"the check string", "123456789", -535726249},
        {"LF", "A\nB\n", 769761547},
        {"CR LF", "A\r\nB\r\n", 769761547},
        {"CR", "A\rB", 769761547},
        {"checksum lines left out", "#CRC 12\r\nA\r\n  #crc\r\nB", 769761547},
        {"a line longer than any buffer", big + "\r\ny", -659164101},
        {"many short lines", many, -1549658554},
        {"a long line after short ones", many + big, -2010698127},
        {"nothing but a checksum line: the CRC of nothing, 0, gives 1", "#CRC 5\r\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileScriptChecksum::compute(7, c.bytes), c.value) << c.what;
        // The seed does not change the value.
        EXPECT_EQ(FileScriptChecksum::compute(-1, c.bytes), c.value) << c.what;
    }
}

}  // namespace
}  // namespace tessary
