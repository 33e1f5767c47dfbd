// One save of the sample server, cut by a power loss after each of its file system calls and made
// to fail at each of them in turn: the scripts are always all old or all new and stamped, the next
// start completes what the journal names, and no message claims what did not happen.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/checksum.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::SampleSave;
namespace fsys = std::filesystem;

std::string text(long id) {
    return mymyLoadString(id);
}

// The server's component as it works on Windows: it reads the file it is given.
class FileOnlyChecksum : public ScriptChecksum {
public:
    // Hands the work to the real computation on the file at the path, so a stamp depends on the
    // bytes that are on disk when the save asks for it.
    std::int32_t checksum(std::int32_t seed, const std::string& path) override {
        return own.checksum(seed, path);
    }
    FileScriptChecksum own;
};

using Scripts = std::vector<std::string>;

// Two keys on different tabs are edited and the HTML document is switched on before the save, so
// that it has scripts and documents to write. A run is meant for one save from this state; the
// tests build a new one for each fault.
struct SaveRun {
    SaveRun() : services{checksum, s.clock, s.busy, s.launcher} {
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
        s.setKey(kMainMenuTab, "MENU_NEW", "9");
        s.setKey(kFooterTab, "FOOTER_FORWARD", "78");
    }
    // Reads the disk at each call, in the order menu, message, setup. Whole lists are compared
    // with each other, so backups() must keep the same order.
    Scripts scripts() const {
        return {fileBytes(s.scripts().menuScript), fileBytes(s.scripts().messageScript),
                fileBytes(s.scripts().setupScript)};
    }
    Scripts backups() const {
        const std::string folder = backupFolder(s.form->ctx);
        return {fileBytes(folder + fsys::path(s.scripts().menuScript).filename().string()),
                fileBytes(folder + fsys::path(s.scripts().messageScript).filename().string()),
                fileBytes(folder + fsys::path(s.scripts().setupScript).filename().string())};
    }
    std::string html() const {
        return fileBytes(s.programFolder() + "/Conversation Key Mappings.HTM");
    }
    std::string xml() const { return fileBytes(s.form->editor.xmlKeyMapPath()); }
    std::string journal() const { return saveJournalPath(s.form->ctx); }
    // Calls the click handler with the services of this struct, so that the stamps come from its
    // own checksum.
    SaveOutcome save() { return cmdSave_Click(s.form->ctx, services); }

    // Temporary files of ours anywhere in the installation.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const auto& e : fsys::recursive_directory_iterator(installation())) {
            if (e.is_regular_file() && isTemporaryFileName(e.path().filename().string())) {
                found.push_back(e.path().string());
            }
        }
        return found;
    }

    SampleSave s;
    FileOnlyChecksum checksum;
    // Must stay below s and checksum: members are built in the order of their declaration, and the
    // constructor makes this one from both.
    SaveServices services;

    // The folder of the server and the program folder both.
    std::string installation() const {
        return fsys::path(s.programFolder()).parent_path().string();
    }
};

bool claimsSuccess(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        if (t.rfind(text(ids::kKeyMapsUpdated), 0) == 0 ||
            t.find(text(ids::kViewHtmlNow)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool offersHtml(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        if (t.find(text(ids::kViewHtmlNow)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool mentions(const std::vector<std::string>& texts, long id) {
    for (const std::string& t : texts) {
        if (t.find(text(id)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool stamped(const std::string& script) {
    const std::size_t at = script.find("#CRC ");
    if (at == std::string::npos) {
        return false;
    }
    // The mark "#CRC " is 5 characters long, and the value runs up to the carriage return. In
    // "#CRC 123\r\n" at position 0 the return is at 8, so 8 - 0 - 5 = 3 characters are taken:
    // "123".
    const std::string value = script.substr(at + 5, script.find('\r', at) - at - 5);
    return value == std::to_string(FileScriptChecksum::compute(0, script));
}

// What a save without faults leaves.
struct Reference {
    Scripts old;
    Scripts saved;
    Scripts backups;
    std::string html;
    std::string xml;
    // How many file system calls the faultless save made; the limit of the loops that place a
    // fault at each call.
    std::size_t calls = 0;
};

const Reference& reference() {
    static const Reference ref = [] {
        Reference r;
        SaveRun run;
        r.old = run.scripts();
        {
            test::TestFileSystem fs(run.installation(), run.s.form->host);
            EXPECT_EQ(run.save(), SaveOutcome::Saved)
                << (run.s.texts().empty() ? "" : run.s.texts().front());
            r.calls = fs.calls().size();
        }
        r.saved = run.scripts();
        r.backups = run.backups();
        r.html = run.html();
        r.xml = run.xml();
        return r;
    }();
    return ref;
}

// The next start finds no journal, or completes it; the scripts are then a whole set, and the save
// after it leaves no temporary file behind.
void checkNextStart(SaveRun& run, const std::string& where) {
    const Reference& ref = reference();
    const Scripts before = run.scripts();
    test::TestForm next(*run.s.server);
    // Without faults; it only spares the waits for the disk.
    test::TestFileSystem quiet(run.installation(), next.host);
    ASSERT_TRUE(Form_Load(next.ctx)) << where;
    EXPECT_FALSE(fsys::exists(run.journal())) << where;
    const Scripts after = run.scripts();
    EXPECT_TRUE(after == ref.old || after == ref.saved) << where;
    // A backup set cut short is never restorable: what a restore would put back is one save's
    // whole set (of the new key map or, from an earlier round's save, the old one), never a mix.
    if (!restorableBackups(next.ctx).empty()) {
        const Scripts copies = run.backups();
        const bool newMenu = copies[0].find("MENU_NEW= \"9\"") != std::string::npos;
        const bool newMessage = copies[1].find("FOOTER_FORWARD= \"78\"") != std::string::npos;
        EXPECT_EQ(newMenu, newMessage) << where;
    }
    if (!fsys::exists(run.journal()) && before != after) {
        EXPECT_TRUE(mentions(next.texts(), ids::kInterruptedCompleted)) << where;
    }
    SaveServices services{run.checksum, run.s.clock, run.s.busy, run.s.launcher};
    EXPECT_EQ(cmdSave_Click(next.ctx, services), SaveOutcome::Saved) << where;
    EXPECT_EQ(run.temporaries(), std::vector<std::string>{}) << where;
}

TEST(SaveCrash, ReferenceSaveChangesEveryScriptAndStampsIt) {
    const Reference& ref = reference();
    // With no calls counted, the loop over failing calls would run zero times and pass without
    // testing anything.
    ASSERT_GT(ref.calls, 0u);
    for (std::size_t i = 0; i < ref.saved.size(); ++i) {
        // Old and new must differ in each script, or a mixed set could pass for a whole one in the
        // tests below.
        EXPECT_NE(ref.saved[i], ref.old[i]) << i;
        EXPECT_TRUE(stamped(ref.saved[i])) << ref.saved[i].substr(0, 40);
        EXPECT_EQ(ref.backups[i], ref.saved[i]);
    }
    EXPECT_NE(ref.xml, "");
    EXPECT_NE(ref.html, "");
}

// After each call the power goes; of the changes of folder entries not flushed yet, none, each
// first few in turn, or all reach the disk.
TEST(SaveCrash, PowerLossAfterEveryCall) {
    const Reference& ref = reference();
    std::size_t lossPoints = 0;
    std::size_t states = 0;
    for (std::size_t cut = 0; cut <= ref.calls; ++cut) {
        SaveRun run;
        test::TestFileSystem fs(run.installation(), run.s.form->host);
        fs.cutPowerAfter(cut);
        run.save();
        fs.detach();
        for (std::size_t kept = 0; kept <= fs.unflushedChanges(); ++kept) {
            const std::string where =
                "power lost after call " + std::to_string(cut) + ", " + std::to_string(kept) +
                " of " + std::to_string(fs.unflushedChanges()) + " unflushed changes kept";
            fs.loseUnflushedData(kept);
            const Scripts left = run.scripts();
            ASSERT_TRUE(left == ref.old || left == ref.saved || fsys::exists(run.journal()))
                << where;
            checkNextStart(run, where);
            ++states;
        }
        ++lossPoints;
    }
    std::cout << "power loss points covered: " << lossPoints << " (" << states
              << " states of the disk)\n";
}

struct Error {
    const char* name;
    WriteResult result;
};

TEST(SaveCrash, EveryCallFailingWithEachError) {
    const Reference& ref = reference();
    const Error errors[] = {
        {"ENOSPC", WriteResult::failure(FileError::Io, "No space left on device")},
        {"EACCES", WriteResult::failure(FileError::Denied, "Permission denied")},
    };
    std::size_t failing = 0;
    for (std::size_t call = 1; call <= ref.calls; ++call) {
        for (const Error& error : errors) {
            SaveRun run;
            std::string where = std::string(error.name) + " at call " + std::to_string(call);
            SaveOutcome outcome;
            {
                test::TestFileSystem fs(run.installation(), run.s.form->host);
                fs.failCall(call, error.result);
                outcome = run.save();
                ASSERT_GE(fs.calls().size(), call) << where;
                where +=
                    " (" + fs.calls()[call - 1].operation + " " + fs.calls()[call - 1].path + ")";
            }
            const Scripts left = run.scripts();
            const std::vector<std::string> texts = run.s.texts();
            ASSERT_TRUE(left == ref.old || left == ref.saved) << where;
            if (savedScripts(outcome)) {
                EXPECT_EQ(left, ref.saved) << where;
                EXPECT_TRUE(claimsSuccess(texts)) << where;
                // A doubt about the disk is said, never hidden behind the success.
                EXPECT_EQ(mentions(texts, ids::kNotConfirmed), outcome == SaveOutcome::Unconfirmed)
                    << where;
            } else {
                EXPECT_FALSE(claimsSuccess(texts)) << where;
                EXPECT_FALSE(texts.empty()) << where;
                EXPECT_TRUE(run.s.editor().pendingChanges()) << where;
            }
            if (left == ref.old) {
                EXPECT_FALSE(savedScripts(outcome)) << where;
            }
            if (offersHtml(texts)) {
                EXPECT_EQ(run.html(), ref.html) << where;
            }
            if (savedScripts(outcome) && (run.html() != ref.html || run.xml() != ref.xml)) {
                EXPECT_TRUE(mentions(texts, ids::kDocumentsNotWritten)) << where;
                EXPECT_FALSE(offersHtml(texts)) << where;
            }
            if (savedScripts(outcome) && run.backups() != ref.backups) {
                EXPECT_TRUE(mentions(texts, ids::kBackupNotMade)) << where;
            }
            checkNextStart(run, where);
            ++failing;
        }
    }
    std::cout << "failing calls covered: " << failing << " (" << ref.calls << " calls, "
              << std::size(errors) << " errors each)\n";
}

// A restore after the scripts changed since their backup: cut by a power loss after each of its
// calls, the conversation holds all its changed scripts or all its backups once the next start
// has completed the journal.
TEST(RestoreCrash, PowerLossAfterEveryCallLeavesTheScriptsChangedOrRestored) {
    struct RestoreRun : SaveRun {
        RestoreRun() {
            EXPECT_EQ(save(), SaveOutcome::Saved);
            restored = scripts();
            for (const std::string& path :
                 {s.scripts().menuScript, s.scripts().messageScript, s.scripts().setupScript}) {
                save_testing::putFile(path, "[MACROS]\r\nchanged since the backup\r\n");
            }
            changed = scripts();
        }
        Scripts restored, changed;
    };
    std::size_t calls = 0;
    {
        RestoreRun run;
        test::TestFileSystem fs(run.installation(), run.s.form->host);
        ASSERT_TRUE(RestoreScriptfiles(run.s.form->ctx));
        calls = fs.calls().size();
        ASSERT_EQ(run.scripts(), run.restored);
    }
    for (std::size_t cut = 0; cut <= calls; ++cut) {
        RestoreRun run;
        test::TestFileSystem fs(run.installation(), run.s.form->host);
        fs.cutPowerAfter(cut);
        RestoreScriptfiles(run.s.form->ctx);
        fs.detach();
        for (std::size_t kept = 0; kept <= fs.unflushedChanges(); ++kept) {
            const std::string where = "power lost after call " + std::to_string(cut) + ", " +
                                      std::to_string(kept) + " unflushed changes kept";
            fs.loseUnflushedData(kept);
            test::TestForm next(*run.s.server);
            ASSERT_TRUE(Form_Load(next.ctx)) << where;
            const Scripts after = run.scripts();
            EXPECT_TRUE(after == run.changed || after == run.restored) << where;
        }
    }
}

}  // namespace
}  // namespace tessary
