#include "session/script_guard.h"

#include <algorithm>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/writers_output.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "session/form_context.h"
#include "session/save_sequence.h"

namespace tessary {

namespace {

constexpr int kConversations = 3;

// One journal: completed, or in a read-only context only looked at. False when it could not be
// completed.
bool settleJournal(FormContext& ctx, const JournalScope& journal) {
    if (ctx.readOnly) {
        const JournalRepair found = inspectInterruptedReplacement(ctx.host.files(), journal);
        if (!found.refusal.empty()) {
            ctx.dialogs.warn(mymyLoadString(ids::kJournalRefused) + journal.path + ": " +
                             found.refusal);
        } else if (found.pending) {
            ctx.interruptedSavePending = true;
            ctx.dialogs.fail(mymyLoadString(ids::kJournalPending) + journal.path + "\r\n" +
                             mymyLoadString(ids::kJournalHowToFinish));
        }
        return true;
    }
    const JournalRepair repair = completeInterruptedReplacement(ctx.host.files(), journal);
    if (!repair.refusal.empty()) {
        ctx.dialogs.warn(mymyLoadString(ids::kJournalRefused) + journal.path + ": " +
                         repair.refusal);
        return true;
    }
    if (repair.failure) {
        ctx.dialogs.fail(mymyLoadString(ids::kInterruptedFailed) + repair.failure->text());
        return false;
    }
    if (repair.found && !repair.replaced.empty()) {
        ctx.dialogs.warn(mymyLoadString(ids::kInterruptedCompleted) + joinedPaths(repair.replaced));
    }
    return true;
}

}  // namespace

std::string joinedPaths(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths) {
        out += (out.empty() ? "" : ", ") + path;
    }
    return out;
}

std::string serverScriptFolder(FormContext& ctx) {
    const std::string& menu = ctx.editor.scriptSet().menuScript;
    if (!menu.empty()) {
        return joinPath(folderPart(menu), "");
    }
    return ctx.host.strGetScriptPath();
}

JournalScope serverJournal(const std::string& scriptFolder) {
    JournalScope scope;
    scope.path = joinPath(scriptFolder, kJournalName);
    scope.folder = scriptFolder;
    for (int conversation = 1; conversation <= kConversations; ++conversation) {
        const ConversationScriptNames& names = conversationScriptNames(conversation);
        for (const char* name : {names.menu, names.message, names.setup}) {
            scope.names.emplace_back(name);
        }
    }
    return scope;
}

JournalScope legacyJournal(const FormContext& ctx, const std::string& scriptFolder) {
    JournalScope scope = serverJournal(scriptFolder);
    scope.path = joinPath(folderWithoutSeparator(ctx.programFolder), kJournalName);
    return scope;
}

std::string saveJournalPath(FormContext& ctx) {
    return serverJournal(serverScriptFolder(ctx)).path;
}

bool lockServer(FormContext& ctx, ServerLock& lock, const std::string& scriptFolder) {
    const WriteResult r = lock.acquire(folderWithoutSeparator(scriptFolder), ctx.lockWait);
    if (r) {
        return true;
    }
    if (r.code == FileError::Busy) {
        std::string text = mymyLoadString(ids::kLockedByOther) + lock.lockPath();
        if (!lock.holder().empty()) {
            text += "\r\n" + mymyLoadString(ids::kLockHolder) + lock.holder();
        }
        ctx.dialogs.fail(text);
    } else {
        // A folder that cannot hold the lock file cannot take the save's files either: said as
        // the save says a file it cannot write.
        ctx.dialogs.fail(scriptWriteFailureText(r.named(lock.lockPath())));
        ctx.lockUnwritable = true;
    }
    return false;
}

bool lockServerAndProgramFolder(FormContext& ctx, ServerLock& server, ServerLock& program,
                                const std::string& scriptFolder) {
    if (!lockServer(ctx, server, scriptFolder)) {
        return false;
    }
    if (folderWithoutSeparator(ctx.programFolder) == folderWithoutSeparator(scriptFolder)) {
        return true;
    }
    if (!lockServer(ctx, program, ctx.programFolder)) {
        server.release();
        return false;
    }
    // Temporary files of documents and backups that a save cut short left: no other writer of
    // this folder runs now.
    removeStaleTemporaryFiles(ctx.host.files(), folderWithoutSeparator(ctx.programFolder));
    return true;
}

bool interruptedSaveLeft(FormContext& ctx) {
    const std::string folder = serverScriptFolder(ctx);
    return !folder.empty() &&
           (fileExists(serverJournal(folder).path) || fileExists(legacyJournal(ctx, folder).path));
}

bool completeInterruptedSave(FormContext& ctx) {
    const std::string folder = serverScriptFolder(ctx);
    if (folder.empty()) {
        return true;  // no server to speak of: the start-up says why
    }
    const JournalScope own = serverJournal(folder);
    const JournalScope legacy = legacyJournal(ctx, folder);
    if (!settleJournal(ctx, own)) {
        return false;
    }
    // A journal an earlier version left in the program folder is settled only when it names
    // this server's scripts; one of another server stays for that server's next start.
    if (legacy.path != own.path && fileExists(legacy.path)) {
        const JournalRepair found = inspectInterruptedReplacement(ctx.host.files(), legacy);
        if (found.refusal.empty()) {
            return settleJournal(ctx, legacy);
        }
    }
    return true;
}

std::vector<ScriptDigest> scriptDigests(
    const ScriptSet& set, const std::function<const std::string*(const std::string&)>& read) {
    std::vector<ScriptDigest> out;
    for (const std::string* path : {&set.menuScript, &set.messageScript, &set.setupScript}) {
        if (path->empty()) {
            continue;
        }
        const std::string* bytes = read(*path);
        out.push_back({*path, bytes ? wideDigest(*bytes) : std::string()});
    }
    return out;
}

std::vector<std::string> changedSince(const std::vector<ScriptDigest>& expected,
                                      const ScriptEdits& edits) {
    std::vector<std::string> changed;
    for (const ScriptDigest& script : expected) {
        if (script.digest.empty()) {
            continue;
        }
        // A script this save did not read, it does not write either.
        const std::string* now = edits.original(script.path);
        if (now != nullptr && wideDigest(*now) != script.digest) {
            changed.push_back(script.path);
        }
    }
    return changed;
}

std::vector<std::string> changedOnDiskSinceLoad(
    const FormContext& ctx, const std::vector<std::pair<std::string, const std::string*>>& held) {
    std::vector<std::string> changed;
    for (const ScriptDigest& loaded : ctx.editor.scriptDigests()) {
        if (loaded.digest.empty()) {
            continue;
        }
        const auto it = std::find_if(held.begin(), held.end(),
                                     [&](const auto& h) { return h.first == loaded.path; });
        if (it != held.end()) {
            if (wideDigest(*it->second) != loaded.digest) {
                changed.push_back(loaded.path);
            }
            continue;
        }
        std::string bytes;
        if (!readBytes(ctx.host.files(), loaded.path, bytes) ||
            wideDigest(bytes) != loaded.digest) {
            changed.push_back(loaded.path);
        }
    }
    return changed;
}

std::string changedSinceLoadText(const std::vector<std::string>& paths) {
    return mymyLoadString(ids::kChangedSinceLoad) + joinedPaths(paths);
}

}  // namespace tessary
