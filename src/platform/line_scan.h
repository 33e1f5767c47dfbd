#pragma once
// Lines end at CR, LF or CR LF, as the server's profile reader has them.

#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tessary {

// Where the line that starts at `from` ends: its first CR or LF, or the end of the text. Found by
// memchr, which looks at many bytes at a time: scripts are scanned whole on every save. The search
// goes a window at a time, so that a text whose lines end with only one of the two characters is
// not searched to its end for the other at every line.
inline std::size_t lineEndAt(std::string_view text, std::size_t from) {
    constexpr std::size_t window = 256;
    const char* const base = text.data();
    const std::size_t size = text.size();
    for (std::size_t at = from; at < size; at += window) {
        const std::size_t length = size - at < window ? size - at : window;
        const void* lf = std::memchr(base + at, '\n', length);
        const std::size_t limit =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : at + length;
        if (const void* cr = std::memchr(base + at, '\r', limit - at)) {
            return static_cast<std::size_t>(static_cast<const char*>(cr) - base);
        }
        if (lf) {
            return limit;
        }
    }
    return size;
}

// How many bytes the two texts begin with in common: a block at a time by memcmp while whole
// blocks agree, then byte by byte.
inline std::size_t commonPrefixLength(std::string_view a, std::string_view b) {
    constexpr std::size_t block = 256;
    const std::size_t room = a.size() < b.size() ? a.size() : b.size();
    std::size_t n = 0;
    while (n + block <= room && std::memcmp(a.data() + n, b.data() + n, block) == 0) {
        n += block;
    }
    while (n < room && a[n] == b[n]) {
        ++n;
    }
    return n;
}

// The high bit of each byte of `word` that equals `c`, no other bit.
inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char c) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = word ^ (0x0101010101010101ull * c);
    return ~(((x & kLow7) + kLow7) | x) & ~kLow7;
}

// Whether every line of the text ends with CR LF and no CR or LF stands alone: the text then
// needs no line end rewritten. Eight bytes at a time, since it looks at every byte of a script.
inline bool onlyCrLfLineEnds(std::string_view text) {
    const std::size_t size = text.size();
    if (size == 0) {
        return true;
    }
    const char* const p = text.data();
    if (p[0] == '\n' || p[size - 1] != '\n') {
        return false;
    }
    // An LF exactly where a CR is before it, at every place from the second byte on.
    std::uint64_t apart = 0;
    std::size_t i = 1;
#ifdef __SSE2__
    {
        const __m128i feeds = _mm_set1_epi8('\n');
        const __m128i crs = _mm_set1_epi8('\r');
        __m128i differ = _mm_setzero_si128();
        for (; i + 16 <= size; i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            differ = _mm_or_si128(
                differ, _mm_xor_si128(_mm_cmpeq_epi8(here, feeds), _mm_cmpeq_epi8(before, crs)));
        }
        apart = static_cast<std::uint64_t>(_mm_movemask_epi8(differ));
    }
#endif
    for (; i + 8 <= size; i += 8) {
        std::uint64_t here;
        std::uint64_t before;
        std::memcpy(&here, p + i, 8);
        std::memcpy(&before, p + i - 1, 8);
        apart |= bytesEqualTo(here, '\n') ^ bytesEqualTo(before, '\r');
    }
    for (; i < size; ++i) {
        apart |= static_cast<std::uint64_t>((p[i] == '\n') != (p[i - 1] == '\r'));
    }
    return apart == 0;
}

}  // namespace tessary
