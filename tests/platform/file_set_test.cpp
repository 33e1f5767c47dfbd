// The journal of files replaced together: its text, and the completion of one a crash left.

#include <gtest/gtest.h>

#include "platform/file_set.h"
#include "platform/files.h"
#include "session/save_fixture.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;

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

// The temporary files the journal names that still exist take their files' places; the others
// were renamed before the crash. The journal goes.
TEST(Journal, CompletedAtTheNextStart) {
    test::TempFolder folder;
    const std::string a = folder.path() + "/a.cdh";
    const std::string b = folder.path() + "/b.cde";
    const std::string tmpA = folder.path() + "/.a.cdh.tmp-abcdef";
    const std::string tmpB = folder.path() + "/.b.cde.tmp-ghijkl";
    const std::string journal = folder.path() + "/Tessary.journal";
    putFile(a, "new a");  // renamed before the crash
    putFile(b, "old b");
    putFile(tmpB, "new b");
    putFile(journal, journalText({{tmpA, a}, {tmpB, b}}));

    const JournalRepair repair = completeInterruptedReplacement(journal);
    EXPECT_TRUE(repair.found);
    EXPECT_EQ(repair.failedPath, "");
    EXPECT_EQ(repair.replaced, std::vector<std::string>{b});
    EXPECT_EQ(fileBytes(a), "new a");
    EXPECT_EQ(fileBytes(b), "new b");
    EXPECT_FALSE(fileExists(tmpB));
    EXPECT_FALSE(fileExists(journal));

    // A torn journal renames nothing and goes as well.
    putFile(tmpA, "stray");
    putFile(journal, journalText({{tmpA, a}}).substr(0, 10));
    const JournalRepair torn = completeInterruptedReplacement(journal);
    EXPECT_TRUE(torn.found);
    EXPECT_TRUE(torn.replaced.empty());
    EXPECT_EQ(fileBytes(a), "new a");
    EXPECT_FALSE(fileExists(journal));

    EXPECT_FALSE(completeInterruptedReplacement(journal).found);
}

}  // namespace
}  // namespace tessary
