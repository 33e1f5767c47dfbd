// The journal of files replaced together: its text, and the completion of one a crash left.

#include <gtest/gtest.h>

#include <functional>

#include "platform/file_set.h"
#include "platform/files.h"
#include "session/save_fixture.h"
#include "support/server_installation.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;

// The paths here carry a tab, a percent sign, a newline and a carriage return. In the journal's
// text a tab parts source from target and a newline ends an entry, so those characters have to be
// escaped for the pairs to come back equal and in the same order.
TEST(Journal, TextReadsBackAndATornOneIsNone) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"/s/.a.cdh.tmp-abcdef", "/s/a.cdh"},
        {"/odd\tname%20/.b\n.tmp-123456", "/odd\tname%20/b\r"},
    };
    const std::string text = journalText(entries);
    std::vector<std::pair<std::string, std::string>> read;
    ASSERT_TRUE(parseJournal(text, read));
    EXPECT_EQ(read, entries);

    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one rule of the format. Cutting four bytes takes off the closing line "end"
    // with its newline, the mark that the journal was written completely; twenty bytes stop inside
    // the header line. The last two have a good header and a good end, so only the entry between
    // them can make parsing fail: one has no tab and target, the other an escape the reader does
    // not know.
    const std::vector<Case> torn = {
        {"empty", ""},
        {"without its end", text.substr(0, text.size() - 4)},
        {"cut inside a line", text.substr(0, 20)},
        {"another header", "journal\nend\n"},
        {"a line without its target", "Tessary replacement journal 1\n/s/.a.tmp-abcdef\nend\n"},
        {"an unknown escape", "Tessary replacement journal 1\n/s/%41\t/s/a\nend\n"},
    };
    for (const Case& c : torn) {
        EXPECT_FALSE(parseJournal(c.text, read)) << c.name;
    }
}

// The scope holds the journal's path, the folder, and the bare names that may be replaced in it.
// Tests rely on a.cdh and b.cde being inside the scope and on a name such as c.cdh being outside
// it.
JournalScope scopeOf(const std::string& folder) {
    return {folder + "/Tessary.journal", folder, {"a.cdh", "b.cde"}};
}

// The temporary files the journal names that still exist take their files' places; the others
// were renamed before the crash. The journal goes, and is made for its owner's eyes alone.
TEST(Journal, CompletedAtTheNextStart) {
    test::TempFolder folder;
    const std::string a = folder.path() + "/a.cdh";
    const std::string b = folder.path() + "/b.cde";
    // Temporary files sit beside their target and are named by a dot, the target's name, ".tmp-"
    // and six letters. This one is never created, which is how a rename done before the crash
    // looks on disk.
    const std::string tmpA = folder.path() + "/.a.cdh.tmp-abcdef";
    const std::string tmpB = folder.path() + "/.b.cde.tmp-ghijkl";
    const JournalScope scope = scopeOf(folder.path());
    putFile(a, "new a");  // renamed before the crash
    putFile(b, "old b");
    putFile(tmpB, "new b");
    // The journal still lists both pairs, since its text is not changed as single renames are
    // done. Completion has to tell finished entries from open ones by whether the temporary file
    // exists.
    putFile(scope.path, journalText({{tmpA, a}, {tmpB, b}}));

    const JournalRepair repair = completeInterruptedReplacement(systemFileSystem(), scope);
    EXPECT_TRUE(repair.found);
    EXPECT_EQ(repair.refusal, "");
    EXPECT_FALSE(repair.failure.has_value());
    // Only files renamed by this run are reported, so a.cdh, already in place, is missing from the
    // list though the journal names it.
    EXPECT_EQ(repair.replaced, std::vector<std::string>{b});
    EXPECT_EQ(fileBytes(a), "new a");
    EXPECT_EQ(fileBytes(b), "new b");
    EXPECT_FALSE(fileExists(tmpB));
    EXPECT_FALSE(fileExists(scope.path));
    // With the journal gone a second run finds nothing, so completing may be called at each start.
    EXPECT_FALSE(completeInterruptedReplacement(systemFileSystem(), scope).found);
}

// A journal is followed only when all of it names the scope's files and our temporary files
// beside them: anything else renames nothing at all, not even its good entries, and stays.
TEST(Journal, AnythingButOurOwnIsRefusedWhole) {
    test::TempFolder folder;
    test::TempFolder outside;
    const std::string a = folder.path() + "/a.cdh";
    const std::string tmpA = folder.path() + "/.a.cdh.tmp-abcdef";
    const std::string victim = outside.path() + "/dst.txt";
    const std::string source = outside.path() + "/src.txt";
    const JournalScope scope = scopeOf(folder.path());
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string text;  // instead of the entries
    };
    // The first three cases put a good entry before the bad one: code that renamed while still
    // checking would turn a.cdh into "new a" before refusing. Two later cases use only names of
    // the scope, b.cde or its temporary file as the source for a.cdh, so the source must be a
    // temporary file and also belong to that very target. The truncated text keeps 30 characters,
    // the header's 29 and its newline, and so has neither entry nor end.
    const std::vector<Case> cases = {
        {"absolute paths outside", {{tmpA, a}, {source, victim}}, ""},
        {"relative paths", {{tmpA, a}, {"victim/src.txt", "victim/dst.txt"}}, ""},
        {"a .. path",
         {{tmpA, a}, {folder.path() + "/../x/.a.cdh.tmp-abcdef", folder.path() + "/../x/a.cdh"}},
         ""},
        {"the journal itself", {{tmpA, scope.path}}, ""},
        {"a name outside the scope",
         {{folder.path() + "/.c.cdh.tmp-abcdef", folder.path() + "/c.cdh"}},
         ""},
        {"a source that is no temporary file", {{folder.path() + "/b.cde", a}}, ""},
        {"a temporary file of another name", {{folder.path() + "/.b.cde.tmp-abcdef", a}}, ""},
        {"garbage", {}, "rm -rf /\n"},
        {"truncated", {}, journalText({{tmpA, a}}).substr(0, 30)},
    };
    // All files are written anew for each case, and the sources really exist. A refusal therefore
    // comes from the journal's content and not from a rename that had nothing to move.
    for (const Case& c : cases) {
        putFile(a, "old a");
        putFile(tmpA, "new a");
        putFile(folder.path() + "/b.cde", "old b");
        putFile(folder.path() + "/.b.cde.tmp-abcdef", "new b");
        putFile(folder.path() + "/.c.cdh.tmp-abcdef", "new c");
        putFile(source, "planted");
        putFile(victim, "victim");
        // An empty text means the journal is built from the entries; the last two cases give raw
        // text because journalText would not produce it.
        const std::string text = c.text.empty() ? journalText(c.entries) : c.text;
        putFile(scope.path, text);

        // Inspecting comes first, while the journal is untouched, and must reach the same refusal
        // as completing. A refused journal is not pending, as there is nothing that completing it
        // would do.
        const JournalRepair inspected = inspectInterruptedReplacement(systemFileSystem(), scope);
        EXPECT_NE(inspected.refusal, "") << c.name;
        EXPECT_FALSE(inspected.pending) << c.name;
        const JournalRepair repair = completeInterruptedReplacement(systemFileSystem(), scope);
        EXPECT_TRUE(repair.found) << c.name;
        EXPECT_NE(repair.refusal, "") << c.name;
        EXPECT_TRUE(repair.replaced.empty()) << c.name;
        EXPECT_EQ(fileBytes(a), "old a") << c.name;
        EXPECT_EQ(fileBytes(victim), "victim") << c.name;
        EXPECT_EQ(fileBytes(source), "planted") << c.name;
        EXPECT_EQ(fileBytes(scope.path), text) << c.name;
        // This would appear if the entry for c.cdh were followed, since its temporary file was put
        // there above.
        EXPECT_FALSE(fileExists(folder.path() + "/c.cdh")) << c.name;
    }
}

// A read-only look says what completing would do and changes nothing.
TEST(Journal, InspectedWithoutRenaming) {
    test::TempFolder folder;
    const std::string a = folder.path() + "/A.CDH";  // the scope's names, case ignored
    const std::string tmpA = folder.path() + "/.A.CDH.tmp-abcdef";
    const JournalScope scope = scopeOf(folder.path());
    putFile(a, "old a");
    putFile(tmpA, "new a");
    putFile(scope.path, journalText({{tmpA, a}}));
    const JournalRepair inspected = inspectInterruptedReplacement(systemFileSystem(), scope);
    EXPECT_EQ(inspected.refusal, "");
    EXPECT_TRUE(inspected.pending);
    EXPECT_EQ(fileBytes(a), "old a");
    EXPECT_TRUE(fileExists(scope.path));
    // Completing after the inspection still finds all its work to do, which shows that the look
    // used nothing up. The file is reported as A.CDH, not in the scope's lower case spelling.
    EXPECT_EQ(completeInterruptedReplacement(systemFileSystem(), scope).replaced,
              std::vector<std::string>{a});
    EXPECT_EQ(fileBytes(a), "new a");
}

// A step of the completion that fails names its own file with the fault's code; the journal
// stays, and a replacement of the scope meets the same failure before it writes anything.
TEST(Journal, AStepThatFailsNamesItsFile) {
    using Call = test::TestFileSystem::Call;
    test::TempFolder folder;
    const std::string b = folder.path() + "/b.cde";
    const std::string tmpB = folder.path() + "/.b.cde.tmp-ghijkl";
    const JournalScope scope = scopeOf(folder.path());
    // The rename goes onto the file as the disk spells it (on Windows, with its separators).
    putFile(b, "old b");
    // resolvePath gives an empty string for a file that does not exist, so b.cde has to be written
    // before this line.
    const std::string bOnDisk = resolvePath(b);
    struct Case {
        const char* name;
        std::function<bool(const Call&)> when;
        std::string named;
        FileError code;
    };
    // The three faults hit different steps: moving the file, making the renames durable, and
    // dropping the journal. A rename is recorded as one path of the form "from -> to", so the
    // first condition must match both names, yet the failure is expected to name the target alone.
    const std::vector<Case> cases = {
        {"the rename onto the file",
         [&](const Call& c) {
             return c.operation == "rename" && c.path == tmpB + " -> " + bOnDisk;
         },
         bOnDisk, FileError::Denied},
        {"the flush of the folder",
         [&](const Call& c) { return c.operation == "syncFolder" && c.path == folder.path(); },
         folder.path(), FileError::Io},
        {"the removal of the journal",
         [&](const Call& c) { return c.operation == "remove" && c.path == scope.path; }, scope.path,
         FileError::Io},
    };
    for (const Case& c : cases) {
        putFile(b, "old b");
        putFile(tmpB, "new b");
        putFile(scope.path, journalText({{tmpB, b}}));
        test::TestFileSystem files(folder.path());
        // The condition stays in force for the rest of the case, so the completion here and the
        // one inside replaceFilesTogether below meet the same fault.
        files.failWhere(c.when, WriteResult::failure(c.code, "planted"));

        const JournalRepair repair = completeInterruptedReplacement(files, scope);
        ASSERT_TRUE(repair.failure.has_value()) << c.name;
        EXPECT_EQ(repair.failure->text(), c.named + ": planted") << c.name;
        EXPECT_EQ(repair.failure->code, c.code) << c.name;
        EXPECT_TRUE(fileExists(scope.path)) << c.name;

        // Completion renames only temporary files that exist. Without this one the second run
        // would have no rename to make, and the first case would not reach its fault again.
        putFile(tmpB, "new b");
        // The content differs by case: "old b" when the rename was refused, "new b" when it went
        // through and a later step failed. Comparing with what is there now covers both, and shows
        // that "newer b" was not written.
        const std::string before = fileBytes(b);
        const FileSetResult set = replaceFilesTogether(files, {{b, "newer b"}}, scope);
        EXPECT_FALSE(set.ok) << c.name;
        EXPECT_EQ(set.failure.text(), c.named + ": planted") << c.name;
        EXPECT_EQ(set.failure.code, c.code) << c.name;
        EXPECT_EQ(fileBytes(b), before) << c.name;
    }
}

}  // namespace
}  // namespace tessary
