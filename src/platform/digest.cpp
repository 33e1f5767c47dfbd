#include "platform/digest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tessary {

std::string quickDigest(std::string_view bytes) {
    constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
    // Four lanes of eight bytes, so that the multiplications of one step do not wait for each
    // other; the length is in the digest too.
    std::uint64_t lanes[4] = {0x2545f4914f6cdd1dULL, 0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL,
                              0x3c6ef372fe94f82bULL ^ (bytes.size() * kOdd)};
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        h ^= word;
        h *= kOdd;
        return h ^ (h >> 29);
    };
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, 32);
        for (int k = 0; k < 4; ++k) {
            lanes[k] = mix(lanes[k], words[k]);
        }
    }
    int lane = 0;
    for (; i + 8 <= bytes.size(); i += 8, ++lane) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        lanes[lane] = mix(lanes[lane], word);
    }
    std::uint64_t tail = 0;
    if (i < bytes.size()) {
        std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    }
    std::uint64_t h = mix(lanes[0], tail ^ 0xff);
    for (int k = 1; k < 4; ++k) {
        h = mix(h, lanes[k]);
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    h ^= h >> 32;
    char text[40];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(h));
    return text;
}

}  // namespace tessary
