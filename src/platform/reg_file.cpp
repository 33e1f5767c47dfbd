// The registry on Linux: the keys of a registry export file, as the registry editor writes them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/text_case.h"

namespace tessary {

struct RegFileRegistry::Store {
    struct Value {
        std::uint32_t type = 0;
        Bytes bytes;
    };
    using Values = std::map<std::string, Value>;  // by folded value name
    // A key holds its subkeys, so a listed key brings its parents with it, as in the registry.
    struct Key {
        Values values;
        std::map<std::string, std::unique_ptr<Key>> subkeys;  // by folded name
    };
    Key hive;
    bool isExport = false;  // began with one of the two headers
};

namespace {

using Store = RegFileRegistry::Store;

constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// Key and value names compare without regard to case. Besides ASCII, the Latin-1 letters are
// folded, so that names exported from a Western code page match however they are spelled.
std::string foldCase(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0xBF) {
                if (d <= 0x9E && d != 0x97) {  // U+00C0..U+00DE except the multiplication sign
                    out[i + 1] = static_cast<char>(d + 0x20);
                }
                ++i;
            }
        } else {
            out[i] = asciiLower(out[i]);
        }
    }
    return out;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// The registry's own limits: a key name has at most 255 characters, the tree at most 512 levels.
constexpr std::size_t kMaxKeyNameChars = 255;
constexpr std::size_t kMaxKeyDepth = 512;

// The folded names along a key path: "SOFTWARE\Meridane\" and "software\meridane" name the
// same key. A path with an empty part (leading or doubled "\") or beyond the limits names no key.
std::optional<std::vector<std::string>> keyPathFor(std::string_view path) {
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('\\');
        const std::string_view name = path.substr(0, slash);
        if (name.empty() || characterCount(name) > kMaxKeyNameChars ||
            names.size() == kMaxKeyDepth) {
            return std::nullopt;
        }
        names.push_back(foldCase(name));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return names;
}

const Store::Key* findKey(const Store& store, const std::string& path) {
    const auto names = keyPathFor(path);
    if (!names) {
        return nullptr;
    }
    const Store::Key* key = &store.hive;
    for (const auto& name : *names) {
        const auto sub = key->subkeys.find(name);
        if (sub == key->subkeys.end()) {
            return nullptr;
        }
        key = sub->second.get();
    }
    return key;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = asciiLower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// 1 to 8 hexadecimal digits, nothing else.
std::optional<std::uint32_t> parseHex32(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return value;
}

// "aa,bb, cc," : bytes of one or two hexadecimal digits between commas.
std::optional<Bytes> parseHexList(std::string_view list) {
    Bytes bytes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view token = trimmed(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (token.empty()) {
            continue;  // the comma before a line break, or a stray one
        }
        if (token.size() > 2) {
            return std::nullopt;
        }
        const auto value = parseHex32(token);
        if (!value) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    return bytes;
}

// A quoted text with the escapes \\ and \" from just after its opening quote; `s` is left after
// the closing quote. Another character after a backslash is kept with its backslash.
std::optional<std::string> parseQuoted(std::string_view& s) {
    std::string text;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            text += s[i + 1];
            i += 2;
            continue;
        }
        text += c;
        ++i;
    }
    return std::nullopt;  // no closing quote
}

// A string value ends at its first NUL, as a reader of the registry sees it.
std::string cutAtNul(std::string text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

Bytes toBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class Parser {
public:
    Parser(Store& store, bool unicodeFile) : m_store(store), m_unicode(unicodeFile) {}

    void run(const std::vector<std::string_view>& lines, std::size_t first) {
        for (std::size_t i = first; i < lines.size(); ++i) {
            const std::string_view line = trimmed(lines[i]);
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                keyLine(line);
            } else if (line.front() == '"' || line.front() == '@') {
                valueLine(lines, i);
            }
            // Anything else is not a line of an export: skipped.
        }
    }

private:
    void keyLine(std::string_view line) {
        m_current = nullptr;  // values after a key line that is not understood go nowhere
        if (line.size() < 2 || line.back() != ']') {
            return;
        }
        std::string_view path = line.substr(1, line.size() - 2);
        const bool remove = !path.empty() && path.front() == '-';
        if (remove) {
            path.remove_prefix(1);
        }
        const std::size_t slash = path.find('\\');
        const std::string_view hive = path.substr(0, slash);
        if (!equalsIgnoreCase(hive, "HKEY_LOCAL_MACHINE") && !equalsIgnoreCase(hive, "HKLM")) {
            return;  // only the machine's keys are read
        }
        const auto key = keyPathFor(slash == std::string_view::npos ? std::string_view()
                                                                    : path.substr(slash + 1));
        if (!key) {
            return;
        }
        if (remove) {
            removeTree(*key);
        } else {
            m_current = &addKey(*key);
        }
    }

    Store::Values& addKey(const std::vector<std::string>& names) {
        Store::Key* key = &m_store.hive;
        for (const auto& name : names) {
            auto& sub = key->subkeys[name];
            if (!sub) {
                sub = std::make_unique<Store::Key>();
            }
            key = sub.get();
        }
        return key->values;
    }

    // Deletes the key with everything below it.
    void removeTree(const std::vector<std::string>& names) {
        if (names.empty()) {
            return;  // a hive cannot be deleted
        }
        Store::Key* parent = &m_store.hive;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            const auto sub = parent->subkeys.find(names[i]);
            if (sub == parent->subkeys.end()) {
                return;
            }
            parent = sub->second.get();
        }
        parent->subkeys.erase(names.back());
    }

    void valueLine(const std::vector<std::string_view>& lines, std::size_t& index) {
        std::string_view rest = trimmed(lines[index]);
        std::string name;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            rest.remove_prefix(1);
            auto quoted = parseQuoted(rest);
            if (!quoted) {
                return;
            }
            name = std::move(*quoted);
        }
        rest = trimmed(rest);
        if (rest.empty() || rest.front() != '=') {
            return;
        }
        rest = trimmed(rest.substr(1));

        // Hex lists may go on over several lines, each but the last ending in "\"; those lines
        // belong to this value even when the value itself turns out malformed.
        std::string joined;
        const bool hexList = startsWithIgnoreCase(rest, "hex");
        if (hexList) {
            joined = rest;
            while (!joined.empty() && joined.back() == '\\' && index + 1 < lines.size()) {
                joined.pop_back();
                joined += trimmed(lines[++index]);
            }
            rest = joined;
        }
        if (m_current == nullptr) {
            return;
        }
        const std::string folded = foldCase(name);
        if (rest == "-") {
            m_current->erase(folded);
            return;
        }
        if (auto value = parseData(rest, hexList)) {
            (*m_current)[folded] = std::move(*value);
        }
    }

    std::optional<Store::Value> parseData(std::string_view data, bool hexList) const {
        if (!data.empty() && data.front() == '"') {
            data.remove_prefix(1);
            auto text = parseQuoted(data);
            if (!text || !trimmed(data).empty()) {
                return std::nullopt;
            }
            return Store::Value{kRegTypeString, toBytes(cutAtNul(std::move(*text)))};
        }
        if (startsWithIgnoreCase(data, "dword:")) {
            const auto number = parseHex32(data.substr(6));
            if (!number) {
                return std::nullopt;
            }
            Bytes bytes(4);
            for (int i = 0; i < 4; ++i) {
                bytes[i] = static_cast<std::uint8_t>(*number >> (8 * i));
            }
            return Store::Value{kRegTypeDword, std::move(bytes)};
        }
        if (!hexList) {
            return std::nullopt;
        }
        data.remove_prefix(3);
        std::uint32_t type = kRegTypeBinary;
        if (!data.empty() && data.front() == '(') {
            const std::size_t close = data.find(')');
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            const auto number = parseHex32(data.substr(1, close - 1));
            if (!number) {
                return std::nullopt;
            }
            type = *number;
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != ':') {
            return std::nullopt;
        }
        auto bytes = parseHexList(data.substr(1));
        if (!bytes) {
            return std::nullopt;
        }
        if (type == kRegTypeString || type == kRegTypeExpandString) {
            return Store::Value{type, toBytes(hexText(*bytes))};
        }
        return Store::Value{type, std::move(*bytes)};
    }

    // The text of a string value written as hex: UTF-16LE in a version 5 export, the single-byte
    // code page in a REGEDIT4 one; both up to the terminating NUL.
    std::string hexText(const Bytes& bytes) const {
        if (!m_unicode) {
            return singleByteToUtf8(cutAtNul(std::string(bytes.begin(), bytes.end())));
        }
        std::string units;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0) {
                break;
            }
            units += static_cast<char>(bytes[i]);
            units += static_cast<char>(bytes[i + 1]);
        }
        return utf16LeToUtf8(units);
    }

    Store& m_store;
    bool m_unicode;
    Store::Values* m_current = nullptr;
};

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

bool looksLikeUtf16Le(const std::string& bytes) {
    return bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
}

std::shared_ptr<Store> parseExport(const std::string& bytes) {
    auto store = std::make_shared<Store>();

    // The registry editor writes version 5 exports in UTF-16LE with a byte-order mark; a copy
    // without the mark or saved as UTF-8 is read as well. REGEDIT4 exports are single-byte text.
    std::string text;
    bool decoded = true;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        text = utf16LeToUtf8(bytes);
    } else if (looksLikeUtf16Le(bytes)) {
        text = utf16LeToUtf8(bytes);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = bytes.substr(3);
    } else {
        text = bytes;
        decoded = false;
    }

    const std::vector<std::string_view> lines = splitLines(text);
    std::size_t first = 0;
    while (first < lines.size() && trimmed(lines[first]).empty()) {
        ++first;
    }
    if (first == lines.size()) {
        return store;
    }
    const std::string_view header = trimmed(lines[first]);
    if (equalsIgnoreCase(header, kHeader5)) {
        store->isExport = true;
        Parser(*store, true).run(lines, first + 1);
    } else if (equalsIgnoreCase(header, kHeader4)) {
        store->isExport = true;
        if (decoded) {
            Parser(*store, false).run(lines, first + 1);
        } else {
            const std::string converted = singleByteToUtf8(text);
            Parser(*store, false).run(splitLines(converted), first + 1);
        }
    }
    // Without either header the file is no registry export: the registry editor refuses it too.
    return store;
}

}  // namespace

std::shared_ptr<RegFileRegistry> RegFileRegistry::fromFile(const std::string& path) {
    using Why = Unreadable::Why;
    std::string bytes;
    std::optional<Unreadable> unreadable;
    if (resolvePath(path).empty()) {
        unreadable = Unreadable{Why::Missing, path, ""};
    } else if (WriteResult r = readBytes(path, bytes); !r) {
        bytes.clear();
        unreadable = Unreadable{Why::CannotRead, path, r.error};
    }
    auto registry = fromBytes(bytes);
    if (!unreadable && !registry->m_store->isExport) {
        unreadable = Unreadable{Why::NotAnExport, path, ""};
    }
    registry->m_unreadable = std::move(unreadable);
    return registry;
}

std::shared_ptr<RegFileRegistry> RegFileRegistry::fromBytes(const std::string& bytes) {
    auto registry = std::make_shared<RegFileRegistry>();
    registry->m_store = parseExport(bytes);
    return registry;
}

bool RegFileRegistry::keyExists(Hive hive, const std::string& key) const {
    if (hive != Hive::LocalMachine) {
        return false;
    }
    return findKey(*m_store, key) != nullptr;
}

std::optional<RegistryBackend::Data> RegFileRegistry::query(Hive hive, const std::string& key,
                                                            const std::string& name) const {
    if (hive != Hive::LocalMachine) {
        return std::nullopt;
    }
    const Store::Key* k = findKey(*m_store, key);
    if (k == nullptr) {
        return std::nullopt;
    }
    const auto v = k->values.find(foldCase(name));
    if (v == k->values.end()) {
        return std::nullopt;
    }
    return Data{v->second.type, v->second.bytes};
}

}  // namespace tessary
