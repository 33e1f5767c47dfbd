#pragma once
// The window program put together: the real services, the main window's state and the window.
// main() runs it; tests drive the same wiring in-process, giving only the services a test must
// not use for real (message boxes, waiting).

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "i18n/help.h"
#include "platform/registry.h"

namespace tessary {

class Dialogs;
class KeyMapEditor;
class ProcessLauncher;
class ScriptChecksum;
class frmMain;
struct FormContext;
struct LanguageState;

// Left empty, each is the program's own: the registry of openSystemRegistry(programFolder), the
// running program's folder, Qt message boxes, the system's process launcher, the file checksum,
// real waiting, a language state of its own, the system's HTML Help viewer.
struct ProgramServices {
    std::shared_ptr<const RegistryBackend> registry;
    std::string programFolder;
    Dialogs* dialogs = nullptr;
    ProcessLauncher* launcher = nullptr;
    ScriptChecksum* checksum = nullptr;
    SleepFor sleep;
    // Put in force for as long as the program lives.
    LanguageState* languages = nullptr;
    // Stands in for the system's HTML Help viewer where the platform has one (Windows).
    HtmlHelpViewer* htmlHelp = nullptr;
};

class TessaryProgram {
public:
    explicit TessaryProgram(ProgramServices services = {});
    ~TessaryProgram();
    TessaryProgram(const TessaryProgram&) = delete;
    TessaryProgram& operator=(const TessaryProgram&) = delete;

    // Loads the main window (the start-up sequence) and shows it. False when the program ended
    // on the way (unsupported host, missing folder or script): nothing is shown then.
    bool start();
    // True once the program has ended (Exit, the window closed, a failed start-up).
    bool ended() const;

    frmMain& window();
    FormContext& context();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// --help and --version, answered on `out` before any window is made (so without a display): the
// exit code. Other arguments are Qt's and the window's: nothing then.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out);

// The program: the command line above, else a QApplication, the wiring above, the event loop.
int runTessary(int argc, char** argv);

}  // namespace tessary
