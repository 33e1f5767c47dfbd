#pragma once
// Leaving the main window: the close question, and the program's own lifetime service that closes
// the help viewer and ends the run.

#include <functional>

#include "host/program_lifetime.h"
#include "i18n/help.h"

namespace tessary {

struct FormContext;

// The window is being closed by the window system. With changes pending the user is asked
// (ids::kUnsavedOnClose, titled ids::kUnsavedOnCloseTitle); on No the close is cancelled (true).
// Otherwise the help viewer is closed and the window may close (false).
bool Form_Unload(FormContext& ctx);

// The window program's lifetime: the help viewer it started, closed with its wait through
// `sleep`, and the end of the run through `quit` (which leaves the event loop). ended() tells a
// caller outside the event loop.
class WindowProgramLifetime : public ProgramLifetime {
public:
    WindowProgramLifetime(HelpViewer& help, SleepFor sleep, std::function<void()> quit);

    void closeHelpWindow() override;
    void endProgram() override;
    bool ended() const { return m_ended; }

private:
    HelpViewer* m_help;
    SleepFor m_sleep;
    std::function<void()> m_quit;
    bool m_ended = false;
};

}  // namespace tessary
