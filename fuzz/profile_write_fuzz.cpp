// Feeds arbitrary bytes to the private-profile writer, then checks that a write reads back, touches
// only its own line, leaves every other key's value alone and is idempotent, and that the same
// writes applied together give the same bytes and results. A few writes per input keep the run
// fast; reads are checked by profile_read_fuzz.
//
// The input is the text, then a NUL and the writes: each a section and key name taken from the
// text or from the input, and a value.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_checks.h"
#include "platform/profile.h"

namespace {

using tessary::ProfileText;
using tessary::ProfileWrite;
using tessary::WriteResult;
using tessary::fuzz::check;
using tessary::fuzz::trimmed;

std::string normalName(std::string_view s) {
    std::string n(trimmed(s));
    for (char& c : n) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return n;
}

// What a value written as given reads back as.
std::string readsAs(std::string_view value) {
    std::string_view v = trimmed(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

bool refused(std::string_view section, std::string_view key, std::string_view value) {
    constexpr std::string_view breaks("\r\n\0", 3);
    auto has = [&](std::string_view s) { return s.find_first_of(breaks) != s.npos; };
    std::string_view k = trimmed(key);
    return has(section) || has(key) || has(value) || trimmed(section).find(']') != k.npos ||
           k.find('=') != k.npos || (!k.empty() && (k.front() == '[' || k.front() == ';'));
}

// Names the text seems to hold, so that writes hit existing sections and keys.
std::vector<std::string> namesIn(const std::string& bytes) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < bytes.size() && names.size() < 2) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string_view line = trimmed(std::string_view(bytes).substr(pos, end - pos));
        if (!line.empty() && line.front() == '[') {
            names.emplace_back(
                line.substr(1, line.find(']') == line.npos ? line.npos : line.find(']') - 1));
        } else if (line.find('=') != line.npos) {
            names.emplace_back(line.substr(0, line.find('=')));
        }
        pos = end + 1;
    }
    names.push_back("MACROS");
    names.push_back("menu_new");
    return names;
}

std::string pickName(FuzzedDataProvider& in, const std::vector<std::string>& names) {
    if (in.ConsumeBool()) {
        return names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
    }
    return in.ConsumeRandomLengthString(12);
}

// The bytes that differ between before and after, taken in before, hold no line end: every other
// line stays as it was.
void checkOneLineChanged(const std::string& before, const std::string& after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    std::string_view removed =
        std::string_view(before).substr(prefix, before.size() - prefix - suffix);
    check(removed.find_first_of("\r\n") == removed.npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [file, choices] = tessary::fuzz::splitInput(data, size);
    ProfileText text{std::string(file)};
    FuzzedDataProvider in(reinterpret_cast<const uint8_t*>(choices.data()), choices.size());
    const std::vector<std::string> names = namesIn(text.bytes());
    // The value of every pair of names, kept up to date write by write.
    std::vector<std::string> values;
    for (const auto& s : names) {
        for (const auto& k : names) {
            values.push_back(text.get(s, k, "\x01", 100000));
        }
    }

    std::vector<ProfileWrite> writes;
    std::vector<bool> applied;
    for (int op = 0; op < 3 && in.remaining_bytes() > 0; ++op) {
        const std::string section = pickName(in, names);
        const std::string key = pickName(in, names);
        const std::string value = in.ConsumeRandomLengthString(40);
        const std::string before = text.bytes();

        const WriteResult r = text.set(section, key, value);
        writes.push_back({section, key, value});
        applied.push_back(r.ok);
        check(r.ok == !refused(section, key, value));
        if (!r.ok) {
            check(text.bytes() == before);
            continue;
        }
        check(text.has(section, key));
        check(text.get(section, key, "\x01", 100000) == readsAs(value));
        checkOneLineChanged(before, text.bytes());
        std::size_t i = 0;
        for (const auto& s : names) {
            for (const auto& k : names) {
                std::string now = text.get(s, k, "\x01", 100000);
                if (normalName(s) != normalName(section) || normalName(k) != normalName(key)) {
                    check(now == values[i]);
                }
                values[i++] = std::move(now);
            }
        }
        ProfileText again = text;
        check(again.set(section, key, value).ok && again.bytes() == text.bytes());
    }

    ProfileText together{std::string(file)};
    const std::vector<WriteResult> results = together.setAll(writes);
    check(together.bytes() == text.bytes());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        check(results[i].ok == applied[i]);
    }
    return 0;
}
