// The action catalogue and the long descriptions.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/host_environment.h"
#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "keymap/action_catalogue.h"
#include "platform/text_case.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::TestForm;

// A catalogue row refers to its texts only by id, so an id missing from the built-in table would
// surface only when that text is asked for. All six id fields of each row are tried, the ones for
// older hosts included.
TEST(ActionCatalogue, EveryStringIdHasABuiltInText) {
    for (const CatalogueEntry& e : actionCatalogue()) {
        for (long id : {e.actionText, e.actionTextBefore, e.description, e.note,
                        e.descriptionBefore, e.noteBefore}) {
            // Zero means the row has no such text. The table has no row 0, so without this check
            // every unused field would fail.
            if (id != 0) {
                EXPECT_NE(builtinString(id), nullptr) << e.token << " " << id;
            }
        }
    }
}

// Uniqueness is judged on the pair of menu and token, so the same token under two menus would
// pass.
TEST(ActionCatalogue, TokensAreUniqueWithinTheirMenuAndCarryItsPrefix) {
    std::set<std::pair<KeyMenu, std::string>> seen;
    // Playback rows are stored bare, as PAUSE is, and so have no prefix to check here.
    const std::vector<std::pair<KeyMenu, std::string>> prefixes{
        {KeyMenu::MainMenu, "MENU_"},
        {KeyMenu::Globals, "GLOBAL_"},
        {KeyMenu::AfterMessage, "MSGMENU_"}};
    for (const CatalogueEntry& e : actionCatalogue()) {
        EXPECT_TRUE(seen.insert({e.menu, e.token}).second) << e.token;
        for (const auto& [menu, prefix] : prefixes) {
            if (e.menu == menu) {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a starts-with test.
                EXPECT_EQ(std::string(e.token).rfind(prefix, 0), 0u) << e.token;
            }
        }
    }
    // The sum is 77 distinct pairs. Adding or removing a catalogue row means changing it.
    EXPECT_EQ(seen.size(), 16u + 2u + 35u + 24u);
}

// One bare row, PAUSE, answers for the header, body and footer grids: the lookup takes the prefix
// off and returns the shared entry, whose token still reads PAUSE.
TEST(ActionCatalogue, PlaybackTokensMatchWithTheirThreePrefixesOnly) {
    for (const char* token : {"HEADER_PAUSE", "BODY_PAUSE", "FOOTER_PAUSE"}) {
        const CatalogueEntry* e = findCatalogueEntry(token);
        ASSERT_NE(e, nullptr) << token;
        EXPECT_STREQ(e->token, "PAUSE");
    }
    // In turn: no prefix, another menu's prefix, wrong case, a prefix with nothing behind it, and
    // a playback prefix before a main menu token. The last would match if the remainder, MENU_NEW,
    // were looked up in the whole catalogue instead of among the playback rows.
    for (const char* token : {"PAUSE", "MSGMENU_PAUSE", "body_PAUSE", "BODY_", "BODY_MENU_NEW"}) {
        EXPECT_EQ(findCatalogueEntry(token), nullptr) << token;
    }
}

// The keys made once are the ones a loader would put together for each row.
TEST(ActionCatalogue, KeysMadeOnceAreTheTokenWithItsPrefixes) {
    const auto catalogue = actionCatalogue();
    // The lists run parallel to the catalogue, row i to row i. Equal sizes are asserted first
    // because the loop indexes them without further checks.
    ASSERT_EQ(catalogueTokens().size(), catalogue.size());
    ASSERT_EQ(ordinalKeys().size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string token = catalogue[i].token;
        EXPECT_EQ(catalogueTokens()[i], token);
        EXPECT_EQ(ordinalKeys()[i], kOrdinalPrefix + token);
        // The range reaches past both ends on purpose: for -1 and 6 too, playbackKeys must return
        // a full list that agrees with playbackPrefix.
        for (int grid = -1; grid <= 6; ++grid) {
            ASSERT_EQ(playbackKeys(grid).size(), catalogue.size());
            EXPECT_EQ(playbackKeys(grid)[i], playbackPrefix(grid) + token)
                << token << " on grid " << grid;
        }
    }
}

TEST(OfferedActions, AnswerAsIsOfferedAndActionTextIdOnEveryHostAndMessageStore) {
    // A load asks OfferedActions, which asks the host each thing once: around every version the
    // catalogue names, with and without the Domino store, the answers must not change.
    const int versions[][4] = {{4, 2, 0, 36}, {4, 2, 0, 37}, {4, 2, 0, 38}, {4, 3, 0, 12},
                               {4, 3, 0, 13}, {5, 0, 0, 1},  {5, 0, 0, 29}, {5, 0, 0, 30},
                               {7, 0, 0, 0},  {7, 0, 0, 1},  {8, 1, 0, 0}};
    const std::string domino = kDominoConnector;
    // No store, the connector as spelled, and the connector in capitals, which must be recognised
    // as the same store.
    for (const std::string& progId : {std::string(), domino, toUpperAscii(domino)}) {
        SCOPED_TRACE("store " + progId);
        TestForm form(RegFileRegistry::fromBytes(
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\SystemParameters\\1.0]\r\n"
            "\"IDCProgID\"=\"" +
            progId + "\"\r\n"));
        // Guards the set-up: if the registry value were not picked up, the Domino rounds would
        // quietly repeat the ones without it.
        ASSERT_EQ(form.host.iGetMessageStoreType(),
                  progId.empty() ? kMessageStoreOther : kMessageStoreDomino);
        for (const auto& v : versions) {
            SCOPED_TRACE(::testing::Message() << v[0] << "." << v[1] << "." << v[2] << "." << v[3]);
            form.setVersion(v[0], v[1], v[2], v[3]);
            // Made anew after each setVersion, since it keeps the answers it got and would go on
            // answering for the previous version.
            OfferedActions offer(form.host);
            for (int pass = 0; pass < 2; ++pass) {  // the second from what it kept
                for (const CatalogueEntry& e : actionCatalogue()) {
                    EXPECT_EQ(offer.offered(e), isOffered(e, form.host)) << e.token;
                    EXPECT_EQ(offer.actionTextId(e), actionTextId(e, form.host)) << e.token;
                }
            }
        }
    }
}

// The list of expected ids needs at least one element, because the test reads the first without
// checking.
struct DescriptionCase {
    const char* token;
    int build;                   // host 4.2.0.<build>
    std::vector<long> expected;  // description, then the note if any
};

class Description : public ::testing::TestWithParam<DescriptionCase> {};

// The expected text is put together from the ids: the description alone, or description, line
// break and note. BODY_SLOWDOWN on build 36 expects two parts, on build 37 only the first.
TEST_P(Description, DescriptionAndNoteByHostVersion) {
    const auto& c = GetParam();
    TestForm form(RegFileRegistry::fromBytes("REGEDIT4\r\n"));
    form.setVersion(4, 2, 0, c.build);
    std::string expected = builtinText(c.expected[0]);
    if (c.expected.size() > 1) {
        expected += "\r\n" + builtinText(c.expected[1]);
    }
    EXPECT_EQ(FetchDescription(form.ctx, c.token), expected);
    EXPECT_TRUE(form.texts().empty());
}

// Builds 36 and 37 lie on either side of a change. The speed rows merely lose their note at 37,
// while the goto rows also switch to another description. The cases vary the playback prefix as
// well, so that all three are resolved on the way to a description.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Description,
    ::testing::Values(
        DescriptionCase{
            "BODY_SLOWDOWN", 36, {ids::kActionSlowPlaybackDescription, ids::kSingleKeyNote}},
        DescriptionCase{"BODY_SLOWDOWN", 37, {ids::kActionSlowPlaybackDescription}},
        DescriptionCase{
            "HEADER_SPEEDUP", 36, {ids::kActionFastPlaybackDescription, ids::kSingleKeyNote}},
        DescriptionCase{"FOOTER_SPEEDUP", 38, {ids::kActionFastPlaybackDescription}},
        DescriptionCase{"MSGMENU_GOTO_ENABLE",
                        36,
                        {ids::kActionGotoMessageSavedDescription, ids::kNotVoicedAfterMessageNote}},
        DescriptionCase{"MSGMENU_GOTO_ENABLE", 37, {ids::kActionGotoMessageDescription}},
        DescriptionCase{
            "HEADER_GOTO_JUMPBACK",
            36,
            {ids::kActionGotoPreviousSavedDescription, ids::kNotVoicedAfterMessageNote}},
        DescriptionCase{"FOOTER_GOTO_JUMPFORWARD",
                        36,
                        {ids::kActionGotoNextSavedDescription, ids::kNotVoicedAfterMessageNote}},
        DescriptionCase{"MSGMENU_GOTO_JUMPFORWARD", 37, {ids::kActionGotoNextDescription}},
        // Notes that do not depend on the version.
        DescriptionCase{"BODY_PAUSE", 37, {ids::kActionPauseDescription, ids::kSingleKeyNote}},
        DescriptionCase{"MENU_MSG_LOCATOR",
                        20,
                        {ids::kActionMessageLocatorDescription, ids::kFeaturesPageNote}},
        DescriptionCase{"MSGMENU_FAX", 37, {ids::kActionFaxDescription, ids::kFaxNdrNote}},
        DescriptionCase{"MENU_NEW", 37, {ids::kActionHearNewDescription}},
        DescriptionCase{"GLOBAL_SPEED_DECREASE", 37, {ids::kActionSlowDownAndSaveDescription}},
        // No loader makes this row, but it has a description.
        DescriptionCase{"MSGMENU_HELP", 37, {ids::kActionPlaybackHelpDescription}}));

// The token is appended exactly as given. The lower-case menu_new shows that case matters, as
// MENU_NEW is a known token, and an empty token leaves the message ending at its colon.
TEST(DescriptionOfUnknownTokens, IsString1063FollowedByTheToken) {
    TestForm form(RegFileRegistry::fromBytes("REGEDIT4\r\n"));
    form.setVersion(7, 0, 0, 1);
    EXPECT_EQ(FetchDescription(form.ctx, "menu_new"),
              "Invalid action token in FetchDescription routine:menu_new");
    EXPECT_EQ(FetchDescription(form.ctx, ""), "Invalid action token in FetchDescription routine:");
    EXPECT_TRUE(form.texts().empty());
}

// The expectation is written out rather than built from ids, so this also catches a changed text,
// which the cases above would follow without failing.
TEST(DescriptionTexts, TheNoteFollowsOnANewLine) {
    TestForm form(RegFileRegistry::fromBytes("REGEDIT4\r\n"));
    form.setVersion(4, 2, 0, 36);
    EXPECT_EQ(FetchDescription(form.ctx, "HEADER_SLOWDOWN"),
              "Slows down the message currently being played back.\r\nNote, this can only be a "
              "single key, double keys are not allowed for this function.");
}

}  // namespace
}  // namespace tessary
