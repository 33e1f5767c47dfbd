// Windows: the HTML Help viewer's entry point, found at run time in the system's help control.

#include <windows.h>

#include <string>

#include "i18n/html_help.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND owner, const wchar_t* file, UINT command,
                                    DWORD_PTR argument);

// How long a close request may wait for a viewer that runs in another thread.
constexpr UINT kCloseTimeoutMs = 2000;

// Window handles carry 32 significant bits (sign-extended on 64-bit Windows, so that 32- and
// 64-bit programs can share them): a long holds one without loss.
HWND toHandle(HtmlHelpViewer::Window window) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
}

HtmlHelpViewer::Window fromHandle(HWND handle) {
    return static_cast<HtmlHelpViewer::Window>(reinterpret_cast<INT_PTR>(handle));
}

// The help control of the system folder, by its full path: a copy of the same name beside the
// program or in the current folder must not be loaded and run instead. It stays loaded, as the
// viewer's windows run its code, until the program ends.
HtmlHelpEntry findEntry() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\hhctrl.ocx";
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        return nullptr;
    }
    // GetProcAddress gives every entry point the same type; the viewer's is the one above.
    return reinterpret_cast<HtmlHelpEntry>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "HtmlHelpW")));
}

class SystemHtmlHelp : public HtmlHelpViewer {
public:
    Window htmlHelp(Window owner, const std::string& file, unsigned command,
                    std::uintptr_t argument) override {
        if (!m_looked) {
            m_entry = findEntry();
            m_looked = true;
        }
        const auto path = windows::toWidePath(file);
        if (m_entry == nullptr || !path) {
            return 0;
        }
        return fromHandle(m_entry(toHandle(owner), path->c_str(), command, argument));
    }

    bool closeWindow(Window window) override {
        const HWND handle = toHandle(window);
        if (handle == nullptr || !IsWindow(handle)) {
            return false;
        }
        // Sent rather than posted: the viewer's window usually belongs to the program's own
        // thread, which pumps no messages while it waits for the viewer to go before ending.
        // A viewer that does not answer is not waited for.
        SendMessageTimeoutW(handle, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseTimeoutMs, nullptr);
        return true;
    }

private:
    HtmlHelpEntry m_entry = nullptr;
    bool m_looked = false;
};

}  // namespace

HtmlHelpViewer* systemHtmlHelpViewer() {
    static SystemHtmlHelp viewer;
    return &viewer;
}

}  // namespace tessary
