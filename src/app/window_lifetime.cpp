/*
 * Decides whether the main window may close and ends the program's run. A close goes from the
 * question through the lifetime service to the help viewer, and failures there never stop it.
 */
#include "app/window_lifetime.h"

#include <thread>
#include <utility>

#include "app/form_context.h"
#include "i18n/localize.h"

namespace tessary {

namespace {
constexpr long kUnsavedOnClose = 1150;       // "There are unsaved changes pending - exit and ..."
constexpr long kUnsavedOnCloseTitle = 1155;  // "Unsaved changes pending"
}  // namespace

void SystemPause::wait(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// The request and the wait have separate try blocks, so a request that throws still gets the wait.
void CloseHelpWindow(ProcessLauncher& launcher, ProcessLauncher::Handle hHelpWindow, Pause& pause) {
    try {
        if (hHelpWindow != 0) {
            launcher.requestClose(hHelpWindow);  // false when it is gone already: nothing to do
        }
    } catch (...) {
        // The program ends all the same.
    }
    try {
        pause.wait(kHelpViewerShutdown);
    } catch (...) {
    }
}

bool Form_Unload(FormContext& ctx) {
    // Without pending changes the question is skipped. A refusal returns before the help viewer is
    // touched.
    if (ctx.editor.pendingChanges() &&
        !ctx.dialogs.ask(mymyLoadString(kUnsavedOnClose), mymyLoadString(kUnsavedOnCloseTitle))) {
        return true;
    }
    try {
        ctx.lifetime.closeHelpWindow();
    } catch (...) {
    }
    return false;
}

WindowProgramLifetime::WindowProgramLifetime(ProcessLauncher& launcher, Pause& pause,
                                             std::function<void()> quit)
    : m_launcher(&launcher), m_pause(&pause), m_quit(std::move(quit)) {}

void WindowProgramLifetime::closeHelpWindow() {
    CloseHelpWindow(*m_launcher, hHelpWindow, *m_pause);
}

// The flag is set before the callback, so ended() is already true while it runs, and an empty
// callback leaves just the flag.
void WindowProgramLifetime::endProgram() {
    m_ended = true;
    if (m_quit) {
        m_quit();
    }
}

}  // namespace tessary
