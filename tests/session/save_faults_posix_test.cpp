// Faults of single file system calls in a save, and files of unusual kinds: what each does to the
// scripts and what the messages say.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/file_set.h"
#include "platform/server_lock.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
using Call = test::TestFileSystem::Call;
namespace fsys = std::filesystem;

std::string text(long id) {
    return mymyLoadString(id);
}

const WriteResult kEio = WriteResult::failure(FileError::Io, "Input/output error");

bool isRenameOnto(const Call& call, const std::string& target) {
    const std::string arrow = " -> ";
    return call.operation == "rename" && call.path.size() > target.size() + arrow.size() &&
           call.path.compare(call.path.size() - target.size() - arrow.size(), std::string::npos,
                             arrow + target) == 0;
}

bool saidSuccess(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        if (t.rfind(text(ids::kKeyMapsUpdated), 0) == 0 ||
            t.find(text(ids::kViewHtmlNow)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> allFiles(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : fsys::recursive_directory_iterator(root)) {
        // The lock file holds nothing a refused save leaves behind.
        if ((e.is_regular_file() || e.is_symlink()) && e.path().filename() != kLockFileName) {
            out.push_back(e.path().string() + "=" + fileBytes(e.path().string()));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The sample server with a changed key and the HTML document asked for.
struct EditedSample {
    EditedSample() {
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
        s.setKey(kMainMenuTab, "MENU_NEW", "9");
    }
    std::vector<std::string> scripts() const {
        return {s.scripts().menuScript, s.scripts().messageScript, s.scripts().setupScript};
    }
    std::string html() const { return s.programFolder() + "/Conversation Key Mappings.HTM"; }
    SampleSave s;
};

class SaveFaults : public ::testing::Test, public EditedSample {};

// A test's file system is that of one server's host: another server saved meanwhile goes on with
// its own, and the host has its own back once the test's goes, also from within another.
TEST(FileSystemInUse, IsTheHostsOwnUntilTheTestsGoes) {
    EditedSample watched;
    EditedSample other;
    {
        test::TestFileSystem outer(watched.s.server->root(), watched.s.form->host);
        {
            test::TestFileSystem inner(watched.s.server->root(), watched.s.form->host);
            ASSERT_EQ(other.s.save(), SaveOutcome::Saved);
            EXPECT_TRUE(inner.calls().empty());
            EXPECT_EQ(&watched.s.form->host.files(), &inner);
        }
        EXPECT_EQ(&watched.s.form->host.files(), &outer);
        ASSERT_EQ(watched.s.save(), SaveOutcome::Saved);
        EXPECT_FALSE(outer.calls().empty());
    }
    EXPECT_EQ(&watched.s.form->host.files(), &systemFileSystem());
    EXPECT_EQ(&other.s.form->host.files(), &systemFileSystem());
}

// Each script is replaced by exactly one rename, and only once every new script is flushed and the
// journal naming them all is in place.
TEST_F(SaveFaults, EachScriptIsReplacedOnceAfterEveryNewScriptAndTheJournalAreOnDisk) {
    std::vector<Call> calls;
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        ASSERT_EQ(s.save(), SaveOutcome::Saved);
        calls = fs.calls();
    }
    const std::string journal = saveJournalPath(s.form->ctx);
    std::size_t journalInPlace = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (isRenameOnto(calls[i], journal)) {
            journalInPlace = i;
        }
    }
    ASSERT_GT(journalInPlace, 0u);
    for (const std::string& script : scripts()) {
        std::size_t renames = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (isRenameOnto(calls[i], script)) {
                ++renames;
                EXPECT_GT(i, journalInPlace) << script;
            }
        }
        EXPECT_EQ(renames, 1u) << script;
        // The script's own temporary file was flushed before the journal.
        bool flushed = false;
        for (std::size_t i = 0; i < journalInPlace; ++i) {
            flushed =
                flushed ||
                (calls[i].operation == "sync" &&
                 fsys::path(calls[i].path)
                         .filename()
                         .string()
                         .rfind("." + fsys::path(script).filename().string() + ".tmp-", 0) == 0);
        }
        EXPECT_TRUE(flushed) << script;
    }
    EXPECT_FALSE(fsys::exists(journal));
}

// A stamp that cannot be made (its temporary file for the component) stops the save before any
// script changes, and nothing says the save went through.
TEST_F(SaveFaults, StampThatCannotBeMadeStopsTheSave) {
    const auto before = s.allScripts();
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere([](const Call& c) { return c.operation == "create"; },
                     WriteResult::failure(FileError::Io, "No space left on device"));
        EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);
    }
    EXPECT_EQ(s.allScripts(), before);
    EXPECT_FALSE(saidSuccess(s.texts()));
    ASSERT_FALSE(s.texts().empty());
    EXPECT_NE(s.texts().back().find("No space left on device"), std::string::npos);
}

// The second script cannot be renamed, and the first cannot be put back: both are named.
TEST_F(SaveFaults, ScriptsThatCouldNotBePutBackAreNamed) {
    const std::string menu = s.scripts().menuScript;
    const std::string message = s.scripts().messageScript;
    int ontoMenu = 0;
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere(
            [&](const Call& c) {
                return isRenameOnto(c, message) || (isRenameOnto(c, menu) && ++ontoMenu == 2);
            },
            kEio);
        EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);
    }
    ASSERT_EQ(s.texts().size(), 1u);
    const std::string report = s.texts().front();
    EXPECT_EQ(report.rfind(scriptWriteFailureText({message, "Input/output error"}), 0), 0u)
        << report;
    EXPECT_NE(report.find(text(ids::kNotRestored) + menu), std::string::npos) << report;
    EXPECT_FALSE(saidSuccess(s.texts()));
}

// A script folder whose entries cannot be flushed after the renames: the scripts are new, which
// the message says, with the doubt about their durability; backups and documents are written,
// and the journal stays for the next start.
TEST_F(SaveFaults, FolderThatCannotBeFlushedAfterTheRenamesIsAnUnconfirmedSave) {
    const std::string folder = fsys::path(s.scripts().menuScript).parent_path().string();
    s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    bool renamed = false;
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere(
            [&](const Call& c) {
                if (c.operation == "rename" &&
                    c.path.find(" -> " + s.scripts().menuScript) != std::string::npos) {
                    renamed = true;
                }
                return renamed && c.operation == "syncFolder" && c.path == folder;
            },
            kEio);
        EXPECT_EQ(s.save(), SaveOutcome::Unconfirmed);
    }
    std::string all;
    for (const std::string& m : s.texts()) {
        all += m + "\n";
    }
    EXPECT_NE(all.find(text(ids::kNotConfirmed) + folder + ": Input/output error"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(text(ids::kViewHtmlNow)), std::string::npos) << all;
    EXPECT_EQ(all.find(text(ids::kBackupNotMade)), std::string::npos) << all;
    const std::string backup = backupFolder(s.form->ctx);
    EXPECT_EQ(fileBytes(backup + fsys::path(s.scripts().menuScript).filename().string()),
              fileBytes(s.scripts().menuScript));
    EXPECT_TRUE(fsys::exists(backupManifestPath(backup, 1)));
    EXPECT_FALSE(s.editor().pendingChanges());
    EXPECT_TRUE(fsys::exists(saveJournalPath(s.form->ctx)));
    // The next start finds the renames done and removes the journal.
    test::TestForm next(*s.server);
    ASSERT_TRUE(Form_Load(next.ctx));
    EXPECT_FALSE(fsys::exists(saveJournalPath(s.form->ctx)));
}

TEST(ReplaceFile, FolderThatCannotBeFlushedFailsTheReplacement) {
    test::TempFolder folder;
    const std::string path = folder.path() + "/file.txt";
    putFile(path, "old");
    test::TestFileSystem fs(folder.path());
    fs.failWhere([](const Call& c) { return c.operation == "syncFolder"; }, kEio);
    const WriteResult r = replaceFile(fs, path, "new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Input/output error");
}

// Files replaced one after the other: each folder is flushed once, after its last rename, and a
// folder that cannot be flushed fails exactly the files renamed into it.
TEST(ReplaceFile, EachFolderFlushedOnceAfterItsLastRename) {
    test::TempFolder folder;
    const std::string a = folder.path() + "/a";
    const std::string b = folder.path() + "/b";
    fsys::create_directories(a);
    fsys::create_directories(b);
    putFile(a + "/2.txt", "old");
    const std::string one = "1";
    const std::string two = "2";
    const std::string three = "3";
    const std::vector<FileWrite> files = {{a + "/1.txt", &one},
                                          {b + "/x/none.txt", &two},
                                          {a + "/2.txt", &two},
                                          {b + "/3.txt", &three}};
    {
        test::TestFileSystem fs(folder.path());
        fs.failWhere([&](const Call& c) { return c.operation == "syncFolder" && c.path == b; },
                     kEio);
        const std::vector<WriteResult> results = replaceEachFile(fs, files);
        ASSERT_EQ(results.size(), 4u);
        EXPECT_TRUE(results[0].ok);
        EXPECT_FALSE(results[1].ok);  // no such folder
        EXPECT_TRUE(results[2].ok);
        EXPECT_EQ(results[3].error, "Input/output error");
        std::vector<std::string> flushed;
        std::size_t lastRenameIntoA = 0;
        std::size_t flushOfA = 0;
        for (std::size_t i = 0; i < fs.calls().size(); ++i) {
            const Call& c = fs.calls()[i];
            if (c.operation == "syncFolder") {
                flushed.push_back(c.path);
                flushOfA = c.path == a ? i : flushOfA;
            } else if (isRenameOnto(c, a + "/2.txt")) {
                lastRenameIntoA = i;
            }
        }
        EXPECT_EQ(flushed, (std::vector<std::string>{a, b}));
        EXPECT_GT(flushOfA, lastRenameIntoA);
    }
    EXPECT_EQ(fileBytes(a + "/1.txt"), "1");
    EXPECT_EQ(fileBytes(a + "/2.txt"), "2");
    EXPECT_EQ(fileBytes(b + "/3.txt"), "3");
}

// The first save makes the backup folder through the file system and flushes the program folder at
// once: else a power loss could take the folder and the backups in it.
TEST_F(SaveFaults, TheNewBackupFolderIsFlushedIntoTheProgramFolder) {
    const std::string backup = backupFolder(s.form->ctx);
    ASSERT_FALSE(fsys::exists(backup));
    std::vector<Call> calls;
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        ASSERT_EQ(s.save(), SaveOutcome::Saved);
        calls = fs.calls();
    }
    const auto made = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
        return c.operation == "createFolder" && c.path == backup;
    });
    ASSERT_NE(made, calls.end());
    // At once, before anything is written into it.
    ASSERT_NE(std::next(made), calls.end());
    EXPECT_EQ(std::next(made)->operation, "syncFolder");
    EXPECT_TRUE(fsys::equivalent(std::next(made)->path, s.programFolder()));
}

// Temporary files a cut-short save left beside the scripts, the documents and the backups are
// removed by the next save; files of other names stay.
TEST_F(SaveFaults, StaleTemporaryFilesGoAtTheNextSave) {
    const std::string scriptFolder = s.server->scriptFolder();
    const std::string backup = backupFolder(s.form->ctx);
    fsys::create_directories(backup);
    const std::vector<std::string> stale = {
        scriptFolder + ".Macros_MenuAlternate_Custom.cdh.tmp-Ab12Cd",
        scriptFolder + ".Tessary.journal.tmp-x1Y2z3",
        backup + ".SubMsgPlay_Alternate_Custom.cde.tmp-0a1b2c3d",
    };
    const std::vector<std::string> kept = {
        scriptFolder + ".notes.tmp-short",
        scriptFolder + "Macros.tmp-abcdef",
        backup + "notes.txt",
    };
    for (const std::string& path : stale) {
        putFile(path, "fragment");
    }
    for (const std::string& path : kept) {
        putFile(path, "keep");
    }
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    for (const std::string& path : stale) {
        EXPECT_FALSE(fsys::exists(path)) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_TRUE(fsys::exists(path)) << path;
    }
}

// A restore copies exactly the scripts' own names: a temporary file or a copy of another name in
// the backup folder is no script.
TEST_F(SaveFaults, RestoreCopiesOnlyTheScriptsOwnNames) {
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    const std::string backup = backupFolder(s.form->ctx);
    putFile(backup + ".Macros_MenuAlternate_Custom.cdh.tmp-Ab12Cd", "fragment");
    putFile(backup + "Copy of Macros_MenuAlternate_Custom.cdh", "copy");
    s.form->dialogs.clear();
    ASSERT_TRUE(RestoreScriptfiles(s.form->ctx));
    EXPECT_EQ(s.texts(), std::vector<std::string>{"3" + text(ids::kFilesRestored)});
    for (const auto& e : fsys::directory_iterator(s.server->scriptFolder())) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(isTemporaryFileName(name)) << name;
        EXPECT_EQ(name.find("Copy of"), std::string::npos) << name;
    }
    for (const char* name : {"Macros_MenuAlternate_Custom.cdh", "SubMsgPlay_Alternate_Custom.cde",
                             "SubSetupMenu_Alternate1.cde"}) {
        EXPECT_TRUE(isRestorableScriptName(name)) << name;
    }
    for (const char* name :
         {".Macros_MenuAlternate_Custom.cdh.tmp-Ab12Cd", "Copy of Macros_MenuAlternate_Custom.cdh",
          "Macros_MenuAlternate_Custom.cdh.bak"}) {
        EXPECT_FALSE(isRestorableScriptName(name)) << name;
    }
}

// An old XML document that cannot be deleted is replaced whole, never continued.
TEST_F(SaveFaults, XmlDocumentThatCannotBeDeletedIsReplacedWhole) {
    const std::string xml = s.editor().xmlKeyMapPath();
    putFile(xml, "<ConversationKeyMap>OLD-DOCUMENT</ConversationKeyMap>\r\n");
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere([&](const Call& c) { return c.operation == "remove" && c.path == xml; },
                     WriteResult::failure(FileError::Denied, "Permission denied"));
        ASSERT_EQ(s.save(), SaveOutcome::Saved);
    }
    const std::string written = fileBytes(xml);
    EXPECT_EQ(written.find("OLD-DOCUMENT"), std::string::npos) << written.substr(0, 200);
    EXPECT_EQ(written.rfind("<ConversationKeyMap conversationName", 0), 0u)
        << written.substr(0, 80);
    std::size_t ends = 0;
    for (std::size_t at = written.find("</ConversationKeyMap>"); at != std::string::npos;
         at = written.find("</ConversationKeyMap>", at + 1)) {
        ++ends;
    }
    EXPECT_EQ(ends, 1u);
}

// The closing message names what was written and what failed; the HTML document is offered only
// when this save wrote it.
TEST_F(SaveFaults, ClosingMessageSaysWhatWasWritten) {
    struct Case {
        const char* name;
        std::function<bool(const Call&, const EditedSample&)> fails;
        SaveOutcome outcome;
        std::vector<long> mentioned;  // texts the messages hold
        bool offersHtml;
    };
    const std::vector<Case> cases = {
        // The journal lives beside the scripts: a program folder that cannot be written costs
        // the documents, not the save.
        {"program folder read-only",
         [](const Call& c, const EditedSample& t) {
             return c.operation == "create" &&
                    fsys::equivalent(fsys::path(c.path).parent_path(), t.s.programFolder());
         },
         SaveOutcome::Saved,
         {ids::kKeyMapsUpdated, ids::kDocumentsNotWritten},
         false},
        {"HTML document not written",
         [](const Call& c, const EditedSample&) {
             return c.operation == "create" &&
                    c.path.find(".Conversation Key Mappings.HTM.tmp-") != std::string::npos;
         },
         SaveOutcome::Saved,
         {ids::kKeyMapsUpdated, ids::kDocumentsNotWritten},
         false},
        {"backups not made",
         [](const Call& c, const EditedSample&) {
             return c.operation == "create" && c.path.find("/Backup/") != std::string::npos;
         },
         SaveOutcome::Saved,
         {ids::kBackupNotMade, ids::kViewHtmlNow},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSample t;
        // An HTML document of an earlier save must not be offered as this one's.
        putFile(t.html(), "earlier document");
        {
            test::TestFileSystem fs(t.s.server->root(), t.s.form->host);
            fs.failWhere([&](const Call& call) { return c.fails(call, t); },
                         WriteResult::failure(FileError::Denied, "Permission denied"));
            EXPECT_EQ(t.s.save(), c.outcome);
        }
        std::string all;
        for (const std::string& m : t.s.texts()) {
            all += m + "\n";
        }
        for (long id : c.mentioned) {
            EXPECT_NE(all.find(text(id)), std::string::npos) << id << "\n" << all;
        }
        EXPECT_EQ(all.find(text(ids::kViewHtmlNow)) != std::string::npos, c.offersHtml) << all;
        if (c.outcome != SaveOutcome::Saved) {
            EXPECT_FALSE(saidSuccess(t.s.texts())) << all;
        }
    }
}

// Each message names the file and the reason the system gave.
TEST_F(SaveFaults, MessagesNameTheFileAndTheRealReason) {
    const std::string message = s.scripts().messageScript;
    const std::string menu = s.scripts().menuScript;
    {
        // A look at the file that fails is no read-only file.
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere([&](const Call& c) { return c.operation == "status" && c.path == message; },
                     kEio);
        EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);
    }
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts().front(), scriptWriteFailureText({message, "Input/output error"}));
    EXPECT_EQ(s.texts().front().find("read-only"), std::string::npos);

    // A backup whose script cannot be read names the script, not the copy.
    s.form->dialogs.clear();
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.failWhere([&](const Call& c) { return c.operation == "read" && c.path == menu; }, kEio);
        EXPECT_FALSE(BackupScriptFiles(s.form->ctx));
    }
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_NE(s.texts().front().find(menu + ": Input/output error"), std::string::npos)
        << s.texts().front();

    // A script that cannot be read at the start is named.
    test::TestForm next(*s.server);
    {
        test::TestFileSystem fs(s.server->root(), next.host);
        fs.failWhere([&](const Call& c) { return c.operation == "read" && c.path == menu; }, kEio);
        Form_Load(next.ctx);
    }
    ASSERT_FALSE(next.texts().empty());
    EXPECT_NE(next.texts().front().find(menu + ": Input/output error"), std::string::npos)
        << next.texts().front();
}

// A script that is a symbolic link: the file it leads to takes the new content, the link stays.
TEST_F(SaveFaults, SymlinkedScriptKeepsItsLink) {
    const std::string message = s.scripts().messageScript;
    const std::string real = s.server->root() + "elsewhere/SubMsgPlay.cde";
    fsys::create_directories(fsys::path(real).parent_path());
    fsys::rename(message, real);
    fsys::create_symlink(real, message);
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    EXPECT_TRUE(fsys::is_symlink(message));
    EXPECT_EQ(fsys::read_symlink(message).string(), real);
    EXPECT_EQ(fileBytes(real).rfind("#CRC 424242\r\n", 0), 0u);
    for (const auto& e : fsys::directory_iterator(fsys::path(real).parent_path())) {
        EXPECT_FALSE(isTemporaryFileName(e.path().filename().string())) << e.path();
    }
}

// A script whose owner a new file could not keep is refused before anything is written, naming
// the file and its owner.
TEST_F(SaveFaults, ScriptOfAnotherOwnerIsRefusedBeforeAnythingIsWritten) {
    const std::string message = s.scripts().messageScript;
    const std::string scriptFolder = fsys::path(message).parent_path().string();
    const auto before = allFiles(scriptFolder);
    {
        test::TestFileSystem fs(s.server->root(), s.form->host);
        fs.alterStatus = [&](const std::string& path, FileStatus& st) {
            if (path == message) {
                st.identityKept = false;
                st.ownerName = "voicesvc:voice";
            }
        };
        EXPECT_EQ(s.save(), SaveOutcome::WriteFailed);
        for (const Call& c : fs.calls()) {
            if (c.path.rfind(scriptFolder, 0) == 0) {
                EXPECT_NE(c.operation, "create") << c.path;
                EXPECT_NE(c.operation, "rename") << c.path;
            }
        }
    }
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_NE(s.texts().front().find(message + ": the file belongs to voicesvc:voice"),
              std::string::npos)
        << s.texts().front();
    EXPECT_TRUE(s.checksum.paths.empty());
    EXPECT_EQ(allFiles(scriptFolder), before);
}

// A script in UTF-16 that several loaders share is reported once, and each tab it leaves empty
// says why; the other tabs load as usual.
TEST(Utf16Script, OneMessageAndTheTabsItEmptiesSaySo) {
    const struct {
        const char* script;
        std::set<int> emptied;
    } cases[] = {
        {"Macros_MenuAlternate_Custom.cdh", {kMainMenuTab, kGlobalsTab}},
        {"SubMsgPlay_Alternate_Custom.cde", {kHeaderTab, kBodyTab, kFooterTab, kAfterMessageTab}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto server = test::ServerInstallation::withSampleScripts({});
        const std::string path = server->scriptPath(c.script);
        const std::string original = fileBytes(path);
        putFile(path, "\xFF\xFE" + std::string("[\0M\0A\0C\0R\0O\0S\0]\0", 16));
        test::TestForm form(*server);
        ASSERT_TRUE(Form_Load(form.ctx));
        ASSERT_EQ(form.texts().size(), 1u);
        EXPECT_NE(form.texts()[0].find(path + ": " + text(ids::kUtf16Script)), std::string::npos)
            << form.texts()[0];
        for (int grid = 0; grid < kGridCount; ++grid) {
            SCOPED_TRACE(grid);
            if (c.emptied.count(grid) > 0) {
                EXPECT_EQ(form.editor.grid(grid).dataRowCount(), 0);
                EXPECT_EQ(form.editor.loadProblem(grid),
                          "This tab shows no actions: its script could not be read (" + path +
                              ": " + text(ids::kUtf16Script) + ").");
            } else {
                EXPECT_GT(form.editor.grid(grid).dataRowCount(), 0);
                EXPECT_EQ(form.editor.loadProblem(grid), "");
            }
        }
        // Mended, the next load finds it and the tabs say nothing more.
        putFile(path, original);
        LoadKeyMapInfo(form.ctx);
        for (int grid = 0; grid < kGridCount; ++grid) {
            EXPECT_EQ(form.editor.loadProblem(grid), "") << grid;
        }
    }
}

// A script in UTF-16, or with a NUL byte anywhere, is named at the start with why, and never
// written.
TEST(ScriptEncoding, NamedAtTheStartAndNeverWritten) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: the sample script with a NUL at `nulAt`
        std::size_t nulAt;
        std::string reason;
    };
    const std::string utf16NoMark = std::string("[\0M\0A\0C\0R\0O\0S\0]\0\r\0\n\0", 20);
    const std::string nulReason = text(ids::kNulInScript);
    const std::vector<Case> cases = {
        {"byte-order mark", "\xFF\xFE" + utf16NoMark, 0, text(ids::kUtf16Script)},
        {"NUL between characters", utf16NoMark, 0, text(ids::kUtf16Script)},
        {"NUL near the start", "", 3, nulReason + "3"},
        {"NUL at byte 511", "", 511, nulReason + "511"},
        {"NUL further in", "", 600, nulReason + "600"},
        {"NUL in the last line", "", std::string::npos, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = test::ServerInstallation::withSampleScripts({});
        const std::string message = server->scriptPath("SubMsgPlay_Alternate_Custom.cde");
        std::string bytes = c.bytes;
        std::string reason = c.reason;
        if (bytes.empty()) {
            bytes = fileBytes(message);
            const std::size_t at = c.nulAt == std::string::npos ? bytes.size() - 3 : c.nulAt;
            ASSERT_LT(at, bytes.size());
            bytes[at] = '\0';
            if (reason.empty()) {
                reason = nulReason + std::to_string(at);
            }
        }
        putFile(message, bytes);
        test::TestForm form(*server);
        Form_Load(form.ctx);
        std::string all;
        for (const std::string& t : form.texts()) {
            all += t + "\n";
        }
        EXPECT_NE(all.find(message + ": " + reason), std::string::npos) << all;

        form.dialogs.clear();
        save_testing::QueuedChecksum checksum;
        save_testing::SteppingClock clock;
        save_testing::CountingBusy busy;
        RecordingProcessLauncher launcher;
        SaveServices services{checksum, clock, busy, launcher};
        form.editor.markChanged();
        EXPECT_EQ(cmdSave_Click(form.ctx, services), SaveOutcome::WriteFailed);
        ASSERT_FALSE(form.texts().empty());
        EXPECT_EQ(form.texts().back(), scriptWriteFailureText({message, reason}));
        EXPECT_EQ(fileBytes(message), bytes);
    }
}

}  // namespace
}  // namespace tessary
