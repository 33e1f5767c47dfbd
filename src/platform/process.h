#pragma once
// Starting other programs: always from an argument vector, never through a shell, never waited for
// (a program whose end matters is watched, and its end is told when asked, without waiting).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tessary {

enum class WindowStyle { Normal, Hidden, MinimizedWithFocus };

struct StartRequest {
    // argv[0] is the program, looked up on PATH when it names no folder (on Windows first in the
    // system folders, never in the program's or the current folder).
    std::vector<std::string> argv;
    std::string workingFolder;  // empty: the current folder
    WindowStyle style = WindowStyle::Normal;
    // Given: the program is watched, and pollEnded() calls this once with its exit code (128 plus
    // the signal's number when a signal ended it) after it has ended.
    std::function<void(int exitCode)> whenEnded;
};

class ProcessLauncher {
public:
    using Handle = long;  // 0: not started
    virtual ~ProcessLauncher() = default;
    // Starts the program and returns at once. 0 (and `error` set) when it could not be started.
    virtual Handle start(const StartRequest& request, std::string* error = nullptr) = 0;
    // Asks a started program to end (a terminate request); false when it is gone.
    virtual bool requestClose(Handle handle) = 0;
    // Whether start() would find the program argv[0] names, so that a failed start can say
    // whether the program is missing or did not run.
    virtual bool findsProgram(const std::string& program) const { return programFound(program); }
    // Calls the whenEnded of every watched program that has ended since; never waits. The number
    // of watched programs still running.
    virtual std::size_t pollEnded() { return 0; }

    // The platform's lookup: a name with a folder is taken as it is, a bare name is looked for
    // as start() looks for it.
    static bool programFound(const std::string& program);
};

// The platform's launcher (fork and exec on Linux, finished children are reaped, never waited for;
// CreateProcessW on Windows, where the handle is the process id and a close request is WM_CLOSE to
// the program's top-level windows).
class SystemProcessLauncher : public ProcessLauncher {
public:
    Handle start(const StartRequest& request, std::string* error = nullptr) override;
    bool requestClose(Handle handle) override;
    std::size_t pollEnded() override;
};

// The command line that gives a Windows program exactly these arguments when it splits its line
// the standard way (CommandLineToArgvW, the C runtime): an argument is quoted when it is empty or
// holds a blank, tab, quote, "," or ";" (so that programs that split their line themselves, such
// as the file browser, also see one argument), with the backslashes before a quote and at the end
// of a quoted argument doubled and quotes escaped. The program name is quoted but never escaped,
// as the system reads it up to its closing quote; "" when argv is empty or the program name holds
// a quote, which no Windows file name does.
std::string windowsCommandLine(const std::vector<std::string>& argv);

// The separator between the entries of a Java class path (":" on Linux, ";" on Windows).
const char* classPathSeparator();
// The command that shows a document with the desktop's own program ("xdg-open" on Linux).
std::vector<std::string> desktopOpenCommand(const std::string& path);
// Whether the desktop's opener tells by its exit code that it could not show a document
// (xdg-open does; the Windows file browser ends with 1 whether it showed it or not).
bool desktopOpenerExitTells();

}  // namespace tessary
