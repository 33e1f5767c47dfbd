// The system's HTML Help viewer: reached through the help control of the system folder, and a
// close request that reaches the window it is given.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "i18n/help.h"
#include "i18n/html_help.h"
#include "platform/files.h"
#include "support/recording_process_launcher.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

TEST(SystemHtmlHelp, IsTheDefaultViewerOfTheHelp) {
    RecordingProcessLauncher launcher;
    HelpViewer help(launcher);
    ASSERT_NE(help.htmlHelp, nullptr);
    EXPECT_EQ(help.htmlHelp, systemHtmlHelpViewer());

    // A file the viewer cannot open: no window, and no program started instead.
    test::TempFolder folder;
    showCHMHelp(help, joinPath(folder.path(), "Tessary.chm"));
    EXPECT_EQ(help.hHelpWindow, 0);
    showCHMHelp(help, joinPath(folder.path(), "Tessary.chm"), 1080);
    EXPECT_EQ(help.hHelpWindow, 0);
    EXPECT_TRUE(launcher.started.empty());
}

TEST(SystemHtmlHelp, TheEntryPointComesFromTheSystemFolder) {
    ASSERT_NE(systemHtmlHelpViewer(), nullptr);
    systemHtmlHelpViewer()->htmlHelp(0, "missing.chm", kHelpDisplayTopic, 0);
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
    HMODULE loaded = GetModuleHandleW(L"hhctrl.ocx");
    ASSERT_NE(loaded, nullptr) << "the help control is not loaded";
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(loaded, path, MAX_PATH), 0u);
    EXPECT_EQ(
        CompareStringOrdinal(path, -1, (std::wstring(folder) + L"\\hhctrl.ocx").c_str(), -1, TRUE),
        CSTR_EQUAL);
}

// A window of our own stands in for the viewer's: message-only, so no display is needed.
class StandInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &StandInWindow::procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClass;
        RegisterClassW(&windowClass);  // already registered by an earlier test: fine
        s_closeRequests = 0;
        m_window = CreateWindowExW(0, kClass, L"Help", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override {
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
    }

    HtmlHelpViewer::Window window() const {
        return static_cast<HtmlHelpViewer::Window>(reinterpret_cast<INT_PTR>(m_window));
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_CLOSE) {
            ++s_closeRequests;
            DestroyWindow(window);
            return 0;
        }
        return DefWindowProcW(window, message, w, l);
    }

    static constexpr const wchar_t* kClass = L"TessaryHelpStandIn";
    static inline int s_closeRequests = 0;
    HWND m_window = nullptr;
};

TEST_F(StandInWindow, CloseSendsTheWindowWmClose) {
    EXPECT_TRUE(systemHtmlHelpViewer()->closeWindow(window()));
    EXPECT_EQ(s_closeRequests, 1);
    EXPECT_FALSE(IsWindow(m_window));
    // Gone now: nothing to ask.
    EXPECT_FALSE(systemHtmlHelpViewer()->closeWindow(window()));
    EXPECT_FALSE(systemHtmlHelpViewer()->closeWindow(0));
    EXPECT_EQ(s_closeRequests, 1);
}

TEST_F(StandInWindow, LeavingTheProgramClosesTheRememberedViewer) {
    RecordingProcessLauncher launcher;
    HelpViewer help(launcher);
    help.hHelpWindow = window();
    int waits = 0;
    CloseHelpWindow(help, [&](std::chrono::milliseconds) { ++waits; });
    EXPECT_EQ(s_closeRequests, 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(help.hHelpWindow, 0);
    EXPECT_TRUE(launcher.closed.empty());
}

}  // namespace
}  // namespace tessary
