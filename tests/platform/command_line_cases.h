/*
 * Holds a table that pairs argument vectors with the exact command line expected for each, so a
 * builder and a parser can be checked against the same data. The table is built once, on the first
 * call, and handed out by constant reference.
 */
#pragma once
// Argument vectors and the Windows command lines that carry them. Shared by the test of the
// command-line builder and, on Windows, by the system's parse of the lines back into arguments.

#include <string>
#include <vector>

namespace tessary::test {

// The program is argv[0] and line is the whole expected text; what labels the case in a failure
// message. As what is a bare pointer, it should point to a string literal.
struct CommandLineCase {
    const char* what;
    std::vector<std::string> argv;
    std::string line;
};

inline const std::vector<CommandLineCase>& commandLineCases() {
    static const std::vector<CommandLineCase> cases = {
        {"plain words stay bare",
         {"hh.exe", "-mapid", "12", "C:\\Tessary\\Tessary_ENU.chm"},
         "hh.exe -mapid 12 C:\\Tessary\\Tessary_ENU.chm"},
        {"the generator in a folder with blanks",
         {"java", "-classpath",
          "C:\\Program Files\\Tessary\\PDFFoldwise;C:\\Program "
          "Files\\Tessary\\PDFFoldwise\\itext-1.3.jar",
          "Foldwise"},
         "java -classpath \"C:\\Program Files\\Tessary\\PDFFoldwise;C:\\Program "
         "Files\\Tessary\\PDFFoldwise\\itext-1.3.jar\" Foldwise"},
        {"a class path without blanks is quoted too",
         {"java", "-classpath", "C:\\T\\P;C:\\T\\P\\i.jar", "Foldwise"},
         "java -classpath \"C:\\T\\P;C:\\T\\P\\i.jar\" Foldwise"},
        {"the document for the file browser",
         {"explorer", "C:\\Program Files\\Tessary\\Conversation Key Mappings.HTM"},
         "explorer \"C:\\Program Files\\Tessary\\Conversation Key Mappings.HTM\""},
        {"a comma is quoted for the file browser",
         {"explorer", "C:\\Maps\\a,b.htm"},
         "explorer \"C:\\Maps\\a,b.htm\""},
        {"a program in a folder with blanks",
         {"C:\\Program Files\\Java\\bin\\java.exe", "-version"},
         "\"C:\\Program Files\\Java\\bin\\java.exe\" -version"},
        {"an empty argument", {"p", "", "x"}, "p \"\" x"},
        {"a tab", {"p", "a\tb"}, "p \"a\tb\""},
        {"quotes inside", {"p", "say \"hi\""}, "p \"say \\\"hi\\\"\""},
        {"a lone quote", {"p", "\""}, "p \"\\\"\""},
        {"a trailing backslash without blanks stays bare", {"p", "C:\\Folder\\"}, "p C:\\Folder\\"},
        {"a trailing backslash in quotes is doubled",
         {"p", "C:\\My Folder\\"},
         "p \"C:\\My Folder\\\\\""},
        {"two trailing backslashes in quotes",
         {"p", "C:\\My Folder\\\\"},
         "p \"C:\\My Folder\\\\\\\\\""},
        {"backslashes before a quote are doubled", {"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},
        {"two backslashes before a quote", {"p", "a\\\\\"b"}, "p \"a\\\\\\\\\\\"b\""},
        {"backslashes elsewhere stay single",
         {"p", "\\\\server\\share\\a b"},
         "p \"\\\\server\\share\\a b\""},
        {"a folder with a quote-like name and blanks",
         {"p", "C:\\it's here\\x y"},
         "p \"C:\\it's here\\x y\""},
        {"letters outside ASCII",
         {"p",
          "C:\\Pr\xc3\xbc"
          "fung\\\xc3\xa4 \xc3\xb6.htm"},
         "p \"C:\\Pr\xc3\xbc"
         "fung\\\xc3\xa4 \xc3\xb6.htm\""},
        {"the program alone", {"notepad"}, "notepad"},
    };
    return cases;
}

}  // namespace tessary::test
