/*
 * Starts a program with CreateProcessW, waits for it and reads its output back from two files in a
 * temporary folder. The child gets NUL and those files as its standard handles. It inherits this
 * process's environment, so the requested variables are set here just before the start and put
 * back right after it; in between, the whole process sees them.
 */
#include <windows.h>

#include <fstream>
#include <sstream>

#include "cli/run_program.h"
#include "platform/process.h"
#include "platform/windows_text.h"
#include "support/server_installation.h"

namespace tessary::test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable, which the child needs to use it as a standard handle.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    const auto wide = windows::toWide(path);
    return CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env) {
    TempFolder folder;
    const std::string outPath = folder.path() + "\\out", errPath = folder.path() + "\\err";
    ProgramRun run;
    {
        HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
        HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE err = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        // CreateProcessW may write into the command line, so it must get a buffer that can be
        // changed.
        auto line = *windows::toWide(windowsCommandLine(argv));

        // The variables asked for, over this process's own.
        std::vector<std::pair<std::wstring, std::wstring>> saved;
        for (const auto& [name, value] : env) {
            const auto n = *windows::toWide(name);
            wchar_t old[32767];
            const DWORD len = GetEnvironmentVariableW(n.c_str(), old, 32767);
            saved.emplace_back(n, len ? std::wstring(old, len) : std::wstring());
            SetEnvironmentVariableW(n.c_str(),
                                    value.empty() ? nullptr : windows::toWide(value)->c_str());
        }
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        si.hStdError = err;
        PROCESS_INFORMATION pi{};
        const auto wideProgram = *windows::toWide(program);
        const BOOL ok = CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, TRUE,
                                       CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
        // The child has its own copy of the environment by now. This comes before the check of
        // `ok`, so a failed start restores the variables too.
        for (const auto& [n, v] : saved) {
            SetEnvironmentVariableW(n.c_str(), v.empty() ? nullptr : v.c_str());
        }
        // A started child holds inherited handles of its own, so these can be closed while it
        // runs.
        CloseHandle(in);
        CloseHandle(out);
        CloseHandle(err);
        if (!ok) {
            run.err = "CreateProcess failed: " + std::to_string(GetLastError());
            return run;
        }
        // The output files are complete only when the child has ended, so they are read after this
        // wait.
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        run.status = static_cast<int>(code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

}  // namespace tessary::test
