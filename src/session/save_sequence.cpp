#include "session/save_sequence.h"

#include <exception>
#include <functional>
#include <vector>

#include "docs/key_documents.h"
#include "docs/pdf_guide.h"
#include "host/busy_indicator.h"
#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/start_failure.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/setup_save.h"
#include "keymap/writers.h"
#include "platform/digest.h"
#include "platform/failure.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/form_context.h"
#include "session/save_backup.h"
#include "session/save_stamping.h"
#include "session/startup.h"

namespace tessary {

namespace {

// The documents' calls of the writers, kept until the scripts are written: documents describing
// a key map that did not reach the scripts would mislead whoever reads them.
class RecordedDocuments : public KeyDocumentSink {
public:
    void ConstructKeyDocument(const std::string& token, const std::string& keys,
                              const std::string& menuName, bool firstInSection) override {
        m_calls.push_back([=](KeyDocumentWriter& w) {
            w.ConstructKeyDocument(token, keys, menuName, firstInSection);
        });
    }
    void FinishXMLMappingSection() override {
        m_calls.push_back([](KeyDocumentWriter& w) { w.FinishXMLMappingSection(); });
    }
    void AddEmptySection(const std::string& menuName) override {
        m_calls.push_back([=](KeyDocumentWriter& w) { w.AddEmptySection(menuName); });
    }
    void FinishXMLDocument() override {
        m_calls.push_back([](KeyDocumentWriter& w) { w.FinishXMLDocument(); });
    }
    void replay(KeyDocumentWriter& writer) const {
        for (const auto& call : m_calls) {
            call(writer);
        }
    }

private:
    std::vector<std::function<void(KeyDocumentWriter&)>> m_calls;
};

// The HTML document could not be shown: the save itself went through, which the message says
// first, so that it does not read as a failed save.
void reportViewerFailure(FormContext& ctx, const ProcessLauncher& launcher, const std::string& html,
                         const StartRequest& request, const std::string& error) {
    ctx.dialogs.warn(mymyLoadString(ids::kKeyMapsUpdated) + "\r\n" +
                     mymyLoadString(ids::kCannotOpenHtml) + html + "\r\n" +
                     startFailureReason(launcher, request.argv.front(), error));
}

// The closing message says what this save wrote: the HTML document is offered only when it was
// written now, and what failed besides the scripts is named after the scripts' success.
void reportOutcome(FormContext& ctx, SaveServices& services, const KeyDocumentWriter& writer,
                   const ProcedureReport& report, bool documentsWritten, bool backedUp,
                   const std::string& unconfirmed) {
    const DocumentContext& documents = writer.context();
    const bool help = ctx.editor.documentFlag(DocumentFlag::GenerateHelp);
    const bool pdf = ctx.editor.documentFlag(DocumentFlag::GeneratePdf);
    const std::string html = htmlDocumentPath(documents);
    std::string notes;
    if (!unconfirmed.empty()) {
        notes += "\r\n" + unconfirmed;
    }
    if (!documentsWritten) {
        notes += "\r\n" + mymyLoadString(ids::kDocumentsNotWritten);
    }
    if (!backedUp) {
        notes += "\r\n" + mymyLoadString(ids::kBackupNotMade);
    }
    // Without its template the save made no HTML document: there is nothing to offer then.
    const bool viewable = help && documentsWritten && writer.htmlWritten();
    if (!viewable && (help || !pdf || !notes.empty())) {
        ctx.dialogs.inform(mymyLoadString(ids::kKeyMapsUpdated) + notes);
    }
    if (viewable && ctx.dialogs.askToView(notes.empty() ? mymyLoadString(ids::kViewHtmlNow)
                                                        : notes.substr(2) + "\r\n" +
                                                              mymyLoadString(ids::kViewHtmlNow))) {
        report.run([&] {
            StartRequest request;
            request.argv = desktopOpenCommand(html);
            request.style = WindowStyle::MinimizedWithFocus;
            // The opener may start and then fail to show it: told when it ends.
            if (openerExitTells(request.argv.front())) {
                request.whenEnded = [&dialogs = ctx.dialogs, html,
                                     program = request.argv.front()](int exitCode) {
                    if (openerFailed(program, exitCode)) {
                        dialogs.warn(mymyLoadString(ids::kKeyMapsUpdated) + "\r\n" +
                                     mymyLoadString(ids::kCannotOpenHtml) + html + "\r\n" +
                                     openerEndReason(program, exitCode));
                    }
                };
            }
            std::string error;
            try {
                if (services.launcher.start(request, &error) != 0) {
                    return;
                }
            } catch (const std::exception& e) {
                error = e.what();
            }
            reportViewerFailure(ctx, services.launcher, html, request, error);
        });
    }
    if (pdf) {
        report.run([&] { GeneratePDFWalletCard(documents, ""); });
    }
}

}  // namespace

std::string scriptWriteFailureText(const FileFailure& failure) {
    std::string text =
        failureText(mymyLoadString(ids::kErrorNumberPrefix), failures::PathFileAccessError,
                    failure.text(), "SaveKeyMapInfo", Owner::form("frmMain"));
    if (failure.code == FileError::Denied) {
        text += "\r\n" + fillPlaceholders(mymyLoadString(ids::kAdviseWritingUser),
                                          {folderPart(failure.path)});
    }
    return text;
}

WriteResult scriptReplaceable(FileSystem& fs, const std::string& path) {
    if (WriteResult r = checkReplaceable(fs, path); !r) {
        return r;
    }
    const std::string folder = folderPart(path);
    if (!folder.empty() && folderExists(folder) && !folderWritable(folder)) {
        return WriteResult::failure(FileError::Denied, "the folder may not be written");
    }
    return {};
}

void warnUnwritableScripts(FormContext& ctx) {
    const ScriptSet& set = ctx.editor.scriptSet();
    std::vector<std::string> paths{set.menuScript, set.messageScript};
    if (ctx.editor.tabOffered(kSetupTab)) {
        paths.push_back(set.setupScript);
    }
    for (const std::string& path : paths) {
        if (path.empty() || !fileExists(path)) {
            continue;
        }
        if (const WriteResult r = scriptReplaceable(ctx.host.files(), path); !r) {
            ctx.dialogs.warn(
                mymyLoadString(ids::kCannotBeSaved) + r.named(path).text() + "\r\n" +
                fillPlaceholders(mymyLoadString(ids::kAdviseWritingUser), {folderPart(path)}));
            return;
        }
    }
}

DocumentContext makeDocumentContext(const FormContext& ctx, ProcessLauncher* launcher) {
    DocumentContext dc;
    dc.appFolder = folderWithoutSeparator(ctx.programFolder);
    dc.xmlPath = ctx.editor.xmlKeyMapPath().empty() ? xmlKeyMapPath(dc.appFolder)
                                                    : ctx.editor.xmlKeyMapPath();
    dc.conversation = ctx.editor.selectedConversation();
    dc.isSarvik = ctx.host.hostVersion().IsSarvik;
    dc.versionText = ctx.host.hostVersion().VersionText;
    const HostEnvironment* host = &ctx.host;
    dc.versionAtLeast = [host](int a, int b, int c, int d) {
        return host->bIsVersionGreaterThanOrEqualTo(a, b, c, d);
    };
    dc.generateHelp = ctx.editor.documentFlag(DocumentFlag::GenerateHelp);
    dc.dialogs = &ctx.dialogs;
    dc.files = &ctx.host.files();
    dc.launcher = launcher;
    dc.loadString = [](long id) { return mymyLoadString(id); };
    return dc;
}

bool checkKeyMapInfo(FormContext& ctx) {
    return checkMainMenuKeyInfo(ctx) && checkVCRKeyInfo(ctx) && checkAfterMessageKeyInfo(ctx) &&
           checkGlobalsKeyInfo(ctx);
}

void writeKeyMapInfo(FormContext& ctx, SaveOutput& out, const ProcedureReport& report) {
    withholdUnreadScripts(ctx, out);
    report.run([&] { writeMainMenuKeyInfo(ctx, out); });
    report.run([&] { writeVCRKeyInfo(ctx, out); });
    report.run([&] { writeAfterMessageKeyInfo(ctx, out); });
    report.run([&] { writeGlobalsKeyInfo(ctx, out); });
    report.run([&] { SaveSetupMenuKeyInfo(ctx, out.documents); });
    report.run([&] { SaveSetupInfo(ctx, out); });
}

SaveOutcome cmdSave_Click(FormContext& ctx, SaveServices& services) {
    const auto report = ProcedureReport::withFixedPrefix(ctx.dialogs, "Error ", "cmdSave_Click",
                                                         Owner::form("frmMain"));
    ctx.editor.setPendingChanges(false);
    KeyDocumentWriter documents(makeDocumentContext(ctx, &services.launcher));
    report.run([&] { documents.DeleteXMLDocument(); });
    report.run([&] { documents.CopyHTMLTemplate(); });
    const bool documentsWanted = ctx.editor.documentFlag(DocumentFlag::GenerateHelp) ||
                                 ctx.editor.documentFlag(DocumentFlag::GeneratePdf);
    SaveOutcome outcome = SaveOutcome::Refused;
    report.run([&] { outcome = SaveKeyMapInfo(ctx, services, documents, documentsWanted); });
    return outcome;
}

SaveOutcome SaveKeyMapInfo(FormContext& ctx, SaveServices& services, KeyDocumentWriter& documents,
                           bool documentsWanted) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SaveKeyMapInfo");
    BusyScope busy(services.busy);

    // Every menu is checked before anything is written: a refusal in a later menu must not leave
    // the earlier ones written and their scripts without a matching checksum line.
    // A save that writes no script leaves the documents as they are: they still describe the
    // scripts, where a fresh template copy would describe nothing.
    if (!checkKeyMapInfo(ctx)) {
        busy.end();
        documents.discard();
        // The edits were not saved: the Save button must work again and leaving must ask.
        ctx.editor.setPendingChanges(true);
        return SaveOutcome::Refused;
    }

    const std::string folder = serverScriptFolder(ctx);
    ServerLock lock(ctx.host.files());
    ServerLock programLock(ctx.host.files());
    const auto stopped = [&](SaveOutcome outcome) {
        programLock.release();
        lock.release();
        busy.end();
        documents.discard();
        ctx.editor.setPendingChanges(true);
        return outcome;
    };
    // What this save may write over: the scripts as loaded, or as they were when the user chose
    // to overwrite them.
    std::vector<ScriptDigest> expected = ctx.editor.scriptDigests();
    ScriptEdits scripts(ctx.host.files());
    RecordedDocuments recorded;
    for (;;) {
        ctx.lockUnwritable = false;
        if (!lockServerAndProgramFolder(ctx, lock, programLock, folder)) {
            return stopped(ctx.lockUnwritable ? SaveOutcome::WriteFailed : SaveOutcome::Locked);
        }
        // A save cut short must be whole before the scripts are read for this one.
        if (!completeInterruptedSave(ctx)) {
            return stopped(SaveOutcome::WriteFailed);
        }
        scripts = ScriptEdits(ctx.host.files());
        recorded = RecordedDocuments();
        SaveOutput out{scripts, documentsWanted ? &recorded : nullptr};
        writeKeyMapInfo(ctx, out, report);
        // Every script of the set gets a fresh checksum line, also one whose keys stayed.
        const ScriptSet& set = ctx.editor.scriptSet();
        scripts.include(set.menuScript);
        scripts.include(set.messageScript);
        if (ctx.editor.tabOffered(kSetupTab)) {
            scripts.include(set.setupScript);
        }
        const std::vector<std::string> changed = changedSince(expected, scripts);
        if (changed.empty()) {
            break;
        }
        // Nobody waits for a question: the locks go while the user thinks.
        programLock.release();
        lock.release();
        busy.end();
        const std::string text = changedSinceLoadText(changed);
        const int choice = ctx.dialogs.choose(
            text + "\r\n" + mymyLoadString(ids::kChangedQuestion),
            {mymyLoadString(ids::kReloadAnswer), mymyLoadString(ids::kOverwriteAnswer),
             mymyLoadString(ids::kCancelAnswer)},
            2);
        if (choice == 1) {
            expected =
                scriptDigests(set, [&](const std::string& p) { return scripts.original(p); });
            busy.begin();
            continue;
        }
        if (choice < 0) {
            ctx.dialogs.fail(text + "\r\n" + mymyLoadString(ids::kNothingWrittenLoadAgain));
        }
        stopped(SaveOutcome::ChangedOnDisk);
        if (choice == 0) {
            LoadKeyMapInfo(ctx);
            ctx.editor.setPendingChanges(false);
        }
        return SaveOutcome::ChangedOnDisk;
    }

    const auto stampScript = [&services, &ctx](const std::string& path, std::string& bytes) {
        return stampNewScript(ctx.host.files(), path, bytes, services.checksum, services.clock);
    };
    if (const auto problem = scripts.commit(serverJournal(folder), stampScript)) {
        std::string message = scriptWriteFailureText(*problem);
        if (!scripts.notRestored().empty()) {
            message +=
                "\r\n" + mymyLoadString(ids::kNotRestored) + joinedPaths(scripts.notRestored());
        }
        stopped(SaveOutcome::WriteFailed);
        ctx.dialogs.fail(message);
        return SaveOutcome::WriteFailed;
    }
    std::string unconfirmed;
    if (const auto& problem = scripts.unconfirmed()) {
        unconfirmed = mymyLoadString(ids::kNotConfirmed) + problem->text();
    }
    ctx.editor.setScriptDigests(scriptDigests(
        ctx.editor.scriptSet(), [&](const std::string& p) { return scripts.written(p); }));
    // The scripts now hold what is shown: rows are measured against it, and undo leads away from
    // it.
    ctx.editor.keepSavedAsStored();
    bool documentsWritten = report.run([&] {
        recorded.replay(documents);
        documents.FinishHTMLDocument();
    });
    bool flushed = false;
    documentsWritten = report.run([&] { flushed = documents.flush(); }) && flushed &&
                       documentsWritten && !documents.failed();
    busy.end();

    bool backedUp = false;
    report.run([&] { backedUp = BackupScriptFiles(ctx, &scripts); });
    programLock.release();
    lock.release();
    reportOutcome(ctx, services, documents, report, documentsWritten || !documentsWanted, backedUp,
                  unconfirmed);
    return unconfirmed.empty() ? SaveOutcome::Saved : SaveOutcome::Unconfirmed;
}

}  // namespace tessary
