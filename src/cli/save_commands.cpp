// apply, set, reset and restore: each edits the key map as the window would and then saves it
// through the save sequence, or with --dry-run shows what that save would change.

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/key_map_edits.h"
#include "docs/key_documents.h"
#include "i18n/localize.h"
#include "platform/files.h"
#include "presets/reset_commands.h"
#include "session/review_diff.h"
#include "session/save_backup.h"
#include "session/save_stamping.h"
#include "session/startup.h"
#include "session/unified_diff.h"

namespace tessary::cli {

namespace {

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

}  // namespace

int openFailure(const Installation& inst) {
    if (inst.context().lockRefused) {
        return inst.context().lockUnwritable ? kExitWriteFailed : kExitLocked;
    }
    return inst.context().interruptedSavePending ? kExitJournalPending : kExitNoServer;
}

std::vector<std::string> resetNames() {
    std::vector<std::string> names;
    for (const ResetItem& item : kResets) {
        names.emplace_back(item.name);
    }
    return names;
}

int saveOrReview(Installation& inst, const SaveOptions& save, Streams io) {
    KeyMapEditor& editor = inst.editor();
    if (editor.documentFlag(DocumentFlag::GenerateHelp) != save.html) {
        chkGenerateHelp_Click(inst.context(), save.html);
    }
    if (editor.documentFlag(DocumentFlag::GeneratePdf) != save.pdf) {
        chkGeneratePDF_Click(inst.context(), save.pdf);
    }
    if (!save.dryRun) {
        return exitOf(cmdSave_Click(inst.context(), inst.saveServices()));
    }
    const Clock& clock = inst.clock();
    const SaveReview review = reviewSave(inst.context(), [&clock](const std::string& bytes) {
        return FileScriptChecksum::compute(checksumSeed(clock.now()), bytes);
    });
    if (review.outcome != SaveOutcome::Saved) {
        return exitOf(review.outcome);
    }
    if (!review.changedOnDisk.empty()) {
        io.err << changedOnDiskText(review) << '\n';
    }
    std::string diff;
    try {
        diff = reviewDiff(review);
    } catch (const std::exception& e) {
        inst.dialogs().fail(reviewFailureText(e));
        return kExitWriteFailed;
    }
    io.out << diff << std::flush;
    io.err << mymyLoadString(diff.empty() ? texts::kNoChanges : texts::kDryRunNothingWritten)
           << '\n';
    return kExitOk;
}

int runApply(Installation& inst, const std::string& path, bool forcePartial,
             const SaveOptions& save, Streams io) {
    std::string text;
    std::string reason;
    std::optional<KeyMapFile> file;
    if (const WriteResult r = readBytes(path, text); !r) {
        reason = r.error;
    } else {
        file = fromJson(text, &reason);
    }
    if (!file) {
        inst.dialogs().inform(mymyLoadString(texts::kKeyMapFileUnreadable) + ": " + path + ": " +
                              reason);
        return kExitBadInput;
    }
    const std::vector<std::string> notHere = mismatches(*file, inst.editor());
    for (const std::string& line : notHere) {
        inst.dialogs().inform(line);
    }
    if (!notHere.empty() && !forcePartial) {
        inst.dialogs().inform(mymyLoadString(texts::kNothingWrittenMismatch));
        return kExitBadInput;
    }
    if (!applyKeyMapFile(inst.panels(), *file)) {
        return kExitBadInput;
    }
    return saveOrReview(inst, save, io);
}

int runSet(Installation& inst, const std::vector<std::string>& assignments, const SaveOptions& save,
           Streams io) {
    bool accepted = true;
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
            accepted = setSetupOption(inst.panels(), a.token, on) && accepted;
        } else {
            accepted = typeKeys(inst.panels(), a.tab, a.token, a.value) && accepted;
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
        inst.dialogs().inform(mymyLoadString(texts::kResetNotOffered));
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
    if (!save.dryRun) {
        if (!RestoreScriptfiles(inst.context())) {
            return kExitNoServer;
        }
        // The restored scripts are saved as the window's Save after a restore would: stamped
        // afresh, backed up again, and with the documents asked for describing them.
        LoadKeyMapInfo(inst.context());
        return saveOrReview(inst, save, io);
    }
    const std::string script = inst.host().strGetScriptPath();
    const std::string backups = backupFolder(inst.context());
    if (!folderExists(backups)) {
        return RestoreScriptfiles(inst.context()) ? kExitOk : kExitNoServer;
    }
    // What the restore would copy, as differences against the scripts it would replace: only
    // whole sets made for this server.
    const std::vector<std::string> restorable = restorableBackups(inst.context());
    for (const std::string& name : restorable) {
        std::string before, after;
        readBytes(joinPath(script, name), before);
        readBytes(backups + name, after);
        try {
            io.out << unifiedDiff(script + name, backups + name, before, after);
        } catch (const std::exception& e) {
            io.out.flush();
            inst.dialogs().fail(reviewFailureText(e));
            return kExitWriteFailed;
        }
    }
    // Then every file the restore and the save after it write: the scripts copied back, the
    // conversation's scripts stamped again, its backup set and the documents asked for.
    std::vector<std::string> files;
    const auto add = [&files](const std::string& path) {
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(path);
        }
    };
    for (const std::string& name : restorable) {
        const std::string resolved = resolvePath(script + name);
        add(resolved.empty() ? script + name : resolved);
    }
    const ScriptSet& set = inst.editor().scriptSet();
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        add(path);
    }
    for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
        if (!path.empty()) {
            add(backups + fileNamePart(path));
        }
    }
    add(backupManifestPath(backups, inst.editor().selectedConversation()));
    const DocumentContext documents = makeDocumentContext(inst.context(), nullptr);
    add(htmlDocumentPath(documents));
    if (save.html || save.pdf) {
        add(documents.xmlPath);
    }
    io.out << mymyLoadString(texts::kRestoreWouldWrite) << '\n';
    for (const std::string& path : files) {
        io.out << "  " << path << '\n';
    }
    io.out.flush();
    io.err << mymyLoadString(texts::kDryRunNothingWritten) << '\n';
    return kExitOk;
}

}  // namespace tessary::cli
