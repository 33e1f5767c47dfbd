/*
 * Checks the commands that open compiled help on Windows when no viewer is named: hh.exe with the
 * file, and with a context id in front of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/help.h"

namespace tessary {
namespace {

TEST(HelpViewerWindows, CompiledHelpOpensInTheHtmlHelpViewer) {
    EXPECT_STREQ(kHelpFileExtension, "chm");
    EXPECT_EQ(helpViewerCommand("", "C:\\Tessary\\Tessary_ENU.chm"),
              (std::vector<std::string>{"hh.exe", "C:\\Tessary\\Tessary_ENU.chm"}));
}

// The id is passed as decimal text after -mapid, and the file stays last.
TEST(HelpViewerWindows, ContextIdOpensItsMappedTopic) {
    EXPECT_EQ(
        helpViewerCommand("", "C:\\Tessary\\Tessary_ENU.chm", 1234),
        (std::vector<std::string>{"hh.exe", "-mapid", "1234", "C:\\Tessary\\Tessary_ENU.chm"}));
}

}  // namespace
}  // namespace tessary
