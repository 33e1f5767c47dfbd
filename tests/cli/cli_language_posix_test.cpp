// The command line's messages come in the user's language, from the language library beside the
// program, as the window's do: the core's texts and the command line's own.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_server.h"

namespace tessary::test {
namespace {

TEST(CommandLineLanguage, MessagesFollowTheUsersLanguageWhenItsLibraryIsThere) {
    struct Case {
        const char* locale;
        const char* library;  // copied into the program folder; nullptr: none
        const char* keyRule;
        const char* unknownAction;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "Tessary_DEU.dll", "Tastenzuordnungen dürfen nur aus den Ziffern",
         "Keine Aktion dieses Namens"},
        {"fr_FR.UTF-8", "Tessary_FRA.dll", "Les affectations de touches ne peuvent contenir",
         "Aucune action de ce nom"},
        {"de_DE.UTF-8", nullptr, "Key assignments can only consist of digits",
         "No action of this name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.library ? " with its library" : " without"));
        auto server = CliServer::sample();
        if (c.library) {
            std::filesystem::copy_file(std::string(TESSARY_DEMO_LANG_DIR) + "/" + c.library,
                                       server->programFolder() + "/" + c.library);
        }
        const std::vector<std::pair<std::string, std::string>> env = {
            {"LC_ALL", c.locale}, {"LC_MESSAGES", ""}, {"LANG", ""}};
        const ProgramRun keys = server->run({"set", "main:MENU_NEW=1a"}, env);
        EXPECT_EQ(keys.status, 3);
        EXPECT_NE(keys.err.find(c.keyRule), std::string::npos) << keys.err;
        const ProgramRun token = server->run({"set", "main:MENU_NOSUCH=1"}, env);
        EXPECT_EQ(token.status, 3);
        EXPECT_NE(token.err.find(c.unknownAction), std::string::npos) << token.err;
    }
}

}  // namespace
}  // namespace tessary::test
