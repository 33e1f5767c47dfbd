/*
 * Supplies a table of single lookups in INI text, each with the exact string that has to come
 * back. A test walks the rows in a loop, feeds the bytes to a reader and compares the answer,
 * naming the row in the failure message. The rows do not depend on each other, so their order is
 * free. More than one reader is held to the same table, so a changed expectation changes the
 * demand on all of them.
 */
#pragma once
// What the system's private-profile reader gives for each of these files and lookups. Shared by
// the tests of our reader and, on Windows, by its comparison with the system's own.

#include <cstddef>
#include <string>
#include <vector>

namespace tessary::test {

struct ProfileReadCase {
    // Besides labelling failures, this text is the key by which the comparison on Windows finds
    // the rows it skips under Wine, so a row renamed here has to be renamed there too.
    const char* what;
    // Whole file content with its line ends. A plain literal would stop at a NUL byte, and a hex
    // escape such as \xe9 swallows hex digits that follow it, so the next character must not be
    // one.
    std::string bytes;
    const char* section;
    const char* key;
    // Is cut like a found value and loses trailing blanks but keeps leading ones.
    const char* defaultValue;
    // Counts the closing NUL, so 4 cuts abcdef to abc. Sizes 1 and 0 both give an empty string,
    // not the default.
    std::size_t bufferSize;
    std::string expected;
};

// The table is built at the first call and lives until the program ends, so references to its rows
// stay valid.
inline const std::vector<ProfileReadCase>& profileReadCases() {
    static const std::vector<ProfileReadCase> cases = {
        {"names without case", "[Macros]\r\nMenu_New= \"1\"\r\n", "MACROS", "menu_NEW", "d", 127,
         "1"},
        {"first section only", "[MACROS]\r\nA=1\r\n[OTHER]\r\nB=x\r\n[macros]\r\nA=2\r\nB=3\r\n",
         "MACROS", "B", "d", 127, "d"},
        {"first section, first key", "[MACROS]\r\nA=1\r\nA=2\r\n[MACROS]\r\nA=3\r\n", "MACROS", "A",
         "d", 127, "1"},
        {"section ends at the first ]", "[MAC]ROS]\r\nA=1\r\n", "MAC", "A", "d", 127, "1"},
        {"text after ] ignored", "[MACROS] ; the menu\r\nA=1\r\n", "MACROS", "A", "d", 127, "1"},
        {"blanks around a section name", "  \t[ MACROS\t]\r\nA=1\r\n", "MACROS", "A", "d", 127,
         "1"},
        {"unclosed [ is no header", "[MACROS]\r\n[OTHER\r\nA=1\r\n", "MACROS", "A", "d", 127, "1"},
        {"; comment", "[MACROS]\r\n;A=1\r\n  ; A=2\r\nA=3\r\n", "MACROS", "A", "d", 127, "3"},
        {"# is no comment", "[MACROS]\r\n#CRC=5\r\n", "MACROS", "#CRC", "d", 127, "5"},
        {"# line holds a key", "[MACROS]\r\n# A=1\r\nA=2\r\n", "MACROS", "# A", "d", 127, "1"},
        {"no comment at line end", "[MACROS]\r\nA=1 ; one\r\n", "MACROS", "A", "d", 127, "1 ; one"},
        {"line without = is no key", "[MACROS]\r\nA\r\nA=2\r\n", "MACROS", "A", "d", 127, "2"},
        {"value up to line end, = kept", "[MACROS]\r\nA==b=c\r\n", "MACROS", "A", "d", 127, "=b=c"},
        {"blanks and tabs trimmed", "[MACROS]\r\n \tA \t= \t7 \t\r\n", "MACROS", "A", "d", 127,
         "7"},
        {"double quotes, inner blanks kept", "[MACROS]\r\nA= \" 7 \" \r\n", "MACROS", "A", "d", 127,
         " 7 "},
        {"single quotes", "[MACROS]\r\nA='x'\r\n", "MACROS", "A", "d", 127, "x"},
        {"one pair only", "[MACROS]\r\nA=\"\"x\"\"\r\n", "MACROS", "A", "d", 127, "\"x\""},
        {"quotes that do not match", "[MACROS]\r\nA=\"x'\r\n", "MACROS", "A", "d", 127, "\"x'"},
        {"a lone quote", "[MACROS]\r\nA=\"\r\n", "MACROS", "A", "d", 127, "\""},
        {"two quotes give empty", "[MACROS]\r\nA= \"\"\r\n", "MACROS", "A", "d", 127, ""},
        {"k= gives empty, not the default", "[MACROS]\r\nA=\r\n", "MACROS", "A", "d", 127, ""},
        {"blanks only give empty", "[MACROS]\r\nA=   \r\n", "MACROS", "A", "d", 127, ""},
        {"missing key gives the default", "[MACROS]\r\nA=1\r\n", "MACROS", "B", "dflt", 127,
         "dflt"},
        {"missing section", "[OTHER]\r\nA=1\r\n", "MACROS", "A", "dflt", 127, "dflt"},
        {"empty text", "", "MACROS", "A", "dflt", 127, "dflt"},
        {"key before any section", "A=1\r\n[MACROS]\r\n", "MACROS", "A", "d", 127, "d"},
        {"trailing blanks of the default dropped", "", "MACROS", "A", " d  ", 127, " d"},
        {"buffer cuts the value", "[MACROS]\r\nA=abcdef\r\n", "MACROS", "A", "d", 4, "abc"},
        {"buffer cuts after the quotes go", "[MACROS]\r\nA=\"abcdef\"\r\n", "MACROS", "A", "d", 4,
         "abc"},
        {"buffer cuts the default", "", "MACROS", "A", "default", 3, "de"},
        {"buffer of one", "[MACROS]\r\nA=abc\r\n", "MACROS", "A", "d", 1, ""},
        {"buffer of none", "[MACROS]\r\nA=abc\r\n", "MACROS", "A", "d", 0, ""},
        {"LF line ends", "[MACROS]\nA=1\nB=2\n", "MACROS", "B", "d", 127, "2"},
        {"lone CR line ends", "[MACROS]\rA=1\rB=2", "MACROS", "B", "d", 127, "2"},
        {"mixed line ends", "[MACROS]\r\nA=1\rB=2\nC=3", "MACROS", "B", "d", 127, "2"},
        {"CR ends a value", "[MACROS]\r\nA=1\rB=2\r\n", "MACROS", "A", "d", 127, "1"},
        {"no final line end", "[MACROS]\r\nA=last", "MACROS", "A", "d", 127, "last"},
        {"names given with blanks", "[MACROS]\r\nA=1\r\n", " MACROS ", "\tA ", "d", 127, "1"},
        {"bytes above 127 kept", "[MACROS]\r\nA=\xe9t\xe9\r\n", "MACROS", "A", "d", 127,
         "\xe9t\xe9"},
    };
    return cases;
}

}  // namespace tessary::test
