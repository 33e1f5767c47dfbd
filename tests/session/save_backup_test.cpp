// The backup copies a save takes, and the restore of all three conversations' copies.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
namespace fs = std::filesystem;

// Expected messages are looked up by id at run time, so the tests compare with whatever wording
// the string table holds.
std::string text(long id) {
    return mymyLoadString(id);
}

// The sample server with backups of conversations 1 and 3 (three scripts each) and a file that
// is no script.
class Restore : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object. Conversation 2 gets no backups, so a
    // restore also meets scripts that have no copy.
    void SetUp() override {
        // File names are appended straight to this path throughout, so it has to end in a
        // separator.
        backup = backupFolder(s.form->ctx);
        save_testing::putRestoredBackups(s, {1, 3});
        putFile(backup + "notes.txt", "not a script");
    }

    // Writes a backup set from pairs of script name and contents; a test may give fewer than the
    // three scripts a conversation has.
    void putSet(int conversation,
                const std::vector<std::pair<std::string, std::string>>& copies) const {
        save_testing::putBackupSet(s, conversation, copies);
    }

    SampleSave s;
    std::string backup;
};

TEST_F(Restore, CopiesEveryConversationsScriptsAndReloads) {
    // Taken before the click, as the reference for the scripts that have no backup copy.
    const auto before = s.allScripts();

    mnuRestoreScripts_Click(s.form->ctx);

    // Two sets of three scripts give 6. notes.txt lies in the same folder and is not counted.
    EXPECT_EQ(s.texts(), std::vector<std::string>{"6" + text(ids::kFilesRestored)});
    for (const auto& [name, bytes] : s.allScripts()) {
        const bool restored = fs::exists(backup + name);
        EXPECT_EQ(bytes,
                  restored ? fileBytes(backup + name) : fileBytes(s.server->scriptPath(name)));
        // For a script without a copy, this is the check that matters: the same name and bytes
        // must already have been there before the restore.
        if (!restored) {
            EXPECT_NE(std::find(before.begin(), before.end(), std::make_pair(name, bytes)),
                      before.end())
                << name;
        }
    }
    EXPECT_FALSE(fs::exists(s.server->scriptPath("notes.txt")));
    // The reload shows what the restored (empty) menu script holds.
    EXPECT_EQ(s.grid(kMainMenuTab).findRow("MENU_NEW", false), 1);
    EXPECT_EQ(s.grid(kMainMenuTab).text(1, Column::KeyAssignment), "");
    // The grids show what the scripts hold: nothing is pending.
    EXPECT_FALSE(s.editor().pendingChanges());
}

// Edits pending: the restore asks before it drops them, and does nothing at all on No.
TEST_F(Restore, WithChangesPendingAsksFirst) {
    const std::string discard = text(ids::kDiscardAndRestore);
    // No runs first, while the scripts are still as the sample made them; Yes then overwrites
    // them. The edit is made again in each pass, and so is the snapshot.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const auto before = s.allScripts();
        s.setKey(kMainMenuTab, "MENU_NEW", "9");
        // Drops the messages of the previous pass, so the counts below cover this click alone.
        s.form->dialogs.clear();
        s.form->dialogs.answers = {yes};

        mnuRestoreScripts_Click(s.form->ctx);

        // Fatal on purpose: front() on an empty list would be undefined behaviour.
        ASSERT_FALSE(s.texts().empty());
        EXPECT_EQ(s.texts().front(), discard);
        EXPECT_EQ(s.form->dialogs.shown.front().kind, ScriptedDialogs::Shown::Ask);
        const KeyMapGrid& grid = s.grid(kMainMenuTab);
        if (yes) {
            EXPECT_EQ(s.texts(),
                      (std::vector<std::string>{discard, "6" + text(ids::kFilesRestored)}));
            // The edited "9" gives way to the empty key that the restored script holds.
            EXPECT_EQ(grid.text(grid.findRow("MENU_NEW", false), Column::KeyAssignment), "");
        } else {
            EXPECT_EQ(s.texts().size(), 1u);
            EXPECT_EQ(s.allScripts(), before);
            EXPECT_EQ(grid.text(grid.findRow("MENU_NEW", false), Column::KeyAssignment), "9");
        }
        // The changes the question offered to discard are gone after Yes, and kept after No.
        EXPECT_EQ(s.editor().pendingChanges(), !yes);
    }
}

TEST_F(Restore, ScriptNamesWithoutRegardToCase) {
    // Removes the sets from SetUp, leaving conversation 2's as the only one.
    fs::remove_all(backup);
    fs::create_directories(backup);
    // The name differs from Macros_MenuAlternate_Custom2.cdh only in case, so an exact comparison
    // would miss it. The set holds this one script, hence the count of 1 below.
    putSet(2, {{"macros_menualternate_custom2.CDH", "x\r\n"}});
    EXPECT_TRUE(RestoreScriptfiles(s.form->ctx));
    EXPECT_EQ(s.texts(), std::vector<std::string>{"1" + text(ids::kFilesRestored)});
}

// Uses no fixture, because the Restore fixture would create the backup folder. The user answers
// Yes, yet with nothing to restore the edit must survive: a reload at this point would lose the
// "9".
TEST(RestoreWithoutBackup, Message1087AndNoReload) {
    SampleSave s;
    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    s.form->dialogs.answers = {true};
    mnuRestoreScripts_Click(s.form->ctx);
    EXPECT_EQ(s.texts(), (std::vector<std::string>{text(ids::kDiscardAndRestore),
                                                   text(ids::kNoBackupFolder)}));
    EXPECT_EQ(s.grid(kMainMenuTab)
                  .text(s.grid(kMainMenuTab).findRow("MENU_NEW", false), Column::KeyAssignment),
              "9");
    EXPECT_TRUE(s.editor().pendingChanges());
}

struct MissingPathCase {
    const char* name;
    bool menu;  // the menu script path is empty, else the message script path
    // Id of the message that both the backup and the restore are expected to show.
    long message;
};

class MissingScriptPath : public ::testing::TestWithParam<MissingPathCase> {};

TEST_P(MissingScriptPath, BackupAndRestoreStop) {
    SampleSave s;
    // A copy is changed and handed back to the editor, so just one path is empty and the other
    // stays valid.
    ScriptSet set = s.scripts();
    (GetParam().menu ? set.menuScript : set.messageScript).clear();
    s.editor().setScriptSet(set);

    BackupScriptFiles(s.form->ctx);
    EXPECT_FALSE(RestoreScriptfiles(s.form->ctx));

    // One message from the backup, then the same one from the restore.
    EXPECT_EQ(s.texts(),
              (std::vector<std::string>{text(GetParam().message), text(GetParam().message)}));
    // The backup has to stop before it creates its folder.
    EXPECT_FALSE(fs::exists(backupFolder(s.form->ctx)));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, MissingScriptPath,
                         ::testing::Values(MissingPathCase{"Menu", true, ids::kNoMenuScriptPath},
                                           MissingPathCase{"Message", false,
                                                           ids::kNoMessageScriptPath}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each save refreshes the copies of the scripts it saved; the other conversations' stay.
TEST(Backup, SaveRefreshesItsOwnCopies) {
    SampleSave s;
    const std::string backup = backupFolder(s.form->ctx);
    fs::create_directories(backup);
    // Stale copy of a script the save writes; it must be overwritten, while the next one must be
    // left alone.
    putFile(backup + "Macros_MenuAlternate_Custom.cdh", "old copy");
    putFile(backup + "Macros_MenuAlternate_Custom2.cdh", "other conversation");

    ASSERT_EQ(s.save(), SaveOutcome::Saved);

    const ScriptSet& set = s.scripts();
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        EXPECT_EQ(fileBytes(backup + fs::path(path).filename().string()), fileBytes(path));
    }
    EXPECT_EQ(fileBytes(backup + "Macros_MenuAlternate_Custom2.cdh"), "other conversation");
}

// A save's backups come as a set with a manifest that a restore of the same server accepts.
TEST(Backup, ASavedSetRestoresAndItsManifestNamesTheServer) {
    SampleSave s;
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    const std::string backup = backupFolder(s.form->ctx);
    const std::string manifest = fileBytes(backupManifestPath(backup, 1));
    // The folder is searched for without its last character, so the match does not depend on a
    // closing separator in the manifest.
    EXPECT_NE(
        manifest.find(s.server->scriptFolder().substr(0, s.server->scriptFolder().size() - 1)),
        std::string::npos);
    const auto saved = s.allScripts();
    // Makes the menu script differ from its copy, so the restore has something to undo.
    save_testing::putFile(s.scripts().menuScript, "[MACROS]\r\nchanged\r\n");
    s.form->dialogs.clear();
    ASSERT_TRUE(RestoreScriptfiles(s.form->ctx));
    // The count is of files put back, not of files that differed: only the menu script was
    // changed, yet it says 3.
    EXPECT_EQ(s.texts(), std::vector<std::string>{"3" + text(ids::kFilesRestored)});
    EXPECT_EQ(s.allScripts(), saved);
}

// A set is put back only whole and for this server and conversation; one refused is named with
// why, its scripts stay as they are, and the other sets are still restored.
TEST_F(Restore, ForeignIncompleteOrDamagedSetsAreRefused) {
    const ConversationScriptNames& first = conversationScriptNames(1);
    // Just menu and message. The manifests built below list the same copies, so each differs from
    // a sound one only in server or conversation.
    const std::vector<std::pair<std::string, std::string>> copies = {
        {first.menu, "restored menu\r\n"}, {first.message, "restored message\r\n"}};
    struct Case {
        const char* name;
        // Damages the sound set that the loop has just written. The lambdas capture by reference,
        // so they must run while this test's locals are alive.
        std::function<void()> spoil;
        long reason;
    };
    const std::vector<Case> cases = {
        {"no manifest", [&] { fs::remove(backupManifestPath(backup, 1)); }, ids::kNoManifest},
        {"another server's",
         [&] {
             putFile(backupManifestPath(backup, 1),
                     backupManifest("/srv/other/Localize/Scripts/", 1, copies));
         },
         ids::kOtherServer},
        {"another conversation's",
         [&] {
             putFile(backupManifestPath(backup, 1),
                     backupManifest(s.server->scriptFolder(), 2, copies));
         },
         ids::kOtherConversation},
        {"one copy newer than the manifest",
         [&] { putFile(backup + first.message, "written after the manifest\r\n"); },
         ids::kFileMismatch},
        {"a copy missing", [&] { fs::remove(backup + first.message); }, ids::kFileMismatch},
        {"a torn manifest",
         [&] {
             // Cutting off the last three bytes makes the manifest count as absent, hence the same
             // reason as in the first case.
             const std::string m = fileBytes(backupManifestPath(backup, 1));
             putFile(backupManifestPath(backup, 1), m.substr(0, m.size() - 3));
         },
         ids::kNoManifest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ConversationScriptNames* n : {&first}) {
            // SetUp left a setup copy for conversation 1 that is not among these copies.
            fs::remove(backup + n->setup);
        }
        // Rewrites the set for each case, so the damage of one does not carry over to the next.
        putSet(1, copies);
        c.spoil();
        const std::string menuBefore = s.server->readScript(first.menu);
        s.form->dialogs.clear();

        ASSERT_TRUE(RestoreScriptfiles(s.form->ctx));

        // The menu copy itself is intact in every case, so an unchanged script shows that the set
        // is refused as a whole.
        EXPECT_EQ(s.server->readScript(first.menu), menuBefore);
        ASSERT_EQ(s.texts().size(), 1u);
        // rfind with position 0 matches only at the start of the text. The 3 is conversation 3's
        // scripts alone; a single file taken from the refused set would raise it.
        EXPECT_EQ(s.texts().front().rfind("3" + text(ids::kFilesRestored), 0), 0u)
            << s.texts().front();
        // The refused set is named by its manifest's path, even when that manifest has been
        // removed.
        EXPECT_NE(s.texts().front().find(text(ids::kSetNotRestored) +
                                         backupManifestPath(backup, 1) + ": " + text(c.reason)),
                  std::string::npos)
            << s.texts().front();
        // Conversation 3's set was whole and went back.
        EXPECT_EQ(s.server->readScript(conversationScriptNames(3).menu),
                  fileBytes(backup + conversationScriptNames(3).menu));
    }
}

}  // namespace
}  // namespace tessary
