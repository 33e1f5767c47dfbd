// apply, set, reset and restore: each edits the key map as the window would and then saves it
// through the save sequence, or with --dry-run shows what that save would change.

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

#include "cli/commands.h"
#include "cli/key_map_edits.h"
#include "docs/key_documents.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflicts.h"
#include "keymap/side_panel.h"
#include "platform/files.h"
#include "platform/server_lock.h"
#include "presets/reset_commands.h"
#include "session/review_diff.h"
#include "session/save_backup.h"
#include "session/save_effect.h"
#include "session/save_stamping.h"
#include "session/startup.h"
#include "session/unified_diff.h"

namespace tessary::cli {

namespace {

// Maps the name typed on the command line to the menu item name that mnuResetKeys_Click expects.
// Both fields point at string literals in kResets, so nothing owns or frees them.
struct ResetItem {
    const char* name;
    const char* menuItem;
};
constexpr ResetItem kResets[] = {
    {"standard", "mnuResetKeysToStandardConversation"},
    {"optional1", "mnuResetKeysToOptionalConversation1"},
    {"alternate-n", "mnuResetKeysToAlternateKeyMappingN"},
    {"alternate-s", "mnuResetKeysToAlternateKeyMappingS"},
    {"alternate-x", "mnuResetKeysToAlternateKeyMappingX"},
    {"internal", "mnuResetKeysToQuenmarInternal"},
};

int exitOf(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Saved:
            return kExitOk;
        case SaveOutcome::Refused:
            return kExitRefused;
        case SaveOutcome::Unconfirmed:
            return kExitNotDurable;
        case SaveOutcome::Locked:
            return kExitLocked;
        case SaveOutcome::ChangedOnDisk:
            return kExitChangedOnDisk;
        case SaveOutcome::WriteFailed:
            break;
    }
    return kExitWriteFailed;
}

// The files the save of this review writes: the scripts, their backups and the documents.
void recordFiles(const FormContext& ctx, const SaveReview& review, CommandResult& result) {
    const std::string backups = backupFolder(ctx);
    for (const ScriptReview& script : review.scripts) {
        result.scripts.push_back(script.path);
        result.backups.push_back(backups + fileNamePart(script.path));
    }
    for (const DocumentReview& document : review.documents) {
        using Effect = DocumentReview::Effect;
        if (document.effect == Effect::HtmlFilled || document.effect == Effect::HtmlBlank ||
            document.effect == Effect::Xml) {
            result.documents.push_back(document.path);
        }
    }
}

void clearFiles(CommandResult& result) {
    result.scripts.clear();
    result.backups.clear();
    result.documents.clear();
}

// Whether a file can be made in the folder: made and removed again.
bool writableFolder(const std::string& folder) {
    if (!folderExists(folder)) {
        return false;
    }
    std::string made;
    if (!writeTemporaryFile(systemFileSystem(), joinPath(folder, "Tessary.check"), FileStatus{}, "",
                            false, made)) {
        return false;
    }
    deleteFile(made);
    return true;
}

// The folders the save would write into, each checked as the save would need it: the script
// folder (the scripts, the journal), the program folder (documents, its lock) and its backup
// folder, made if missing. False, each folder named, when one cannot be written.
bool foldersWritable(Installation& inst, const SaveReview& review, CommandResult& result) {
    std::vector<std::string> folders;
    const auto need = [&folders](const std::string& folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    };
    for (const ScriptReview& script : review.scripts) {
        need(folderPart(script.path));
    }
    need(inst.context().programFolder);
    const std::string backups = backupFolder(inst.context());
    if (folderExists(backups)) {
        need(backups);
    }
    bool writable = true;
    for (const std::string& folder : folders) {
        if (!writableFolder(folder)) {
            Finding f;
            f.code = code::kFolderNotWritable;
            f.file = folder;
            f.message = mymyLoadString(ids::kFolderNotWritable) + ": " + folder;
            inst.dialogs().inform(f.message);
            result.findings.push_back(std::move(f));
            writable = false;
        }
    }
    return writable;
}

bool holdsTemporaryFiles(const std::string& folder) {
    if (folder.empty() || !folderExists(folder)) {
        return false;
    }
    const std::vector<std::string> names = listFolder(folder);
    return std::any_of(names.begin(), names.end(), isTemporaryFileName);
}

// Nothing is saved: only what a save cut short left of ours goes, as the next save would have
// taken it away, each folder under its lock. The command holds the server's from its load.
void leaveUnchanged(Installation& inst, bool dryRun) {
    if (dryRun) {
        return;
    }
    const std::string scripts = inst.host().strGetScriptPath();
    removeStaleTemporaryFiles(inst.host().files(), scripts);
    const std::string program = inst.context().programFolder;
    const std::string backups = backupFolder(inst.context());
    if (!holdsTemporaryFiles(program) && !holdsTemporaryFiles(backups)) {
        return;
    }
    // Another server's save may be writing into a program folder they share: not while it does.
    ServerLock lock(inst.host().files());
    if (folderWithoutSeparator(program) != folderWithoutSeparator(scripts) &&
        !lock.acquire(folderWithoutSeparator(program), std::chrono::milliseconds(0))) {
        return;
    }
    for (const std::string& folder : {program, backups}) {
        if (holdsTemporaryFiles(folder)) {
            removeStaleTemporaryFiles(inst.host().files(), folder);
        }
    }
}

}  // namespace

int openFailure(const Installation& inst) {
    if (inst.context().lockRefused) {
        return inst.context().lockUnwritable ? kExitWriteFailed : kExitLocked;
    }
    return inst.context().interruptedSavePending ? kExitJournalPending : kExitNoServer;
}

std::vector<Finding> conflictFindings(Installation& inst) {
    const KeyMapEditor& editor = inst.editor();
    std::vector<Finding> found;
    for (const Conflict& c : offeredTabConflicts(editor, inst.host())) {
        const KeyMapGrid& grid = editor.grid(c.tab);
        Finding f;
        f.code = keyMapRule(c.rule).code;
        f.warning = c.isWarning();
        f.tab = tabInfo(c.tab).name;
        for (const int row : c.rows) {
            f.token += (f.token.empty() ? "" : ", ") + grid.text(row, Column::ActionToken);
        }
        f.keys = conflictKeys(c, grid);
        f.actions = conflictActions(c, grid);
        f.message = c.isWarning() ? conflictRuleText(c.rule) : c.refusal.message;
        f.conversation = editor.selectedConversation();
        found.push_back(std::move(f));
    }
    return found;
}

// Reads the same table as runReset, so a row added to kResets is listed and accepted without a
// second edit.
std::vector<std::string> resetNames() {
    std::vector<std::string> names;
    for (const ResetItem& item : kResets) {
        names.emplace_back(item.name);
    }
    return names;
}

int saveOrReview(Installation& inst, const SaveOptions& save, Streams io, bool owed) {
    KeyMapEditor& editor = inst.editor();
    CommandResult& result = io.result;
    result.dryRun = save.dryRun;
    if (editor.documentFlag(DocumentFlag::GenerateHelp) != save.html) {
        chkGenerateHelp_Click(inst.context(), save.html);
    }
    if (editor.documentFlag(DocumentFlag::GeneratePdf) != save.pdf) {
        chkGeneratePDF_Click(inst.context(), save.pdf);
    }
    for (Finding& f : conflictFindings(inst)) {
        result.findings.push_back(std::move(f));
    }
    // A key map the scripts already hold is not saved again, though a save would write it out
    // in its own way: asking twice for the same key map must change nothing. One the save
    // refuses is refused all the same.
    bool edited = owed;
    for (int tab = 0; tab < kTabCount; ++tab) {
        edited = edited || (editor.tabOffered(tab) && editor.tabChanged(tab));
    }
    const bool refusable = std::any_of(result.findings.begin(), result.findings.end(),
                                       [](const Finding& f) { return !f.warning; });
    if (!edited && !refusable) {
        leaveUnchanged(inst, save.dryRun);
        result.unchanged = true;
        io.err << mymyLoadString(save.dryRun ? ids::kDryRunNoChange : ids::kAlreadyHeld) << '\n';
        return kExitOk;
    }
    // The review stamps with our own checksum; the comparison leaves the checksum values out, so
    // a server whose component stamps otherwise compares the same.
    const Clock& clock = inst.clock();
    const SaveReview review = reviewSave(
        inst.context(),
        [&clock](const std::string& bytes) {
            return FileScriptChecksum::compute(checksumSeed(clock.now()), bytes);
        },
        save.dryRun);
    if (!owed && review.outcome == SaveOutcome::Saved && saveChangesNothing(review)) {
        // Nothing the server reads would change: no script, backup or document is written.
        leaveUnchanged(inst, save.dryRun);
        result.unchanged = true;
        io.err << mymyLoadString(save.dryRun ? ids::kDryRunNoChange : ids::kAlreadyHeld) << '\n';
        return kExitOk;
    }
    if (review.outcome == SaveOutcome::Saved) {
        recordFiles(inst.context(), review, result);
    }
    if (!save.dryRun) {
        const int status = exitOf(cmdSave_Click(inst.context(), inst.saveServices()));
        if (status != kExitOk && status != kExitNotDurable) {
            clearFiles(result);
        }
        return status;
    }
    if (review.outcome != SaveOutcome::Saved) {
        return exitOf(review.outcome);
    }
    if (!review.changedOnDisk.empty()) {
        io.err << changedOnDiskText(review) << '\n';
    }
    if (!foldersWritable(inst, review, result)) {
        return kExitWriteFailed;
    }
    try {
        result.diff = reviewDiff(review);
    } catch (const std::exception& e) {
        inst.dialogs().fail(reviewFailureText(e));
        return kExitWriteFailed;
    }
    if (!io.json) {
        io.out << result.diff << std::flush;
    }
    io.err << mymyLoadString(ids::kDryRunNothingWritten) << '\n';
    return kExitOk;
}

int runApply(Installation& inst, const std::string& path, bool forcePartial,
             const SaveOptions& save, Streams io) {
    std::vector<Finding>& findings = io.result.findings;
    const std::size_t before = findings.size();
    const auto showNew = [&] {
        for (std::size_t i = before; i < findings.size(); ++i) {
            inst.dialogs().inform(findings[i].message);
        }
    };
    std::optional<KeyMapFile> file;
    if (const std::optional<std::string> bytes = readKeyMapBytes(path, findings)) {
        file = fromJson(*bytes, path, findings);
    }
    if (!file) {
        showNew();
        return kExitBadInput;
    }
    const int conversation = inst.editor().selectedConversation();
    if (file->conversation != conversation) {
        Finding f;
        f.code = code::kConversationMismatch;
        f.warning = true;
        f.file = path;
        f.message = fileLocation(path, 0, 0) + mymyLoadString(ids::kConversationMismatch) + " (" +
                    std::to_string(file->conversation) + ", " + std::to_string(conversation) + ")";
        findings.push_back(std::move(f));
    }
    for (Finding& f : mismatches(*file, inst.editor(), path)) {
        findings.push_back(std::move(f));
    }
    showNew();
    const bool mismatched =
        std::any_of(findings.begin() + static_cast<std::ptrdiff_t>(before), findings.end(),
                    [](const Finding& f) { return f.code != code::kConversationMismatch; });
    if (mismatched && !forcePartial) {
        inst.dialogs().inform(mymyLoadString(ids::kNothingWrittenMismatch));
        return kExitBadInput;
    }
    EditReport report{findings, path, &inst.dialogs()};
    if (!applyKeyMapFile(inst.panels(), *file, report)) {
        return kExitBadInput;
    }
    return saveOrReview(inst, save, io);
}

int runSet(Installation& inst, const std::vector<std::string>& assignments, const SaveOptions& save,
           Streams io) {
    bool accepted = true;
    EditReport report{io.result.findings, "", &inst.dialogs()};
    for (const std::string& text : assignments) {
        Assignment a;
        std::string reason;
        if (!parseAssignment(text, &a, &reason)) {
            io.err << reason << '\n';
            return kExitUsage;
        }
        if (a.tab == kSetupTab) {
            const bool on =
                a.value.size() == 2 && std::toupper(static_cast<unsigned char>(a.value[1])) == 'N';
            accepted = setSetupOption(inst.panels(), a.token, on, report) && accepted;
        } else {
            accepted = typeKeys(inst.panels(), a.tab, a.token, a.value, report) && accepted;
        }
    }
    if (!accepted) {
        return kExitBadInput;
    }
    return saveOrReview(inst, save, io);
}

int runReset(Installation& inst, const std::string& name, const SaveOptions& save, Streams io) {
    const ResetItem* item = nullptr;
    for (const ResetItem& r : kResets) {
        if (name == r.name) {
            item = &r;
        }
    }
    if (item == nullptr) {
        io.err << "unknown reset \"" << name << "\"\n";
        return kExitUsage;
    }
    if (std::string(item->name) == "internal" &&
        !inst.editor().menuOffered(OfferedMenu::ResetToInternal)) {
        inst.dialogs().inform(mymyLoadString(ids::kResetNotOffered));
        return kExitNoServer;
    }
    const int declinedBefore = inst.dialogs().declinedCount();
    mnuResetKeys_Click(inst.context(), item->menuItem);
    if (inst.dialogs().declinedCount() > declinedBefore) {
        return kExitDeclined;
    }
    return saveOrReview(inst, save, io);
}

int runRestore(Installation& inst, const SaveOptions& save, Streams io) {
    const std::string script = inst.host().strGetScriptPath();
    const std::string backups = backupFolder(inst.context());
    if (!save.dryRun && folderExists(backups)) {
        // Backups that hold what the scripts hold: the restore and its save would change nothing.
        int kept = 0;
        bool same = true;
        for (const std::string& name : restorableBackups(inst.context())) {
            ++kept;
            std::string now, backup;
            if (!readBytes(inst.host().files(), backups + name, backup) ||
                !readBytes(inst.host().files(), joinPath(script, name), now) ||
                !sameScriptContent(now, backup)) {
                same = false;
            }
        }
        if (kept > 0 && same) {
            io.result.unchanged = true;
            io.err << mymyLoadString(ids::kAlreadyHeld) << '\n';
            return kExitOk;
        }
    }
    if (!save.dryRun) {
        if (!RestoreScriptfiles(inst.context())) {
            return kExitNoServer;
        }
        // The restored scripts are saved as the window's Save after a restore would: stamped
        // afresh, backed up again, and with the documents asked for describing them.
        LoadKeyMapInfo(inst.context());
        return saveOrReview(inst, save, io, true);
    }
    io.result.dryRun = true;
    if (!folderExists(backups)) {
        return RestoreScriptfiles(inst.context()) ? kExitOk : kExitNoServer;
    }
    // What the restore would copy, as differences against the scripts it would replace: only
    // whole sets made for this server.
    bool changes = false;
    const std::vector<std::string> restorable = restorableBackups(inst.context());
    for (const std::string& name : restorable) {
        std::string before, after;
        readBytes(inst.host().files(), joinPath(script, name), before);
        readBytes(inst.host().files(), backups + name, after);
        try {
            io.result.diff += unifiedDiff(script + name, backups + name, before, after);
        } catch (const std::exception& e) {
            inst.dialogs().fail(reviewFailureText(e));
            return kExitWriteFailed;
        }
        changes = changes || !sameScriptContent(before, after);
    }
    io.result.unchanged = !changes;
    if (!io.json) {
        io.out << io.result.diff << std::flush;
    }
    // Then every file the restore and the save after it write: the scripts copied back, the
    // conversation's scripts stamped again, its backup set and the documents asked for.
    CommandResult& result = io.result;
    const auto add = [](std::vector<std::string>& files, const std::string& path) {
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(path);
        }
    };
    for (const std::string& name : restorable) {
        const std::string resolved = resolvePath(script + name);
        add(result.scripts, resolved.empty() ? script + name : resolved);
    }
    const ScriptSet& set = inst.editor().scriptSet();
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        add(result.scripts, path);
    }
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        if (!path.empty()) {
            add(result.backups, backups + fileNamePart(path));
        }
    }
    add(result.backups, backupManifestPath(backups, inst.editor().selectedConversation()));
    const DocumentContext documents = makeDocumentContext(inst.context(), nullptr);
    add(result.documents, htmlDocumentPath(documents));
    if (save.html || save.pdf) {
        add(result.documents, documents.xmlPath);
    }
    if (!io.json) {
        io.out << mymyLoadString(ids::kRestoreWouldWrite) << '\n';
        for (const auto* files : {&result.scripts, &result.backups, &result.documents}) {
            for (const std::string& path : *files) {
                io.out << "  " << path << '\n';
            }
        }
        io.out.flush();
    }
    io.err << mymyLoadString(ids::kDryRunNothingWritten) << '\n';
    return kExitOk;
}

}  // namespace tessary::cli
