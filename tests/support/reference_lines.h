#pragma once
// A script's lines found the slow, plain way, for the tests of the fast scans: lines end at CR
// LF, LF or a lone CR; a checksum line begins, after blanks, with "#CRC" in any letter case.

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace tessary::test {

struct ReferenceLine {
    std::string text;  // without its line end
    bool checksum = false;
};

inline std::vector<ReferenceLine> referenceLines(const std::string& bytes) {
    std::vector<ReferenceLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        ReferenceLine line{bytes.substr(start, end - start)};
        const std::size_t first = line.text.find_first_not_of(' ');
        std::string mark = first == std::string::npos ? "" : line.text.substr(first, 4);
        for (char& c : mark) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        line.checksum = mark == "#CRC";
        lines.push_back(std::move(line));
        if (end == bytes.size()) {
            break;
        }
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

}  // namespace tessary::test
