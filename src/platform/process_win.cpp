// Windows: programs started with CreateProcessW from a command line built out of the argument
// vector, never through a shell and never waited for.

#include <windows.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/windows_error.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

std::wstring systemFolder(UINT(WINAPI* query)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH];
    const UINT n = query(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The name as the system would start it: ".exe" added when it has no extension.
std::wstring withExeExtension(const std::wstring& name) {
    const auto slash = name.find_last_of(L"\\/");
    const auto dot = name.find_last_of(L'.');
    const bool hasExtension =
        dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return hasExtension ? name : name + L".exe";
}

// The program file a name stands for. A name with a folder (or drive) is taken as it is; a bare
// name is looked for in the system folders and then along PATH. The system's own search would look
// in the program's folder and the current folder first, where a file of that name put by anyone
// who can write there would be started instead.
std::wstring findProgram(const std::wstring& name) {
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        const std::wstring exe = withExeExtension(name);
        return isFile(name) ? name : isFile(exe) ? exe : std::wstring();
    }
    std::vector<std::wstring> folders{systemFolder(::GetSystemDirectoryW),
                                      systemFolder(::GetWindowsDirectoryW)};
    std::vector<wchar_t> path(32767);
    const DWORD n =
        ::GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
    if (n > 0 && n < path.size()) {
        const std::wstring list(path.data(), n);
        std::size_t begin = 0;
        while (begin <= list.size()) {
            std::size_t end = list.find(L';', begin);
            if (end == std::wstring::npos) {
                end = list.size();
            }
            std::wstring folder = list.substr(begin, end - begin);
            if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
                folder = folder.substr(1, folder.size() - 2);
            }
            if (!folder.empty()) {
                folders.push_back(folder);
            }
            begin = end + 1;
        }
    }
    const std::wstring file = withExeExtension(name);
    for (const auto& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        const std::wstring candidate =
            folder.back() == L'\\' || folder.back() == L'/' ? folder + file : folder + L'\\' + file;
        if (isFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

void fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

// The started programs that may still run, by process id. Holding a program's handle keeps the
// system from giving its id to another program once it ends, so a close request cannot reach a
// stranger. Handles of programs that have ended are let go at the next start.
std::map<DWORD, HANDLE>& startedPrograms() {
    static std::map<DWORD, HANDLE> programs;
    return programs;
}

bool hasEnded(HANDLE process) {
    DWORD exitCode = 0;
    return !::GetExitCodeProcess(process, &exitCode) || exitCode != STILL_ACTIVE;
}

void forgetEndedPrograms() {
    auto& programs = startedPrograms();
    for (auto it = programs.begin(); it != programs.end();) {
        if (hasEnded(it->second)) {
            ::CloseHandle(it->second);
            it = programs.erase(it);
        } else {
            ++it;
        }
    }
}

// The watched programs, each with a handle of its own (so that the one above may be let go), until
// pollEnded() has told their end.
struct WatchedProgram {
    HANDLE process;
    std::function<void(int)> whenEnded;
};

std::map<DWORD, WatchedProgram>& watchedPrograms() {
    static std::map<DWORD, WatchedProgram> watched;
    return watched;
}

struct WindowSearch {
    DWORD processId;
    int asked = 0;
};

BOOL CALLBACK askToClose(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // The program's own main windows: its owned windows (dialogs, tool windows) go with them.
    if (owner == search->processId && ::GetWindow(window, GW_OWNER) == nullptr) {
        if (::PostMessageW(window, WM_CLOSE, 0, 0)) {
            ++search->asked;
        }
    }
    return TRUE;
}

}  // namespace

ProcessLauncher::Handle SystemProcessLauncher::start(const StartRequest& request,
                                                     std::string* error) {
    if (request.argv.empty() || request.argv[0].empty()) {
        fail(error, "no program given");
        return 0;
    }
    const std::string line = windowsCommandLine(request.argv);
    if (line.empty()) {
        fail(error, "the program name holds a quote");
        return 0;
    }
    const auto wideLine = windows::toWide(line);
    const auto folder = windows::toWidePath(request.workingFolder);
    const auto name = windows::toWidePath(request.argv[0]);
    if (!wideLine || !folder || !name) {
        fail(error, "an argument is no valid UTF-8 text");
        return 0;
    }
    const std::wstring program = findProgram(*name);
    if (program.empty()) {
        fail(error, request.argv[0] + ": " + windows::errorText(ERROR_FILE_NOT_FOUND));
        return 0;
    }
    std::vector<wchar_t> commandLine(wideLine->begin(), wideLine->end());
    commandLine.push_back(L'\0');  // CreateProcessW may write into its command line

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (request.style != WindowStyle::Normal) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = request.style == WindowStyle::Hidden ? SW_HIDE : SW_SHOWMINIMIZED;
    }
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder->empty() ? nullptr : folder->c_str(), &startup, &started)) {
        fail(error, windows::errorText(::GetLastError()));
        return 0;
    }
    // Never waited for: the id is what a close request uses.
    ::CloseHandle(started.hThread);
    forgetEndedPrograms();
    auto& programs = startedPrograms();
    if (auto old = programs.find(started.dwProcessId); old != programs.end()) {
        ::CloseHandle(old->second);
    }
    programs[started.dwProcessId] = started.hProcess;
    HANDLE own = nullptr;
    if (request.whenEnded &&
        ::DuplicateHandle(::GetCurrentProcess(), started.hProcess, ::GetCurrentProcess(), &own, 0,
                          FALSE, DUPLICATE_SAME_ACCESS)) {
        auto& watched = watchedPrograms();
        if (auto old = watched.find(started.dwProcessId); old != watched.end()) {
            ::CloseHandle(old->second.process);
        }
        watched[started.dwProcessId] = WatchedProgram{own, request.whenEnded};
    }
    return static_cast<Handle>(started.dwProcessId);
}

bool SystemProcessLauncher::requestClose(Handle handle) {
    if (handle <= 0) {
        return false;
    }
    const auto processId = static_cast<DWORD>(handle);
    auto& programs = startedPrograms();
    auto it = programs.find(processId);
    if (it == programs.end()) {
        // Not one of ours (or asked already): the id may name another program by now.
        return false;
    }
    // An end asked for is no failure to tell.
    if (auto watched = watchedPrograms().find(processId); watched != watchedPrograms().end()) {
        watched->second.whenEnded = nullptr;
    }
    // The handle is held until the windows are asked, so that the id still names our program.
    WindowSearch search{processId};
    if (!hasEnded(it->second)) {
        ::EnumWindows(askToClose, reinterpret_cast<LPARAM>(&search));
    }
    ::CloseHandle(it->second);
    programs.erase(it);
    return search.asked > 0;
}

std::size_t SystemProcessLauncher::pollEnded() {
    // Told only after the list is brought up to date: a handler may start another program.
    std::vector<std::pair<std::function<void(int)>, int>> ended;
    auto& watched = watchedPrograms();
    for (auto it = watched.begin(); it != watched.end();) {
        if (::WaitForSingleObject(it->second.process, 0) != WAIT_OBJECT_0) {
            ++it;
            continue;
        }
        DWORD code = 0;
        if (::GetExitCodeProcess(it->second.process, &code)) {
            ended.emplace_back(std::move(it->second.whenEnded), static_cast<int>(code));
        }
        ::CloseHandle(it->second.process);
        it = watched.erase(it);
    }
    for (auto& [handler, code] : ended) {
        if (handler) {
            handler(code);
        }
    }
    return watched.size();
}

bool ProcessLauncher::programFound(const std::string& program) {
    const auto name = windows::toWidePath(program);
    return name && !name->empty() && !findProgram(*name).empty();
}

const char* classPathSeparator() {
    return ";";
}

std::vector<std::string> desktopOpenCommand(const std::string& path) {
    return {"explorer", path};
}

bool desktopOpenerExitTells() {
    return false;
}

}  // namespace tessary
