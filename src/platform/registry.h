#pragma once
// Read-only access to the server's registry keys.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessary {

enum class Hive : std::uint32_t { LocalMachine = 0x80000002u };

inline constexpr int kRegTypeString = 1;        // REG_SZ
inline constexpr int kRegTypeExpandString = 2;  // REG_EXPAND_SZ
inline constexpr int kRegTypeBinary = 3;        // REG_BINARY
inline constexpr int kRegTypeDword = 4;         // REG_DWORD

using Bytes = std::vector<std::uint8_t>;
// The value of a query: text (UTF-8), a DWORD, or raw bytes.
using RegValue = std::variant<std::string, std::uint32_t, Bytes>;

// What a platform offers: open a key for reading, query one value. Key paths are given as the
// server names them, with "\" between the parts.
class RegistryBackend {
public:
    struct Data {
        std::uint32_t type;  // REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4, ...
        Bytes bytes;         // as the registry stores them (strings: UTF-8 without NUL on Linux)
    };
    // Why the key store as a whole cannot be read: `where` names it (a file), `detail` is the
    // system's reason when it gave one.
    struct Unreadable {
        enum class Why { Missing, CannotRead, NotAnExport };
        Why why;
        std::string where;
        std::string detail;
    };
    virtual ~RegistryBackend() = default;
    // Set when no key can be read at all, so that start-up says so instead of taking the empty
    // store for a server that is too old.
    virtual std::optional<Unreadable> unreadable() const { return std::nullopt; }
    virtual bool keyExists(Hive hive, const std::string& key) const = 0;
    // Empty when the key or the value is missing.
    virtual std::optional<Data> query(Hive hive, const std::string& key,
                                      const std::string& name) const = 0;
};

// The registry helpers of the program, on top of a backend.
class RegistryAPI {
public:
    explicit RegistryAPI(std::shared_ptr<const RegistryBackend> backend);

    bool bRegKeyExists(Hive hive, const std::string& key) const;
    // The backend's unreadable(); also set when there is no backend at all.
    std::optional<RegistryBackend::Unreadable> unreadable() const;
    // Type 1 string, 3 raw bytes, 4 DWORD; any other type raises Failure 1001 "Unsupported value
    // type" (but a missing key gives the default first, as the key is opened before the type is
    // looked at). A missing value, or a value of another type, gives the default. A string of 1024
    // characters or more does not fit the query's buffer and also gives the default.
    RegValue vRegQueryValue(Hive hive, const std::string& key, const std::string& name, int type,
                            const RegValue& defaultValue) const;

    // Typed conveniences over vRegQueryValue.
    std::string queryString(Hive hive, const std::string& key, const std::string& name,
                            const std::string& defaultValue = {}) const;
    std::uint32_t queryDword(Hive hive, const std::string& key, const std::string& name,
                             std::uint32_t defaultValue = 0) const;

private:
    std::shared_ptr<const RegistryBackend> m_backend;
};

// Linux: the keys of a registry export file (.reg, "REGEDIT4" or "Windows Registry Editor Version
// 5.00" in UTF-16LE). A missing or unreadable file, or one without either header, is an empty
// registry that says why it is unreadable(); malformed lines are skipped. The file is read once,
// when it is opened.
class RegFileRegistry : public RegistryBackend {
public:
    static std::shared_ptr<RegFileRegistry> fromFile(const std::string& path);
    static std::shared_ptr<RegFileRegistry> fromBytes(const std::string& bytes);

    std::optional<Unreadable> unreadable() const override { return m_unreadable; }

    bool keyExists(Hive hive, const std::string& key) const override;
    std::optional<Data> query(Hive hive, const std::string& key,
                              const std::string& name) const override;

    struct Store;  // parsed keys

private:
    std::shared_ptr<const Store> m_store;
    std::optional<Unreadable> m_unreadable;
};

// The registry the program uses: $TESSARY_REGISTRY, else "registry.reg" in the program folder.
std::shared_ptr<const RegistryBackend> openSystemRegistry(const std::string& programFolder);

}  // namespace tessary
