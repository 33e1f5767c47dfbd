/*
 * Settles whether the main window may close, and implements the lifetime service through a
 * borrowed help viewer and two callables.
 */
#include "session/window_lifetime.h"

#include <utility>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/failure.h"
#include "session/form_context.h"

namespace tessary {

bool Form_Unload(FormContext& ctx) {
    if (ctx.editor.pendingChanges() &&
        !ctx.dialogs.ask(mymyLoadString(ids::kUnsavedOnClose),
                         mymyLoadString(ids::kUnsavedOnCloseTitle))) {
        return true;
    }
    // A help viewer that fails to close must not keep the window open.
    ignoringFailures([&] { ctx.lifetime.closeHelpWindow(); });
    return false;
}

// Only the address of `help` is kept, so the viewer must outlive this object.
WindowProgramLifetime::WindowProgramLifetime(HelpViewer& help, SleepFor sleep,
                                             std::function<void()> quit)
    : m_help(&help), m_sleep(std::move(sleep)), m_quit(std::move(quit)) {}

void WindowProgramLifetime::closeHelpWindow() {
    CloseHelpWindow(*m_help, m_sleep);
}

void WindowProgramLifetime::endProgram() {
    // Set first, so ended() is already true while m_quit runs, and also when m_quit is empty.
    m_ended = true;
    if (m_quit) {
        m_quit();
    }
}

}  // namespace tessary
