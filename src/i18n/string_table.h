#pragma once
// The program's built-in English string table (language 1033).

#include <cstddef>
#include <string>

namespace tessary {

// The English text of a string id; nullptr when the table has no such id.
const char* builtinString(long id);
// builtinString as text, "" when missing.
std::string builtinText(long id);

struct BuiltinStringEntry {
    long id;
    const char* text;  // UTF-8
};
// All entries, ascending by id.
const BuiltinStringEntry* builtinStringTable(std::size_t* count);

}  // namespace tessary
