// The built-in English string table (language 1033). Every text the program shows is looked up
// here by id unless a loaded language library supplies it. Its rows are in strings.inc.

#include "i18n/string_table.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace tessary {

namespace {

// The rows of strings.inc, in its order.
constexpr BuiltinStringEntry kStrings[] = {
#define TESSARY_TEXT(name, id, text) {id, text},
#include "i18n/strings.inc"
#undef TESSARY_TEXT
};

constexpr bool idsAscending() {
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        if (kStrings[i - 1].id >= kStrings[i].id) {
            return false;
        }
    }
    return true;
}
static_assert(idsAscending(), "string table rows must be ascending by id");

// Every text's row by id and its length, worked out at compile time: a lookup per row of every
// load indexes an array instead of searching, and no text is measured again.
constexpr long kFirstId = kStrings[0].id;
constexpr long kLastId = kStrings[std::size(kStrings) - 1].id;
constexpr std::size_t kIdSpan = static_cast<std::size_t>(kLastId - kFirstId + 1);
static_assert(std::size(kStrings) < 0xFFFF, "row numbers must fit the index");

struct Lookup {
    std::array<std::uint16_t, kIdSpan> rowOf{};  // row + 1; 0: no such id
    std::array<std::size_t, std::size(kStrings)> length{};
};

constexpr Lookup makeLookup() {
    Lookup lookup;
    for (std::size_t row = 0; row < std::size(kStrings); ++row) {
        lookup.rowOf[static_cast<std::size_t>(kStrings[row].id - kFirstId)] =
            static_cast<std::uint16_t>(row + 1);
        lookup.length[row] = std::char_traits<char>::length(kStrings[row].text);
    }
    return lookup;
}
constexpr Lookup kLookup = makeLookup();

}  // namespace

std::string_view builtinView(long id) {
    if (id < kFirstId || id > kLastId) {
        return {};
    }
    const std::uint16_t row = kLookup.rowOf[static_cast<std::size_t>(id - kFirstId)];
    if (row == 0) {
        return {};
    }
    return {kStrings[row - 1].text, kLookup.length[row - 1]};
}

const char* builtinString(long id) {
    const std::string_view text = builtinView(id);
    return text.data();
}

std::string builtinText(long id) {
    return std::string(builtinView(id));
}

const BuiltinStringEntry* builtinStringTable(std::size_t* count) {
    if (count) {
        *count = std::size(kStrings);
    }
    return kStrings;
}

}  // namespace tessary
