// The setup options into the setup script, and their sections of the documents by server.

#include <gtest/gtest.h>

#include "keymap/setup_save.h"
#include "keymap/writers_fixture.h"

namespace tessary {
namespace {

using writers_testing::RecordingDocuments;
using writers_testing::WriterBench;

// Checks the two ways the setup ticks leave the editor: as lines of the setup script and as
// sections of the key documents. SaveSetupInfo queues script edits and runs through the bench's
// write, while SaveSetupMenuKeyInfo is called directly with a document sink. Both read the ticks
// at the time of the call, so a case sets them first. The script gets every option, ticked or not,
// whereas the documents list ticked ones only and depend on the server version.
constexpr const char* kSetup = "setup.cde";

// Clears the whole table before ticking, so a case does not depend on the ticks the editor starts
// with.
void tickOnly(KeyMapEditor& editor, std::initializer_list<SetupOption> ticked) {
    for (const SetupOptionInfo& info : setupOptionTable()) {
        editor.setSetupTicked(info.option, false);
    }
    for (SetupOption option : ticked) {
        editor.setSetupTicked(option, true);
    }
}

TEST(SetupWriter, DigitInQuotesWhenTickedTwoQuotesWhenNot) {
    WriterBench b;
    tickOnly(b.form.editor, {SetupOption::MainMessageSettings, SetupOption::MessageMenuStyle});
    b.write(SaveSetupInfo);
    // All eight options are written in a fixed order. An unticked one gets two quotes; if it were
    // skipped, a digit from an earlier save would stay in the script. Unlike main menu keys, these
    // values have no blank after the equals sign.
    EXPECT_EQ(b.writtenLines(), (std::vector<std::string>{
                                    "MAIN_GREETINGS=\"\"",
                                    "MAIN_MESSAGESETTINGS=\"2\"",
                                    "MAIN_PERSONALSETTINGS=\"\"",
                                    "MAIN_TRANSFERSETTINGS=\"\"",
                                    "MESSAGESETTINGS_NOTIFICATION=\"\"",
                                    "MESSAGESETTINGS_FAXDELIVERY=\"\"",
                                    "MESSAGESETTINGS_MENUSTYLE=\"3\"",
                                    "MESSAGESETTINGS_PRIVATELISTS=\"\"",
                                }));
    EXPECT_EQ(b.line(kSetup, "MESSAGESETTINGS_MENUSTYLE"), "MESSAGESETTINGS_MENUSTYLE=\"3\"");
}

TEST(SetupWriter, NothingWithoutTheSetupTab) {
    WriterBench b(4, 3, 0, 14);
    b.form.editor.setTabOffered(kSetupTab, false);
    // Taken after the bench has written its scripts, so the comparison covers the whole file, the
    // #CRC line included.
    const std::string before = b.script(kSetup);
    b.write(SaveSetupInfo);
    EXPECT_TRUE(b.written.empty());
    EXPECT_EQ(b.script(kSetup), before);
}

TEST(SetupWriter, MissingSetupScriptIsReportedAndNotCreated) {
    WriterBench b;
    b.server.removeScript(kSetup);
    // The write's commit must still succeed: with the script missing no edit is queued, and the
    // problem is told in a dialog instead.
    b.write(SaveSetupInfo);
    EXPECT_TRUE(b.written.empty());
    EXPECT_EQ(b.form.texts(),
              std::vector<std::string>{"Error - could not find stup menu definition file=" +
                                       b.server.scriptPath(kSetup)});
}

struct SectionCase {
    const char* name;
    int a, b, c, d;
    std::vector<SetupOption> ticked;
    // The complete list in order, section ends included, so an extra call fails the case too.
    std::vector<std::string> calls;
};

class SetupDocumentSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SetupDocumentSections, ByServerAndTicks) {
    const SectionCase& c = GetParam();
    // The Sarvik flag stays off, so the version numbers alone set these cases apart.
    WriterBench b(c.a, c.b, c.c, c.d);
    for (const SetupOptionInfo& info : setupOptionTable()) {
        b.form.editor.setSetupTicked(info.option, false);
    }
    for (SetupOption option : c.ticked) {
        b.form.editor.setSetupTicked(option, true);
    }
    // A recorder of its own, because this call does not go through the bench's write and its
    // optional sink.
    RecordingDocuments documents;
    // True is expected on the older server as well, where no section is sent.
    EXPECT_TRUE(SaveSetupMenuKeyInfo(b.form.ctx, &documents));
    EXPECT_EQ(documents.calls, c.calls);
}

using S = SetupOption;
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDocumentSections,
    ::testing::Values(
        SectionCase{"MessageSettingsAndMenuStyle",
                    5,
                    0,
                    0,
                    1,
                    {S::MainMessageSettings, S::MessageMenuStyle},
                    {"Construct MAIN_MESSAGE_SETTINGS|2|Setup Menu|first", "Finish",
                     "Construct MESSAGE_SETTINGS_MENU_STYLE|3|Message Settings Menu|first",
                     "Finish", "End"}},
        // Transfer settings never reach the documents.
        SectionCase{
            "AllTicked",
            7,
            0,
            0,
            1,
            {S::MainGreetings, S::MainMessageSettings, S::MainPersonalSettings, S::MainTransfer,
             S::MessageNotification, S::MessageFax, S::MessageMenuStyle, S::MessagePrivateLists},
            {"Construct MAIN_GREETINGS|1|Setup Menu|first",
             "Construct MAIN_MESSAGE_SETTINGS|2|Setup Menu",
             "Construct MAIN_PERSONAL_SETTINGS|3|Setup Menu", "Finish",
             "Construct MESSAGE_SETTINGS_NOTIFICATION|1|Message Settings Menu|first",
             "Construct MESSAGE_SETTINGS_FAX|2|Message Settings Menu",
             "Construct MESSAGE_SETTINGS_MENU_STYLE|3|Message Settings Menu",
             "Construct MESSAGE_SETTINGS_PRIVATE_LIST|4|Message Settings Menu", "Finish", "End"}},
        // The options of "Message Settings" are listed only when it is offered itself.
        SectionCase{"MessageSettingsOff",
                    5,
                    0,
                    0,
                    1,
                    {S::MainTransfer, S::MessageFax, S::MessagePrivateLists},
                    {"Empty Setup Menu", "Empty Message Settings Menu", "End"}},
        SectionCase{"OlderServerOnlyEndsTheDocument", 4, 3, 0, 15, {S::MainGreetings}, {"End"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetupDocumentSectionsWithoutDocuments, NoCalls) {
    WriterBench b;
    // A null sink is allowed and means that no documents are wanted; the call still reports
    // success.
    EXPECT_TRUE(SaveSetupMenuKeyInfo(b.form.ctx, nullptr));
}

}  // namespace
}  // namespace tessary
