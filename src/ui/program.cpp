/*
 * Builds the program's objects, brings up its main window and runs the Qt event loop. runTessary()
 * first lets answerCommandLine() deal with the options that need no window, then creates the
 * QApplication, the program and, through start(), the visible window. Parts holds the objects and
 * joins them by reference, using a service from ProgramServices where one is given and a default
 * otherwise. The window is its last member, so it is built after what it uses and destroyed before
 * it.
 */
#include "ui/program.h"

#include <QApplication>
#include <iostream>
#include <string_view>
#include <thread>

#include "host/clock.h"
#include "host/host_environment.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "platform/checksum.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/form_context.h"
#include "session/window_lifetime.h"
#include "ui/frm_main.h"
#include "ui/qt_dialogs.h"

namespace tessary {

// Declared in the order they depend on each other, so they are built and torn down in order.
struct TessaryProgram::Parts {
    // Services given as pointers are only referred to, so they must outlive the program. The
    // defaults are members declared above the references that may bind to them, and the registry
    // is opened with the `folder` member, which already holds the fallback; moving a declaration
    // can break either.
    explicit Parts(ProgramServices s)
        : folder(s.programFolder.empty() ? programFolder() : s.programFolder),
          registry(s.registry ? s.registry : openSystemRegistry(folder)),
          dialogs(s.dialogs ? *s.dialogs : qtDialogs),
          launcher(s.launcher ? *s.launcher : systemLauncher),
          checksum(s.checksum ? *s.checksum : *systemChecksum),
          help(launcher, configuredHelpViewer()),
          lifetime(help, s.sleep ? s.sleep : SleepFor([](std::chrono::milliseconds d) {
                       std::this_thread::sleep_for(d);
                   }),
                   [] { QCoreApplication::exit(0); }),
          host(RegistryAPI(registry), dialogs),
          ctx{{{editor, host, dialogs}, folder}, lifetime},
          panels(ctx),
          languages(s.languages ? *s.languages : ownLanguages),
          languageFolder(languages, folder),
          languagesInForce(languages, dialogs),
          designFont((QApplication::setFont(frmMain::designFont()), true)),
          window(ctx, panels,
                 WindowServices{launcher, checksum, clock, waitCursor, help, languages}) {
        // Possible only here, once the window exists; boxes shown while the members are being
        // built have no parent window.
        qtDialogs.setParentWidget(&window);
        // A given htmlHelp only replaces one the viewer already has; where the viewer has none, it
        // is ignored.
        if (s.htmlHelp != nullptr && help.htmlHelp != nullptr) {
            help.htmlHelp = s.htmlHelp;
        }
    }

    // The language libraries and help files are looked for in the program's folder (unless a
    // folder was chosen for them already), for as long as the program lives.
    struct LanguageFolder {
        // The two names are filled in separately, so a state with a folder but no file name keeps
        // its folder and gets only the file name.
        LanguageFolder(LanguageState& state, const std::string& folder)
            : state(state), oldFolder(state.programFolder), oldFileName(state.programFileName) {
            if (oldFolder.empty()) {
                state.programFolder = folder;
            }
            if (oldFileName.empty()) {
                state.programFileName = programFileName();
            }
        }
        // Puts back the old values, which matters for a LanguageState handed in from outside,
        // since it lives on after the program.
        ~LanguageFolder() {
            state.programFolder = oldFolder;
            state.programFileName = oldFileName;
        }
        LanguageState& state;
        std::string oldFolder;
        std::string oldFileName;
    };

    QtDialogs qtDialogs;
    SystemProcessLauncher systemLauncher;
    // The server's own checksum component where it has one (Windows), else ours.
    std::unique_ptr<ScriptChecksum> systemChecksum = makeSystemScriptChecksum();
    SystemClock clock;
    WaitCursor waitCursor;

    std::string folder;
    std::shared_ptr<const RegistryBackend> registry;
    Dialogs& dialogs;
    ProcessLauncher& launcher;
    ScriptChecksum& checksum;
    HelpViewer help;
    WindowProgramLifetime lifetime;
    KeyMapEditor editor;
    HostEnvironment host;
    FormContext ctx;
    SidePanels panels;
    LanguageState ownLanguages;
    LanguageState& languages;
    LanguageFolder languageFolder;
    LanguageStateInForce languagesInForce;  // the lookups report through the program's boxes
    // The value is always true and tells nothing. What counts is the initializer, which calls
    // QApplication::setFont(), and the place before `window`, which makes that happen before the
    // window's widgets are built.
    bool designFont;                        // every window of the program gets the design's font
    frmMain window;
};

TessaryProgram::TessaryProgram(ProgramServices services)
    : m_parts(std::make_unique<Parts>(std::move(services))) {}

// Defined here because destroying Parts needs its complete type, which only this file has.
TessaryProgram::~TessaryProgram() = default;

bool TessaryProgram::start() {
    // Loading can itself end the program. QCoreApplication::exit() has no effect before the event
    // loop runs, so without the second test the caller would go on to exec() and wait there.
    if (!m_parts->window.loadWindow() || m_parts->lifetime.ended()) {
        return false;
    }
    m_parts->window.restoreWindowPlace();
    m_parts->window.show();
    return true;
}

bool TessaryProgram::ended() const {
    return m_parts->lifetime.ended();
}

frmMain& TessaryProgram::window() {
    return m_parts->window;
}

FormContext& TessaryProgram::context() {
    return m_parts->ctx;
}

// The first known option wins: "--help --version" prints only the help. Other arguments are passed
// over, and an empty result tells the caller to start the window.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--version") {
            out << kApplicationTitle << ' ' << TESSARY_VERSION_MAJOR << '.' << TESSARY_VERSION_MINOR
                << '.' << TESSARY_VERSION_REVISION << '\n';
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            out << mymyLoadString(ids::kUsageLine) << "\n\n"
                << mymyLoadString(ids::kUsagePurpose) << "\n\n  "
                << mymyLoadString(ids::kUsageHelpOption) << "\n  "
                << mymyLoadString(ids::kUsageVersionOption) << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

int runTessary(int argc, char** argv) {
    if (const std::optional<int> answered = answerCommandLine(argc, argv, std::cout)) {
        return *answered;
    }
    // Comes after the command line, so that the options also work without a display, and before
    // the program, whose constructor sets the application font and builds widgets. As a local
    // declared earlier, it also outlives the program.
    QApplication app(argc, argv);
    // The desktop file of the same name gives the window its icon where the platform asks.
    QGuiApplication::setDesktopFileName(QStringLiteral("tessary"));
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    TessaryProgram program;
    if (!program.start()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace tessary
