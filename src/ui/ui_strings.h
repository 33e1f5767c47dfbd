#pragma once
// The string ids of the window texts, and their lookup in the current language.

#include <QString>

#include "i18n/localize.h"

namespace tessary {

// Main window.
inline constexpr long kWindowTitleText = 1024;
inline constexpr long kGenerateHelpCaption = 1055;
inline constexpr long kGeneratePdfCaption = 1194;
inline constexpr long kExitCaption = 1036;
inline constexpr long kSaveCaption = 1122;
inline constexpr long kFileMenuCaption = 1046;
inline constexpr long kRestoreScriptsCaption = 1117;
inline constexpr long kExitMenuCaption = 1037;
inline constexpr long kHelpCaption = 1061;  // the menu and its item
inline constexpr long kAboutCaption = 1002;
inline constexpr long kResetToInternalCaption = 1214;
inline constexpr long kActionColumnCaption = 1160;
inline constexpr long kKeyColumnCaption = 1161;

// Menus the design captions in English only: texts of our own.
inline constexpr long kSelectKeyMapMenuCaption = 2550;
inline constexpr long kResetKeyMapsMenuCaption = 2551;
inline constexpr long kWalletCardMenuCaption = 2552;
inline constexpr long kStandardConversationCaption = 2553;
inline constexpr long kOptionalConversation1Caption = 2554;
inline constexpr long kAlternateKeyMappingNCaption = 2555;
inline constexpr long kAlternateKeyMappingSCaption = 2556;
inline constexpr long kAlternateKeyMappingXCaption = 2557;
inline constexpr long kAlternateKeypadMappingNCaption = 2558;
inline constexpr long kAlternateKeypadMappingSCaption = 2559;
inline constexpr long kAlternateKeypadMappingXCaption = 2560;

// What assistive tools say of controls whose captions do not say it.
inline constexpr long kKeyBoxDescription = 2561;  // "Key of the action: %1"
inline constexpr long kSpinnerDescription = 2562;
inline constexpr long kGridDescription = 2563;
inline constexpr long kLanguageLinkDescription = 2564;
// The same id as kDescriptionFrameCaption, so the box is announced by the caption of its frame; a
// change to text 1004 shows in both places.
inline constexpr long kDescriptionBoxName = 1004;
inline constexpr long kTabControlName = 2566;
inline constexpr long kSpinnerUpName = 2570;
inline constexpr long kSpinnerDownName = 2571;
inline constexpr long kSubscriberViewsName = 2572;

// The command line of the window program.
inline constexpr long kUsageLine = 2565;
// These numbers interleave with the assistive group: 2565 is the usage line, 2566 the tab control,
// 2567 to 2569 stand here and 2570 to 2572 belong above again. Check both groups before taking a
// new number.
inline constexpr long kUsagePurpose = 2567;
inline constexpr long kUsageHelpOption = 2568;
inline constexpr long kUsageVersionOption = 2569;

// A key map tab (its caption and description are in the table of tabs).
inline constexpr long kDescriptionFrameCaption = 1004;
inline constexpr long kMenuOrderFrameCaption = 1083;
inline constexpr long kDontVoiceCaption = 1029;
inline constexpr long kKeyMapFrameCaption = 1078;
inline constexpr long kKeyBoxHint = 1000;

// The Setup tab.
inline constexpr long kSetupFrameCaption = 1196;
inline constexpr long kSetupHint = 1205;
inline constexpr long kSetupGreetingsCaption = 1197;
inline constexpr long kSetupMessageSettingsCaption = 1198;
inline constexpr long kSetupPersonalSettingsCaption = 1199;
inline constexpr long kSetupTransferCaption = 1200;
inline constexpr long kSetupFaxCaption = 1201;
inline constexpr long kSetupMenuStyleCaption = 1202;
inline constexpr long kSetupNotificationCaption = 1203;
inline constexpr long kSetupPrivateListsCaption = 1204;

// Finding rows and conflicts.
inline constexpr long kViewMenuCaption = 2400;
inline constexpr long kConflictsMenuCaption = 2401;
inline constexpr long kFindMenuCaption = 2402;
inline constexpr long kConflictsTitle = 2403;
inline constexpr long kSplitterHandleName = 3065;  // "Divider between the grid and the keypad"
inline constexpr long kTabColumnCaption = 2404;
inline constexpr long kKeysColumnCaption = 2405;
inline constexpr long kActionsColumnCaption = 2406;
inline constexpr long kKindColumnCaption = 2407;
inline constexpr long kRuleColumnCaption = 2408;
inline constexpr long kNoConflictsText = 2409;
inline constexpr long kCloseCaption = 2410;
inline constexpr long kFilterCaption = 2411;
inline constexpr long kFindByKeyCaption = 2412;
inline constexpr long kFilterByNameHint = 2413;
inline constexpr long kFilterByKeyHint = 2414;
inline constexpr long kNoKeyMatchText = 2415;
inline constexpr long kTabConflictsTip = 2416;  // "Conflicts: %1, warnings: %2"
inline constexpr long kNoRowShownText = 3000;   // the side panel while the filter hides its row

// The About box.
inline constexpr long kBuildWord = 1009;
inline constexpr long kOkCaption = 1098;
inline constexpr long kMakerAddress1 = 1017;
// The three address lines have ids 1017, 1121 and 1153, so they must be looked up by name and not
// by counting up from the first.
inline constexpr long kMakerAddress2 = 1121;
inline constexpr long kMakerAddress3 = 1153;
inline constexpr long kChangeLanguageCaption = 1014;
inline constexpr long kTrademarkText = 1154;
inline constexpr long kCopyrightText = 1021;
inline constexpr long kVersionTitleCaption = 1156;
inline constexpr long kSelectLanguageCaption = 1126;

// fromStdString reads the bytes as UTF-8, so the looked-up text has to be UTF-8. Markers such as
// %1 come back untouched for the caller to fill.
inline QString uiText(long id) {
    return QString::fromStdString(mymyLoadString(id));
}

}  // namespace tessary
