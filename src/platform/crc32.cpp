#include "platform/crc32.h"

#include <array>

#ifdef TESSARY_HAVE_ZLIB
#include <zlib.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define TESSARY_CRC_CLMUL 1
#endif

namespace tessary {

namespace {

#ifndef TESSARY_HAVE_ZLIB
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        t[i] = c;
    }
    return t;
}
#endif

#ifdef TESSARY_CRC_CLMUL

// Folding: a 128-bit remainder followed by n more bits is worth, modulo the polynomial, its low
// half times x^(n+32)... and its high half times x^(n-32)..., bit-reflected. The factors for
// n = 512 (four lanes at a time) and n = 128 (one lane into the next).
constexpr long long kFold4Low = 0x154442bd4LL;
constexpr long long kFold4High = 0x1c6e41596LL;
constexpr long long kFold1Low = 0x1751997d0LL;
constexpr long long kFold1High = 0x0ccaa009eLL;

__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The register's value after all whole 16-byte blocks (at least four), as 16 bytes whose CRC from
// a zero register is that of the blocks; the bytes after them are left to the caller.
__attribute__((target("pclmul,sse2"))) std::size_t foldBlocks(std::uint32_t reg, const char* p,
                                                              std::size_t size, char (&out)[16]) {
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x1 = load(p + 16);
    __m128i x2 = load(p + 32);
    __m128i x3 = load(p + 48);
    std::size_t i = 64;
    const __m128i k4 = _mm_set_epi64x(kFold4High, kFold4Low);
    for (; i + 64 <= size; i += 64) {
        x0 = fold(x0, k4, load(p + i));
        x1 = fold(x1, k4, load(p + i + 16));
        x2 = fold(x2, k4, load(p + i + 32));
        x3 = fold(x3, k4, load(p + i + 48));
    }
    const __m128i k1 = _mm_set_epi64x(kFold1High, kFold1Low);
    __m128i x = fold(x0, k1, x1);
    x = fold(x, k1, x2);
    x = fold(x, k1, x3);
    for (; i + 16 <= size; i += 16) {
        x = fold(x, k1, load(p + i));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
    return i;
}

bool haveClmul() {
    static const bool have = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_PCLMUL) != 0 && (d & bit_SSE2) != 0;
    }();
    return have;
}

#endif

}  // namespace

std::uint32_t crc32Portable(std::uint32_t crc, const char* data, std::size_t size) {
#ifdef TESSARY_HAVE_ZLIB
    constexpr std::size_t kPiece = std::size_t{1} << 30;  // what one call of zlib takes
    for (; size > 0;) {
        const std::size_t n = size < kPiece ? size : kPiece;
        crc = static_cast<std::uint32_t>(
            ::crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n)));
        data += n;
        size -= n;
    }
    return crc;
#else
    static const auto table = makeCrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
#endif
}

bool crc32Folded(std::uint32_t& crc, const char* data, std::size_t size) {
#ifdef TESSARY_CRC_CLMUL
    if (!haveClmul()) {
        return false;
    }
    if (size < 64) {
        crc = crc32Portable(crc, data, size);
        return true;
    }
    char rest[16];
    const std::size_t done = foldBlocks(~crc, data, size, rest);
    // The folded register from zero is the CRC from all ones of the same bytes, inverted.
    crc = crc32Portable(crc32Portable(0xFFFFFFFFu, rest, sizeof rest), data + done, size - done);
    return true;
#else
    (void)crc;
    (void)data;
    (void)size;
    return false;
#endif
}

std::uint32_t crc32Update(std::uint32_t crc, const char* data, std::size_t size) {
    if (size >= 64 && crc32Folded(crc, data, size)) {
        return crc;
    }
    return crc32Portable(crc, data, size);
}

}  // namespace tessary
