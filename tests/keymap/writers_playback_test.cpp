// The playback writer: the three sections' keys, the operator's help key, the derived lists with
// the terminate-playback list, on legacy and newer servers.

#include <gtest/gtest.h>

#include "keymap/writers.h"
#include "keymap/writers_fixture.h"

namespace tessary {
namespace {

using writers_testing::Row;
using writers_testing::WriterBench;

constexpr const char* kMessage = "message.cde";

// Clears the default order 10, as playback rows have none. The rows are taken by value, so the
// caller's list stays as it was.
std::vector<Row> noOrder(std::vector<Row> rows) {
    for (Row& r : rows) {
        r.order = "";
    }
    return rows;
}

// Only rewind, pause and forward have keys, in this grid order.
std::vector<Row> headerExample() {
    return noOrder({{"HEADER_ONEKEY_VOLUME", ""},
                    {"HEADER_SLOWDOWN", ""},
                    {"HEADER_REWIND", "7"},
                    {"HEADER_PAUSE", "8"},
                    {"HEADER_FORWARD", "9"},
                    {"HEADER_DELETE", ""},
                    {"HEADER_EXIT", ""}});
}

// The terminate list puts a later row's key ahead of an earlier one: rewind gives 7, then forward
// makes it 97. ABCD follows, then the digits no row uses, then *#. Pause's 8 is missing from both
// parts, so pressing it does not end playback.
TEST(PlaybackWriter, LegacyHeaderExample) {
    WriterBench b(4, 2, 0, 19);
    b.fill(kHeaderTab, headerExample());
    b.write(writeVCRKeyInfo);
    const std::vector<std::string> expected{
        "HEADER_DOUBLE_KEYS= \"\"", "HEADER_EXTENDED_DOUBLE_KEYS= \"\"", "HEADER_IGNORE_KEYS= \"\"",
        "HEADER_INVALID_KEYS= \"\"", "HEADER_TERMINATE_PLAYBACK_KEYS=\"97ABCD1234560*#\""};
    // The key is cut out of the expected line and looked up, and then the whole line is compared.
    // That also catches the blank after the equals sign, which the terminate list lacks and the
    // other four have.
    for (const std::string& line : expected) {
        EXPECT_EQ(b.line(kMessage, line.substr(0, line.find('='))), line);
    }
    EXPECT_EQ(b.line(kMessage, "HEADER_REWIND"), "HEADER_REWIND= \"7\"");
    // An action without a key is still written, with an empty value.
    EXPECT_EQ(b.line(kMessage, "HEADER_EXIT"), "HEADER_EXIT= \"\"");
}

TEST(PlaybackWriter, SectionsInOrderEachWithItsDerivedListsAfterItsKeys) {
    WriterBench b(4, 2, 0, 19);
    b.fill(kHeaderTab, noOrder({{"HEADER_REWIND", "7"}}));
    // A two-key action counts by its first key in the terminate list: 77 puts 7 in front and takes
    // 7 out of the remaining digits. It also gives 7 to the double keys and 77 to the extended
    // ones.
    b.fill(kBodyTab, noOrder({{"BODY_REWIND", "77"}, {"BODY_SPEEDUP", "6"}}));
    // The terminate list takes both rows, the later one in front: 0, then 5 before it, gives 50.
    // FOOTER_TIMEOUT gets no script line of its own.
    b.fill(kFooterTab, noOrder({{"FOOTER_OPERATOR", "0"}, {"FOOTER_TIMEOUT", "5"}}));
    b.write(writeVCRKeyInfo, true);

    EXPECT_EQ(b.writtenLines(), (std::vector<std::string>{
                                    "HEADER_REWIND= \"7\"",
                                    "HEADER_DOUBLE_KEYS= \"\"",
                                    "HEADER_EXTENDED_DOUBLE_KEYS= \"\"",
                                    "HEADER_IGNORE_KEYS= \"\"",
                                    "HEADER_INVALID_KEYS= \"\"",
                                    "HEADER_TERMINATE_PLAYBACK_KEYS=\"7ABCD123456890*#\"",
                                    "BODY_REWIND= \"77\"",
                                    "BODY_SPEEDUP= \"6\"",
                                    "BODY_DOUBLE_KEYS= \"7\"",
                                    "BODY_EXTENDED_DOUBLE_KEYS= \"77\"",
                                    "BODY_IGNORE_KEYS= \"\"",
                                    "BODY_INVALID_KEYS= \"\"",
                                    // The speed-up key does not end playback.
                                    "BODY_TERMINATE_PLAYBACK_KEYS=\"7ABCD12345890*#\"",
                                    // Writing the operator switches the section's help key off.
                                    "FOOTER_OPERATOR= \"0\"",
                                    "FOOTER_HELP=\"\"",
                                    "FOOTER_DOUBLE_KEYS= \"\"",
                                    "FOOTER_EXTENDED_DOUBLE_KEYS= \"\"",
                                    "FOOTER_IGNORE_KEYS= \"\"",
                                    "FOOTER_INVALID_KEYS= \"\"",
                                    // Every row counts for it, also one whose key is not written.
                                    "FOOTER_TERMINATE_PLAYBACK_KEYS=\"50ABCD12346789*#\"",
                                }));
    // The documents get the grid rows only: neither the derived lists nor FOOTER_HELP appear. The
    // first flag starts afresh in each section, and the writer does not end the document.
    EXPECT_EQ(b.recorded.calls, (std::vector<std::string>{
                                    "Construct HEADER_REWIND| \"7\"|Message Header|first",
                                    "Finish",
                                    "Construct BODY_REWIND| \"77\"|Message Body|first",
                                    "Construct BODY_SPEEDUP| \"6\"|Message Body",
                                    "Finish",
                                    "Construct FOOTER_OPERATOR| \"0\"|Message Footer|first",
                                    "Construct FOOTER_TIMEOUT| \"5\"|Message Footer",
                                    "Finish",
                                }));
}

TEST(PlaybackWriter, LegacySectionWithoutKeysEndsPlaybackOnEveryKey) {
    WriterBench b(1, 1, 0, 0, true);
    // Empty keys take nothing out of the unused ones, so the list is the full set,
    // ABCD1234567890*#, with nothing in front.
    b.fill(kBodyTab, noOrder({{"BODY_REWIND", ""}, {"BODY_PAUSE", ""}}));
    b.write(writeVCRKeyInfo);
    EXPECT_EQ(b.line(kMessage, "BODY_TERMINATE_PLAYBACK_KEYS"),
              "BODY_TERMINATE_PLAYBACK_KEYS=\"ABCD1234567890*#\"");
}

TEST(PlaybackWriter, NewerServerKeepsItsOwnLists) {
    WriterBench b(4, 2, 0, 20);
    // On a legacy server 77 alone would fill the double and extended lists, as in the sections
    // case above. Here the five lists must come out empty, though still written.
    b.fill(kBodyTab, noOrder({{"BODY_REWIND", "77"}, {"BODY_PAUSE", "8"}}));
    b.write(writeVCRKeyInfo);
    for (const char* key : {"BODY_DOUBLE_KEYS", "BODY_EXTENDED_DOUBLE_KEYS", "BODY_IGNORE_KEYS",
                            "BODY_INVALID_KEYS"}) {
        EXPECT_EQ(b.line(kMessage, key), std::string(key) + "= \"\"");
    }
    // Checked apart from the loop because this value has no blank after the equals sign.
    EXPECT_EQ(b.line(kMessage, "BODY_TERMINATE_PLAYBACK_KEYS"),
              "BODY_TERMINATE_PLAYBACK_KEYS=\"\"");
}

// Three keys take part in no derived list but by their first key in the inactive keys.
TEST(PlaybackWriter, ThreeKeyActionOnlyLeavesTheInactiveKeys) {
    WriterBench b(4, 2, 0, 19);
    // 123 takes 1 out of the unused keys but does not put it in front, unlike the two-key 77 of
    // the body example. So 1 is nowhere in the terminate list.
    b.fill(kHeaderTab, noOrder({{"HEADER_SKIP_MARK_NEW", "123"}}));
    b.write(writeVCRKeyInfo);
    EXPECT_EQ(b.line(kMessage, "HEADER_DOUBLE_KEYS"), "HEADER_DOUBLE_KEYS= \"\"");
    EXPECT_EQ(b.line(kMessage, "HEADER_EXTENDED_DOUBLE_KEYS"), "HEADER_EXTENDED_DOUBLE_KEYS= \"\"");
    EXPECT_EQ(b.line(kMessage, "HEADER_TERMINATE_PLAYBACK_KEYS"),
              "HEADER_TERMINATE_PLAYBACK_KEYS=\"ABCD234567890*#\"");
}

}  // namespace
}  // namespace tessary
