#include "platform/checksum.h"

#include <array>
#include <cstring>

#ifdef TESSARY_HAVE_ZLIB
#include <zlib.h>
#endif

#include "platform/files.h"
#include "platform/line_scan.h"
#include "platform/text_case.h"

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

// The CRC-32 of zlib (reflected polynomial 0xEDB88320, all ones in and out), continued over one
// more piece: crc32Update(crc32Update(0, a), b) is the CRC of a followed by b.
std::uint32_t crc32Update(std::uint32_t crc, const char* data, std::size_t size) {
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

bool isChecksumLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line.size() - first >= 4 &&
           equalsIgnoreCase(line.substr(first, 4), "#CRC");
}

}  // namespace

// CRC-32 of the script's lines without their checksum lines and without line-end bytes, so the
// stamped value still verifies the file after its "#CRC" line was rewritten and whatever line ends
// it carries. The seed only guards the call; it does not change the value.
std::int32_t FileScriptChecksum::compute(std::int32_t /*seed*/, const std::string& bytes) {
    // The lines as the checksum sees them, each ended by LF, gathered a piece at a time: one CRC
    // over many lines runs much faster than one per (short) line, and a small piece stays in the
    // cache where a copy of the whole script would not.
    constexpr std::size_t kPiece = 64 * 1024;
    std::array<char, kPiece> piece;
    std::size_t used = 0;
    std::uint32_t crc = 0;
    const char* const text = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t start = 0;
    while (start < size) {
        const std::size_t end = lineEndAt(bytes, start);
        const std::size_t length = end - start;
        if (!isChecksumLine(std::string_view(text + start, length))) {
            if (used + length + 1 > kPiece) {
                crc = crc32Update(crc, piece.data(), used);
                used = 0;
            }
            if (length + 1 > kPiece) {
                crc = crc32Update(crc, text + start, length);
            } else {
                std::memcpy(piece.data() + used, text + start, length);
                used += length;
            }
            piece[used++] = '\n';
        }
        start = end;
        if (start < size && text[start] == '\r') {
            ++start;
        }
        if (start < size && text[start] == '\n') {
            ++start;
        }
    }
    auto value = static_cast<std::int32_t>(crc32Update(crc, piece.data(), used));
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
