// Windows: the server's keys in the system registry, opened for reading only and closed after
// every call, so the program never holds a key of the server open.

#include <windows.h>

#include <optional>

#include "platform/registry.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

constexpr REGSAM kReadAccess = 0x20019;  // KEY_READ
// String values are read into a buffer of 1024 characters; a longer value does not fit and the
// query fails, as the server's own tools fail on it.
constexpr DWORD kStringBufferChars = 1024;

HKEY rootKey(Hive hive) {
    switch (hive) {
        case Hive::LocalMachine:
            return HKEY_LOCAL_MACHINE;
    }
    return nullptr;
}

class OpenKey {
public:
    OpenKey(Hive hive, const std::string& key) {
        const HKEY root = rootKey(hive);
        const auto name = windows::toWide(key);
        if (root == nullptr || !name) {
            return;
        }
        // A 32-bit server on a 64-bit system writes its keys into the 32-bit view; a 64-bit
        // build looks there when the native view has no such key.
        m_open = RegOpenKeyExW(root, name->c_str(), 0, kReadAccess, &m_key) == ERROR_SUCCESS ||
                 RegOpenKeyExW(root, name->c_str(), 0, kReadAccess | KEY_WOW64_32KEY, &m_key) ==
                     ERROR_SUCCESS;
    }
    ~OpenKey() {
        if (m_open) {
            RegCloseKey(m_key);
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    explicit operator bool() const { return m_open; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
    bool m_open = false;
};

bool isText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// The text of string data, up to its terminating NUL (data stored without one is taken whole).
std::string stringData(const std::wstring& buffer, DWORD bytes) {
    std::wstring_view text(buffer.data(), bytes / sizeof(wchar_t));
    text = text.substr(0, text.find(L'\0'));
    return windows::toUtf8(text);
}

class SystemRegistry : public RegistryBackend {
public:
    bool keyExists(Hive hive, const std::string& key) const override {
        return static_cast<bool>(OpenKey(hive, key));
    }

    std::optional<Data> query(Hive hive, const std::string& key,
                              const std::string& name) const override {
        const OpenKey open(hive, key);
        const auto valueName = windows::toWide(name);
        if (!open || !valueName) {
            return std::nullopt;
        }
        // Every value is first read into the string buffer: strings must fit it, other data is
        // read again at its full size when it is larger.
        std::wstring buffer(kStringBufferChars, L'\0');
        DWORD type = 0;
        DWORD bytes = kStringBufferChars * sizeof(wchar_t);
        LONG status = RegQueryValueExW(open.get(), valueName->c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (status == ERROR_SUCCESS && isText(type)) {
            const std::string text = stringData(buffer, bytes);
            return Data{type, Bytes(text.begin(), text.end())};
        }
        if (status == ERROR_SUCCESS) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(buffer.data());
            return Data{type, Bytes(first, first + bytes)};
        }
        // The value may change between two queries; a few rounds settle it.
        for (int round = 0; round < 4 && status == ERROR_MORE_DATA && !isText(type); ++round) {
            Bytes data(bytes);
            status = RegQueryValueExW(open.get(), valueName->c_str(), nullptr, &type, data.data(),
                                      &bytes);
            if (status == ERROR_SUCCESS && !isText(type)) {
                data.resize(bytes);
                return Data{type, std::move(data)};
            }
        }
        return std::nullopt;
    }
};

}  // namespace

std::shared_ptr<const RegistryBackend> openSystemRegistry(const std::string& /*programFolder*/) {
    return std::make_shared<SystemRegistry>();
}

}  // namespace tessary
