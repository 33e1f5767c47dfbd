#include "session/save_backup.h"

#include <optional>
#include <vector>

#include "host/procedure_report.h"
#include "host/script_set.h"
#include "i18n/localize.h"
#include "keymap/writers_output.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/text_case.h"
#include "session/form_context.h"
#include "session/save_sequence.h"
#include "session/startup.h"

namespace tessary {

namespace {

constexpr long kNoMenuScriptPath = 1099;     // "Path to SubMenu script cannot be found, ..."
constexpr long kNoMessageScriptPath = 1100;  // "Path to SubMsgPlay script cannot be found, ..."
constexpr long kNoBackupFolder = 1087;
constexpr long kFilesRestored = 1175;  // " files restored"
constexpr long kDiscardAndRestore =
    2000;  // "There are pending changes ... restore the backed up ..."

constexpr int kConversations = 3;

// Both script paths must be known; the messages say "backup skipped" for the restore as well.
bool scriptPathsKnown(FormContext& ctx) {
    const ScriptSet& scripts = ctx.editor.scriptSet();
    if (scripts.menuScript.empty()) {
        ctx.dialogs.fail(mymyLoadString(kNoMenuScriptPath));
        return false;
    }
    if (scripts.messageScript.empty()) {
        ctx.dialogs.fail(mymyLoadString(kNoMessageScriptPath));
        return false;
    }
    return true;
}

Failure fileFailure(const std::string& path, const WriteResult& result) {
    return Failure(failures::PathFileAccessError, path + ": " + result.error);
}

// The conversation (1 to 3) whose script has exactly this name, letter case ignored; 0 for none.
int restorableConversation(const std::string& name) {
    for (int conversation = 1; conversation <= kConversations; ++conversation) {
        const ConversationScriptNames& names = conversationScriptNames(conversation);
        for (const char* script : {names.menu, names.message, names.setup}) {
            if (equalsIgnoreCase(name, script)) {
                return conversation;
            }
        }
    }
    return 0;
}

// Replaces the scripts of these backup names together. When any backup or script cannot be read
// or any script cannot be replaced, each script stays as it was and the file and the reason are
// given back ("<path>: <reason>"); nothing on success.
std::optional<std::string> restoreTogether(const std::string& backup,
                                           const std::string& scriptFolder,
                                           const std::vector<std::string>& names,
                                           const FormContext& ctx) {
    std::vector<FileReplacement> files(names.size());
    std::vector<std::string> before(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        FileReplacement& file = files[i];
        if (WriteResult r = readBytes(backup + names[i], file.bytes); !r) {
            return backup + names[i] + ": " + r.error;
        }
        // Onto the script as the server spells its name.
        const std::string target = scriptFolder + names[i];
        const std::string resolved = resolvePath(target);
        file.path = resolved.empty() ? target : resolved;
        file.existed = fileExists(file.path);
        if (file.existed) {
            if (WriteResult r = readBytes(file.path, before[i]); !r) {
                return file.path + ": " + r.error;
            }
            file.before = &before[i];
        }
    }
    const FileSetResult result = replaceFilesTogether(files, saveJournalPath(ctx));
    if (!result.ok) {
        return result.path + ": " + result.failure.error;
    }
    return std::nullopt;
}

}  // namespace

bool isRestorableScriptName(const std::string& name) {
    // Exactly the scripts' own names: anything else in the folder (a temporary file a crash left,
    // a copy the administrator made) is no backup of ours.
    return restorableConversation(name) > 0;
}

std::string backupFolder(const FormContext& ctx) {
    return joinPath(ctx.programFolder, "Backup") + pathSeparator();
}

bool BackupScriptFiles(FormContext& ctx, const ScriptEdits* written) {
    if (!scriptPathsKnown(ctx)) {
        return false;
    }
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "BackupScriptFiles");
    const std::string folder = backupFolder(ctx);
    if (!folderExists(folder)) {
        if (WriteResult r = createFolder(folder); !r) {
            report.show(fileFailure(folder, r));
            return false;
        }
    } else {
        removeStaleTemporaryFiles(folder);
    }
    const ScriptSet& scripts = ctx.editor.scriptSet();
    std::vector<std::string> backedUp = {scripts.menuScript, scripts.messageScript};
    // Servers without the Setup tab have no setup script.
    if (!scripts.setupScript.empty() && fileExists(scripts.setupScript)) {
        backedUp.push_back(scripts.setupScript);
    }
    // The copies go into one folder together: it is flushed once after all of them.
    std::vector<std::string> read(backedUp.size());
    std::vector<std::optional<Failure>> failures(backedUp.size());
    std::vector<FileWrite> copies;
    std::vector<std::size_t> copied;
    for (std::size_t i = 0; i < backedUp.size(); ++i) {
        const std::string& script = backedUp[i];
        // The bytes just written need no second read of the script.
        const std::string* bytes = written ? written->written(script) : nullptr;
        if (bytes == nullptr) {
            if (WriteResult r = readBytes(script, read[i]); !r) {
                failures[i] = fileFailure(script, r);
                continue;
            }
            bytes = &read[i];
        }
        copies.push_back({folder + fileNamePart(script), bytes});
        copied.push_back(i);
    }
    const std::vector<WriteResult> results = replaceEachFile(copies);
    for (std::size_t k = 0; k < copies.size(); ++k) {
        if (!results[k]) {
            failures[copied[k]] = fileFailure(copies[k].path, results[k]);
        }
    }
    bool ok = true;
    for (const std::optional<Failure>& failure : failures) {
        if (failure) {
            report.show(*failure);
            ok = false;
        }
    }
    return ok;
}

bool RestoreScriptfiles(FormContext& ctx) {
    if (!scriptPathsKnown(ctx)) {
        return false;
    }
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "RestoreScriptfiles");
    const std::string folder = backupFolder(ctx);
    if (!folderExists(folder)) {
        ctx.dialogs.fail(mymyLoadString(kNoBackupFolder));
        return false;
    }
    std::string scriptFolder;
    report.run([&] { scriptFolder = ctx.host.strGetScriptPath(); });
    // The backups of one conversation go back together, through the save's journal, so that a
    // crash or a script that cannot be replaced never leaves a conversation with some scripts
    // restored and others not. Only files actually copied count; the others are named, so the
    // administrator knows which scripts still hold what the server had.
    std::vector<std::string> byConversation[kConversations];
    for (const std::string& name : listFolder(folder)) {
        if (const int conversation = restorableConversation(name); conversation > 0) {
            byConversation[conversation - 1].push_back(name);
        }
    }
    int restored = 0;
    std::vector<std::string> failed;
    std::vector<std::string> reasons;
    for (const std::vector<std::string>& names : byConversation) {
        if (names.empty()) {
            continue;
        }
        // Without the server's script folder nothing can be copied (never into the current
        // folder); that failure has been reported.
        if (scriptFolder.empty()) {
            failed.insert(failed.end(), names.begin(), names.end());
        } else if (const auto why = restoreTogether(folder, scriptFolder, names, ctx)) {
            failed.insert(failed.end(), names.begin(), names.end());
            reasons.push_back(*why);
        } else {
            restored += static_cast<int>(names.size());
        }
    }
    // The scripts left as they were, then what kept each conversation from its backups.
    std::string message = std::to_string(restored) + mymyLoadString(kFilesRestored);
    for (const std::string& line : failed) {
        message += "\r\n" + line;
    }
    for (const std::string& line : reasons) {
        message += "\r\n" + line;
    }
    ctx.dialogs.inform(message);
    return true;
}

void mnuRestoreScripts_Click(FormContext& ctx) {
    if (ctx.editor.pendingChanges() && !ctx.dialogs.ask(mymyLoadString(kDiscardAndRestore))) {
        return;
    }
    if (RestoreScriptfiles(ctx)) {
        LoadKeyMapInfo(ctx);
        // The edits before it are gone; what is pending now is the restore itself, which a save
        // writes anew, stamped and backed up, as after a reset.
        ctx.editor.markSaveOwed();
    }
}

}  // namespace tessary
