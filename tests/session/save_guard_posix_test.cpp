// What keeps a save from trusting what it did not write or read: a journal planted where the next
// start of the window looks, and scripts someone else saved since the load.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/file_set.h"
#include "session/review_diff.h"
#include "session/save_fixture.h"
#include "support/planted_journals.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
namespace fs = std::filesystem;

std::string text(long id) {
    return mymyLoadString(id);
}

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts) {
        if (t.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Every journal the next start must not follow, planted in the script folder: it is named with
// why, nothing it names is renamed, and no file outside the script folder changes.
TEST(PlantedJournal, TheNextStartOfTheWindowFollowsNoneOfIt) {
    SampleSave s;
    test::TempFolder outside;
    const std::string folder = s.server->scriptFolder();
    const std::string journal = saveJournalPath(s.form->ctx);
    const std::string menu = s.scripts().menuScript;
    const std::string tmp = folder + ".Macros_MenuAlternate_Custom.cdh.tmp-abcdef";
    const std::string source = outside.path() + "/src.txt";
    const std::string victim = outside.path() + "/dst.txt";
    const auto cases = test::plantedJournals(folder, outside.path());
    for (const test::PlantedJournal& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(source, "planted");
        putFile(victim, "victim");
        putFile(tmp, "planted menu");
        putFile(folder + ".notes.txt.tmp-abcdef", "planted notes");
        putFile(journal, c.text);
        const auto before = s.allScripts();
        test::TestForm next(*s.server);
        test::TestFileSystem watch(s.server->root(), next.host);
        if (c.foreignOwner) {
            watch.alterStatus = [&](const std::string& path, FileStatus& status) {
                if (path == journal) {
                    status.owner = static_cast<long long>(::geteuid()) + 1;
                }
            };
        }
        ASSERT_TRUE(Form_Load(next.ctx));
        EXPECT_TRUE(mentions(next.texts(), text(ids::kJournalRefused) + journal)) << c.name;
        EXPECT_EQ(s.allScripts(), before);
        EXPECT_EQ(fileBytes(victim), "victim");
        EXPECT_EQ(fileBytes(source), "planted");
        for (const auto& call : watch.calls()) {
            EXPECT_NE(call.operation, "rename") << call.path;
        }
        fs::remove(journal);
    }
}

// A journal cut short by a crash is ours: the next start completes it and the journal was made
// for its owner alone.
TEST(Journal, OfACrashIsCompletedAndPrivate) {
    SampleSave s;
    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    const std::string journal = saveJournalPath(s.form->ctx);
    std::string journalText;
    mode_t mode = 0;
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        // The power goes right after the first rename of a script.
        bool renamed = false;
        fs.failWhere(
            [&](const test::TestFileSystem::Call& c) {
                if (renamed) {
                    return true;
                }
                renamed = c.operation == "rename" &&
                          c.path.find(" -> " + s.scripts().menuScript) != std::string::npos;
                if (renamed) {
                    struct stat st {};
                    ::stat(journal.c_str(), &st);
                    mode = st.st_mode & 0777;
                    journalText = fileBytes(journal);
                }
                return false;
            },
            WriteResult::failure(FileError::Io, "the power is off"));
        s.save();
    }
    EXPECT_EQ(mode, 0600u);
    EXPECT_NE(journalText, "");
    // As a crash leaves it: the journal back, the other renames not done.
    putFile(journal, journalText);
    test::TestForm next(*s.server);
    ASSERT_TRUE(Form_Load(next.ctx));
    EXPECT_FALSE(fs::exists(journal));
}

// Scripts another process saved since the load: the window asks, and each answer does what it
// says; the scripts are never written over without the user's word.
TEST(ChangedOnDisk, TheSaveAsksReloadOverwriteOrCancel) {
    enum Answer { Reload = 0, Overwrite = 1, Cancel = 2 };
    for (const Answer answer : {Reload, Overwrite, Cancel}) {
        SCOPED_TRACE(answer);
        SampleSave s;
        s.setKey(kMainMenuTab, "MENU_NEW", "9");
        // Someone else's save at noon: another key of the main menu.
        std::string menu = fileBytes(s.scripts().menuScript);
        menu.replace(menu.find("MENU_SAVED= \"3\""), 15, "MENU_SAVED= \"8\"");
        putFile(s.scripts().menuScript, menu);
        s.form->dialogs.choices = {answer};

        const SaveOutcome outcome = s.save();

        ASSERT_FALSE(s.form->dialogs.shown.empty());
        EXPECT_NE(s.texts().front().find(text(ids::kChangedSinceLoad) + s.scripts().menuScript),
                  std::string::npos)
            << s.texts().front();
        const std::string after = fileBytes(s.scripts().menuScript);
        const KeyMapGrid& grid = s.grid(kMainMenuTab);
        switch (answer) {
            case Reload:
                EXPECT_EQ(outcome, SaveOutcome::ChangedOnDisk);
                EXPECT_EQ(after, menu);
                EXPECT_EQ(grid.text(grid.findRow("MENU_SAVED", false), Column::KeyAssignment), "8");
                EXPECT_EQ(grid.text(grid.findRow("MENU_NEW", false), Column::KeyAssignment), "1");
                EXPECT_FALSE(s.editor().pendingChanges());
                break;
            case Overwrite:
                EXPECT_EQ(outcome, SaveOutcome::Saved);
                EXPECT_NE(after.find("MENU_NEW= \"9\""), std::string::npos);
                EXPECT_FALSE(s.editor().pendingChanges());
                break;
            case Cancel:
                EXPECT_EQ(outcome, SaveOutcome::ChangedOnDisk);
                EXPECT_EQ(after, menu);
                EXPECT_TRUE(s.editor().pendingChanges());
                break;
        }
        // What this save wrote is what the next one compares with: no question a second time.
        s.form->dialogs.clear();
        if (answer != Cancel) {
            s.setKey(kMainMenuTab, "MENU_HELP", "0");
            EXPECT_EQ(s.save(), SaveOutcome::Saved);
            EXPECT_FALSE(mentions(s.texts(), text(ids::kChangedSinceLoad)));
        }
    }
}

// A program folder that is not there cannot hold its lock file, nor the documents and backups:
// a write failure naming it, not another process's lock.
TEST(ServerLockFile, ThatCannotBeMadeIsAFailedWrite) {
    SampleSave s;
    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    const auto before = s.allScripts();
    fs::remove_all(s.programFolder());
    EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);
    // (The HTML template's copy fails first, as it always did without the folder.)
    EXPECT_TRUE(mentions(s.texts(), s.programFolder() + "/Tessary.lock: "));
    EXPECT_FALSE(mentions(s.texts(), text(ids::kLockedByOther)));
    EXPECT_EQ(s.allScripts(), before);
    EXPECT_TRUE(s.editor().pendingChanges());
}

// The review says so before the save would ask: of the script the key goes into (read by the
// writers), of one the save only stamps, and after either the diff is of the bytes now on disk.
TEST(ChangedOnDisk, TheReviewNamesTheScripts) {
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "the script the key goes into" : "a script only stamped");
        SampleSave s;
        s.setKey(kMainMenuTab, "MENU_NEW", "9");
        const auto stamp = [](const std::string&) { return 1; };
        EXPECT_TRUE(reviewSave(s.form->ctx, stamp).changedOnDisk.empty());
        const std::string path = menu ? s.scripts().menuScript : s.scripts().messageScript;
        putFile(path, fileBytes(path) + "; noon\r\n");
        const SaveReview review = reviewSave(s.form->ctx, stamp);
        EXPECT_EQ(review.changedOnDisk, std::vector<std::string>{path});
        EXPECT_EQ(changedOnDiskText(review), text(ids::kChangedOnDiskNote) + path);
        const auto script = std::find_if(review.scripts.begin(), review.scripts.end(),
                                         [&](const ScriptReview& r) { return r.path == path; });
        ASSERT_NE(script, review.scripts.end());
        EXPECT_EQ(script->before, fileBytes(path));
    }
}

}  // namespace
}  // namespace tessary
