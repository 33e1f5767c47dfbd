#include "keymap/menu_rules.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "keymap/key_rules.h"
#include "platform/dialogs.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr long kVoicedWithoutKey = 1064;
constexpr long kLocatorConflict = 1147;
constexpr long kPlaybackConflictDetail = 1148;
constexpr long kDuplicateMainMenu = 1031;
constexpr long kDuplicateAfterMessage = 1030;
constexpr long kDuplicateGlobals = 1231;

struct PlaybackMessages {
    long duplicate;
    long conflict;
};
// Grids 1, 2 and 3.
constexpr std::array<PlaybackMessages, 3> kPlaybackMessages{{
    {1034, 1065},  // message header
    {1032, 1018},  // message body
    {1033, 1019},  // message footer
}};

constexpr const char* kLocatorToken = "MENU_MSG_LOCATOR";

// An order of five characters or more is "99999": the action is not spoken.
constexpr std::size_t kNotVoicedOrderLength = 5;

// How many rows of the grid hold each trimmed key (letter case ignored, as all comparisons of
// the rules are).
class KeyCounts {
public:
    explicit KeyCounts(const KeyMapGrid& grid) {
        for (int r = 1; r < grid.rows(); ++r) {
            ++m_counts[toUpperAscii(trimBlanks(grid.text(r, Column::KeyAssignment)))];
        }
    }
    bool isDuplicate(const std::string& trimmedKey) const {
        if (trimmedKey.empty()) {
            return false;
        }
        auto it = m_counts.find(toUpperAscii(trimmedKey));
        return it != m_counts.end() && it->second >= 2;
    }

private:
    std::unordered_map<std::string, int> m_counts;
};

MenuRefusal duplicateRefusal(long messageId, const std::string& key, int tab) {
    return {mymyLoadString(messageId) + key, tab};
}

// The duplicate rule alone, row by row, for the grids that have no other per-row rule.
MenuCheck checkDuplicatesOnly(const KeyMapGrid& grid, long messageId, int tab) {
    const KeyCounts counts(grid);
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimBlanks(grid.text(r, Column::KeyAssignment));
        if (counts.isDuplicate(key)) {
            return duplicateRefusal(messageId, key, tab);
        }
    }
    return std::nullopt;
}

}  // namespace

MenuCheck checkMainMenuRules(const KeyMapGrid& grid) {
    const KeyCounts counts(grid);
    std::vector<std::string> keys;
    std::string locatorKey;
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimBlanks(grid.text(r, Column::KeyAssignment));
        if (equalsIgnoreCase(trimBlanks(grid.text(r, Column::ActionToken)), kLocatorToken)) {
            locatorKey = key;
        }
        const std::string order = trimBlanks(grid.text(r, Column::Order));
        if (key.empty() && order.size() < kNotVoicedOrderLength) {
            return MenuRefusal{mymyLoadString(kVoicedWithoutKey), kKeepCurrentTab};
        }
        keys.push_back(key);
        if (counts.isDuplicate(key)) {
            return duplicateRefusal(kDuplicateMainMenu, key, kMainMenuTab);
        }
    }
    if (bKeyConflicts(buildKeyList(keys), locatorKey, "", "", "", "", "", "")) {
        return MenuRefusal{mymyLoadString(kLocatorConflict), kKeepCurrentTab};
    }
    return std::nullopt;
}

MenuCheck checkPlaybackRules(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule) {
    if (gridIndex < kHeaderTab || gridIndex > kFooterTab) {
        return std::nullopt;
    }
    const PlaybackMessages& messages = kPlaybackMessages[static_cast<std::size_t>(gridIndex - 1)];
    const std::string prefix = playbackPrefix(gridIndex);
    const KeyCounts counts(grid);
    std::vector<std::string> keys;
    std::array<std::string, std::size(kPlaybackControlNames)> controlKeys;
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimBlanks(grid.text(r, Column::KeyAssignment));
        keys.push_back(key);
        if (counts.isDuplicate(key)) {
            return duplicateRefusal(messages.duplicate, key, gridIndex);
        }
        const std::string token = toUpperAscii(grid.text(r, Column::ActionToken));
        for (std::size_t i = 0; i < controlKeys.size(); ++i) {
            if (token == prefix + kPlaybackControlNames[i]) {
                controlKeys[i] = key;
            }
        }
    }
    if (playbackConflictRule &&
        bKeyConflicts(buildKeyList(keys), controlKeys[0], controlKeys[1], controlKeys[2],
                      controlKeys[3], controlKeys[4], controlKeys[5], controlKeys[6])) {
        return MenuRefusal{
            mymyLoadString(messages.conflict) + "\r\n" + mymyLoadString(kPlaybackConflictDetail),
            kKeepCurrentTab};
    }
    return std::nullopt;
}

MenuCheck checkAfterMessageRules(const KeyMapGrid& grid) {
    return checkDuplicatesOnly(grid, kDuplicateAfterMessage, kAfterMessageTab);
}

MenuCheck checkGlobalsRules(const KeyMapGrid& grid) {
    return checkDuplicatesOnly(grid, kDuplicateGlobals, kGlobalsTab);
}

void showRefusal(const MenuRefusal& refusal, KeyMapEditor& editor, Dialogs& dialogs) {
    if (refusal.tab != kKeepCurrentTab) {
        editor.setCurrentTab(refusal.tab);
    }
    dialogs.inform(refusal.message);
}

}  // namespace tessary
