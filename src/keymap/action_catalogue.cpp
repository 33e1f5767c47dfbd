#include "keymap/action_catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "host/host_environment.h"
#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/keymap_context.h"

namespace tessary {

namespace {

using M = KeyMenu;
using O = OrderSource;
// Four zeros mean no lower limit; isOffered tests for them and then does not ask the host for its
// version.
constexpr Since kAll{0, 0, 0, 0};
constexpr Since k4_2_0_38{4, 2, 0, 38};
constexpr Since k4_3_0_13{4, 3, 0, 13};
constexpr Since k5_0_0_1{5, 0, 0, 1};
constexpr Since k5_0_0_30{5, 0, 0, 30};
constexpr Since k7_0_0_1{7, 0, 0, 1};
// Gives the last column a readable name in the rows where notWithDomino is true.
constexpr bool kNoDomino = true;

// menu, token, text, text before 4.2.0.37, description, note, description before, note before,
// order, offered from, not with the Domino store
constexpr std::array kCatalogue{
    // clang-format off
    CatalogueEntry{M::MainMenu, "MENU_NEW", ids::kActionHearNew, ids::kActionHearNew, ids::kActionHearNewDescription, 0, ids::kActionHearNewDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SEND", ids::kActionSendMessage, ids::kActionSendMessage, ids::kActionSendMessageDescription, 0, ids::kActionSendMessageDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SAVED", ids::kActionReviewOld, ids::kActionReviewOld, ids::kActionReviewOldDescription, 0, ids::kActionReviewOldDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SETUP", ids::kActionChangeSetup, ids::kActionChangeSetup, ids::kActionChangeSetupDescription, 0, ids::kActionChangeSetupDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_MSG_LOCATOR", ids::kActionMessageLocator, ids::kActionMessageLocator, ids::kActionMessageLocatorDescription, ids::kFeaturesPageNote, ids::kActionMessageLocatorDescription, ids::kFeaturesPageNote, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_HELP", ids::kHelpCaption, ids::kHelpCaption, ids::kActionHelpDescription, 0, ids::kActionHelpDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_REPEAT", ids::kActionRepeatMenu, ids::kActionRepeatMenu, ids::kActionRepeatMenuDescription, 0, ids::kActionRepeatMenuDescription, 0, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_EXIT", ids::kExitMenuCaption, ids::kExitMenuCaption, ids::kActionExitMailboxDescription, 0, ids::kActionExitMailboxDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_DISABLE_TOUCH_OR_SAY", ids::kActionDisablePressOrSay, ids::kActionDisablePressOrSay, ids::kActionDisablePressOrSayDescription, 0, ids::kActionDisablePressOrSayDescription, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_SUBSCRIBER_SYSTEM_TRANSFER", ids::kActionSystemTransfer, ids::kActionSystemTransfer, ids::kActionSystemTransferDescription, 0, ids::kActionSystemTransferDescription, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_GREETINGS_ADMINISTRATOR", ids::kActionGreetingsAdmin, ids::kActionGreetingsAdmin, ids::kActionGreetingsAdminDescription, 0, ids::kActionGreetingsAdminDescription, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_BROADCAST_MESSAGE_ADMIN", ids::kActionBroadcastAdmin, ids::kActionBroadcastAdmin, ids::kActionBroadcastAdminDescription, 0, ids::kActionBroadcastAdminDescription, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_HERE", ids::kActionFollowMeHere, ids::kActionFollowMeHere, ids::kActionFollowMeHereDescription, 0, ids::kActionFollowMeHereDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_HOME", ids::kActionFollowMeHome, ids::kActionFollowMeHome, ids::kActionFollowMeHomeDescription, 0, ids::kActionFollowMeHomeDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_MOBILE", ids::kActionFollowMeMobile, ids::kActionFollowMeMobile, ids::kActionFollowMeMobileDescription, 0, ids::kActionFollowMeMobileDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_CANCEL", ids::kActionCancelFollowMe, ids::kActionCancelFollowMe, ids::kActionCancelFollowMeDescription, 0, ids::kActionCancelFollowMeDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::Globals, "GLOBAL_SPEED_INCREASE", ids::kActionSpeedUpAndSave, ids::kActionSpeedUpAndSave, ids::kActionSpeedUpAndSaveDescription, 0, ids::kActionSpeedUpAndSaveDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Globals, "GLOBAL_SPEED_DECREASE", ids::kActionSlowDownAndSave, ids::kActionSlowDownAndSave, ids::kActionSlowDownAndSaveDescription, 0, ids::kActionSlowDownAndSaveDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "ONEKEY_VOLUME", ids::kActionChangeVolume, ids::kActionChangeVolume, ids::kActionChangeVolumeDescription, ids::kVolumeNote, ids::kActionChangeVolumeDescription, ids::kVolumeNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "RESET_VOLUME", ids::kActionResetVolume, ids::kActionResetVolume, ids::kActionResetVolumeDescription, ids::kVolumeNote, ids::kActionResetVolumeDescription, ids::kVolumeNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "DECREASE_VOLUME", ids::kActionQuieter, ids::kActionQuieter, ids::kActionQuieterDescription, ids::kVolumeNote, ids::kActionQuieterDescription, ids::kVolumeNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "INCREASE_VOLUME", ids::kActionLouder, ids::kActionLouder, ids::kActionLouderDescription, ids::kVolumeNote, ids::kActionLouderDescription, ids::kVolumeNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SLOWDOWN", ids::kActionSlowPlayback, ids::kActionSlowPlayback, ids::kActionSlowPlaybackDescription, 0, ids::kActionSlowPlaybackDescription, ids::kSingleKeyNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SPEEDUP", ids::kActionFastPlayback, ids::kActionFastPlayback, ids::kActionFastPlaybackDescription, 0, ids::kActionFastPlaybackDescription, ids::kSingleKeyNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SPEED_NORMAL", ids::kActionResetSpeed, ids::kActionResetSpeed, ids::kActionResetSpeedDescription, 0, ids::kActionResetSpeedDescription, 0, O::None, k5_0_0_30, false},
    CatalogueEntry{M::Playback, "REWIND", ids::kActionRewind, ids::kActionRewind, ids::kActionRewindDescription, 0, ids::kActionRewindDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "PAUSE", ids::kActionPause, ids::kActionPause, ids::kActionPauseDescription, ids::kSingleKeyNote, ids::kActionPauseDescription, ids::kSingleKeyNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FORWARD", ids::kActionFastForward, ids::kActionFastForward, ids::kActionFastForwardDescription, 0, ids::kActionFastForwardDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_ASIS", ids::kActionSkipAsIs, ids::kActionSkipAsIs, ids::kActionSkipAsIsDescription, 0, ids::kActionSkipAsIsDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_NEW", ids::kActionSkipMarkNew, ids::kActionSkipMarkNew, ids::kActionSkipMarkNewDescription, 0, ids::kActionSkipMarkNewDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_SAVED", ids::kActionSkipMarkSaved, ids::kActionSkipMarkSaved, ids::kActionSkipMarkSavedDescription, 0, ids::kActionSkipMarkSavedDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "DELETE", ids::kActionDelete, ids::kActionDelete, ids::kActionDeleteDescription, 0, ids::kActionDeleteDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "REPLY", ids::kActionReply, ids::kActionReply, ids::kActionReplyDescription, ids::kReplyNdrNote, ids::kActionReplyDescription, ids::kReplyNdrNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FORWARD_MSG", ids::kActionForwardMessage, ids::kActionForwardMessage, ids::kActionForwardDescription, 0, ids::kActionForwardDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_HEADER", ids::kActionSkipToHeader, ids::kActionSkipToHeader, ids::kActionSkipToHeaderDescription, 0, ids::kActionSkipToHeaderDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_FOOTER", ids::kActionSkipToFooter, ids::kActionSkipToFooter, ids::kActionSkipToFooterDescription, 0, ids::kActionSkipToFooterDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_MESSAGE", ids::kActionRestartMessage, ids::kActionRestartMessage, ids::kActionRestartMessageDescription, 0, ids::kActionRestartMessageDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_AFTER_MSG_MENU", ids::kActionSkipToAfterMessageMenu, ids::kActionSkipToAfterMessageMenu, ids::kActionSkipToAfterMessageMenuDescription, 0, ids::kActionSkipToAfterMessageMenuDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "PROPERTIES", ids::kActionProperties, ids::kActionProperties, ids::kActionPropertiesDescription, 0, ids::kActionPropertiesDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "RETURN_CALL", ids::kActionLiveReply, ids::kActionLiveReply, ids::kActionLiveReplyDescription, ids::kLiveReplyNote, ids::kActionLiveReplyDescription, ids::kLiveReplyNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "REPLY_ALL", ids::kActionReplyAll, ids::kActionReplyAll, ids::kActionReplyAllDescription, 0, ids::kActionReplyAllDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_ENABLE", ids::kActionGotoMessage, ids::kActionGotoMessageSaved, ids::kActionGotoMessageDescription, 0, ids::kActionGotoMessageSavedDescription, ids::kNotVoicedAfterMessageNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_JUMPBACK", ids::kActionGotoPrevious, ids::kActionGotoPreviousSaved, ids::kActionGotoPreviousDescription, 0, ids::kActionGotoPreviousSavedDescription, ids::kNotVoicedAfterMessageNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_JUMPFORWARD", ids::kActionGotoNext, ids::kActionGotoNextSaved, ids::kActionGotoNextDescription, 0, ids::kActionGotoNextSavedDescription, ids::kNotVoicedAfterMessageNote, O::None, kAll, false},
    CatalogueEntry{M::Playback, "EXIT", ids::kActionExitPlayback, ids::kActionExitPlayback, ids::kActionExitPlaybackDescription, 0, ids::kActionExitPlaybackDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "OPERATOR", ids::kActionGotoOperator, ids::kActionGotoOperator, ids::kActionOperatorDescription, 0, ids::kActionOperatorDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FF_TO_END", ids::kActionFastForwardToEnd, ids::kActionFastForwardToEnd, ids::kActionFastForwardToEndDescription, 0, ids::kActionFastForwardToEndDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FF_TO_START", ids::kActionFastForwardToStart, ids::kActionFastForwardToStart, ids::kActionFastForwardToStartDescription, 0, ids::kActionFastForwardToStartDescription, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_FIRST", ids::kActionGotoFirst, ids::kActionGotoFirst, ids::kActionGotoFirstDescription, 0, ids::kActionGotoFirstDescription, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "GOTO_LAST", ids::kActionGotoLast, ids::kActionGotoLast, ids::kActionGotoLastDescription, 0, ids::kActionGotoLastDescription, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "TOGGLE_URGENCY", ids::kActionToggleUrgency, ids::kActionToggleUrgency, ids::kActionToggleUrgencyDescription, 0, ids::kActionToggleUrgencyDescription, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "TRANSCRIBE_MESSAGE", ids::kActionTranscribe, ids::kActionTranscribe, ids::kActionTranscribeDescription, 0, ids::kActionTranscribeDescription, 0, O::None, k5_0_0_1, false},
    CatalogueEntry{M::Playback, "FORWARD_MSG_NO_INTROS", ids::kActionForwardNoIntros, ids::kActionForwardNoIntros, ids::kActionForwardNoIntrosDescription, 0, ids::kActionForwardNoIntrosDescription, 0, O::None, k7_0_0_1, kNoDomino},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLAY", ids::kActionReplay, ids::kActionReplay, ids::kActionReplayDescription, 0, ids::kActionReplayDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_SAVE", ids::kActionMarkSaved, ids::kActionMarkSaved, ids::kActionMarkSavedDescription, 0, ids::kActionMarkSavedDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_DELETE", ids::kActionDelete, ids::kActionDelete, ids::kActionDeleteDescription, 0, ids::kActionDeleteDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLY", ids::kActionReply, ids::kActionReply, ids::kActionReplyDescription, ids::kReplyNdrNote, ids::kActionReplyDescription, ids::kReplyNdrNote, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FORWARD", ids::kActionForward, ids::kActionForward, ids::kActionForwardDescription, 0, ids::kActionForwardDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_MARK_NEW", ids::kActionMarkNew, ids::kActionMarkNew, ids::kActionMarkNewDescription, 0, ids::kActionMarkNewDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_PREVIOUS", ids::kActionRewind, ids::kActionRewind, ids::kActionRewindFromEndDescription, 0, ids::kActionRewindFromEndDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FAX", ids::kActionFax, ids::kActionFax, ids::kActionFaxDescription, ids::kFaxNdrNote, ids::kActionFaxDescription, ids::kFaxNdrNote, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_PROPERTIES", ids::kActionProperties, ids::kActionProperties, ids::kActionPropertiesDescription, 0, ids::kActionPropertiesDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_OPERATOR", ids::kActionCallOperator, ids::kActionCallOperator, ids::kActionOperatorDescription, 0, ids::kActionOperatorDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_LIVE_REPLY", ids::kActionLiveReply, ids::kActionLiveReply, ids::kActionLiveReplyDescription, ids::kLiveReplyNote, ids::kActionLiveReplyDescription, ids::kLiveReplyNote, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLY_ALL", ids::kActionReplyAll, ids::kActionReplyAll, ids::kActionReplyAllDescription, 0, ids::kActionReplyAllDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_ENABLE", ids::kActionGotoMessage, ids::kActionGotoMessageSaved, ids::kActionGotoMessageDescription, 0, ids::kActionGotoMessageSavedDescription, ids::kNotVoicedAfterMessageNote, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_JUMPBACK", ids::kActionGotoPrevious, ids::kActionGotoPreviousSaved, ids::kActionGotoPreviousDescription, 0, ids::kActionGotoPreviousSavedDescription, ids::kNotVoicedAfterMessageNote, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_JUMPFORWARD", ids::kActionGotoNext, ids::kActionGotoNextSaved, ids::kActionGotoNextDescription, 0, ids::kActionGotoNextSavedDescription, ids::kNotVoicedAfterMessageNote, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_NEXT", ids::kActionSaveAsIs, ids::kActionSaveAsIs, ids::kActionSkipAsIsDescription, 0, ids::kActionSkipAsIsDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_EXIT", ids::kActionExitLeaveAsIs, ids::kActionExitLeaveAsIs, ids::kActionExitLeaveAsIsDescription, 0, ids::kActionExitLeaveAsIsDescription, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_FIRST", ids::kActionGotoFirst, ids::kActionGotoFirst, ids::kActionGotoFirstDescription, 0, ids::kActionGotoFirstDescription, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_LAST", ids::kActionGotoLast, ids::kActionGotoLast, ids::kActionGotoLastDescription, 0, ids::kActionGotoLastDescription, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_TOGGLE_URGENCY", ids::kActionToggleUrgency, ids::kActionToggleUrgency, ids::kActionToggleUrgencyDescription, 0, ids::kActionToggleUrgencyDescription, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_INSTANT_MESSAGE", ids::kActionQuickMessage, ids::kActionQuickMessage, ids::kActionQuickMessageDescription, 0, ids::kActionQuickMessageDescription, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_TRANSCRIBE", ids::kActionTranscribe, ids::kActionTranscribe, ids::kActionTranscribeDescription, 0, ids::kActionTranscribeDescription, 0, O::Stored, k5_0_0_1, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FORWARD_MSG_NO_INTROS", ids::kActionForwardNoIntros, ids::kActionForwardNoIntros, ids::kActionForwardNoIntrosDescription, 0, ids::kActionForwardNoIntrosDescription, 0, O::Stored, k7_0_0_1, kNoDomino},
    CatalogueEntry{M::AfterMessage, "MSGMENU_HELP", 0, 0, ids::kActionPlaybackHelpDescription, 0, ids::kActionPlaybackHelpDescription, 0, O::Stored, kAll, false},
    // clang-format on
};

// The order is that of grids 1, 2 and 3, because playbackPrefix uses the grid number less one as
// the index. findCatalogueEntry tries the same three, so a prefix changed here changes for both.
constexpr std::array<const char*, 3> kPlaybackPrefixes{"HEADER_", "BODY_", "FOOTER_"};

// True also when the host's version equals the limit. The four parts are passed in the order
// major, minor, release, build.
bool atLeast(const HostEnvironment& host, const Since& since) {
    return host.bIsVersionGreaterThanOrEqualTo(since.major, since.minor, since.release,
                                               since.build);
}

// The one place that decides between the newer and the older columns, so that an action's name and
// its description switch at the same host version.
bool newerTexts(const HostEnvironment& host) {
    return atLeast(host, kNewerTextsFrom);
}

// The script keys the loaders ask for by an entry, made once instead of for every row of every
// load.
struct EntryKeys {
    std::array<std::string_view, kCatalogue.size()> token;
    std::array<std::string, kCatalogue.size()> ordinal;
    std::array<std::array<std::string, kCatalogue.size()>, kPlaybackPrefixes.size()> playback;
};

const EntryKeys& entryKeys() {
    static const EntryKeys keys = [] {
        EntryKeys made;
        for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
            const std::string_view token = kCatalogue[i].token;
            made.token[i] = token;
            made.ordinal[i].assign(kOrdinalPrefix).append(token);
            for (std::size_t p = 0; p < kPlaybackPrefixes.size(); ++p) {
                made.playback[p][i].assign(kPlaybackPrefixes[p]).append(token);
            }
        }
        return made;
    }();
    return keys;
}

}  // namespace

// The span points into a constant array with static lifetime, so callers may keep it, and pointers
// to its entries, without copying.
std::span<const CatalogueEntry> actionCatalogue() {
    return kCatalogue;
}

std::span<const std::string_view> catalogueTokens() {
    return entryKeys().token;
}

std::span<const std::string> ordinalKeys() {
    return entryKeys().ordinal;
}

std::span<const std::string> playbackKeys(int gridIndex) {
    if (gridIndex < 1 || gridIndex > 3) {
        static const std::array<std::string, kCatalogue.size()> plain = [] {
            std::array<std::string, kCatalogue.size()> made;
            for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
                made[i] = kCatalogue[i].token;
            }
            return made;
        }();
        return plain;
    }
    return entryKeys().playback[static_cast<std::size_t>(gridIndex - 1)];
}

// Turns a grid number into the text that goes before a stored playback name: grid 2 gives "BODY_",
// which with "PAUSE" makes the token "BODY_PAUSE".
const char* playbackPrefix(int gridIndex) {
    // Grid numbers start at 1 and the array at 0. The range test comes before the subtraction, so
    // grid 0 or a negative number cannot become a huge unsigned index.
    if (gridIndex >= 1 && gridIndex <= 3) {
        return kPlaybackPrefixes[static_cast<std::size_t>(gridIndex - 1)];
    }
    // An empty string rather than null, so that the result can be joined to a token without a
    // test.
    return "";
}

// Three conditions must all hold: the entry has an action text, the host is new enough, and the
// message store suits it. The host is asked only for what the entry really depends on.
bool isOffered(const CatalogueEntry& entry, const HostEnvironment& host) {
    // MSGMENU_HELP is such an entry. It gets no row, yet findCatalogueEntry still finds it, so its
    // description stays available.
    if (entry.actionText == 0) {
        return false;
    }
    const Since& s = entry.offeredFrom;
    if ((s.major | s.minor | s.release | s.build) != 0 && !atLeast(host, s)) {
        return false;
    }
    // Entries without the flag pass here whatever the store is. A flagged one, such as
    // FORWARD_MSG_NO_INTROS, passes only when the host reports exactly kMessageStoreOther.
    return !entry.notWithDomino || host.iGetMessageStoreType() == kMessageStoreOther;
}

// Only the id is chosen here; loading the text is left to the caller. An entry that isOffered
// turns down for lack of a text gives 0.
long actionTextId(const CatalogueEntry& entry, const HostEnvironment& host) {
    // Where both columns agree, as for MENU_NEW with 1060 twice, the answer does not depend on the
    // version and the host is not asked.
    if (entry.actionText == entry.actionTextBefore) {
        return entry.actionText;
    }
    return newerTexts(host) ? entry.actionText : entry.actionTextBefore;
}

bool OfferedActions::atLeast(const Since& since) {
    const auto same = [&](const Answer& a) {
        return a.since.major == since.major && a.since.minor == since.minor &&
               a.since.release == since.release && a.since.build == since.build;
    };
    const auto known = m_answers.begin() + static_cast<std::ptrdiff_t>(m_answerCount);
    const auto it = std::find_if(m_answers.begin(), known, same);
    if (it != known) {
        return it->atLeast;
    }
    const bool answer = tessary::atLeast(m_host, since);
    if (m_answerCount < m_answers.size()) {
        m_answers[m_answerCount++] = Answer{since, answer};
    }
    return answer;
}

bool OfferedActions::offered(const CatalogueEntry& entry) {
    // The same steps as isOffered, in its order.
    if (entry.actionText == 0) {
        return false;
    }
    const Since& s = entry.offeredFrom;
    if ((s.major | s.minor | s.release | s.build) != 0 && !atLeast(s)) {
        return false;
    }
    if (!entry.notWithDomino) {
        return true;
    }
    if (m_otherStore < 0) {
        m_otherStore = m_host.iGetMessageStoreType() == kMessageStoreOther ? 1 : 0;
    }
    return m_otherStore == 1;
}

long OfferedActions::actionTextId(const CatalogueEntry& entry) {
    if (entry.actionText == entry.actionTextBefore) {
        return entry.actionText;
    }
    return atLeast(kNewerTextsFrom) ? entry.actionText : entry.actionTextBefore;
}

// Searches in two passes: the whole token against the entries of the other menus, then the token
// without its prefix against the playback entries. The pointer returned leads into the constant
// table, so the caller must not free it and it does not go stale.
const CatalogueEntry* findCatalogueEntry(const std::string& token) {
    for (const CatalogueEntry& e : kCatalogue) {
        // Playback entries are left out here because a bare name such as "PAUSE" is not a grid
        // token; without this test it would be accepted with no prefix.
        if (e.menu != KeyMenu::Playback && token == e.token) {
            return &e;
        }
    }
    // The three prefixes begin with different letters, so a token can match one of them at most.
    for (const char* prefix : kPlaybackPrefixes) {
        const std::string_view p(prefix);
        // The token must be longer than the prefix, so "BODY_" alone is not looked up as an empty
        // name.
        if (token.size() > p.size() && token.compare(0, p.size(), p) == 0) {
            // A view into the token, not a copy; it is used only while the token is alive.
            // "FOOTER_REWIND" leaves "REWIND".
            const std::string_view name = std::string_view(token).substr(p.size());
            for (const CatalogueEntry& e : kCatalogue) {
                if (e.menu == KeyMenu::Playback && name == e.token) {
                    return &e;
                }
            }
        }
    }
    // Reached by unknown names and also by known ones in the wrong form, such as "PAUSE" without a
    // prefix or "body_PAUSE".
    return nullptr;
}

// Resolves the token, picks one pair of description and note by the host's version, and joins
// their texts. It does not ask isOffered, so an action that this host does not offer is described
// as well.
std::string actionDescription(const HostEnvironment& host, const std::string& token) {
    const CatalogueEntry* entry = findCatalogueEntry(token);
    if (entry == nullptr) {
        return {};
    }
    // Description and note are compared as a pair, since one can change without the other:
    // SLOWDOWN has description 1136 in both columns, but note 0 in the newer and 1092 in the
    // older. When both agree, the host's version is not needed.
    const bool newer =
        (entry->description == entry->descriptionBefore && entry->note == entry->noteBefore) ||
        newerTexts(host);
    // This id and the note's must follow the same flag; otherwise a newer description could appear
    // with an older note. GOTO_ENABLE reads 1189 without a note, or 1047 with note 1097.
    const long description = newer ? entry->description : entry->descriptionBefore;
    const long note = newer ? entry->note : entry->noteBefore;
    std::string result = mymyLoadString(description);
    // Id 0 stands for "no note". Loading it anyway would leave a line break at the end of the
    // description.
    if (note != 0) {
        result += "\r\n" + mymyLoadString(note);
    }
    return result;
}

std::string FetchDescription(const HostEnvironment& host, Dialogs& dialogs,
                             const std::string& token) {
    const auto report = ProcedureReport::ofMainWindow(dialogs, "FetchDescription");
    std::string result;
    report.run([&] {
        result = findCatalogueEntry(token) == nullptr ? mymyLoadString(ids::kInvalidToken) + token
                                                      : actionDescription(host, token);
    });
    return result;
}

// Takes the host and the dialogs from the context, for callers that already hold one.
std::string FetchDescription(const KeymapContext& ctx, const std::string& token) {
    return FetchDescription(ctx.host, ctx.dialogs, token);
}

}  // namespace tessary
