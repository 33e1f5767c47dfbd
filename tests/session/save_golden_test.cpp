// A whole save of the sample server, compared byte for byte with the scripts it must leave, on a
// legacy and a non-legacy server; and the same save written key by key gives the same bytes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/setup_save.h"
#include "keymap/writers.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
using save_testing::sourcePath;
using test::HostSpec;

struct KeyEdit {
    int grid;
    const char* token;
    const char* key;
};

struct GoldenCase {
    const char* name;
    HostSpec host;
    bool setupScript;  // the server has the Setup tab
    std::vector<KeyEdit> edits;
};

// Every case moves "Hear new messages" to 9. A server below 4.0.2.37 cannot tell "44" from the
// slow-down key 4, so the Sarvik case also moves the call-back action off it.
const std::vector<KeyEdit> kNewOnNine{{kMainMenuTab, "MENU_NEW", "9"}};
const std::vector<KeyEdit> kNewOnNineCallBackOffFour{{kMainMenuTab, "MENU_NEW", "9"},
                                                     {kHeaderTab, "HEADER_RETURN_CALL", "*2"},
                                                     {kBodyTab, "BODY_RETURN_CALL", "*2"},
                                                     {kFooterTab, "FOOTER_RETURN_CALL", "*2"}};

void applyEdits(SampleSave& s, const std::vector<KeyEdit>& edits) {
    for (const KeyEdit& e : edits) {
        s.setKey(e.grid, e.token, e.key);
    }
}

class GoldenSave : public ::testing::TestWithParam<GoldenCase> {};

// Set TESSARY_UPDATE_EXPECTED=1 to write the expected files from what the save produces (then
// read the differences before committing them).
void expectMatchesFile(const std::string& actual, const std::string& expectedPath) {
    if (std::getenv("TESSARY_UPDATE_EXPECTED")) {
        putFile(expectedPath, actual);
    }
    const std::string expected = fileBytes(expectedPath);
    ASSERT_FALSE(expected.empty()) << "missing " << expectedPath;
    EXPECT_EQ(actual, expected) << expectedPath;
}

TEST_P(GoldenSave, WritesEveryScriptAsExpected) {
    const GoldenCase& c = GetParam();
    SampleSave s(c.host);
    const auto before = s.allScripts();
    applyEdits(s, c.edits);

    EXPECT_EQ(s.save(), SaveOutcome::Saved);

    EXPECT_EQ(s.texts(), std::vector<std::string>{mymyLoadString(ids::kKeyMapsUpdated)});
    EXPECT_FALSE(s.editor().pendingChanges());
    EXPECT_EQ(s.busy.begins, 1);
    EXPECT_EQ(s.busy.ends, 1);
    const std::string folder = sourcePath(std::string("tests/fixtures/expected/") + c.name + "/");
    const ScriptSet& set = s.scripts();
    expectMatchesFile(fileBytes(set.menuScript), folder + "Macros_MenuAlternate_Custom.cdh");
    expectMatchesFile(fileBytes(set.messageScript), folder + "SubMsgPlay_Alternate_Custom.cde");
    if (c.setupScript) {
        expectMatchesFile(fileBytes(set.setupScript), folder + "SubSetupMenu_Alternate1.cde");
    } else {
        EXPECT_TRUE(set.setupScript.empty());
    }

    // The other conversations' scripts stay as they were; the backup holds the stamped scripts.
    const auto after = s.allScripts();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string& name = after[i].first;
        const bool saved = name == fileNamePart(set.menuScript) ||
                           name == fileNamePart(set.messageScript) ||
                           (c.setupScript && name == fileNamePart(set.setupScript));
        EXPECT_EQ(after[i].second != before[i].second, saved) << name;
        if (saved) {
            EXPECT_EQ(fileBytes(backupFolder(s.form->ctx) + name), after[i].second) << name;
        }
    }
}

// The same save a second time finds nothing to change but the checksum lines.
TEST_P(GoldenSave, SavingAgainAfterReloadGivesTheSameScripts) {
    const GoldenCase& c = GetParam();
    SampleSave s(c.host);
    applyEdits(s, c.edits);
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    const auto first = s.allScripts();

    LoadKeyMapInfo(s.form->ctx);
    ASSERT_EQ(s.save(), SaveOutcome::Saved);

    EXPECT_EQ(s.allScripts(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, GoldenSave,
    ::testing::Values(GoldenCase{"orlune_7_0_0_1", HostSpec::orlune(7, 0, 0, 1), true, kNewOnNine},
                      GoldenCase{"orlune_4_2_0_19", HostSpec::orlune(4, 2, 0, 19), false,
                                 kNewOnNine},
                      GoldenCase{"sarvik_1_1_0_0", HostSpec::sarvikHost(1, 1, 0, 0), false,
                                 kNewOnNineCallBackOffFour}),
    [](const auto& info) { return std::string(info.param.name); });

// The edit sessions of a save leave the bytes that writing every key on its own would.
class EditSessionEquivalence : public ::testing::TestWithParam<HostSpec> {};

TEST_P(EditSessionEquivalence, WholeSaveEqualsKeyByKeyWrites) {
    SampleSave s(GetParam());
    applyEdits(s, kNewOnNine);
    s.setKey(kAfterMessageTab, "MSGMENU_SAVE", "");
    if (s.editor().tabOffered(kSetupTab)) {
        s.editor().setSetupTicked(SetupOption::MainGreetings, false);
    }
    const ScriptSet set = s.scripts();
    // Copies of the scripts as they are before the save, for the key-by-key writes.
    const std::string copyFolder = s.programFolder() + "/one-by-one/";
    std::filesystem::create_directories(copyFolder);
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        if (!path.empty()) {
            putFile(copyFolder + fileNamePart(path), fileBytes(path));
        }
    }

    ScriptEdits edits;
    SaveOutput out{edits, nullptr};
    FormContext& ctx = s.form->ctx;
    writeMainMenuKeyInfo(ctx, out);
    writeVCRKeyInfo(ctx, out);
    writeAfterMessageKeyInfo(ctx, out);
    writeGlobalsKeyInfo(ctx, out);
    SaveSetupInfo(ctx, out);
    ASSERT_FALSE(edits.commit().has_value());
    EXPECT_GT(edits.edits().size(), 100u);

    for (const ScriptEdits::Edit& e : edits.edits()) {
        ASSERT_TRUE(writeProfileString("MACROS", e.key, e.value, copyFolder + fileNamePart(e.path)))
            << e.key;
    }
    for (const std::string& path : edits.paths()) {
        EXPECT_EQ(fileBytes(path), fileBytes(copyFolder + fileNamePart(path))) << path;
    }
    EXPECT_EQ(edits.paths().size(), s.editor().tabOffered(kSetupTab) ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EditSessionEquivalence,
                         ::testing::Values(HostSpec::orlune(7, 0, 0, 1),
                                           HostSpec::sarvikHost(1, 1, 0, 0)));

}  // namespace
}  // namespace tessary
