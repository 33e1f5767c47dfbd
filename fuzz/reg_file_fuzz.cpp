// Registry export files come from outside: any bytes must parse without a fault, and the queries
// the program makes must answer consistently. A key brings its parents; key and value names match
// without regard to case (ASCII and Latin-1 letters) or trailing "\"; a DWORD reads as the four
// bytes it is stored as; a string never exceeds the query's buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_checks.h"
#include "platform/failure.h"
#include "platform/registry.h"

namespace {

using namespace tessary;
using tessary::fuzz::check;

constexpr Hive kMachine = Hive::LocalMachine;
// The key the program reads the server's installation from.
const char* const kProgramKey = "SOFTWARE\\Meridane\\CommServer\\1.0";

// The key paths the file names in its key lines, and the value names of its value lines
// (single-byte text only), so that the checks reach what the file holds; a few of each keep the run
// fast.
struct Named {
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

Named namedIn(std::string_view bytes) {
    Named named;
    std::size_t begin = 0;
    while (begin < bytes.size() && (named.keys.size() < 2 || named.values.size() < 2)) {
        std::size_t end = bytes.find('\n', begin);
        end = end == bytes.npos ? bytes.size() : end;
        const std::string_view line = bytes.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t slash = line.find('\\');
        const std::size_t close = line.rfind(']');
        if (!line.empty() && line.front() == '[' && slash != line.npos && close != line.npos &&
            slash < close && named.keys.size() < 2) {
            named.keys.emplace_back(line.substr(slash + 1, close - slash - 1));
        }
        const std::size_t equals = line.find("\"=");
        if (!line.empty() && line.front() == '"' && equals != line.npos && equals > 0 &&
            named.values.size() < 2) {
            named.values.emplace_back(line.substr(1, equals - 1));
        }
    }
    named.values.emplace_back();  // the default value
    return named;
}

// The same name in the other letter case, where the registry folds it.
std::string otherCase(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) {
                out[i + 1] = static_cast<char>(d + 0x20);
            } else if (d >= 0xA0 && d <= 0xBE && d != 0xB7) {
                out[i + 1] = static_cast<char>(d - 0x20);
            }
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        }
    }
    return out;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

void checkKey(const RegistryAPI& api, const std::string& key, const std::string& name) {
    const bool exists = api.bRegKeyExists(kMachine, key);
    check(api.bRegKeyExists(kMachine, otherCase(key)) == exists);
    check(api.bRegKeyExists(kMachine, key + "\\") == exists);
    const std::size_t slash = key.rfind('\\');
    if (exists && slash != std::string::npos && slash > 0) {
        check(api.bRegKeyExists(kMachine, key.substr(0, slash)));
    }
    if (!exists) {
        return;
    }
    const RegValue raw = api.vRegQueryValue(kMachine, key, name, kRegTypeBinary, Bytes{});
    const Bytes& bytes = std::get<Bytes>(raw);
    check(api.vRegQueryValue(kMachine, otherCase(key), otherCase(name), kRegTypeBinary, Bytes{}) ==
          raw);

    const std::uint32_t dword = api.queryDword(kMachine, key, name, 0xDEFA017u);
    if (dword != 0xDEFA017u) {
        check(bytes.size() == 4);
        check(dword == (bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                        static_cast<std::uint32_t>(bytes[3]) << 24));
    }
    const std::string text = api.queryString(kMachine, key, name, "\x01");
    if (text != "\x01") {
        check(characterCount(text) < 1024);
        check(text == std::string(bytes.begin(), bytes.end()));
    }
    bool refused = false;
    try {
        api.vRegQueryValue(kMachine, key, name, kRegTypeExpandString, RegValue(0u));
    } catch (const Failure&) {
        refused = true;
    }
    check(refused);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const RegistryAPI api(RegFileRegistry::fromBytes(bytes));
    Named named = namedIn(bytes);
    named.keys.emplace_back(kProgramKey);
    for (std::size_t i = 0; i < named.keys.size(); ++i) {
        checkKey(api, named.keys[i], named.values[i % named.values.size()]);
    }
    return 0;
}
