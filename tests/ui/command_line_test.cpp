// The window program's own command line: --help and --version answer without a window, anything
// else is left to the window; the built program answers without a display.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <sstream>

#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "ui/program.h"

namespace tessary::test {
namespace {

// One command line and the answer expected from it; arguments holds what follows the program name,
// which the loop below puts in front.
struct ArgumentCase {
    const char* name;
    std::vector<const char*> arguments;
    // Empty when answerCommandLine leaves the start to the window; output is then expected to stay
    // empty too.
    std::optional<int> exitCode;
    std::string output;
};

TEST(CommandLine, HelpAndVersionAnswerAndOtherArgumentsAreTheWindows) {
    const std::string version = "Tessary " + std::to_string(TESSARY_VERSION_MAJOR) + "." +
                                std::to_string(TESSARY_VERSION_MINOR) + "." +
                                std::to_string(TESSARY_VERSION_REVISION) + "\n";
    // The wording comes from the string table, so this test pins only the layout: blank lines
    // between the parts and two spaces before each option.
    const std::string usage =
        builtinText(ids::kUsageLine) + "\n\n" + builtinText(ids::kUsagePurpose) + "\n\n  " +
        builtinText(ids::kUsageHelpOption) + "\n  " + builtinText(ids::kUsageVersionOption) + "\n";
    const ArgumentCase cases[] = {
        {"version", {"--version"}, 0, version},
        {"help", {"--help"}, 0, usage},
        {"short help", {"-h"}, 0, usage},
        {"the first answers", {"--version", "--help"}, 0, version},
        {"after Qt's own", {"-platform", "offscreen", "--help"}, 0, usage},
        {"none", {}, std::nullopt, ""},
        {"Qt's own only", {"-platform", "offscreen"}, std::nullopt, ""},
    };
    for (const ArgumentCase& c : cases) {
        // The vector has no null pointer after the last argument, so the callee has to stop at
        // argc: 4 for "-platform offscreen --help".
        std::vector<const char*> argv{"Tessary"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out;
        EXPECT_EQ(answerCommandLine(static_cast<int>(argv.size()), argv.data(), out), c.exitCode)
            << c.name;
        EXPECT_EQ(out.str(), c.output) << c.name;
    }
}

TEST(CommandLine, TheProgramSaysItsVersionWithoutADisplay) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM such as "offscreen" would let a window open without a display
    // and hide that the answer needed one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TESSARY_PROGRAM), {QStringLiteral("--version")});
    // This also fails when the program cannot be started; the exit status and output would mean
    // nothing then.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Compares only up to the major number; the test above checks the whole line.
    EXPECT_TRUE(program.readAllStandardOutput().startsWith(
        "Tessary " + QByteArray::number(TESSARY_VERSION_MAJOR)));
}

}  // namespace
}  // namespace tessary::test
