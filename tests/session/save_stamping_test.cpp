// The checksum line of a script: which lines are stamped, line ends, the six attempts at the
// checksum component and what a save stamps.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "i18n/localize.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "session/save_fixture.h"
#include "session/save_stamping.h"
#include "support/reference_lines.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::QueuedChecksum;
using save_testing::SampleSave;
using save_testing::SteppingClock;
using test::HostSpec;

// Checks how a script's checksum line gets its value, from the plain text rewrite up to a whole
// save. The table cases pass strings through stampChecksumLines, and the UpdateChecksum tests
// expect the same rewrite in a file. The attempt tests drive lGetScriptChecksum with queued
// answers and a stepping clock, so the outcome depends on neither a real component nor the time of
// day. The last two tests save through SampleSave and read the stamped scripts back from disk.
struct StampCase {
    const char* name;
    std::string before;
    std::string after;
};

class StampChecksumLines : public ::testing::TestWithParam<StampCase> {};

// The value is negative on purpose: its sign has to reach the line unchanged.
TEST_P(StampChecksumLines, RewritesChecksumLinesAndLineEnds) {
    EXPECT_EQ(stampChecksumLines(GetParam().before, "-7"), GetParam().after);
}

// A line counts only if #CRC is its first text after blanks; behind a semicolon or an equals sign
// it is left alone. CR LF, a lone LF and a lone CR each end a line, so "A=1\rB=2\n\nC=3" comes
// back as three lines with an empty one before the last. A last line without an end gets one, but
// empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StampChecksumLines,
    ::testing::Values(
        // Blanks in front and small letters still make a checksum line; every one is stamped.
        StampCase{"IndentedSmallLettersAndSecondLine",
                  "   #crc 17\r\n[MACROS]\r\nA= \"1\"\r\n#CRC\r\n",
                  "#CRC -7\r\n[MACROS]\r\nA= \"1\"\r\n#CRC -7\r\n"},
        StampCase{"MissingFinalLineEnd", "#CRC 1\r\nA=1", "#CRC -7\r\nA=1\r\n"},
        StampCase{"LineFeedsAndLoneCarriageReturns", "#CRC 1\nA=1\rB=2\n\nC=3\r\n",
                  "#CRC -7\r\nA=1\r\nB=2\r\n\r\nC=3\r\n"},
        StampCase{"NoChecksumLine", "; #CRC in a comment\r\nA=#CRC\r\n",
                  "; #CRC in a comment\r\nA=#CRC\r\n"},
        StampCase{"BlankLinesKept", "\r\n\r\n#CRC 5   \r\n", "\r\n\r\n#CRC -7\r\n"},
        StampCase{"EmptyFile", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Line by line, each line and its CR LF appended on its own.
std::string stampedLineByLine(const std::string& bytes, const std::string& checksumText) {
    std::string out;
    for (const test::ReferenceLine& line : test::referenceLines(bytes)) {
        out += line.checksum ? "#CRC " + checksumText : line.text;
        out += "\r\n";
    }
    return out;
}

TEST(StampChecksumLinesInRuns, EqualsLineByLineOnMixedLineEnds) {
    const std::vector<std::string> pieces = {"\r\n",    "\r\n",  "\n",  "\r",       "\r\r\n", "A=1",
                                             "#CRC 12", " #cRc", "#CR", "[MACROS]", " "};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string previous;
    for (int round = 0; round < 6000; ++round) {
        std::string bytes;
        for (int n = round % 13; n > 0; --n) {
            bytes += pieces[pick(random)];
        }
        if (round % 3 != 0) {
            // Lines all ended by CR LF, as the server's tools write them, and then one CR or LF
            // on its own somewhere: the text has to be told apart from the first kind.
            bytes = stampedLineByLine(bytes, "5");
            if (round % 3 == 2 && !bytes.empty()) {
                bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)] =
                    round % 2 ? '\r' : '\n';
            }
        }
        std::string out = "left from before";
        stampChecksumLines(bytes, "-7", out);
        ASSERT_EQ(out, stampedLineByLine(bytes, "-7")) << ::testing::PrintToString(bytes);
        // In place, with stamps shorter and longer than the lines they replace, so that the
        // text moves either way, or both in one script; with and without room to grow.
        for (const char* value : {"", "-7", "1234567890123"}) {
            for (std::size_t room : {std::size_t{0}, std::size_t{200}}) {
                std::string inPlace;
                inPlace.reserve(bytes.size() + room);
                inPlace = bytes;
                stampChecksumLinesInPlace(inPlace, value);
                ASSERT_EQ(inPlace, stampedLineByLine(bytes, value))
                    << value << " in " << ::testing::PrintToString(bytes);
            }
            ASSERT_EQ(withChanges(bytes, checksumStampChanges(bytes, value)),
                      stampedLineByLine(bytes, value))
                << value << " in " << ::testing::PrintToString(bytes);
        }
        // Compared where they stand as their stamped copies compare: against the text stamped,
        // against the last round's text, and with one byte more at its end.
        for (const std::string& other :
             {stampedLineByLine(bytes, "5"), previous, bytes + pieces[pick(random)]}) {
            ASSERT_EQ(sameOnceStamped(bytes, other),
                      stampChecksumLines(bytes, "0") == stampChecksumLines(other, "0"))
                << ::testing::PrintToString(bytes) << " and " << ::testing::PrintToString(other);
        }
        previous = bytes;
    }
}

class UpdateChecksum : public ::testing::Test {
protected:
    test::TempFolder folder;
    ScriptedDialogs dialogs;
    // Initialized from folder, so it has to be declared after it.
    std::string path = folder.path() + "/script.cdh";
};

TEST_F(UpdateChecksum, StampsTheFile) {
    putFile(path, "   #crc 17\r\nA=1\r\n#CRC 2");
    EXPECT_TRUE(UpdateChecksumForFile(dialogs, "123456789", path));
    EXPECT_EQ(fileBytes(path), "#CRC 123456789\r\nA=1\r\n#CRC 123456789\r\n");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UpdateChecksum, NothingForAnEmptyValueOrAMissingFile) {
    // The bare LF and the missing final line end would both change in a rewrite, so identical
    // bytes show that an empty value leaves the file untouched.
    putFile(path, "#CRC 1\nA=1");
    EXPECT_FALSE(UpdateChecksumForFile(dialogs, "", path));
    EXPECT_EQ(fileBytes(path), "#CRC 1\nA=1");
    EXPECT_FALSE(UpdateChecksumForFile(dialogs, "5", folder.path() + "/missing.cdh"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing.cdh"));
    EXPECT_TRUE(dialogs.shown.empty());
}

class ScriptChecksumAttempts : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::string path = folder.path() + "/script.cde";
    QueuedChecksum component;
    SteppingClock clock;
    // The file has to exist, because for a missing path the component is never asked.
    void SetUp() override { putFile(path, "#CRC 1\r\n"); }
};

TEST_F(ScriptChecksumAttempts, FirstValueThatIsNotZero) {
    // Zero and a failure both lead to another attempt, while a negative number is a valid result.
    // The fourth answer ends the loop, hence four seeds.
    component.answers = {0, QueuedChecksum::kFail, 0, -99};
    EXPECT_EQ(lGetScriptChecksum(path, component, clock), -99);
    ASSERT_EQ(component.seeds.size(), 4u);
    // A fresh seed for every attempt, from the time of the attempt.
    for (std::size_t i = 0; i < component.seeds.size(); ++i) {
        // The clock is expected to advance one second per attempt, so attempt i has the seed of
        // start + i. A single reading before the loop would give equal seeds and fail here.
        EXPECT_EQ(component.seeds[i],
                  checksumSeed(std::chrono::system_clock::time_point(
                      std::chrono::seconds(clock.start + static_cast<std::int64_t>(i)))));
    }
    EXPECT_NE(component.seeds[0], component.seeds[1]);
}

TEST_F(ScriptChecksumAttempts, SixFailuresGiveZero) {
    // The 77 in seventh place must stay unused; with one attempt more the result would be 77
    // instead of 0.
    component.answers = {QueuedChecksum::kFail, 0, QueuedChecksum::kFail, 0, 0,
                         QueuedChecksum::kFail, 77};
    EXPECT_EQ(lGetScriptChecksum(path, component, clock), 0);
    EXPECT_EQ(component.seeds.size(), 6u);
}

TEST_F(ScriptChecksumAttempts, NoRequestForAMissingFile) {
    EXPECT_EQ(lGetScriptChecksum(folder.path() + "/none.cde", component, clock), 0);
    EXPECT_EQ(lGetScriptChecksum("", component, clock), 0);
    EXPECT_TRUE(component.seeds.empty());
}

TEST(ChecksumSeed, UtcSecondsInThirtyOneBits) {
    using std::chrono::seconds;
    using std::chrono::system_clock;
    const auto t = system_clock::time_point(seconds(1'700'000'000));
    EXPECT_EQ(checksumSeed(t), 1'700'000'000);
    // Fractions of a second are dropped, not rounded up.
    EXPECT_EQ(checksumSeed(t + std::chrono::milliseconds(999)), 1'700'000'000);
    // Bits 32, 31 and 0 are set here. Cut to a signed 32-bit number this would be negative; the
    // low 31 bits alone give 1.
    EXPECT_GE(checksumSeed(system_clock::time_point(seconds(0x1'8000'0001LL))), 0);
}

// A save stamps each script it wrote with the component's value; six failures stamp "#CRC 0".
TEST(SaveStamping, ComponentFailingSixTimesStampsZero) {
    SampleSave s;
    // The first script stamped, the menu script, uses up all six failures; the two after it get
    // the fallback value.
    s.checksum.answers = {QueuedChecksum::kFail, QueuedChecksum::kFail, QueuedChecksum::kFail,
                          QueuedChecksum::kFail, QueuedChecksum::kFail, QueuedChecksum::kFail};
    s.checksum.fallback = 31337;
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    EXPECT_EQ(fileBytes(s.scripts().menuScript).rfind("#CRC 0\r\n", 0), 0u);
    EXPECT_EQ(fileBytes(s.scripts().messageScript).rfind("#CRC 31337\r\n", 0), 0u);
    EXPECT_EQ(fileBytes(s.scripts().setupScript).rfind("#CRC 31337\r\n", 0), 0u);
    // Six attempts for the menu script and one each for the message and setup scripts.
    EXPECT_EQ(s.checksum.paths.size(), 8u);
}

// Without the Setup tab the setup script is neither written nor stamped.
TEST(SaveStamping, SetupScriptOnlyWithTheSetupTab) {
    SampleSave s(HostSpec::orlune(4, 3, 0, 14));
    const std::string setup = s.server->scriptPath("SubSetupMenu_Alternate1.cde");
    const std::string before = fileBytes(setup);
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    // The component is given the new bytes in a temporary file beside each script.
    ASSERT_EQ(s.checksum.paths.size(), 2u);
    // In the order of stamping, since the recorded paths are compared by index.
    const std::vector<std::string> scripts{s.scripts().menuScript, s.scripts().messageScript};
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_EQ(folderPart(s.checksum.paths[i]), folderPart(scripts[i]));
        // For a script named a.cde the temporary name starts with ".a.cde.tmp-"; what follows is
        // left open.
        EXPECT_EQ(
            fileNamePart(s.checksum.paths[i]).rfind("." + fileNamePart(scripts[i]) + ".tmp-", 0),
            0u)
            << s.checksum.paths[i];
        EXPECT_TRUE(isTemporaryFileName(fileNamePart(s.checksum.paths[i])));
        EXPECT_FALSE(fileExists(s.checksum.paths[i]));
    }
    EXPECT_EQ(fileBytes(setup), before);
}

}  // namespace
}  // namespace tessary
