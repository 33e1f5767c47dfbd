#include "platform/checksum.h"

#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/crc32.h"
#include "platform/files.h"
#include "platform/line_scan.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// The bytes the checksum covers, gathered a piece at a time: one CRC over many lines runs much
// faster than one per (short) line, and a small piece stays in the cache where a copy of the
// whole script would not.
class GatheredCrc {
public:
    void add(const char* data, std::size_t size) {
        if (m_used + size > kPiece) {
            flush();
        }
        if (size > kPiece) {
            m_crc = crc32Update(m_crc, data, size);
            return;
        }
        std::memcpy(m_piece.data() + m_used, data, size);
        m_used += size;
    }
    void add(char c) { add(&c, 1); }
    // The bytes without their CRs, eight at a time. Each word is stored whole and the place
    // moved on by what it keeps, so no load waits for the one before it.
    void addWithoutCr(const char* data, std::size_t size) {
        std::size_t i = 0;
#ifdef __SSE2__
        // Sixteen at a time where the vector instructions are there. A piece with at most one CR
        // is stored whole, and the bytes after the CR stored again from the text one place on;
        // the second store reaches past the piece, so the text must go on for 17 bytes more.
        const __m128i crs = _mm_set1_epi8('\r');
        for (; i + 33 <= size; i += 16) {
            if (m_used + 32 > kPiece) {
                flush();
            }
            char* out = m_piece.data() + m_used;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            auto cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            if ((cr & (cr - 1)) == 0) {
                const auto at = static_cast<unsigned>(std::countr_zero(cr | 0x10000u));  // 16: none
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(out + at),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + at + 1)));
                m_used += 16 - static_cast<unsigned>(cr != 0);
                continue;
            }
            // Short lines: the bytes after each CR stored again behind those kept before it.
            unsigned from = 0;  // the first byte of the piece not yet in place
            for (; cr != 0; cr &= cr - 1) {
                const auto at = static_cast<unsigned>(std::countr_zero(cr));
                out += at - from;
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(out),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + at + 1)));
                from = at + 1;
            }
            out += 16 - from;
            m_used = static_cast<std::size_t>(out - m_piece.data());
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 8 <= size; i += 8) {
                if (m_used + 8 > kPiece) {
                    flush();
                }
                std::uint64_t word;
                std::memcpy(&word, data + i, 8);
                char* out = m_piece.data() + m_used;
                std::uint64_t cr = bytesEqualTo(word, '\r');
                if ((cr & (cr - 1)) == 0) {
                    // At most one CR, as in all but the shortest lines: the bytes after it are
                    // stored behind the ones before it, without a branch to mispredict.
                    const unsigned at = static_cast<unsigned>(std::countr_zero(cr)) / 8;  // 8: none
                    const std::uint64_t rest = ((word >> (4 * at)) >> (4 * at)) >> 8;
                    std::memcpy(out, &word, 8);
                    std::memcpy(out + at, &rest, 8);
                    out += 8 - static_cast<unsigned>(cr != 0);
                    m_used = static_cast<std::size_t>(out - m_piece.data());
                    continue;
                }
                unsigned from = 0;  // the first byte of the word not stored yet
                for (; cr != 0; cr &= cr - 1) {
                    const unsigned at = static_cast<unsigned>(std::countr_zero(cr)) / 8;
                    const std::uint64_t rest = word >> (8 * from);
                    std::memcpy(out, &rest, 8);
                    out += at - from;
                    from = at + 1;
                }
                if (from < 8) {
                    const std::uint64_t rest = word >> (8 * from);
                    std::memcpy(out, &rest, 8);
                    out += 8 - from;
                }
                m_used = static_cast<std::size_t>(out - m_piece.data());
            }
        }
        for (; i < size; ++i) {
            if (data[i] != '\r') {
                add(data[i]);
            }
        }
    }
    std::uint32_t value() {
        flush();
        return m_crc;
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    void flush() {
        m_crc = crc32Update(m_crc, m_piece.data(), m_used);
        m_used = 0;
    }
    // Room behind the piece for a word stored whole.
    std::array<char, kPiece + 16> m_piece;
    std::size_t m_used = 0;
    std::uint32_t m_crc = 0;
};

}  // namespace

// CRC-32 of the script's lines without their checksum lines and without line-end bytes, so the
// stamped value still verifies the file after its "#CRC" line was rewritten and whatever line ends
// it carries. The seed only guards the call; it does not change the value.
std::int32_t FileScriptChecksum::compute(std::int32_t /*seed*/, const std::string& bytes) {
    // The lines as the checksum sees them, each ended by LF.
    GatheredCrc crc;
    const char* const text = bytes.data();
    const std::size_t size = bytes.size();
    if (onlyCrLfLineEnds(bytes)) {
        // Those are the text without its CRs, less the checksum lines; each begins, after
        // blanks, with a '#', which the rest of a script seldom holds.
        std::size_t from = 0;
        for (std::size_t at = bytes.find('#'); at != std::string::npos;
             at = bytes.find('#', at + 1)) {
            std::size_t start = at;
            while (start > 0 && text[start - 1] == ' ') {
                --start;
            }
            const std::size_t end = lineEndAt(bytes, at);
            if ((start > 0 && text[start - 1] != '\n') ||
                !isChecksumLine(std::string_view(text + start, end - start))) {
                continue;
            }
            crc.addWithoutCr(text + from, start - from);
            from = end + 2;
            at = end;
        }
        crc.addWithoutCr(text + from, size - from);
    } else {
        std::size_t start = 0;
        while (start < size) {
            const std::size_t end = lineEndAt(bytes, start);
            if (!isChecksumLine(std::string_view(text + start, end - start))) {
                crc.add(text + start, end - start);
                crc.add('\n');
            }
            start = end;
            if (start < size && text[start] == '\r') {
                ++start;
            }
            if (start < size && text[start] == '\n') {
                ++start;
            }
        }
    }
    const auto value = static_cast<std::int32_t>(crc.value());
    return value == 0 ? 1 : value;
}

std::int32_t FileScriptChecksum::checksum(std::int32_t seed, const std::string& path) {
    std::string bytes;
    if (!readBytes(path, bytes)) {
        return 0;
    }
    return compute(seed, bytes);
}

}  // namespace tessary
