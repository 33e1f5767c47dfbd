// Writes the program's built-in English string table as a resource script, from which the build
// makes the English language library. With that library the language menu offers English to
// switch back to, and its texts can never drift from the program's own.
//
// Usage: tessary_make_rc <output.rc>

#include <cstdio>
#include <iostream>
#include <string>

#include "i18n/string_table.h"
#include "platform/files.h"

namespace {

// A text as a resource script string: quotes doubled, backslashes and control characters
// escaped, everything else (UTF-8 included) as it is; the script is compiled as UTF-8.
std::string rcString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string resourceScript() {
    std::size_t count = 0;
    const tessary::BuiltinStringEntry* table = tessary::builtinStringTable(&count);
    std::string script =
        "// English language library, written by tessary_make_rc from the program's built-in\n"
        "// string table at every build: change the table, not this file.\n"
        "LANGUAGE 0x09, 0x01  // LANG_ENGLISH, SUBLANG_ENGLISH_US\n"
        "\n"
        "STRINGTABLE\n"
        "BEGIN\n";
    for (std::size_t i = 0; i < count; ++i) {
        script += "    " + std::to_string(table[i].id) + ", " + rcString(table[i].text) + "\n";
    }
    script += "END\n";
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tessary_make_rc <output.rc>\n";
        return 2;
    }
    const tessary::WriteResult written = tessary::replaceFile(argv[1], resourceScript());
    if (!written) {
        std::cerr << "tessary_make_rc: cannot write " << argv[1] << ": " << written.error << "\n";
        return 1;
    }
    return 0;
}
