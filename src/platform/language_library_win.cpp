// Windows: the system loads a language library as a data file (its code is never run, its imports
// never resolved) and gives its texts through LoadStringW.

#include <windows.h>

#include <algorithm>

#include "platform/language_library.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

// A string resource holds at most 65535 units, so a larger buffer never fills.
constexpr std::size_t kLargestUsefulBuffer = 65536;

class ModuleStrings : public LanguageLibrary::Strings {
public:
    explicit ModuleStrings(HMODULE module) : m_module(module) {}
    ~ModuleStrings() override { FreeLibrary(m_module); }
    ModuleStrings(const ModuleStrings&) = delete;
    ModuleStrings& operator=(const ModuleStrings&) = delete;

    std::u16string loadString(std::uint16_t id, std::size_t bufferChars) const override {
        // Never called with 0: LoadStringW would then hand out a pointer into the resource
        // instead of copying the text.
        const auto chars = static_cast<int>(std::min(bufferChars, kLargestUsefulBuffer));
        std::wstring buffer(static_cast<std::size_t>(chars), L'\0');
        const int count = LoadStringW(m_module, id, buffer.data(), chars);
        if (count <= 0) {
            return {};
        }
        return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                              static_cast<std::size_t>(count));
    }

private:
    HMODULE m_module;
};

// The absolute form of the path: the loader looks a bare or relative name up along the DLL search
// path, and only the named file is wanted.
std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return {};
    }
    full.resize(length);
    return full;
}

}  // namespace

std::shared_ptr<LanguageLibrary> LanguageLibrary::load(const std::string& path) {
    const auto wide = windows::toWidePath(path);
    if (!wide || wide->empty()) {
        return nullptr;
    }
    const std::wstring full = fullPath(*wide);
    if (full.empty()) {
        return nullptr;
    }
    HMODULE module = LoadLibraryExW(full.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return nullptr;
    }
    return std::make_shared<LanguageLibrary>(std::make_unique<ModuleStrings>(module));
}

}  // namespace tessary
