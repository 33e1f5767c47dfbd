// The program's own script checksum: the CRC-32 of the script's lines, each ended by LF, without
// its "#CRC" lines, whatever line ends the file has.

#include "platform/checksum.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/reference_lines.h"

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

// The lines, each ended by LF, without the checksum lines; and their CRC-32 a bit at a time.
std::string linesOf(const std::string& bytes) {
    std::string lines;
    for (const test::ReferenceLine& line : test::referenceLines(bytes)) {
        if (!line.checksum) {
            lines += line.text + "\n";
        }
    }
    return lines;
}

std::int32_t bitwiseCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    const auto value = static_cast<std::int32_t>(~crc);
    return value == 0 ? 1 : value;
}

TEST(FileScriptChecksum, EqualsTheCrcOfTheLinesOnMixedAndCrLfTexts) {
    const std::vector<std::string> pieces = {"\r\n",    "\r\n",  "\n",  "\r", "\r\r\n",       "A=1",
                                             "#CRC 12", " #cRc", "#CR", " ",  "Key_12345=abc"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Now and then long enough to fill several pieces of the gathering.
        const int count = round % 50 == 0 ? 20000 : round % 17;
        for (int n = count; n > 0; --n) {
            bytes += pieces[pick(random)];
        }
        if (round % 2 == 0) {
            // Every line ended by CR LF, as the server's tools write them.
            std::string crLf;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\r' || bytes[i] == '\n') {
                    crLf += "\r\n";
                    i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
                } else {
                    crLf += bytes[i];
                }
            }
            bytes = crLf + (round % 4 == 0 ? "#CRC 3\r\n" : "");
        }
        ASSERT_EQ(FileScriptChecksum::compute(1, bytes), bitwiseCrc(linesOf(bytes)))
            << ::testing::PrintToString(bytes.substr(0, 200));
    }
}

}  // namespace
}  // namespace tessary
