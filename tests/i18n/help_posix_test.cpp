/*
 * Checks how the help viewer's command line is put together on POSIX systems. The program comes
 * from an environment variable through configuredHelpViewer, and helpViewerCommand turns it and
 * the help file into an argument list. The tests that change the variable share a fixture that
 * restores it, since the environment belongs to the whole process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "i18n/help.h"

namespace tessary {
namespace {

// Keeps TESSARY_HELP_VIEWER as the environment had it.
class HelpViewerVariable : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before a test calls setenv, which may invalidate the pointer. An empty optional
        // means unset, which differs from set but empty.
        if (const char* value = std::getenv(kHelpViewerVariable)) {
            m_saved = value;
        }
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv(kHelpViewerVariable, m_saved->c_str(), 1);
        } else {
            ::unsetenv(kHelpViewerVariable);
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(HelpViewerVariable, NamesTheViewerProgram) {
    ::setenv(kHelpViewerVariable, "/usr/local/bin/help viewer", 1);
    // The space stays inside the program name; nothing splits it into arguments.
    EXPECT_EQ(configuredHelpViewer(), "/usr/local/bin/help viewer");
    EXPECT_EQ(helpViewerCommand(configuredHelpViewer(), "/p/Tessary_ENU.html"),
              (std::vector<std::string>{"/usr/local/bin/help viewer", "/p/Tessary_ENU.html"}));
}

TEST_F(HelpViewerVariable, UnsetOrEmptyMeansTheDesktopOpener) {
    ::unsetenv(kHelpViewerVariable);
    EXPECT_EQ(configuredHelpViewer(), "");
    ::setenv(kHelpViewerVariable, "", 1);
    EXPECT_EQ(helpViewerCommand(configuredHelpViewer(), "/p/Tessary_ENU.html"),
              (std::vector<std::string>{"xdg-open", "/p/Tessary_ENU.html"}));
}

TEST(HelpViewerPosix, HelpPagesAreHtmlAndHaveNoTopics) {
    EXPECT_STREQ(kHelpFileExtension, "html");
    // The context id 1234 is dropped here.
    EXPECT_EQ(helpViewerCommand("view", "/p/Tessary_ENU.html", 1234),
              (std::vector<std::string>{"view", "/p/Tessary_ENU.html"}));
}

TEST(HelpViewerPosix, FileNameStartingWithDashIsNoOption) {
    // The ./ prefix keeps the viewer from reading the name as an option.
    EXPECT_EQ(helpViewerCommand("view", "-Tessary.html"),
              (std::vector<std::string>{"view", "./-Tessary.html"}));
}

}  // namespace
}  // namespace tessary
