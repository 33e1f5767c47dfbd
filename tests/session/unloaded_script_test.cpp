// A script that could not be read when the key map was loaded holds what the window never showed:
// a later save, once the script can be read again, must leave it as it is and say why.

#include <gtest/gtest.h>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/setup_options.h"
#include "session/review_diff.h"
#include "session/save_fixture.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using Call = test::TestFileSystem::Call;

enum class Script { Menu, Message, Setup };

struct UnloadedCase {
    const char* name;
    Script script;
    WriteResult readFailure;
};

void PrintTo(const UnloadedCase& c, std::ostream* os) {
    *os << c.name;
}

// The scripts of the first custom conversation.
const char* nameOf(Script script) {
    switch (script) {
        case Script::Menu:
            return "Macros_MenuAlternate_Custom.cdh";
        case Script::Message:
            return "SubMsgPlay_Alternate_Custom.cde";
        case Script::Setup:
            return "SubSetupMenu_Alternate1.cde";
    }
    return "";
}

class UnloadedScript : public ::testing::TestWithParam<UnloadedCase> {};

TEST_P(UnloadedScript, IsNeverWrittenAndTheSaveNamesIt) {
    const UnloadedCase& c = GetParam();
    auto server = test::ServerInstallation::withSampleScripts({});
    test::TestForm form(*server);
    const std::string unloaded = server->scriptPath(nameOf(c.script));
    {
        test::TestFileSystem fs(server->root(), form.host);
        // A setup script whose options are all off: loaded as all on, it would be saved so.
        if (c.script == Script::Setup) {
            putFile(unloaded, test::macrosScript({{"MAIN_GREETINGS", " \"\""}}));
        }
        fs.failWhere(
            [&](const Call& call) { return call.operation == "read" && call.path == unloaded; },
            c.readFailure);
        Form_Load(form.ctx);
    }
    ASSERT_FALSE(form.texts().empty());
    EXPECT_NE(form.texts().front().find(unloaded), std::string::npos) << form.texts().front();
    const std::vector<std::string> scripts = {form.editor.scriptSet().menuScript,
                                              form.editor.scriptSet().messageScript,
                                              form.editor.scriptSet().setupScript};
    std::vector<std::string> before;
    for (const std::string& path : scripts) {
        before.push_back(fileBytes(path));
    }

    // An edit of a tab whose script was read.
    if (c.script == Script::Setup) {
        KeyMapGrid& grid = form.editor.grid(kMainMenuTab);
        const int row = grid.findRow("MENU_NEW", true);
        ASSERT_GT(row, 0);
        grid.setText(row, Column::KeyAssignment, "9");
    } else {
        form.editor.setSetupTicked(SetupOption::MainTransfer, false);
    }
    form.editor.markChanged();
    form.dialogs.clear();
    const std::string refusal =
        scriptWriteFailureText({unloaded, mymyLoadString(ids::kUnreadAtLoad)});
    // The review shows what the save would say.
    const SaveReview review = reviewSave(
        form.ctx, [](const std::string&) { return 1; }, false);
    EXPECT_EQ(review.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(review.refusal, refusal);

    save_testing::QueuedChecksum checksum;
    save_testing::SteppingClock clock;
    save_testing::CountingBusy busy;
    RecordingProcessLauncher launcher;
    SaveServices services{checksum, clock, busy, launcher};
    EXPECT_EQ(cmdSave_Click(form.ctx, services), SaveOutcome::WriteFailed);
    ASSERT_FALSE(form.texts().empty());
    EXPECT_EQ(form.texts().back(), refusal);
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_EQ(fileBytes(scripts[i]), before[i]) << scripts[i];
    }
    EXPECT_TRUE(form.editor.pendingChanges());

    // A load that reads the script lets the next save write it.
    LoadKeyMapInfo(form.ctx);
    form.editor.markChanged();
    form.dialogs.clear();
    EXPECT_EQ(cmdSave_Click(form.ctx, services), SaveOutcome::Saved);
    EXPECT_NE(fileBytes(unloaded), before[static_cast<std::size_t>(c.script)]);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, UnloadedScript,
    ::testing::Values(UnloadedCase{"SetupInputOutputError", Script::Setup,
                                   WriteResult::failure(FileError::Io, "Input/output error")},
                      UnloadedCase{"SetupWriteOnly", Script::Setup,
                                   WriteResult::failure(FileError::Denied, "Permission denied")},
                      UnloadedCase{"MenuInputOutputError", Script::Menu,
                                   WriteResult::failure(FileError::Io, "Input/output error")},
                      UnloadedCase{"MessageWriteOnly", Script::Message,
                                   WriteResult::failure(FileError::Denied, "Permission denied")}),
    [](const ::testing::TestParamInfo<UnloadedCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace tessary
