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
#include "keymap/setup_save.h"
#include "keymap/writers.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/form_context.h"
#include "session/save_backup.h"
#include "session/save_stamping.h"

namespace tessary {

namespace {

constexpr long kErrorPrefixId = 1035;  // "Error "
constexpr long kSaved = 1023;          // "Custom conversation key mappings updated."
constexpr long kSavedViewHtml =
    1022;  // "... HTML document created.  View HTML key map document now?"
constexpr long kCannotOpenHtml = 2054;  // "The HTML key map document cannot be opened: "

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

std::string withoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == pathSeparator().back()) {
        folder.pop_back();
    }
    return folder;
}

void stamp(FormContext& ctx, SaveServices& services, const std::string& script) {
    const std::int32_t value = lGetScriptChecksum(script, services.checksum, services.clock);
    UpdateChecksumForFile(ctx.dialogs, std::to_string(value), script);
}

// The HTML document could not be shown: the save itself went through, which the message says
// first, so that it does not read as a failed save.
void reportViewerFailure(FormContext& ctx, const ProcessLauncher& launcher, const std::string& html,
                         const StartRequest& request, const std::string& error) {
    ctx.dialogs.inform(mymyLoadString(kSaved) + "\r\n" + mymyLoadString(kCannotOpenHtml) + html +
                       "\r\n" + startFailureReason(launcher, request.argv.front(), error));
}

void reportOutcome(FormContext& ctx, SaveServices& services, const DocumentContext& documents,
                   const ProcedureReport& report) {
    const bool help = ctx.editor.documentFlag(DocumentFlag::GenerateHelp);
    const bool pdf = ctx.editor.documentFlag(DocumentFlag::GeneratePdf);
    const std::string html = htmlDocumentPath(documents);
    // Without its template the save made no HTML document: there is nothing to offer then.
    const bool viewable = help && fileExists(html);
    if (!viewable && (help || !pdf)) {
        ctx.dialogs.inform(mymyLoadString(kSaved));
    }
    if (viewable && ctx.dialogs.ask(mymyLoadString(kSavedViewHtml))) {
        report.run([&] {
            StartRequest request;
            request.argv = desktopOpenCommand(html);
            request.style = WindowStyle::MinimizedWithFocus;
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

std::string scriptWriteFailureText(const std::string& path, const std::string& reason) {
    return failureText(mymyLoadString(kErrorPrefixId), failures::PathFileAccessError,
                       path + ": " + reason, "SaveKeyMapInfo", Owner::form("frmMain"));
}

DocumentContext makeDocumentContext(const FormContext& ctx, ProcessLauncher* launcher) {
    DocumentContext dc;
    dc.appFolder = withoutTrailingSeparator(ctx.programFolder);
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
    dc.launcher = launcher;
    dc.loadString = [](long id) { return mymyLoadString(id); };
    return dc;
}

bool checkKeyMapInfo(FormContext& ctx) {
    return checkMainMenuKeyInfo(ctx) && checkVCRKeyInfo(ctx) && checkAfterMessageKeyInfo(ctx) &&
           checkGlobalsKeyInfo(ctx);
}

void writeKeyMapInfo(FormContext& ctx, SaveOutput& out, const ProcedureReport& report) {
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
    if (!checkKeyMapInfo(ctx)) {
        busy.end();
        documents.flush();  // the fresh template copy, as on every save
        // The edits were not saved: the Save button must work again and leaving must ask.
        ctx.editor.setPendingChanges(true);
        return SaveOutcome::Refused;
    }

    ScriptEdits scripts;
    RecordedDocuments recorded;
    SaveOutput out{scripts, documentsWanted ? &recorded : nullptr};
    writeKeyMapInfo(ctx, out, report);

    if (const auto problem = scripts.commit()) {
        busy.end();
        documents.flush();
        ctx.dialogs.inform(scriptWriteFailureText(problem->path, problem->reason));
        ctx.editor.setPendingChanges(true);
        return SaveOutcome::WriteFailed;
    }
    // The scripts now hold what is shown: rows are measured against it, and undo leads away from
    // it.
    ctx.editor.keepSavedAsStored();
    report.run([&] {
        recorded.replay(documents);
        documents.FinishHTMLDocument();
    });
    report.run([&] { documents.flush(); });
    busy.end();

    const ScriptSet& set = ctx.editor.scriptSet();
    report.run([&] { stamp(ctx, services, set.menuScript); });
    report.run([&] { stamp(ctx, services, set.messageScript); });
    if (ctx.editor.tabOffered(kSetupTab)) {
        report.run([&] { stamp(ctx, services, set.setupScript); });
    }
    report.run([&] { BackupScriptFiles(ctx); });
    reportOutcome(ctx, services, documents.context(), report);
    return SaveOutcome::Saved;
}

}  // namespace tessary
