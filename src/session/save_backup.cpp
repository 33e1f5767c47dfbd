#include "session/save_backup.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "host/procedure_report.h"
#include "host/script_set.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/writers_output.h"
#include "platform/digest.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/text_case.h"
#include "session/form_context.h"
#include "session/save_sequence.h"
#include "session/script_guard.h"
#include "session/startup.h"

namespace tessary {

namespace {

constexpr int kConversations = 3;

// Both script paths must be known; the messages say "backup skipped" for the restore as well.
bool scriptPathsKnown(FormContext& ctx) {
    const ScriptSet& scripts = ctx.editor.scriptSet();
    if (scripts.menuScript.empty()) {
        ctx.dialogs.fail(mymyLoadString(ids::kNoMenuScriptPath));
        return false;
    }
    if (scripts.messageScript.empty()) {
        ctx.dialogs.fail(mymyLoadString(ids::kNoMessageScriptPath));
        return false;
    }
    return true;
}

Failure accessFailure(const std::string& path, const WriteResult& result) {
    return Failure(failures::PathFileAccessError, result.named(path).text());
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

constexpr const char* kManifestHeader = "Tessary backup set 1";

struct Manifest {
    std::string folder;
    int conversation = 0;
    std::vector<std::pair<std::string, std::string>> files;  // name, digest
};

std::string manifestText(const Manifest& m) {
    std::string text = std::string(kManifestHeader) + "\n";
    text += "folder " + m.folder + "\n";
    text += "conversation " + std::to_string(m.conversation) + "\n";
    for (const auto& [name, digest] : m.files) {
        text += "file " + digest + " " + name + "\n";
    }
    return text + "end\n";
}

bool parseManifest(const std::string& text, Manifest& m) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            return false;  // a manifest is written whole, its last line ended
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 4 || lines.front() != kManifestHeader || lines.back() != "end" ||
        lines[1].rfind("folder ", 0) != 0 || lines[2].rfind("conversation ", 0) != 0) {
        return false;
    }
    m.folder = lines[1].substr(7);
    m.conversation = std::atoi(lines[2].c_str() + 13);
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t blank = line.find(' ', 5);
        if (line.rfind("file ", 0) != 0 || blank == std::string::npos || blank == 5 ||
            blank + 1 >= line.size()) {
            return false;
        }
        m.files.emplace_back(line.substr(blank + 1), line.substr(5, blank - 5));
    }
    return !m.files.empty();
}

// The restore of one conversation: the backups it puts back, or why it puts back none.
struct SetPlan {
    int conversation = 0;
    std::string manifest;
    std::vector<std::string> names;
    std::vector<std::string> bytes;
    std::string refusal;
};

SetPlan planSet(FileSystem& fs, const std::string& backup, const std::string& scriptFolder,
                int conversation, const std::vector<std::string>& found) {
    SetPlan plan;
    plan.conversation = conversation;
    plan.manifest = backupManifestPath(backup, conversation);
    plan.names = found;
    std::string text;
    Manifest m;
    if (!readBytes(fs, plan.manifest, text) || !parseManifest(text, m)) {
        plan.refusal = mymyLoadString(ids::kNoManifest);
        return plan;
    }
    if (folderWithoutSeparator(m.folder) != folderWithoutSeparator(scriptFolder)) {
        plan.refusal = mymyLoadString(ids::kOtherServer) + m.folder;
        return plan;
    }
    plan.names.clear();
    for (const auto& [name, digest] : m.files) {
        if (m.conversation != conversation || restorableConversation(name) != conversation) {
            plan.refusal = mymyLoadString(ids::kOtherConversation);
            plan.names = found;
            return plan;
        }
        std::string bytes;
        if (!readBytes(fs, backup + name, bytes) || quickDigest(bytes) != digest) {
            plan.refusal = mymyLoadString(ids::kFileMismatch) + backup + name;
            plan.names = found;
            return plan;
        }
        plan.names.push_back(name);
        plan.bytes.push_back(std::move(bytes));
    }
    return plan;
}

std::vector<SetPlan> planRestore(FileSystem& fs, const std::string& backup,
                                 const std::string& scriptFolder) {
    std::vector<std::string> byConversation[kConversations];
    for (const std::string& name : listFolder(backup)) {
        if (const int conversation = restorableConversation(name); conversation > 0) {
            byConversation[conversation - 1].push_back(name);
        }
    }
    std::vector<SetPlan> plans;
    for (int conversation = 1; conversation <= kConversations; ++conversation) {
        if (!byConversation[conversation - 1].empty()) {
            plans.push_back(
                planSet(fs, backup, scriptFolder, conversation, byConversation[conversation - 1]));
        }
    }
    return plans;
}

// Replaces the scripts of the set together with the backups' bytes, checked against the
// manifest. When any script cannot be read or replaced, each script stays as it was and the file
// and the reason are given back ("<path>: <reason>"); nothing on success.
std::optional<std::string> restoreTogether(FileSystem& fs, const SetPlan& plan,
                                           const std::string& scriptFolder) {
    std::vector<FileReplacement> files(plan.names.size());
    std::vector<std::string> before(plan.names.size());
    for (std::size_t i = 0; i < plan.names.size(); ++i) {
        FileReplacement& file = files[i];
        file.bytes = plan.bytes[i];
        // Onto the script as the server spells its name.
        const std::string target = scriptFolder + plan.names[i];
        const std::string resolved = resolvePath(target);
        file.path = resolved.empty() ? target : resolved;
        file.existed = fileExists(file.path);
        if (file.existed) {
            if (WriteResult r = readBytes(fs, file.path, before[i]); !r) {
                return r.named(file.path).text();
            }
            file.before = &before[i];
        }
    }
    const FileSetResult result = replaceFilesTogether(fs, files, serverJournal(scriptFolder));
    if (!result.ok) {
        return result.failure.text();
    }
    return std::nullopt;
}

}  // namespace

std::string backupManifestPath(const std::string& backupFolder, int conversation) {
    return backupFolder + "Conversation" + std::to_string(conversation) + ".manifest";
}

std::string backupManifest(const std::string& scriptFolder, int conversation,
                           const std::vector<std::pair<std::string, std::string>>& copies) {
    Manifest m;
    m.folder = folderWithoutSeparator(scriptFolder);
    m.conversation = conversation;
    for (const auto& [name, bytes] : copies) {
        m.files.emplace_back(name, quickDigest(bytes));
    }
    return manifestText(m);
}

std::vector<std::string> restorableBackups(FormContext& ctx) {
    std::vector<std::string> out;
    const std::string folder = backupFolder(ctx);
    if (!folderExists(folder)) {
        return out;
    }
    for (const SetPlan& plan : planRestore(ctx.host.files(), folder, serverScriptFolder(ctx))) {
        if (plan.refusal.empty()) {
            out.insert(out.end(), plan.names.begin(), plan.names.end());
        }
    }
    return out;
}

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
        if (WriteResult r = createFolder(ctx.host.files(), folder); !r) {
            report.show(accessFailure(folder, r));
            return false;
        }
    } else {
        removeStaleTemporaryFiles(ctx.host.files(), folder);
    }
    const ScriptSet& scripts = ctx.editor.scriptSet();
    std::vector<std::string> backedUp = {scripts.menuScript, scripts.messageScript};
    // Servers without the Setup tab have no setup script.
    if (!scripts.setupScript.empty() && fileExists(scripts.setupScript)) {
        backedUp.push_back(scripts.setupScript);
    }
    // The set's manifest goes with the copies, after them, and holds the digest of each: whatever
    // part of the set a crash or a full disk keeps from reaching the disk, a copy that is not the
    // one its manifest names is refused by a restore instead of put back with the others.
    const int conversation = ctx.editor.selectedConversation();
    const std::string manifestPath = backupManifestPath(folder, conversation);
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
            if (WriteResult r = readBytes(ctx.host.files(), script, read[i]); !r) {
                failures[i] = accessFailure(script, r);
                continue;
            }
            bytes = &read[i];
        }
        copies.push_back({folder + fileNamePart(script), bytes});
        copied.push_back(i);
    }
    // A set with a script that could not be read has no manifest: it cannot be restored whole.
    const bool whole = copies.size() == backedUp.size();
    Manifest manifest;
    manifest.folder = folderWithoutSeparator(serverScriptFolder(ctx));
    manifest.conversation = conversation;
    for (const FileWrite& copy : copies) {
        manifest.files.emplace_back(fileNamePart(copy.path), quickDigest(*copy.bytes));
    }
    const std::string manifestBytes = manifestText(manifest);
    if (whole) {
        copies.push_back({manifestPath, &manifestBytes});
    } else if (WriteResult r = ctx.host.files().remove(manifestPath); !r) {
        report.show(accessFailure(manifestPath, r));
    }
    const std::vector<WriteResult> results = replaceEachFile(ctx.host.files(), copies);
    bool ok = whole;
    for (std::size_t k = 0; k < copied.size(); ++k) {
        if (!results[k]) {
            failures[copied[k]] = accessFailure(copies[k].path, results[k]);
        }
    }
    for (const std::optional<Failure>& failure : failures) {
        if (failure) {
            report.show(*failure);
            ok = false;
        }
    }
    if (whole && !results.back()) {
        report.show(accessFailure(manifestPath, results.back()));
        ok = false;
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
        ctx.dialogs.fail(mymyLoadString(ids::kNoBackupFolder));
        return false;
    }
    std::string scriptFolder;
    report.run([&] { scriptFolder = ctx.host.strGetScriptPath(); });
    ServerLock lock(ctx.host.files());
    ServerLock programLock(ctx.host.files());
    if (!scriptFolder.empty()) {
        if (!lockServerAndProgramFolder(ctx, lock, programLock, scriptFolder)) {
            return false;
        }
        // The scripts a save cut short must be whole before they are replaced again.
        if (!completeInterruptedSave(ctx)) {
            return false;
        }
    }
    // The backups of one conversation go back together, through the server's journal, so that
    // a crash or a script that cannot be replaced never leaves a conversation with some scripts
    // restored and others not; and only from a whole set made for this server and conversation.
    // Only files actually copied count; the others are named, so the administrator knows which
    // scripts still hold what the server had.
    int restored = 0;
    std::vector<std::string> failed;
    std::vector<std::string> reasons;
    for (const SetPlan& plan : planRestore(ctx.host.files(), folder, scriptFolder)) {
        // Without the server's script folder nothing can be copied (never into the current
        // folder); that failure has been reported.
        if (scriptFolder.empty()) {
            failed.insert(failed.end(), plan.names.begin(), plan.names.end());
        } else if (!plan.refusal.empty()) {
            failed.insert(failed.end(), plan.names.begin(), plan.names.end());
            reasons.push_back(mymyLoadString(ids::kSetNotRestored) + plan.manifest + ": " +
                              plan.refusal);
        } else if (const auto why = restoreTogether(ctx.host.files(), plan, scriptFolder)) {
            failed.insert(failed.end(), plan.names.begin(), plan.names.end());
            reasons.push_back(*why);
        } else {
            restored += static_cast<int>(plan.names.size());
        }
    }
    programLock.release();
    lock.release();
    // The scripts left as they were, then what kept each conversation from its backups.
    std::string message = std::to_string(restored) + mymyLoadString(ids::kFilesRestored);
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
    if (ctx.editor.pendingChanges() && !ctx.dialogs.ask(mymyLoadString(ids::kDiscardAndRestore))) {
        return;
    }
    if (RestoreScriptfiles(ctx)) {
        // The grids now show what the scripts hold: the edits before it are discarded, as the
        // question promised, and nothing is pending.
        LoadKeyMapInfo(ctx);
        ctx.editor.setPendingChanges(false);
    }
}

}  // namespace tessary
