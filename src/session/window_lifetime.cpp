/*
 * Decides whether the main window may close, and ends the run through the help viewer and
 * callbacks handed to the constructor.
 */
#include "session/window_lifetime.h"

#include <utility>

#include "i18n/localize.h"
#include "platform/failure.h"
#include "session/form_context.h"

namespace tessary {

namespace {
constexpr long kUnsavedOnClose = 1150;       // "There are unsaved changes pending - exit and ..."
constexpr long kUnsavedOnCloseTitle = 1155;  // "Unsaved changes pending"
}  // namespace

bool Form_Unload(FormContext& ctx) {
    if (ctx.editor.pendingChanges() &&
        !ctx.dialogs.ask(mymyLoadString(kUnsavedOnClose), mymyLoadString(kUnsavedOnCloseTitle))) {
        return true;
    }
    // A help viewer that cannot be closed must not keep the window open.
    ignoringFailures([&] { ctx.lifetime.closeHelpWindow(); });
    return false;
}

// The viewer is not owned and must outlive this object.
WindowProgramLifetime::WindowProgramLifetime(HelpViewer& help, SleepFor sleep,
                                             std::function<void()> quit)
    : m_help(&help), m_sleep(std::move(sleep)), m_quit(std::move(quit)) {}

void WindowProgramLifetime::closeHelpWindow() {
    CloseHelpWindow(*m_help, m_sleep);
}

void WindowProgramLifetime::endProgram() {
    // Set before the callback, so code it runs already sees ended() as true; without a callback
    // the flag is the only sign.
    m_ended = true;
    if (m_quit) {
        m_quit();
    }
}

}  // namespace tessary
