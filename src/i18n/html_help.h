#pragma once
// The HTML Help viewer of Windows: one entry point, given an owner window, a help file, a command
// and its argument, that opens the viewer and returns its window.

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

// The two commands the program gives the viewer.
inline constexpr unsigned kHelpDisplayTopic = 0;  // the file's default topic; argument 0
inline constexpr unsigned kHelpContext = 15;      // the topic mapped to a context id (argument)

class HtmlHelpViewer {
public:
    using Window = long;  // 0: no window
    virtual ~HtmlHelpViewer() = default;
    // The viewer's window, 0 when it did not open the file.
    virtual Window htmlHelp(Window owner, const std::string& file, unsigned command,
                            std::uintptr_t argument) = 0;
    // Sends the window a close request; false when there is no such window (any more).
    virtual bool closeWindow(Window window) = 0;
};

// The system's viewer, its entry point looked up at the first call in the help control of the
// system folder. Null where the platform has none (everywhere but Windows).
HtmlHelpViewer* systemHtmlHelpViewer();

}  // namespace tessary
