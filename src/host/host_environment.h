#pragma once
// The server this program edits: its edition and version, its folders and its message store, as
// the registry tells them (module OrluneVersion of the server's tools).

#include <cstdint>
#include <string>

#include "host/host_version.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace tessary {

namespace registry_keys {
inline constexpr const char* kSarvik = "SOFTWARE\\Quenmar Systems\\Quenmar Orlune";
inline constexpr const char* kOrluneVersion = "Software\\Meridane\\";
inline constexpr const char* kCommServer = "SOFTWARE\\Meridane\\CommServer\\1.0";
inline constexpr const char* kSystemParameters = "SOFTWARE\\Meridane\\SystemParameters\\1.0";
}  // namespace registry_keys

// The message store connector that makes iGetMessageStoreType() answer 2.
inline constexpr const char* kDominoConnector = "MeridaneDsDomino.MeridaneIDCDomino.1";
inline constexpr std::int16_t kMessageStoreDomino = 2;
inline constexpr std::int16_t kMessageStoreOther = 1;

// One per program run: the start-up sequence stores the version and LegacyHost here once, and
// everything that asks about the host asks this object.
class HostEnvironment {
public:
    // Every file of the server and of the program is read and written through `files`.
    HostEnvironment(RegistryAPI registry, Dialogs& dialogs, FileSystem& files = systemFileSystem());

    // Reads the version from the registry now (it does not store it).
    HostVersion getVersion() const;

    // The version stored by the start-up sequence.
    const HostVersion& hostVersion() const { return m_version; }
    void setHostVersion(const HostVersion& version) { m_version = version; }

    // True on the second edition and on servers older than 4.2.0.20: the program then keeps the
    // derived key lists itself and uses the shorter key lengths.
    bool legacyHost() const { return m_legacyHost; }
    void setLegacyHost(bool legacy) { m_legacyHost = legacy; }

    // The stored version is at least major.minor.release.build. An argument outside 16 bits is
    // reported and gives false.
    bool bIsVersionGreaterThanOrEqualTo(int major, int minor, int release, int build) const;

    // The server's install folder, ending with a separator; "" when unknown.
    std::string strGetInstallPath() const;
    // The folder of the conversation scripts, ending with a separator; "" when unknown.
    std::string strGetScriptPath() const;
    // 2 for the Domino message store, otherwise 1.
    std::int16_t iGetMessageStoreType() const;

    const RegistryAPI& registry() const { return m_registry; }
    Dialogs& dialogs() const { return *m_dialogs; }
    FileSystem& files() const { return *m_files; }
    // Another file system from now on (a test's, for one save).
    void useFiles(FileSystem& files) { m_files = &files; }

private:
    RegistryAPI m_registry;
    Dialogs* m_dialogs;
    FileSystem* m_files;
    HostVersion m_version;
    bool m_legacyHost = true;
};

// The message the path functions show when no version has been read (the server's own wording).
inline constexpr const char* kVersionNotLoadedMessage =
    "You need to load the verson information before calling any of the path fetch routines.";

}  // namespace tessary
