#include <gtest/gtest.h>

#include "platform/command_line_cases.h"
#include "platform/process.h"

namespace tessary {
namespace {

TEST(WindowsCommandLine, QuotesEachArgumentTheStandardWay) {
    for (const auto& c : test::commandLineCases()) {
        EXPECT_EQ(windowsCommandLine(c.argv), c.line) << c.what;
    }
}

TEST(WindowsCommandLine, NoLineForWhatCannotBeStarted) {
    EXPECT_EQ(windowsCommandLine({}), "");
    // The system reads the program name up to its closing quote, with no escapes.
    EXPECT_EQ(windowsCommandLine({"C:\\a\"b.exe", "x"}), "");
}

}  // namespace
}  // namespace tessary
