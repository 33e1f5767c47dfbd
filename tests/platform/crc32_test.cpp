// The CRC-32 both ways: folded with carry-less multiplications where the processor has them, and
// the portable one; each equal to the CRC a bit at a time.

#include "platform/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tessary {
namespace {

std::uint32_t crcBitwise(std::uint32_t crc, const char* data, std::size_t size) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(crc32Update(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32Update(0, "", 0), 0u);
    const std::string a(200, 'a');
    EXPECT_EQ(crc32Update(crc32Update(0, a.data(), 77), a.data() + 77, 123),
              crc32Update(0, a.data(), 200));
}

// Every length around the folding's steps (16-byte blocks, four at a time, the tail after them),
// at every alignment, from several registers.
TEST(Crc32, FoldedAndPortableEqualTheBitwiseCrc) {
    std::mt19937 random(28);
    std::string bytes(4200, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    std::uint32_t probe = 0;
    const bool folded = crc32Folded(probe, bytes.data(), 64);
    for (const std::uint32_t start : {0u, 1u, 0xFFFFFFFFu, 0x12345678u}) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            for (std::size_t size = 0; offset + size <= bytes.size(); size += size < 300 ? 1 : 61) {
                const char* data = bytes.data() + offset;
                const std::uint32_t want = crcBitwise(start, data, size);
                ASSERT_EQ(crc32Portable(start, data, size), want) << offset << " " << size;
                ASSERT_EQ(crc32Update(start, data, size), want) << offset << " " << size;
                std::uint32_t crc = start;
                if (folded) {
                    ASSERT_TRUE(crc32Folded(crc, data, size));
                    ASSERT_EQ(crc, want) << offset << " " << size;
                }
            }
        }
    }
    if (!folded) {
        GTEST_SKIP() << "no carry-less multiplication on this processor: the portable way only";
    }
}

}  // namespace
}  // namespace tessary
