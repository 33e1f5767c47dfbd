#include "presets/reset_commands.h"

#include <array>
#include <string>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "keymap/loaders.h"
#include "keymap/setup_options.h"
#include "platform/files.h"
#include "presets/predefined_tables.h"
#include "presets/reset_context.h"

namespace tessary {

namespace {

// Where grids 1 to 4 come from.
enum class Source {
    StandardTables,  // the predefined playback and after message tables
    HostScript,      // a stock message script in the server's script folder
    ProgramScript,   // a message script kept beside the program
};

// Which string table the closing message comes from. Only the standard and internal messages
// follow the display language; the others are always shown in English.
enum class Closing { DisplayLanguage, BuiltinEnglish };

struct ResetRecipe {
    const char* procedure;
    const char* errorPrefix;  // nullptr: the usual one, ids::kErrorNumberPrefix ("Error ")
    void (*mainMenu)(KeymapContext&);
    Source source;
    const char* script;  // file name for the script sources
    long closingMessage;
    Closing closingFrom;
};

// clang-format off
constexpr ResetRecipe kStandard{"ResetKeysToDefault_Standard", nullptr, ResetMainMenuKeyMapInfo_Standard, Source::StandardTables, nullptr, ids::kResetToStandardDone, Closing::DisplayLanguage};
constexpr ResetRecipe kOptional1{"ResetKeysToDefault_Optional1", nullptr, ResetMainMenuKeyMapInfo_Standard, Source::HostScript, kOptional1Script, ids::kResetToOptional1Done, Closing::BuiltinEnglish};
constexpr ResetRecipe kAlternateN{"ResetKeysToDefault_AlternateN", nullptr, ResetMainMenuKeyMapInfo_Standard, Source::HostScript, kAlternateNScript, ids::kResetToAlternateNDone, Closing::BuiltinEnglish};
constexpr ResetRecipe kAlternateS{"ResetKeysToDefault_AlternateS", nullptr, ResetMainMenuKeyMapInfo_AlternateS, Source::HostScript, kAlternateSScript, ids::kResetToAlternateSDone, Closing::BuiltinEnglish};
constexpr ResetRecipe kAlternateX{"ResetKeysToDefault_AlternateX", nullptr, ResetMainMenuKeyMapInfo_AlternateX, Source::HostScript, kAlternateXScript, ids::kResetToAlternateXDone, Closing::BuiltinEnglish};
constexpr ResetRecipe kInternal{"ResetKeysToDefault_InternalQuenmar", "(error) ", ResetMainMenuKeyMapInfo_Standard, Source::ProgramScript, kInternalScript, ids::kResetToInternalDone, Closing::DisplayLanguage};
// clang-format on

// Ticked by every reset, in this order.
constexpr auto kTickedByReset = std::to_array<SetupOption>(
    {SetupOption::MainGreetings, SetupOption::MainMessageSettings,
     SetupOption::MainPersonalSettings, SetupOption::MainTransfer, SetupOption::MessageFax,
     SetupOption::MessageMenuStyle, SetupOption::MessageNotification,
     SetupOption::MessagePrivateLists});
static_assert(namesEveryOptionOnce(kTickedByReset));

ProcedureReport reportFor(ResetContext& ctx, const ResetRecipe& recipe) {
    if (recipe.errorPrefix != nullptr) {
        return ProcedureReport::withFixedPrefix(ctx.dialogs, recipe.errorPrefix, recipe.procedure,
                                                Owner::form("frmMain"));
    }
    return ProcedureReport::ofMainWindow(ctx.dialogs, recipe.procedure);
}

std::string scriptPath(const ResetContext& ctx, const ResetRecipe& recipe) {
    if (recipe.source == Source::ProgramScript) {
        return joinPath(ctx.programFolder, recipe.script);
    }
    return ctx.host.strGetScriptPath() + recipe.script;  // the folder ends with a separator
}

// Every step is caught on its own, so a failed step is reported and the reset still ends with
// the setup options ticked and its closing message: the user must learn that nothing is saved yet.
void runReset(ResetContext& ctx, const ResetRecipe& recipe) {
    const ProcedureReport report = reportFor(ctx, recipe);
    report.run([&] { recipe.mainMenu(ctx); });
    if (recipe.source == Source::StandardTables) {
        report.run([&] { ResetVCRKeyMapInfo(ctx); });
        report.run([&] { ResetAfterMessageKeyMapInfo(ctx); });
    } else {
        // A missing script is reported by the loaders themselves; the grids then keep their rows.
        std::string path;
        report.run([&] { path = scriptPath(ctx, recipe); });
        ScriptReads readTheScriptOnce(ctx.host.files());
        report.run([&] { LoadVCRKeyMapInfo(ctx, path, &readTheScriptOnce); });
        report.run([&] { LoadAfterMessageKeyMapInfo(ctx, path, &readTheScriptOnce); });
    }
    for (SetupOption option : kTickedByReset) {
        // A box that was clear reacts as to a click: it marks a change, and "[2] Message
        // Settings" makes its four options available again.
        report.run([&] { ctx.editor.setSetupTicked(option, true); });
    }
    report.run([&] {
        const std::string text = recipe.closingFrom == Closing::BuiltinEnglish
                                     ? builtinText(recipe.closingMessage)
                                     : mymyLoadString(recipe.closingMessage);
        ctx.dialogs.inform(text);
    });
}

struct ResetItem {
    const char* menuItem;
    const char* confirmation;  // fixed English text, shown in every display language
    void (*reset)(ResetContext&);
};

// clang-format off
constexpr ResetItem kStandardItem{"mnuResetKeysToStandardConversation", "This will reset all key mappings to match the standard Orlune conversation.  Are you sure you want to do this?", ResetKeysToDefault_Standard};
constexpr ResetItem kOptional1Item{"mnuResetKeysToOptionalConversation1", "This will reset all key mappings to match the Optional 1 conversation.  Are you sure you want to do this?", ResetKeysToDefault_Optional1};
constexpr ResetItem kAlternateNItem{"mnuResetKeysToAlternateKeyMappingN", "This will reset all key mappings to match the Alternate Key Maping (N) conversation.  Are you sure you want to do this?", ResetKeysToDefault_AlternateN};
constexpr ResetItem kAlternateSItem{"mnuResetKeysToAlternateKeyMappingS", "This will reset all key mappings to match the Alternate Key Maping (S) conversation.  Are you sure you want to do this?", ResetKeysToDefault_AlternateS};
constexpr ResetItem kAlternateXItem{"mnuResetKeysToAlternateKeyMappingX", "This will reset all key mappings to match the Alternate Key Maping (X) conversation.  Are you sure you want to do this?", ResetKeysToDefault_AlternateX};
constexpr ResetItem kInternalItem{"mnuResetKeysToQuenmarInternal", "This will reset all key mappings to match what Quenmar uses internally.  Are you sure you want to do this?", ResetKeysToDefault_InternalQuenmar};
// clang-format on

constexpr const ResetItem* kResetItems[] = {&kStandardItem,   &kOptional1Item,  &kAlternateNItem,
                                            &kAlternateSItem, &kAlternateXItem, &kInternalItem};

// A failure here (a message box that cannot be shown, a listener that fails) is reported rather
// than let out of the menu handler, where it would end the program.
void runMenuItem(ResetContext& ctx, const ResetItem& item) {
    const auto report =
        ProcedureReport::ofMainWindow(ctx.dialogs, std::string(item.menuItem) + "_Click");
    bool yes = false;
    if (!report.run([&] { yes = ctx.dialogs.ask(item.confirmation); }) || !yes) {
        return;
    }
    KeyMapEditor::EditScope edit(ctx.editor, EditSubject{EditKind::Reset, ctx.editor.currentTab()});
    report.run([&] { ctx.editor.markChanged(); });
    report.run([&] { item.reset(ctx); });
}

}  // namespace

void ResetKeysToDefault_Standard(ResetContext& ctx) {
    runReset(ctx, kStandard);
}

void ResetKeysToDefault_Optional1(ResetContext& ctx) {
    runReset(ctx, kOptional1);
}

void ResetKeysToDefault_AlternateN(ResetContext& ctx) {
    runReset(ctx, kAlternateN);
}

void ResetKeysToDefault_AlternateS(ResetContext& ctx) {
    runReset(ctx, kAlternateS);
}

void ResetKeysToDefault_AlternateX(ResetContext& ctx) {
    runReset(ctx, kAlternateX);
}

void ResetKeysToDefault_InternalQuenmar(ResetContext& ctx) {
    runReset(ctx, kInternal);
}

void mnuResetKeysToStandardConversation_Click(ResetContext& ctx) {
    runMenuItem(ctx, kStandardItem);
}

void mnuResetKeysToOptionalConversation1_Click(ResetContext& ctx) {
    runMenuItem(ctx, kOptional1Item);
}

void mnuResetKeysToAlternateKeyMappingN_Click(ResetContext& ctx) {
    runMenuItem(ctx, kAlternateNItem);
}

void mnuResetKeysToAlternateKeyMappingS_Click(ResetContext& ctx) {
    runMenuItem(ctx, kAlternateSItem);
}

void mnuResetKeysToAlternateKeyMappingX_Click(ResetContext& ctx) {
    runMenuItem(ctx, kAlternateXItem);
}

void mnuResetKeysToQuenmarInternal_Click(ResetContext& ctx) {
    runMenuItem(ctx, kInternalItem);
}

bool mnuResetKeys_Click(ResetContext& ctx, const std::string& menuItem) {
    for (const ResetItem* item : kResetItems) {
        if (menuItem == item->menuItem) {
            runMenuItem(ctx, *item);
            return true;
        }
    }
    return false;
}

}  // namespace tessary
