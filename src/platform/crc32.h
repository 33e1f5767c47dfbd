#pragma once
// The CRC-32 of zlib (reflected polynomial 0xEDB88320, all ones in and out).

#include <cstddef>
#include <cstdint>

namespace tessary {

// The CRC continued over one more piece: crc32Update(crc32Update(0, a), b) is the CRC of a
// followed by b. Takes the fastest way this processor has.
std::uint32_t crc32Update(std::uint32_t crc, const char* data, std::size_t size);

// The two ways on their own, so that they can be held equal.
std::uint32_t crc32Portable(std::uint32_t crc, const char* data, std::size_t size);
// False where the processor lacks the carry-less multiplication (crc is left as it was).
bool crc32Folded(std::uint32_t& crc, const char* data, std::size_t size);

}  // namespace tessary
