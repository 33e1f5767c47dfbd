#pragma once
// Windows only: whether the tests run under Wine, for the few checks where Wine is known to act
// differently from Windows. Each such check names the difference where it is skipped.

#include <windows.h>

namespace tessary::test {

inline bool runningUnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace tessary::test
