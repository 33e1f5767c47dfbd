#pragma once
// Leaving the main window: the close question, closing the help viewer, and the program's own
// lifetime service that ends the run.

#include <chrono>
#include <functional>
#include <vector>

#include "app/program_lifetime.h"
#include "platform/process.h"

namespace tessary {

struct FormContext;

// How long the program waits for the help viewer to shut down before it ends.
inline constexpr std::chrono::milliseconds kHelpViewerShutdown{500};

// Waiting as a service, so that tests need not wait.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(std::chrono::milliseconds duration) = 0;
};

class SystemPause : public Pause {
public:
    void wait(std::chrono::milliseconds duration) override;
};

class RecordingPause : public Pause {
public:
    void wait(std::chrono::milliseconds duration) override { waits.push_back(duration); }
    std::vector<std::chrono::milliseconds> waits;
};

// Asks the help viewer (0: none was started) to close, then waits kHelpViewerShutdown whether or
// not there was one. Failures are ignored.
void CloseHelpWindow(ProcessLauncher& launcher, ProcessLauncher::Handle hHelpWindow, Pause& pause);

// The window is being closed by the window system. With changes pending the user is asked (1150,
// titled 1155); on No the close is cancelled (true). Otherwise the help viewer is closed and the
// window may close (false).
bool Form_Unload(FormContext& ctx);

// The window program's lifetime: the help viewer it started, and the end of the run through
// `quit` (which leaves the event loop). ended() tells a caller outside the event loop.
class WindowProgramLifetime : public ProgramLifetime {
public:
    WindowProgramLifetime(ProcessLauncher& launcher, Pause& pause, std::function<void()> quit);

    void closeHelpWindow() override;
    void endProgram() override;
    bool ended() const { return m_ended; }

    // The help viewer's process, remembered by the help command; 0 when none was started.
    ProcessLauncher::Handle hHelpWindow = 0;

private:
    ProcessLauncher* m_launcher;
    Pause* m_pause;
    std::function<void()> m_quit;
    bool m_ended = false;
};

}  // namespace tessary
