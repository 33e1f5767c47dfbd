// The built-in English table: its shape, its lookup, and the texts that are easiest to get wrong
// when they are retyped (edge blanks, double blanks, the product's own misspellings).

#include "i18n/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "i18n/string_ids.h"

namespace tessary {
namespace {

TEST(BuiltinStringTable, HoldsEveryIdFrom1000To1237Except1218ThenOurOwnFrom2000) {
    // The product's texts, then texts of our own for what the product never reported, kept
    // apart from its ids so that none is taken for one of the product's.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    ASSERT_NE(table, nullptr);
    std::size_t productRows = 0;
    while (productRows < count && table[productRows].id < 2000) {
        ++productRows;
    }
    ASSERT_EQ(productRows, 237u);

    // That the ids ascend is proved where the table is defined.
    long expected = 1000;
    for (std::size_t i = 0; i < productRows; ++i) {
        if (expected == 1218) {
            ++expected;
        }
        EXPECT_EQ(table[i].id, expected) << "row " << i;
        expected = table[i].id + 1;
    }
    EXPECT_EQ(table[productRows - 1].id, 1237);
}

TEST(BuiltinStringTable, EveryTextIsNonEmptyPrintableAscii) {
    // Texts go through a resource compiler and a UTF-16 conversion; control characters or stray
    // bytes would show up as garbage in the window. Line breaks are added by the callers.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(table[i].id);
        ASSERT_NE(table[i].text, nullptr);
        EXPECT_GT(std::strlen(table[i].text), 0u);
        for (const char* p = table[i].text; *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "character code " << int(c);
        }
    }
}

TEST(BuiltinStringTable, LookupFindsEveryRowAndNothingElse) {
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(builtinString(table[i].id), table[i].text) << table[i].id;
        EXPECT_EQ(builtinText(table[i].id), std::string(table[i].text)) << table[i].id;
    }

    for (long missing : {-1L, 0L, 999L, 1218L, 1238L, 66535L, 1001000L}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(builtinString(missing), nullptr);
        EXPECT_EQ(builtinText(missing), "");
    }
}

TEST(BuiltinStringTable, EveryIdAroundAndBetweenTheRowsFindsWhatASearchOfTheRowsFinds) {
    // The lookup is an index made at compile time: each id it spans, the gaps between the rows
    // and the ids just outside, against a plain search of the rows.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    ASSERT_GT(count, 0u);
    for (long id = table[0].id - 3; id <= table[count - 1].id + 3; ++id) {
        const char* searched = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (table[i].id == id) {
                searched = table[i].text;
            }
        }
        SCOPED_TRACE(id);
        EXPECT_EQ(builtinString(id), searched);
        EXPECT_EQ(builtinView(id), searched ? std::string_view(searched) : std::string_view());
        EXPECT_EQ(builtinView(id).data(), searched);
    }
}

TEST(BuiltinStringTable, OnlyTextsMeantToBeJoinedCarryEdgeBlanks) {
    // These texts are glued to a number, a path, a key or another text, so their blanks matter;
    // no other text may start or end with one.
    const std::set<long> withEdgeBlank = {ids::kBuildWord,
                                          ids::kCannotFind,
                                          ids::kDuplicateAfterMessageMenu,
                                          ids::kDuplicateMainMenu,
                                          ids::kDuplicateBodyMenu,
                                          ids::kDuplicateFooterMenu,
                                          ids::kDuplicateHeaderMenu,
                                          ids::kErrorNumberPrefix,
                                          ids::kFeaturesPageNote,
                                          ids::kFilesRestored,
                                          ids::kSetupGreetingsCaption,
                                          ids::kDuplicateGlobals,
                                          ids::kCannotReadRegistry,
                                          ids::kRegistryUnreadable,
                                          ids::kCannotOpenHtml,
                                          ids::kNoProgram,
                                          ids::kProgramFailed,
                                          ids::kCannotShowHelp,
                                          ids::kGeneratorMissing,
                                          ids::kNotRestored,
                                          ids::kInterruptedCompleted,
                                          ids::kInterruptedFailed,
                                          ids::kChangedSinceLoad,
                                          ids::kLockedByOther,
                                          ids::kLockHolder,
                                          ids::kJournalRefused,
                                          ids::kJournalPending,
                                          ids::kNotConfirmed,
                                          ids::kSetNotRestored,
                                          ids::kOtherServer,
                                          ids::kFileMismatch,
                                          ids::kChangedOnDiskNote,
                                          ids::kNulInScript,
                                          ids::kOpenerFailed,
                                          ids::kCannotBeSaved};
    std::set<long> found;
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        if (text.front() == ' ' || text.back() == ' ') {
            found.insert(table[i].id);
        }
    }
    EXPECT_EQ(found, withEdgeBlank);
}

TEST(BuiltinStringTable, DoubleBlanksOnlyFollowASentence) {
    // The texts separate sentences by two blanks (mostly); a double blank anywhere else, or a
    // triple one, is a typing slip.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        SCOPED_TRACE(table[i].id);
        EXPECT_EQ(text.find("   "), std::string::npos);
        for (auto pos = text.find("  "); pos != std::string::npos; pos = text.find("  ", pos + 2)) {
            ASSERT_GT(pos, 0u);
            EXPECT_TRUE(text[pos - 1] == '.' || text[pos - 1] == '?') << "at " << pos;
        }
    }
}

struct ExactText {
    long id;
    const char* text;
};

// Texts whose blanks, punctuation or spelling differ from what one would type by habit.
const ExactText kExactTexts[] = {
    {ids::kBuildWord, " Build"},
    {ids::kSetupGreetingsCaption, "[1] Greetings "},
    {ids::kFilesRestored, " files restored"},
    {ids::kCannotFind, "Cannot find "},
    {ids::kErrorNumberPrefix, "Error "},
    {ids::kErrorPrefix, "(error):"},
    {ids::kDuplicateMainMenu, "Duplicate key map for the main menu: "},
    {ids::kDuplicateGlobals, "Duplicate key map for the global commands: "},
    {ids::kExitCaption, "E&xit"},
    {ids::kSaveCaption, "&Save"},
    {ids::kDontVoiceCaption, "Don't voice action in menu"},
    {ids::kVoicedWithoutKeyRefusal,
     "Invalid key assignement in the main menu.  If an action is not assigned to a key, it must be "
     "marked 'Dont voice action in menu'."},
    {ids::kInvalidToken, "Invalid action token in FetchDescription routine:"},
    {ids::kRefusedKeys, "Key assignments can only consist of digits from 0-9 or the # and * keys"},
    {ids::kFeaturesPageNote,
     " Note, you must have this feature turned on in the 'Features' page for the subscriber to "
     "hear this option."},
    {ids::kActionGotoNextSaved, "Goto to the next message (saved messages only)"},
    {ids::kActionGotoNext, "Goto the next message"},
    {ids::kActionFastForward, "Fast-forward"},
    {ids::kActionFastForwardToEnd, "Fast forward to end"},
    {ids::kActionRewindFromEndDescription,
     "Jumps back about 3 seconds from the end of the body of the message"},
    {ids::kUnsupportedHost,
     "This application only works with Orlune 4.0(5) or Orlune Sarvik 1.1 or later."},
    {ids::kResetToAlternateXDone,
     "Key mappings reset to Alternate Key Mapping(X).  Select save to apply"},
    {ids::kViewHtmlNow,
     "Custom conversation key mappings updated and key mapping HTML document created.  View HTML "
     "key map document now?"},
    {ids::kUnsavedOnClose, "There are unsaved changes pending - exit and lose these changes?"},
    {ids::kActionSpeedUpAndSaveDescription, "Increase the speed by 10% and save it."},
};

TEST(BuiltinStringTable, TextsEasyToMistypeAreExact) {
    for (const ExactText& row : kExactTexts) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(builtinText(row.id), row.text);
    }
}

struct Fragment {
    long id;
    const char* fragment;
    bool present;
};

// The product's own misspellings and blank habits inside long descriptions are kept; the corrected
// forms must not creep in.
const Fragment kFragments[] = {
    {ids::kActionFastForwardToStartDescription,
     "Advances to the begining of the message body.  By default", true},
    {ids::kActionExitPlaybackDescription,
     "If you're listing to a new message, it will go to the main menu then.", true},
    {ids::kActionExitPlaybackDescription, "If you're listening to a deleted message", true},
    {ids::kVolumeNote, "They do not work with Trunkel or SIP integrations.", true},
    {ids::kActionLiveReplyDescription,
     "left the message. This feature is also known as Live Reply. In Quenmar", true},
    {ids::kControlStartsRefusal, "double key sequence.  Either map", true},
    {ids::kActionToggleUrgencyDescription,
     "If it's urgent, the message will be set to normal priority.  If it's normal", true},
    {ids::kVoicedWithoutKeyRefusal, "assignment", false},
    {ids::kVoicedWithoutKeyRefusal, "'Don't voice", false},
    {ids::kActionFastForwardToStartDescription, "beginning", false},
};

TEST(BuiltinStringTable, ProductSpellingIsKeptInsideLongTexts) {
    for (const Fragment& row : kFragments) {
        SCOPED_TRACE(std::to_string(row.id) + ": " + row.fragment);
        const std::string text = builtinText(row.id);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(row.fragment) != std::string::npos, row.present);
    }
}

TEST(BuiltinStringTable, NoTextCarriesMisspellingsTheProductDoesNotHave) {
    // Slips seen while retyping the texts; the product writes none of them.
    const char* const slips[] = {"verson", "Maping", " ,", " ."};
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        for (const char* slip : slips) {
            EXPECT_EQ(text.find(slip), std::string::npos)
                << table[i].id << " has \"" << slip << '"';
        }
    }
}

}  // namespace
}  // namespace tessary
