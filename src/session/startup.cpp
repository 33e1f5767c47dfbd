#include "session/startup.h"

#include <optional>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "keymap/conflict_texts.h"
#include "keymap/loaders.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "session/exit_application.h"
#include "session/form_context.h"
#include "session/save_sequence.h"
#include "session/script_guard.h"

namespace tessary {

namespace {

constexpr const char* kXmlKeyMapName = "XMLKeyMap.XML";

std::string unreadableRegistryText(const RegistryBackend::Unreadable& problem,
                                   const std::string& programFolder) {
    using Why = RegistryBackend::Unreadable::Why;
    std::string reason;
    switch (problem.why) {
        case Why::Missing:
            reason = mymyLoadString(ids::kRegistryMissing) + "\r\n" +
                     fillPlaceholders(mymyLoadString(ids::kAdviseRegistryExport),
                                      {folderPart(joinPath(programFolder, "registry.reg"))});
            break;
        case Why::CannotRead:
            reason = mymyLoadString(ids::kRegistryUnreadable) + problem.detail;
            break;
        case Why::NotAnExport:
            reason = mymyLoadString(ids::kNoRegistryExport);
            break;
    }
    return mymyLoadString(ids::kCannotReadRegistry) + problem.where + "\r\n" + reason;
}

}  // namespace

void autoInitEditorState(FormContext& ctx) {
    HostEnvironment& host = ctx.host;
    ctx.editor.setTabOffered(kSetupTab, host.bIsVersionGreaterThanOrEqualTo(4, 3, 0, 15));
    ctx.editor.setMenuOffered(OfferedMenu::ResetToInternal,
                              host.bIsVersionGreaterThanOrEqualTo(4, 2, 0, 1));
    LoadKeyMapInfo(ctx);
}

bool Form_Load(FormContext& ctx, const std::function<void()>& frmMainAutoInit) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "Form_Load");
    HostEnvironment& host = ctx.host;
    KeyMapEditor& editor = ctx.editor;

    // Without readable keys every value reads as missing, which would look like a server too old
    // to work with: the administrator must learn which file to fix instead.
    std::optional<RegistryBackend::Unreadable> unreadable;
    report.run([&] { unreadable = host.registry().unreadable(); });
    if (unreadable) {
        ctx.dialogs.fail(unreadableRegistryText(*unreadable, ctx.programFolder));
        if (ExitApplication(ctx)) {
            return false;
        }
    }

    report.run([&] { host.setHostVersion(host.getVersion()); });

    bool supported = true;
    report.run([&] {
        supported =
            host.hostVersion().IsSarvik || host.bIsVersionGreaterThanOrEqualTo(4, 0, 4, 101);
    });
    if (!supported) {
        // The fixed text is what administrators quote; the advice says what was found.
        std::string advice = mymyLoadString(ids::kAdviseNoServerVersion);
        report.run([&] {
            if (host.hostVersion().Major != 0) {
                advice = fillPlaceholders(mymyLoadString(ids::kAdviseServerVersion),
                                          {host.hostVersion().VersionText});
            }
        });
        ctx.dialogs.fail(builtinText(ids::kUnsupportedHost) + "\r\n" + advice);
        if (ExitApplication(ctx)) {
            return false;
        }
    }

    report.run([&] {
        if (frmMainAutoInit) {
            frmMainAutoInit();
        } else {
            autoInitEditorState(ctx);
        }
    });

    report.run([&] {
        editor.setMenuOffered(
            OfferedMenu::WalletCard,
            host.bIsVersionGreaterThanOrEqualTo(4, 2, 0, 1) || host.hostVersion().IsSarvik);
    });
    report.run([&] { editor.setXmlKeyMapPath(joinPath(ctx.programFolder, kXmlKeyMapName)); });
    host.setLegacyHost(true);
    report.run([&] { editor.setSelectedConversation(1); });

    report.run([&] {
        if (host.hostVersion().IsSarvik) {
            editor.setMenuOffered(OfferedMenu::SelectKeyMap, false);
            for (const TabInfo& tab : kTabs) {
                if (!tab.onSarvik) {
                    editor.setTabOffered(tab.index, false);
                }
            }
        } else if (host.bIsVersionGreaterThanOrEqualTo(4, 2, 0, 20)) {
            editor.setMenuOffered(OfferedMenu::SelectKeyMap, true);
            host.setLegacyHost(false);
        } else {
            editor.setMenuOffered(OfferedMenu::SelectKeyMap, false);
        }
    });

    if (!LoadScriptPaths(ctx)) {
        return false;
    }
    // A save that a crash cut short is completed before any script is read, under the lock, so
    // that a save of another process still under way is never taken for one cut short.
    if (ctx.commandLock && !ctx.readOnly &&
        !lockServer(ctx, *ctx.commandLock, serverScriptFolder(ctx))) {
        ctx.lockRefused = true;
        return false;
    }
    // Only a journal needs the lock: a start that finds none writes nothing, not even a lock file.
    // One found is completed only under the lock, where no other save can be writing it now.
    if (ctx.readOnly) {
        completeInterruptedSave(ctx);
    } else if (interruptedSaveLeft(ctx)) {
        ServerLock lock(ctx.host.files());
        if (lockServer(ctx, lock, serverScriptFolder(ctx))) {
            completeInterruptedSave(ctx);
        }
    }
    LoadKeyMapInfo(ctx);
    // Loading ticks the setup boxes through their state change, which marks changes; the key
    // map starts clean all the same.
    editor.setPendingChanges(false);
    // Said now, before any editing that the save could not keep.
    warnUnwritableScripts(ctx);
    return true;
}

bool LoadScriptPaths(FormContext& ctx) {
    const auto report = ProcedureReport::withFixedPrefix(ctx.dialogs, "Error ", "LoadScriptPaths",
                                                         Owner::form("frmMain"));
    KeyMapEditor& editor = ctx.editor;
    ScriptSet scripts;
    editor.setScriptSet(scripts);

    std::string install;
    report.run([&] { install = ctx.host.strGetInstallPath(); });
    if (install.empty()) {
        ctx.dialogs.fail(mymyLoadString(ids::kNoInstallPath));
        if (ExitApplication(ctx)) {
            return false;
        }
    }

    std::string folder;
    report.run([&] { folder = ctx.host.strGetScriptPath(); });
    const ConversationScriptNames& names = conversationScriptNames(editor.selectedConversation());

    // Each script must exist. When the user stays (only possible with changes pending), the path
    // is kept as it is.
    auto locate = [&](const char* name, std::string ScriptSet::*member) {
        const std::string path = folder + name;
        if (!fileExists(path)) {
            ctx.dialogs.fail(mymyLoadString(ids::kCannotFind) + path + "\r\n" +
                             mymyLoadString(ids::kFileIsNecessary));
            if (ExitApplication(ctx)) {
                return false;
            }
            scripts.*member = path;
        } else {
            // The name as it is on disk, found as the host finds it (letter case ignored).
            const std::string resolved = resolvePath(path);
            scripts.*member = resolved.empty() ? path : resolved;
        }
        editor.setScriptSet(scripts);
        return true;
    };

    if (!locate(names.menu, &ScriptSet::menuScript)) {
        return false;
    }
    if (!locate(names.message, &ScriptSet::messageScript)) {
        return false;
    }
    if (editor.tabOffered(kSetupTab) && !locate(names.setup, &ScriptSet::setupScript)) {
        return false;
    }
    return true;
}

void LoadKeyMapInfo(FormContext& ctx) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "LoadKeyMapInfo");
    ScriptReads readEachScriptOnce(ctx.host.files());
    ctx.editor.forgetUnreadScripts();
    report.run([&] { LoadMainMenuKeyMapInfo(ctx, &readEachScriptOnce); });
    report.run([&] { LoadVCRKeyMapInfo(ctx, "", &readEachScriptOnce); });
    report.run([&] { LoadAfterMessageKeyMapInfo(ctx, "", &readEachScriptOnce); });
    report.run([&] { LoadGlobalsKeyMapInfo(ctx, &readEachScriptOnce); });
    report.run([&] { LoadSetupInfo(ctx, &readEachScriptOnce); });
    // What the scripts hold now is what the changed rows and undo are measured against, and
    // what a save may write over.
    ctx.editor.keepLoadedAsStored();
    ctx.editor.setScriptDigests(
        scriptDigests(ctx.editor.scriptSet(), [&](const std::string& path) -> const std::string* {
            return readEachScriptOnce.holds(path) ? &readEachScriptOnce.read(path)->bytes()
                                                  : nullptr;
        }));
}

}  // namespace tessary
