// Feeds arbitrary bytes to the private-profile reader, and to the index the loaders read a section
// through, and compares a few reads with a plain reading of the rules, line by line: first section
// of the name, first key of the name, blanks and one pair of quotes removed, cut to the buffer.
//
// The input is the text, then a NUL and the reads: each a section and key name taken from the text
// or from the input, a default and a buffer size. Without the reads, the names of the text are
// read in turn.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "platform/profile.h"
#include "platform/profile_section.h"

namespace {

using tessary::fuzz::check;
using tessary::fuzz::trimmed;

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == text.npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The header's name, when the line is one.
std::optional<std::string_view> headerName(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[' || line.find(']') == line.npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, line.find(']') - 1));
}

// The raw value of the key, quotes still on, when the text has it.
std::optional<std::string_view> lookUp(const std::vector<std::string_view>& lines,
                                       std::string_view section, std::string_view key) {
    section = trimmed(section);
    key = trimmed(key);
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto name = headerName(lines[i++]);
        if (name && sameName(*name, section)) {
            break;
        }
        if (i == lines.size()) {
            return std::nullopt;
        }
    }
    for (; i < lines.size(); ++i) {
        if (headerName(lines[i])) {
            return std::nullopt;
        }
        const std::string_view line = trimmed(lines[i]);
        if (line.empty() || line.front() == ';' || line.find('=') == line.npos) {
            continue;
        }
        if (sameName(trimmed(line.substr(0, line.find('='))), key)) {
            return trimmed(line.substr(line.find('=') + 1));
        }
    }
    return std::nullopt;
}

std::string expected(std::optional<std::string_view> raw, std::string_view def,
                     std::size_t buffer) {
    std::string_view v;
    if (raw) {
        v = *raw;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
            v = v.substr(1, v.size() - 2);
        }
    } else {
        v = def;
        while (!v.empty() && v.back() == ' ') {
            v.remove_suffix(1);
        }
    }
    return std::string(v.substr(0, buffer == 0 ? 0 : buffer - 1));
}

// Names the text holds, so that most reads find something.
std::vector<std::string> namesIn(const std::vector<std::string_view>& lines) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size() && names.size() < 16; ++i) {
        if (auto header = headerName(lines[i])) {
            names.emplace_back(*header);
        } else if (lines[i].find('=') != lines[i].npos) {
            names.emplace_back(lines[i].substr(0, lines[i].find('=')));
        }
    }
    names.push_back("MACROS");
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [file, choices] = tessary::fuzz::splitInput(data, size);
    const tessary::ProfileText text{std::string(file)};
    const std::vector<std::string_view> lines = linesOf(text.bytes());
    const std::vector<std::string> names = namesIn(lines);

    auto read = [&](const std::string& section, const std::string& key, const std::string& def,
                    std::size_t buffer) {
        const auto raw = lookUp(lines, section, key);
        check(text.has(section, key) == raw.has_value());
        check(text.get(section, key, def, buffer) == expected(raw, def, buffer));
        // The loaders' index of a section gives what a script value read gives.
        check(tessary::SectionKeys(text, section).value(key) == expected(raw, "", 127));
    };
    if (choices.empty()) {
        for (std::size_t i = 0; i + 1 < names.size() && i < 4; ++i) {
            read(names[i], names[i + 1], "", 128);
        }
        return 0;
    }
    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(choices.data()), choices.size());
    auto pick = [&]() {
        if (in.ConsumeBool()) {
            return names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        }
        return in.ConsumeRandomLengthString(12);
    };
    for (int r = 0; r < 4 && in.remaining_bytes() > 0; ++r) {
        const std::string section = pick();
        const std::string key = pick();
        const std::string def = in.ConsumeRandomLengthString(8);
        read(section, key, def, in.ConsumeIntegralInRange<std::size_t>(0, 300));
    }
    return 0;
}
