#pragma once
// Letter case and blanks the way the server's system treats them: ASCII letters only.

#include <string>
#include <string_view>

namespace tessary {

inline char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

inline bool containsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (equalsIgnoreCase(text.substr(i, part.size()), part)) {
            return true;
        }
    }
    return part.empty();
}

inline std::string toUpperAscii(std::string s) {
    for (char& c : s) {
        c = asciiUpper(c);
    }
    return s;
}

// Leading and trailing blanks (spaces only) removed, as the server's Trim does.
inline std::string trimBlanks(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && s[b] == ' ') {
        ++b;
    }
    while (e > b && s[e - 1] == ' ') {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

}  // namespace tessary
