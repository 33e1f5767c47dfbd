#include "platform/digest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TESSARY_DIGEST_SSE2 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESSARY_DIGEST_AVX2 1
#endif

namespace tessary {

namespace {

constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;

constexpr std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h ^= word;
    h *= kOdd;
    return h ^ (h >> 29);
}

constexpr std::uint64_t avalanche(std::uint64_t h) {
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    return h ^ (h >> 32);
}

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::string digestText(std::size_t size, std::uint64_t h) {
    char text[40];
    std::snprintf(text, sizeof text, "%zu:%016llx", size, static_cast<unsigned long long>(h));
    return text;
}

// The wide digest takes 64 bytes (eight words) at a time and adds the product of each word's
// halves, the word mixed with a key, into one lane, and the word itself into its neighbour: the
// multiplications of a stripe are independent of each other and of the stripe before, so that
// they run as fast as the processor multiplies. The keys move one word with every stripe of a
// block of sixteen, so that stripes swapped within a block give other sums; the lanes are
// scrambled after every block, so that blocks swapped give others too.
constexpr int kLanes = 8;
constexpr std::size_t kStripe = 64;
constexpr int kStripesPerBlock = 16;
constexpr std::size_t kBlock = kStripe * kStripesPerBlock;
constexpr std::uint64_t kScramblePrime = 0x9e3779b1ULL;

struct WideKeys {
    std::uint64_t stripe[kLanes + kStripesPerBlock - 1];
    std::uint64_t tail[kLanes];
    std::uint64_t scramble[kLanes];
    std::uint64_t start[kLanes];
};

constexpr WideKeys makeWideKeys() {
    WideKeys keys{};
    std::uint64_t state = 0x243f6a8885a308d3ULL;
    const auto next = [&state] {
        state += kOdd;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    };
    for (std::uint64_t& k : keys.stripe) {
        k = next();
    }
    for (std::uint64_t& k : keys.tail) {
        k = next();
    }
    for (std::uint64_t& k : keys.scramble) {
        k = next();
    }
    for (std::uint64_t& k : keys.start) {
        k = next();
    }
    return keys;
}

constexpr WideKeys kWideKeys = makeWideKeys();

void accumulatePortable(std::uint64_t (&acc)[kLanes], const char* stripe,
                        const std::uint64_t* key) {
    for (int j = 0; j < kLanes; ++j) {
        const std::uint64_t d = word(stripe + 8 * j);
        const std::uint64_t dk = d ^ key[j];
        acc[j ^ 1] += d;
        acc[j] += (dk & 0xffffffffULL) * (dk >> 32);
    }
}

void scramblePortable(std::uint64_t (&acc)[kLanes]) {
    for (int j = 0; j < kLanes; ++j) {
        std::uint64_t a = acc[j];
        a ^= a >> 47;
        a ^= kWideKeys.scramble[j];
        acc[j] = a * kScramblePrime;
    }
}

// The whole blocks, then the whole stripes after them; returns where the bytes left begin.
std::size_t stripesPortable(std::uint64_t (&acc)[kLanes], const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int s = 0; s < kStripesPerBlock; ++s) {
            accumulatePortable(acc, p + i + kStripe * s, kWideKeys.stripe + s);
        }
        scramblePortable(acc);
    }
    for (int s = 0; i + kStripe <= n; i += kStripe, ++s) {
        accumulatePortable(acc, p + i, kWideKeys.stripe + s);
    }
    return i;
}

#ifdef TESSARY_DIGEST_SSE2

// The same as the portable lanes, two to a register.
std::size_t stripesSse2(std::uint64_t (&lanes)[kLanes], const char* p, std::size_t n) {
    __m128i acc[4];
    for (int v = 0; v < 4; ++v) {
        acc[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 2 * v));
    }
    const __m128i prime = _mm_set1_epi64x(static_cast<long long>(kScramblePrime));
    std::size_t i = 0;
    int s = 0;
    while (i + kStripe <= n) {
        for (int v = 0; v < 4; ++v) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * v));
            const __m128i key =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWideKeys.stripe + s + 2 * v));
            const __m128i dk = _mm_xor_si128(d, key);
            const __m128i high = _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1));
            acc[v] = _mm_add_epi64(acc[v], _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
            acc[v] = _mm_add_epi64(acc[v], _mm_mul_epu32(dk, high));
        }
        i += kStripe;
        if (++s == kStripesPerBlock) {
            for (int v = 0; v < 4; ++v) {
                __m128i a = acc[v];
                a = _mm_xor_si128(a, _mm_srli_epi64(a, 47));
                a = _mm_xor_si128(
                    a,
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWideKeys.scramble + 2 * v)));
                const __m128i low = _mm_mul_epu32(a, prime);
                const __m128i high = _mm_mul_epu32(_mm_srli_epi64(a, 32), prime);
                acc[v] = _mm_add_epi64(low, _mm_slli_epi64(high, 32));
            }
            s = 0;
        }
    }
    for (int v = 0; v < 4; ++v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2 * v), acc[v]);
    }
    return i;
}

#endif

#ifdef TESSARY_DIGEST_AVX2

// The same four lanes to a register, for the processors that have them (most since 2013). No
// lambdas here: they would not take this function's instruction set.
__attribute__((target("avx2"))) std::size_t stripesAvx2(std::uint64_t (&lanes)[kLanes],
                                                        const char* p, std::size_t n) {
    __m256i acc[2];
    for (int v = 0; v < 2; ++v) {
        acc[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 4 * v));
    }
    const __m256i prime = _mm256_set1_epi64x(static_cast<long long>(kScramblePrime));
    std::size_t i = 0;
    int s = 0;
    while (i + kStripe <= n) {
        for (int v = 0; v < 2; ++v) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32 * v));
            const __m256i key =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kWideKeys.stripe + s + 4 * v));
            const __m256i dk = _mm256_xor_si256(d, key);
            const __m256i high = _mm256_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1));
            acc[v] = _mm256_add_epi64(acc[v], _mm256_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
            acc[v] = _mm256_add_epi64(acc[v], _mm256_mul_epu32(dk, high));
        }
        i += kStripe;
        if (++s == kStripesPerBlock) {
            for (int v = 0; v < 2; ++v) {
                __m256i a = acc[v];
                a = _mm256_xor_si256(a, _mm256_srli_epi64(a, 47));
                a = _mm256_xor_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                            kWideKeys.scramble + 4 * v)));
                const __m256i low = _mm256_mul_epu32(a, prime);
                const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), prime);
                acc[v] = _mm256_add_epi64(low, _mm256_slli_epi64(high, 32));
            }
            s = 0;
        }
    }
    for (int v = 0; v < 2; ++v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 4 * v), acc[v]);
    }
    return i;
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

#endif

enum class Way { Words, Sse2, Avx2 };

std::uint64_t wideHash(std::string_view bytes, Way way) {
    std::uint64_t acc[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        acc[j] = kWideKeys.start[j];
    }
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    switch (way) {
#ifdef TESSARY_DIGEST_AVX2
        case Way::Avx2:
            i = stripesAvx2(acc, p, n);
            break;
#endif
#ifdef TESSARY_DIGEST_SSE2
        case Way::Sse2:
            i = stripesSse2(acc, p, n);
            break;
#endif
        default:
            i = stripesPortable(acc, p, n);
            break;
    }
    // The last bytes as a stripe of their own, filled with zeros: the length tells them apart.
    if (i < n) {
        char last[kStripe] = {};
        std::memcpy(last, p + i, n - i);
        accumulatePortable(acc, last, kWideKeys.tail);
    }
    std::uint64_t h = mix(0x452821e638d01377ULL, n * kOdd);
    for (const std::uint64_t lane : acc) {
        h = mix(h, lane);
    }
    return avalanche(h);
}

}  // namespace

std::string quickDigest(std::string_view bytes) {
    // Four lanes of eight bytes, so that the multiplications of one step do not wait for each
    // other; the length is in the digest too. The lanes are kept in registers of their own:
    // an array of them is made into slow emulated vector multiplications.
    std::uint64_t a = 0x2545f4914f6cdd1dULL;
    std::uint64_t b = 0x6a09e667f3bcc908ULL;
    std::uint64_t c = 0xbb67ae8584caa73bULL;
    std::uint64_t d = 0x3c6ef372fe94f82bULL ^ (bytes.size() * kOdd);
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = mix(a, word(p + i));
        b = mix(b, word(p + i + 8));
        c = mix(c, word(p + i + 16));
        d = mix(d, word(p + i + 24));
    }
    std::uint64_t* const lanes[3] = {&a, &b, &c};
    for (int lane = 0; i + 8 <= n; i += 8, ++lane) {
        *lanes[lane] = mix(*lanes[lane], word(p + i));
    }
    std::uint64_t tail = 0;
    if (i < n) {
        std::memcpy(&tail, p + i, n - i);
    }
    std::uint64_t h = mix(a, tail ^ 0xff);
    h = mix(h, b);
    h = mix(h, c);
    h = mix(h, d);
    return digestText(n, avalanche(h));
}

std::string wideDigest(std::string_view bytes) {
#if defined(TESSARY_DIGEST_AVX2)
    const Way way = haveAvx2() ? Way::Avx2 : Way::Sse2;
#elif defined(TESSARY_DIGEST_SSE2)
    const Way way = Way::Sse2;
#else
    const Way way = Way::Words;
#endif
    return digestText(bytes.size(), wideHash(bytes, way));
}

std::vector<std::string> wideDigestEveryWay(std::string_view bytes) {
    std::vector<std::string> out{digestText(bytes.size(), wideHash(bytes, Way::Words))};
#ifdef TESSARY_DIGEST_SSE2
    out.push_back(digestText(bytes.size(), wideHash(bytes, Way::Sse2)));
#endif
#ifdef TESSARY_DIGEST_AVX2
    if (haveAvx2()) {
        out.push_back(digestText(bytes.size(), wideHash(bytes, Way::Avx2)));
    }
#endif
    return out;
}

}  // namespace tessary
