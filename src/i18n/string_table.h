#pragma once
// The program's built-in English string table (language 1033).

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary {

// The English text of a string id; nullptr when the table has no such id.
const char* builtinString(long id);
// The same as a view of the table's own text; empty when missing.
std::string_view builtinView(long id);
// builtinString as text, "" when missing.
std::string builtinText(long id);

struct BuiltinStringEntry {
    long id;
    const char* text;  // UTF-8
};
// All entries, ascending by id.
const BuiltinStringEntry* builtinStringTable(std::size_t* count);

}  // namespace tessary
