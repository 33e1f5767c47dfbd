#include "platform/checksum.h"

#include <array>

#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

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
    static const auto table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A plain scan: find_first_of with a set looks each byte up in the set, which is slow on
        // large scripts.
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        std::string_view line(bytes.data() + start, end - start);
        if (!isChecksumLine(line)) {
            for (char ch : line) {
                crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
            }
            crc = table[(crc ^ '\n') & 0xFF] ^ (crc >> 8);
        }
        start = end;
        if (start < bytes.size() && bytes[start] == '\r') {
            ++start;
        }
        if (start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    crc ^= 0xFFFFFFFFu;
    auto value = static_cast<std::int32_t>(crc);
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
