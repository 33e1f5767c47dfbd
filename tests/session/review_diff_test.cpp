// The review of a save: its diff is exactly what the save then writes, and taking it writes
// nothing at all.

#include "session/review_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <stdexcept>

#include "keymap/key_map_grid.h"
#include "save_fixture.h"
#include "session/conversation_switch.h"
#include "session/save_stamping.h"
#include "session/unified_diff.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::SampleSave;

// Checks that the review of a save foretells the bytes the save writes, and that taking it changes
// nothing on disk. The diff tests use a small patcher, applyDiff, as an independent judge: a diff
// is right when applying it to the old text gives the new one. The review tests take a snapshot of
// the installation, run the review and compare snapshots; those that go on to save then compare
// the review with the files on disk. Review and save share one fixed clock and one checksum
// method, since the stamped checksum is part of the compared bytes.
std::vector<std::string> linesWithEnds(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A line keeps its line end, so joining the pieces gives the text back. A last line
        // without one runs to the end of the text: "a\nb" gives "a\n" and "b", and an empty text
        // gives no lines.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

// Applies one file's unified diff to the old text; throws on a hunk that does not fit, so a diff
// that is not exact fails the test instead of giving some other text.
std::string applyDiff(const std::string& oldText, const std::string& diff) {
    const std::vector<std::string> oldLines = linesWithEnds(oldText);
    const std::vector<std::string> lines = linesWithEnds(diff);
    const std::string noNewline = "\\ No newline at end of file\n";
    std::string out;
    std::size_t copied = 0;  // old lines taken so far
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("--- ", 0) == 0 || l.rfind("+++ ", 0) == 0) {
            continue;
        }
        if (l.rfind("@@ -", 0) == 0) {
            // The number starts right after "@@ -" and stoul stops at the comma or space, so "@@
            // -28,7 +28,7 @@" gives 28.
            const std::size_t start = std::stoul(l.substr(4));
            const std::size_t comma = l.find(',');
            // The comma belongs to the old range only if it comes before the next space. In "@@ -3
            // +3,2 @@" it belongs to the new range, and the old count is an implied 1.
            const bool none = comma != std::string::npos && comma < l.find(' ', 4) &&
                              std::stoul(l.substr(comma + 1)) == 0;
            // Hunk starts count from 1, so a start of 28 means 27 lines come before it. A range
            // with no old lines names the line it follows instead: "-0,0" gives 0 and "-5,0" gives
            // 5, with nothing subtracted.
            const std::size_t first = none ? start : start - 1;
            // Hunks must go forward and stay inside the old text. This also keeps the copy loop
            // below within oldLines.
            if (first < copied || first > oldLines.size()) {
                throw std::runtime_error("hunk out of place: " + l);
            }
            for (; copied < first; ++copied) {
                out += oldLines[copied];
            }
            continue;
        }
        std::string text = l.substr(1);
        // The marker speaks of the line just before it: that line's newline belongs to the diff,
        // not to the text. It is dropped, and the extra step of i keeps the marker from being read
        // as a diff line.
        if (i + 1 < lines.size() && lines[i + 1] == noNewline) {
            text.pop_back();
            ++i;
        }
        // Context and removed lines must match the old text with their line ends, so a CRLF passed
        // off as LF throws. A context line goes through both this branch and the next: it uses up
        // an old line and is also written out.
        if (l[0] == ' ' || l[0] == '-') {
            if (copied >= oldLines.size() || oldLines[copied] != text) {
                throw std::runtime_error("old line does not match: " + l);
            }
            ++copied;
        }
        if (l[0] == ' ' || l[0] == '+') {
            out += text;
        }
    }
    // Lines after the last hunk are unchanged and not in the diff, so they come from the old text.
    for (; copied < oldLines.size(); ++copied) {
        out += oldLines[copied];
    }
    return out;
}

TEST(UnifiedDiff, AppliedToTheOldTextGivesTheNewOneByteForByte) {
    struct Case {
        const char* name;
        std::string oldText, newText;
    };
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "KEY" + std::to_string(i) + "= \"" + std::to_string(i % 10) + "\"\r\n";
    }
    std::string manyChanged = many;
    manyChanged.replace(manyChanged.find("KEY3="), 5, "KEY3X=");
    manyChanged.replace(manyChanged.find("KEY30="), 6, "KEY30X=");
    // Besides plain edits, these cover changes in line ends alone, a final line end gained or
    // lost, and an empty text on either side, where a range has a count of zero.
    const Case cases[] = {
        {"one line changed", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n"},
        {"line ends only", "a\nb\n", "a\r\nb\r\n"},
        {"last line end added", "a\r\n#CRC 1", "a\r\n#CRC 2\r\n"},
        {"last line end taken", "a\nb\n", "a\nb"},
        {"from nothing", "", "a\r\nb\r\n"},
        {"to nothing", "a\r\nb\r\n", ""},
        {"two hunks far apart", many, manyChanged},
        {"lines added and removed", "1\n2\n3\n4\n5\n", "0\n1\n3\n4\n4b\n5\n6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string diff = unifiedDiff("old", "new", c.oldText, c.newText);
        ASSERT_FALSE(diff.empty());
        // rfind with position 0 tests for a prefix: it can match at the start and nowhere else.
        EXPECT_EQ(diff.rfind("--- old\n+++ new\n@@ -", 0), 0u) << diff;
        EXPECT_EQ(applyDiff(c.oldText, diff), c.newText) << diff;
    }
    EXPECT_EQ(unifiedDiff("old", "new", "same\r\n", "same\r\n"), "");
    // Far apart changes make two hunks, each with three lines of context.
    const std::string diff = unifiedDiff("old", "new", many, manyChanged);
    // A hunk header holds four @ signs and the sample lines hold none, so 8 means two hunks.
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '@'), 8) << diff;
}

// The number of lines a shortest edit script removes and adds: the lines of both texts less twice
// their longest common subsequence.
std::size_t shortestEditLength(const std::string& oldText, const std::string& newText) {
    const std::vector<std::string> a = linesWithEnds(oldText), b = linesWithEnds(newText);
    std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    return a.size() + b.size() - 2 * common[0][0];
}

std::size_t changedLineCount(const std::string& diff) {
    std::size_t changed = 0;
    for (const std::string& line : linesWithEnds(diff)) {
        const bool header = line.rfind("--- ", 0) == 0 || line.rfind("+++ ", 0) == 0;
        changed += !header && (line[0] == '-' || line[0] == '+');
    }
    return changed;
}

// Texts of few distinct lines, so that lines repeat and many scripts are equally short: checksum
// lines, line ends of both kinds, a last line without its end.
std::string randomLines(std::mt19937& random, int count, int kinds) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int kind = static_cast<int>(random() % kinds);
        text += kind == 0 ? "#CRC " + std::to_string(random() % 3) : std::string(1, 'a' + kind);
        text += random() % 8 == 0 ? "\n" : "\r\n";
    }
    if (!text.empty() && random() % 4 == 0) {
        text.pop_back();
    }
    return text;
}

TEST(UnifiedDiff, IsAShortestEditThatGivesTheNewTextExactly) {
    std::mt19937 random(28);
    for (int round = 0; round < 3000; ++round) {
        const int kinds = 1 + round % 6;
        const std::string oldText = randomLines(random, static_cast<int>(random() % 30), kinds);
        std::string newText = oldText;
        if (round % 2 == 0) {
            newText = randomLines(random, static_cast<int>(random() % 30), kinds);
        } else {
            for (int edit = 0; edit < 3 && !newText.empty(); ++edit) {
                newText[random() % newText.size()] = static_cast<char>('a' + random() % kinds);
            }
        }
        SCOPED_TRACE(::testing::Message() << "old:\n" << oldText << "\nnew:\n" << newText);
        const std::string diff = unifiedDiff("old", "new", oldText, newText);
        EXPECT_EQ(diff.empty(), oldText == newText);
        EXPECT_EQ(applyDiff(oldText, diff), newText) << diff;
        EXPECT_EQ(changedLineCount(diff), shortestEditLength(oldText, newText)) << diff;
    }
}

// A script as large as a thousand times the sample's, stamped afresh with one key changed far
// below: two hunks, and nothing that grows with the square of its lines.
TEST(UnifiedDiff, OfAVeryLargeScriptNamesOnlyItsChangedLines) {
    std::string body;
    for (int i = 0; i < 200000; ++i) {
        body += "Step" + std::to_string(i % 20) + "=Prompt_" + std::to_string(i / 20) + ".wav\r\n";
    }
    const std::string oldText = "#CRC 1834712093\r\n" + body + "MENU_NEW= \"1\"\r\nEND\r\n";
    const std::string newText = "#CRC -5\r\n" + body + "MENU_NEW= \"9\"\r\nEND\r\n";
    EXPECT_EQ(unifiedDiff("s", "s", oldText, newText),
              "--- s\n+++ s\n"
              "@@ -1,4 +1,4 @@\n-#CRC 1834712093\r\n+#CRC -5\r\n"
              " Step0=Prompt_0.wav\r\n Step1=Prompt_0.wav\r\n Step2=Prompt_0.wav\r\n"
              "@@ -199999,5 +199999,5 @@\n"
              " Step17=Prompt_9999.wav\r\n Step18=Prompt_9999.wav\r\n Step19=Prompt_9999.wav\r\n"
              "-MENU_NEW= \"1\"\r\n+MENU_NEW= \"9\"\r\n END\r\n");
}

// The line numbers of a hunk count the lines before it, however their ends fall on the blocks the
// count goes by: lines of every length, both line ends and bytes with the high bit set; and a run
// of empty lines, an LF at every place of more blocks than a byte can count.
TEST(UnifiedDiff, NumbersTheHunkByTheLinesBeforeIt) {
    for (const int lines : {3, 4, 15, 16, 17, 200, 255, 256, 257, 1000, 5000, -5000}) {
        std::mt19937 random(static_cast<unsigned>(lines));
        std::string head;
        for (int i = 0; i < std::abs(lines); ++i) {
            if (lines < 0) {
                head += "\n";
                continue;
            }
            head += std::string(random() % 40, static_cast<char>(random() % 2 ? 'k' : '\x8a'));
            head += random() % 3 == 0 ? "\n" : "\r\n";
        }
        const std::string tail = "t1\r\nt2\r\nt3\r\n";
        const std::string diff =
            unifiedDiff("s", "s", head + "MENU= \"1\"\r\n" + tail, head + "MENU= \"9\"\r\n" + tail);
        const std::string from = std::to_string(std::abs(lines) - 2);
        EXPECT_NE(diff.find("@@ -" + from + ",7 +" + from + ",7 @@\n"), std::string::npos)
            << lines << " lines before:\n"
            << diff.substr(0, 200);
    }
}

// Texts that share little beyond a long moved block: the search is cut short, and the diff still
// gives the new text.
TEST(UnifiedDiff, OfTextsThatShareLittleStillGivesTheNewText) {
    std::string front, back;
    for (int i = 0; i < 3000; ++i) {
        front += "F" + std::to_string(i) + "\r\n";
        back += "B" + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    }
    const std::string oldText = front + back, newText = back + "\r\n" + front;
    const std::string diff = unifiedDiff("old", "new", oldText, newText);
    EXPECT_EQ(applyDiff(oldText, diff), newText);
    EXPECT_EQ(applyDiff(newText, unifiedDiff("new", "old", newText, oldText)), oldText);
}

// Time stands still so that the review and the later save get the same checksum seed. With a
// running clock the seed could change between them and the stamped bytes would differ.
class FixedClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    }
};

// Every file under a folder and its bytes: what "writes nothing" is checked against.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders are recorded too, with a placeholder for bytes, so a newly made empty folder
        // also shows up as a difference. Keys are paths that include the starting folder, which
        // lets two trees share one map.
        found[entry.path().string()] =
            entry.is_regular_file() ? fileBytes(entry.path().string()) : "<folder>";
    }
    return found;
}

class ReviewOfASave : public ::testing::Test {
protected:
    ReviewOfASave() : services{checksum, clock, sample.busy, sample.launcher} {}

    // The checksum is computed as the save's own services would, from the same clock, so that the
    // reviewed text already carries the final stamp.
    SaveReview review() {
        return reviewSave(sample.form->ctx, [this](const std::string& bytes) {
            return FileScriptChecksum::compute(checksumSeed(clock.now()), bytes);
        });
    }
    // Both trees are needed: the scripts lie under the server's root, while the key map template
    // and XML document lie in the program folder.
    std::map<std::string, std::string> everything() const {
        auto all = filesUnder(sample.server->root());
        for (auto& [path, bytes] : filesUnder(sample.programFolder())) {
            all[path] = bytes;
        }
        return all;
    }

    SampleSave sample;
    FileScriptChecksum checksum;
    FixedClock clock;
    // Declared last because it is built from the members above it.
    SaveServices services;
};

TEST_F(ReviewOfASave, IsTheByteDifferenceOfTheSaveThatFollowsAndWritesNothing) {
    sample.setKey(kMainMenuTab, "MENU_NEW", "9");
    sample.setKey(kBodyTab, "BODY_REWIND", "");
    sample.editor().setSetupTicked(SetupOption::MainTransfer, true);
    const auto before = everything();

    const SaveReview r = review();
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(sample.editor().pendingChanges());
    const ScriptSet& set = sample.scripts();
    std::vector<std::string> paths;
    for (const ScriptReview& s : r.scripts) {
        paths.push_back(s.path);
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{set.menuScript, set.messageScript, set.setupScript}));

    ASSERT_EQ(cmdSave_Click(sample.form->ctx, services), SaveOutcome::Saved);
    for (const ScriptReview& s : r.scripts) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(s.before, before.at(s.path));
        EXPECT_EQ(s.after(), fileBytes(s.path));
        EXPECT_EQ(applyDiff(s.before, unifiedDiff(s.path, s.path, s.before, s.after())),
                  fileBytes(s.path));
    }
    const std::string diff = reviewDiff(r);
    EXPECT_NE(diff.find("-MENU_NEW= \"1\"\r\n+MENU_NEW= \"9\"\r\n"), std::string::npos) << diff;
    EXPECT_NE(diff.find("+MAIN_TRANSFERSETTINGS=\"4\"\r\n"), std::string::npos) << diff;
}

// The user's edits stand apart from what the save changes of its own (its renumbering of the
// spoken orders by tens, the checksum lines), so that a first save does not bury them; the two
// diffs together are the save's.
TEST_F(ReviewOfASave, KeepsTheUsersEditsApartFromTheSavesOwnChanges) {
    sample.setKey(kMainMenuTab, "MENU_NEW", "9");
    const SaveReview first = review();
    ASSERT_EQ(first.outcome, SaveOutcome::Saved);
    const std::string edits = reviewEditsDiff(first);
    EXPECT_NE(edits.find("-MENU_NEW= \"1\"\r\n+MENU_NEW= \"9\"\r\n"), std::string::npos) << edits;
    int editedLines = 0;
    int orderLines = 0;
    for (std::size_t at = edits.find("\n+"); at != std::string::npos;
         at = edits.find("\n+", at + 1)) {
        if (edits.compare(at, 4, "\n+++") != 0) {
            ++editedLines;
        }
    }
    EXPECT_EQ(editedLines, 1) << edits;
    const std::string own = reviewOwnChangesDiff(first);
    for (std::size_t at = own.find("\n+ORDINAL_"); at != std::string::npos;
         at = own.find("\n+ORDINAL_", at + 1)) {
        ++orderLines;
    }
    ASSERT_GT(orderLines, 1) << own;
    EXPECT_NE(own.find("\n+#CRC"), std::string::npos) << own;
    // Besides the orders the save adds the derived key lists and keys the scripts lack.
    int keyLines = 0;
    for (std::size_t at = own.find("\n+"); at != std::string::npos; at = own.find("\n+", at + 1)) {
        if (own.compare(at, 4, "\n+++") != 0 && own.compare(at, 10, "\n+ORDINAL_") != 0 &&
            own.compare(at, 6, "\n+#CRC") != 0) {
            ++keyLines;
        }
    }
    EXPECT_EQ(reviewOwnChangesSummary(first),
              "The save's own changes: renumbers " + std::to_string(orderLines) +
                  " spoken orders, writes " + std::to_string(keyLines) +
                  " other keys, stamps the checksum lines");
    for (const ScriptReview& s : first.scripts) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(applyDiff(applyDiff(s.before, unifiedDiff(s.path, s.path, s.before, s.edited())),
                            unifiedDiff(s.path, s.path, s.edited(), s.after())),
                  s.after());
    }
    EXPECT_FALSE(reviewChangesNothing(first));

    // Once saved, a review without edits finds nothing to change but the checksum lines.
    ASSERT_EQ(cmdSave_Click(sample.form->ctx, services), SaveOutcome::Saved);
    const SaveReview again = review();
    EXPECT_TRUE(reviewChangesNothing(again));
    EXPECT_EQ(reviewEditsDiff(again), "");
    // A document the boxes ask for is something the save makes.
    sample.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    EXPECT_FALSE(reviewChangesNothing(review()));
}

TEST_F(ReviewOfASave, ThatRunsOutOfMemoryIsAMessageAndTheEditsStay) {
    sample.setKey(kMainMenuTab, "MENU_NEW", "9");
    const auto before = everything();
    for (const bool showMessages : {true, false}) {
        SCOPED_TRACE(showMessages);
        sample.form->dialogs.clear();
        const SaveReview r = reviewSave(
            sample.form->ctx, [](const std::string&) -> std::int32_t { throw std::bad_alloc(); },
            showMessages);
        EXPECT_EQ(r.outcome, SaveOutcome::WriteFailed);
        EXPECT_TRUE(r.scripts.empty());
        EXPECT_EQ(r.failure,
                  "The changes could not be reviewed (Out of memory). Nothing was written, and "
                  "your edits are kept.");
        EXPECT_EQ(sample.texts(), std::vector<std::string>{r.failure});
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(sample.editor().pendingChanges());
        EXPECT_EQ(
            sample.grid(kMainMenuTab)
                .text(sample.grid(kMainMenuTab).findRow("MENU_NEW", true), Column::KeyAssignment),
            "9");
    }
}

TEST_F(ReviewOfASave, ThatTheSaveWouldRefuseShowsTheRefusalAndWritesNothing) {
    sample.setKey(kFooterTab, "FOOTER_REWIND", "77");
    sample.setKey(kFooterTab, "FOOTER_FORWARD", "77");
    const auto before = everything();
    const SaveReview r = review();
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_TRUE(r.scripts.empty());
    ASSERT_EQ(sample.texts().size(), 1u);
    // Only the start of the message is fixed here, so text after the key may vary.
    EXPECT_EQ(sample.texts()[0].rfind("Duplicate key map for the message footer menu: 77", 0), 0u);
    EXPECT_EQ(everything(), before);
}

TEST_F(ReviewOfASave, ThatWouldBeRefusedKeepsTheRefusalWithoutShowingIt) {
    sample.setKey(kMainMenuTab, "MENU_NEW", "2");
    sample.setKey(kMainMenuTab, "MENU_SEND", "2");
    const auto before = everything();
    // The last argument turns the message box off, and the refusal is then read from the result.
    // The checksum can be a constant because a refused review yields no scripts to stamp.
    const SaveReview r = reviewSave(
        sample.form->ctx, [](const std::string&) { return 1; }, false);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_TRUE(sample.texts().empty());
    EXPECT_EQ(r.refusal.rfind("Duplicate key map for the main menu: 2\r\n", 0), 0u) << r.refusal;
    EXPECT_TRUE(r.scripts.empty());
    EXPECT_TRUE(r.documents.empty());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(sample.editor().pendingChanges());
}

// Each sample conversation, after a save that left backups and documents behind: a review of
// further edits changes no file and no folder of the installation, and is byte for byte what the
// save then writes, the documents included.
class ReviewOfEveryConversation : public ReviewOfASave,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(ReviewOfEveryConversation, IsWhatTheSaveWritesAndLeavesTheInstallationAsItWas) {
    FormContext& ctx = sample.form->ctx;
    if (GetParam() != sample.editor().selectedConversation()) {
        ASSERT_TRUE(switchCustomConversation(ctx, GetParam()));
    }
    sample.form->dialogs.clear();
    sample.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    sample.editor().setDocumentFlag(DocumentFlag::GeneratePdf, true);
    ASSERT_EQ(cmdSave_Click(ctx, services), SaveOutcome::Saved);
    sample.form->dialogs.clear();

    // The two keys exchanged, a playback key taken off, an action unvoiced, a setup option.
    KeyMapGrid& menu = sample.grid(kMainMenuTab);
    const int newRow = menu.findRow("MENU_NEW", true);
    const int sendRow = menu.findRow("MENU_SEND", true);
    ASSERT_GT(newRow, 0);
    ASSERT_GT(sendRow, 0);
    const std::string newKey = menu.text(newRow, Column::KeyAssignment);
    sample.setKey(kMainMenuTab, "MENU_NEW", menu.text(sendRow, Column::KeyAssignment));
    sample.setKey(kMainMenuTab, "MENU_SEND", newKey);
    sample.setKey(kBodyTab, "BODY_REWIND", "");
    KeyMapGrid& after = sample.grid(kAfterMessageTab);
    after.setText(after.findRow("MSGMENU_SAVE", true), Column::Order, "99999");
    sample.editor().setSetupTicked(SetupOption::MainTransfer,
                                   !sample.editor().setupTicked(SetupOption::MainTransfer));

    const auto before = everything();
    const SaveReview r = review();
    ASSERT_EQ(r.outcome, SaveOutcome::Saved) << r.refusal;
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(sample.texts().empty());
    ASSERT_EQ(r.scripts.size(), 3u);
    std::vector<DocumentReview::Effect> effects;
    for (const DocumentReview& d : r.documents) {
        effects.push_back(d.effect);
    }
    using Effect = DocumentReview::Effect;
    EXPECT_EQ(effects, (std::vector<Effect>{Effect::HtmlFilled, Effect::Xml, Effect::UserGuide}));

    ASSERT_EQ(cmdSave_Click(ctx, services), SaveOutcome::Saved);
    for (const ScriptReview& s : r.scripts) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(s.before, before.at(s.path));
        EXPECT_EQ(s.after(), fileBytes(s.path));
        EXPECT_NE(s.before, s.after());
    }
    EXPECT_EQ(
        applyDiff(r.scripts[0].before, unifiedDiff(r.scripts[0].path, r.scripts[0].path,
                                                   r.scripts[0].before, r.scripts[0].after())),
        r.scripts[0].after());
    for (const DocumentReview& d : r.documents) {
        EXPECT_TRUE(std::filesystem::exists(d.path)) << d.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ReviewOfEveryConversation, ::testing::Values(1, 2, 3));

TEST_F(ReviewOfASave, NamesTheDocumentsAsTheBoxesAskForThem) {
    using Effect = DocumentReview::Effect;
    struct Case {
        const char* name;
        bool help, pdf, lastXml, templatePresent;
        std::vector<Effect> expected;
    };
    // The template is filled in if the help box is ticked and left blank otherwise. The XML
    // document is made if either box is ticked, and the user guide follows the PDF box. With no
    // template there is no XML document either, and an old one is deleted, but the user guide is
    // still made. The case without a template must stay last, because the checks after the loop
    // use the state it leaves.
    const Case cases[] = {
        {"no box, no XML document", false, false, false, true, {Effect::HtmlBlank}},
        {"no box, the last XML document goes",
         false,
         false,
         true,
         true,
         {Effect::HtmlBlank, Effect::XmlDeleted}},
        {"HTML only", true, false, false, true, {Effect::HtmlFilled, Effect::Xml}},
        {"PDF only", false, true, false, true, {Effect::HtmlBlank, Effect::Xml, Effect::UserGuide}},
        {"no template",
         true,
         true,
         true,
         false,
         {Effect::HtmlNoTemplate, Effect::XmlDeleted, Effect::UserGuide}},
    };
    const std::string xml = sample.programFolder() + "/XMLKeyMap.XML";
    const std::string html = sample.programFolder() + "/Blank_Map_Template_50.htm";
    // Read before the loop, which deletes the template and puts these bytes back for each case
    // that needs it.
    const std::string htmlBytes = fileBytes(html);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sample.editor().setDocumentFlag(DocumentFlag::GenerateHelp, c.help);
        sample.editor().setDocumentFlag(DocumentFlag::GeneratePdf, c.pdf);
        // Clears what an earlier case left behind; removing a file that is not there is no error.
        std::filesystem::remove(xml);
        if (c.lastXml) {
            save_testing::putFile(xml, "<old/>");
        }
        std::filesystem::remove(html);
        if (c.templatePresent) {
            save_testing::putFile(html, htmlBytes);
        }
        sample.editor().markChanged();
        const SaveReview r = review();
        std::vector<Effect> effects;
        for (const DocumentReview& d : r.documents) {
            effects.push_back(d.effect);
        }
        EXPECT_EQ(effects, c.expected);
    }
    // The template is still absent after the last case, so the first document entry is the one
    // that reports it missing.
    const SaveReview last = review();
    ASSERT_FALSE(last.documents.empty());
    const std::string missing = last.documents.front().path;
    // Compares the folders as file system objects, so a different spelling of the same path
    // passes. It works on the parent because equivalent needs existing paths and the template
    // itself is gone.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(missing).parent_path(),
                                            sample.programFolder()))
        << missing;
    EXPECT_EQ(std::filesystem::path(missing).filename(), "Blank_Map_Template_50.htm");
    const std::string text = reviewDocumentsText(last);
    EXPECT_EQ(text.rfind("Documents the save would produce:\n", 0), 0u) << text;
    EXPECT_NE(text.find("No key map documents: the HTML template " + missing + " is missing.\n"),
              std::string::npos)
        << text;
}

TEST(ChangedLineEnds, AreShownOnTheChangedLinesOnly) {
    struct Case {
        const char* name;
        std::string oldText, newText, shown;
    };
    // Line ends are spelled out when the old and new line end differently, and stay as raw bytes
    // when they agree. In the last case the old line has no end to name, so the usual marker
    // stands for it and <CR><LF> appears on the new line alone. Context lines are left as they
    // are.
    const Case cases[] = {
        {"a changed key keeps its line end", "A\r\nK= \"1\"\r\n", "A\r\nK= \"2\"\r\n",
         "--- s\n+++ s\n@@ -1,2 +1,2 @@\n A\r\n-K= \"1\"\r\n+K= \"2\"\r\n"},
        {"a line end that changes is named on both lines", "A\r\nK\n", "A\r\nK\r\n",
         "--- s\n+++ s\n@@ -1,2 +1,2 @@\n A\r\n-K<LF>\n+K<CR><LF>\n"},
        {"a last line that gets its line end", "A\n#CRC 1", "A\n#CRC 2\r\n",
         "--- s\n+++ s\n@@ -1,2 +1,2 @@\n A\n-#CRC 1\n\\ No newline at end of file\n"
         "+#CRC 2<CR><LF>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showChangedLineEnds(unifiedDiff("s", "s", c.oldText, c.newText)), c.shown);
    }
}

}  // namespace
}  // namespace tessary
