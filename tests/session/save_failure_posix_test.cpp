// Files that cannot be written: a save reports the script by name and leaves every script as it
// was; stamping and restoring report or name what failed. Read-only files are refused by the
// files layer also for root, so these run in CI as they do for an ordinary user.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/files.h"
#include "session/review_diff.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"
#include "session/save_stamping.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
namespace fs = std::filesystem;

std::string text(long id) {
    return mymyLoadString(id);
}

void makeReadOnly(const std::string& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0) << path;
}

enum class Breakage { ReadOnlyMessageScript, ReadOnlySetupScript, MissingFolder };

struct FailureCase {
    const char* name;
    Breakage breakage;
};

class UnwritableScript : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UnwritableScript, ReportedByNameAndNothingChanged) {
    SampleSave s;
    s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    std::string broken;
    std::string reason;
    switch (GetParam().breakage) {
        case Breakage::ReadOnlyMessageScript:
            broken = s.scripts().messageScript;
            makeReadOnly(broken);
            reason = "the file is read-only";
            break;
        case Breakage::ReadOnlySetupScript:
            broken = s.scripts().setupScript;
            makeReadOnly(broken);
            reason = "the file is read-only";
            break;
        case Breakage::MissingFolder: {
            ScriptSet set = s.scripts();
            set.messageScript = s.server->root() + "gone/SubMsgPlay_Alternate_Custom.cde";
            s.editor().setScriptSet(set);
            broken = set.messageScript;
            break;
        }
    }
    const auto before = s.allScripts();

    EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);

    ASSERT_EQ(s.texts().size(), 1u);
    const std::string message = s.texts().front();
    if (reason.empty()) {
        EXPECT_EQ(message.rfind(text(ids::kErrorNumberPrefix) + "75 (" + broken + ": ", 0), 0u)
            << message;
        EXPECT_NE(message.find(") in procedure SaveKeyMapInfo of Form frmMain"), std::string::npos);
    } else {
        // The fixed text as administrators quote it, then the way out.
        EXPECT_EQ(message, text(ids::kErrorNumberPrefix) + "75 (" + broken + ": " + reason +
                               ") in procedure SaveKeyMapInfo of Form frmMain\r\n"
                               "Advice: save as a user who may write to the folder " +
                               folderPart(broken) + ".");
    }
    // The scripts replaced before the failing one are put back: no script of the save changed.
    EXPECT_EQ(s.allScripts(), before);
    if (GetParam().breakage == Breakage::MissingFolder) {
        EXPECT_FALSE(fs::exists(broken));
    }
    // A refused script is found before anything is stamped; a folder that is missing only when
    // its script's stamp is written.
    if (GetParam().breakage != Breakage::MissingFolder) {
        EXPECT_TRUE(s.checksum.paths.empty());
    }
    EXPECT_FALSE(fs::exists(backupFolder(s.form->ctx)));
    EXPECT_TRUE(s.editor().pendingChanges());
    EXPECT_FALSE(s.busy.busy);
    EXPECT_FALSE(fs::exists(s.editor().xmlKeyMapPath()));
    // No temporary file is left beside the scripts.
    for (const auto& entry : fs::directory_iterator(s.server->scriptFolder())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Breakages, UnwritableScript,
    ::testing::Values(FailureCase{"ReadOnlyMessageScript", Breakage::ReadOnlyMessageScript},
                      FailureCase{"ReadOnlySetupScript", Breakage::ReadOnlySetupScript},
                      FailureCase{"MissingFolder", Breakage::MissingFolder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnwritableScript, SavesOnceItIsWritableAgain) {
    SampleSave s;
    makeReadOnly(s.scripts().menuScript);
    ASSERT_EQ(s.save(), SaveOutcome::WriteFailed);
    ASSERT_EQ(::chmod(s.scripts().menuScript.c_str(), 0644), 0);
    s.form->dialogs.clear();
    EXPECT_EQ(s.save(), SaveOutcome::Saved);
    EXPECT_EQ(s.texts(), std::vector<std::string>{text(ids::kKeyMapsUpdated)});
}

std::string adviceFor(const std::string& path) {
    return "Advice: save as a user who may write to the folder " + folderPart(path) + ".";
}

// A script the save could not replace is named at start-up, before any editing is lost, and the
// review says that the save would fail and why, with Save off, instead of offering it.
TEST(UnwritableScript, SaidAtStartUpAndByTheReview) {
    const struct {
        const char* what;
        bool folder;  // the script folder, not a script, may not be written
    } cases[] = {{"a read-only script", false}, {"a read-only script folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder && ::geteuid() == 0) {
            continue;  // root may write any folder
        }
        auto server = test::ServerInstallation::withSampleScripts();
        test::TestForm form(*server);
        ASSERT_TRUE(Form_Load(form.ctx));
        form.dialogs.clear();
        const std::string menu = form.editor.scriptSet().menuScript;
        const std::string folder = folderPart(menu);
        if (c.folder) {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        } else {
            makeReadOnly(menu);
        }
        test::TestForm again(*server);
        ASSERT_TRUE(Form_Load(again.ctx));
        const std::string reason =
            c.folder ? "the folder may not be written" : "the file is read-only";
        EXPECT_EQ(again.texts(),
                  std::vector<std::string>{"The key map can be changed but not saved: " + menu +
                                           ": " + reason + "\r\n" + adviceFor(menu)});
        again.dialogs.clear();

        const SaveReview review = reviewSave(
            again.ctx, [](const std::string&) { return 1; }, false);
        EXPECT_EQ(review.outcome, SaveOutcome::WriteFailed);
        EXPECT_EQ(review.refusal, text(ids::kErrorNumberPrefix) + "75 (" + menu + ": " + reason +
                                      ") in procedure SaveKeyMapInfo of Form frmMain\r\n" +
                                      adviceFor(menu));
        EXPECT_TRUE(again.texts().empty());
        ::chmod(folder.c_str(), 0755);
    }
}

TEST(UpdateChecksumReadOnly, ReportedAndKept) {
    test::TempFolder folder;
    ScriptedDialogs dialogs;
    const std::string path = folder.path() + "/script.cdh";
    putFile(path, "#CRC 1\nA=1");
    makeReadOnly(path);

    EXPECT_FALSE(UpdateChecksumForFile(dialogs, "5", path));

    EXPECT_EQ(fileBytes(path), "#CRC 1\nA=1");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{text(ids::kErrorPrefix) + "75 (" + path +
                                                        ": the file is read-only) in procedure "
                                                        "UpdateChecksumForFile of Form frmMain"});
}

// A script that cannot be replaced keeps its conversation's scripts as they were, together: they
// are named and not counted; the other conversation is restored.
TEST(RestoreReadOnly, AConversationWithAScriptThatCannotBeReplacedIsLeftWhole) {
    SampleSave s;
    save_testing::putRestoredBackups(s, {1, 3});
    const ConversationScriptNames& third = conversationScriptNames(3);
    const std::string locked = s.server->scriptPath(third.message);
    makeReadOnly(locked);
    const auto before = s.allScripts();

    EXPECT_TRUE(RestoreScriptfiles(s.form->ctx));

    ASSERT_EQ(s.texts().size(), 1u);
    const std::string message = s.texts().front();
    EXPECT_EQ(message.rfind("3" + text(ids::kFilesRestored), 0), 0u) << message;
    for (const char* name : {third.menu, third.message, third.setup}) {
        EXPECT_NE(message.find(std::string("\r\n") + name), std::string::npos) << name;
    }
    // And why: the script that could not be replaced, with the reason.
    EXPECT_NE(message.find("\r\n" + locked + ": the file is read-only"), std::string::npos)
        << message;
    const ConversationScriptNames& first = conversationScriptNames(1);
    const std::vector<std::string> restored = {first.menu, first.message, first.setup};
    for (const auto& [name, bytes] : before) {
        const bool wasRestored =
            std::find(restored.begin(), restored.end(), name) != restored.end();
        EXPECT_EQ(fileBytes(s.server->scriptPath(name)),
                  wasRestored ? "restored " + name + "\r\n" : bytes)
            << name;
    }
}

}  // namespace
}  // namespace tessary
