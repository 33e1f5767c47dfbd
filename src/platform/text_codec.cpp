/*
 * Converts text between UTF-8, the machine's single-byte code page and UTF-16, and judges from the
 * bytes whether a text is UTF-16. The conversions done here go one code point at a time, with
 * nextUtf8 reading UTF-8 and appendUtf8 writing it. On Windows, when the ANSI code page is not
 * 1252, the two single-byte functions leave the work to the system. In the conversions done here,
 * U+FFFD or a question mark takes the place of a character that cannot be read or written.
 */
#include <algorithm>
#include <cstdint>

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

#include "platform/files.h"

namespace tessary {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as the C1 control of that
// value).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte takes the top bits and each further byte six more. U+20AC falls in the three-byte
// range and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Next code point of UTF-8 text; malformed bytes give U+FFFD and advance by one.
char32_t nextUtf8(const std::string& s, std::size_t& i) {
    // The caller must keep i below the size of the text.
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 110 two, 1110 three, 11110 four. 0 means a
    // byte that cannot start a character. The test after it also catches a sequence cut off by the
    // end of the text, before its bytes are read.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cb & 0xC0) != 0x80) {
            // Steps over the lead byte only, so the byte that broke the sequence is read again as
            // a start: C3 41 gives U+FFFD and then "A".
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return c;
}

}  // namespace

#ifdef _WIN32
namespace {
// The machine's single-byte code page on Windows is the system's ANSI code page; our own table
// serves where that is Windows-1252 and everywhere else.
bool ansiIsNot1252() {
    return GetACP() != 1252;
}
}  // namespace
#endif

std::string singleByteToUtf8(const std::string& bytes) {
#ifdef _WIN32
    // Empty text goes to the code below, because the system call treats a size of 0 as an error.
    if (ansiIsNot1252() && !bytes.empty()) {
        const int size = static_cast<int>(bytes.size());
        // The first call, without a buffer, only counts the wide characters; the second fills a
        // string of that size.
        const int count = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
        if (count > 0) {
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), count);
        }
        return windows::toUtf8(wide);
    }
#endif
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        // Outside 0x80..0x9F a byte is its own code point. Inside, 0x80 becomes U+20AC, while
        // 0x81, with a 0 in the table, stays U+0081.
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) {
            c = kCp1252High[b - 0x80];
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToSingleByte(const std::string& text) {
#ifdef _WIN32
    if (ansiIsNot1252() && !text.empty()) {
        const std::wstring wide = windows::toWide(text).value_or(std::wstring());
        const int size = static_cast<int>(wide.size());
        const int count =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, "?", nullptr);
        std::string out(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
        if (count > 0) {
            WideCharToMultiByte(CP_ACP, 0, wide.data(), size, out.data(), count, "?", nullptr);
        }
        return out;
    }
#endif
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextUtf8(text, i);
        // These code points have the same number in Windows-1252.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            // c is at least 0x80 here, so a 0 entry cannot match by the first test. The second
            // brings the unassigned bytes back: U+0081 is found at k = 1 and becomes 0x81 again.
            if (kCp1252High[k] == c ||
                (kCp1252High[k] == 0 && c == static_cast<char32_t>(0x80 + k))) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

std::string utf8ToUtf16LeWithBom(const std::string& text) {
    std::string out = "\xFF\xFE";
    auto put = [&out](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextUtf8(text, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits give D83D and its lower ten DE00.
            c -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (c >> 10)));
            put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            put(static_cast<char16_t>(c));
        }
    }
    return out;
}

bool looksLikeUtf16(const std::string& bytes) {
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        return true;
    }
    // Without a mark: the NUL beside every ASCII letter, always on the same side of a pair. A
    // stray NUL in text of the code page is no such pattern.
    const std::size_t look = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
    std::size_t nulAtEven = 0;
    std::size_t nulAtOdd = 0;
    for (std::size_t i = 0; i < look; ++i) {
        if (bytes[i] == '\0') {
            ++(i % 2 == 0 ? nulAtEven : nulAtOdd);
        }
    }
    const std::size_t pairs = look / 2;
    // One side must have no NUL and the other one in at least half of the pairs. "Hi" as 48 00 69
    // 00 has two in two pairs and passes; a single NUL in ten bytes counts 2 against 5 and fails.
    // Without the test for pairs, empty text would pass as 0 >= 0.
    return pairs > 0 &&
           ((nulAtEven == 0 && nulAtOdd * 2 >= pairs) || (nulAtOdd == 0 && nulAtEven * 2 >= pairs));
}

std::string utf16LeToUtf8(const std::string& bytes) {
    std::string out;
    std::size_t i = 0;
    // Skipped so that the mark does not turn up as U+FEFF in the result.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        i = 2;
    }
    auto unit = [&bytes](std::size_t k) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                     (static_cast<unsigned char>(bytes[k + 1]) << 8));
    };
    // An odd byte at the end makes no unit and is left out.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The bound makes sure that a whole second unit follows. A high surrogate at the very end
        // goes to the branch further down and gives U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra step of 2
                // passes over the second unit.
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            } else {
                // i stays, so the unit after the lone surrogate is read on its own.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace tessary
