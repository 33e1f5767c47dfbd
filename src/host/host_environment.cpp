#include "host/host_environment.h"

#include <cstdio>
#include <limits>

#include "host/procedure_report.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

const Owner kModule = Owner::module("OrluneVersion");

// Checks the range before narrowing, because the cast alone would silently change the value: 32767
// passes, 32768 throws Overflow.
std::int16_t toInt16(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw Failure(failures::Overflow, "Overflow");
    }
    return static_cast<std::int16_t>(value);
}

// Eight upper-case hexadecimal digits, padded with "0".
std::string hex8(std::uint32_t value) {
    // Eight digits and the terminating zero.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
    return buffer;
}

// The leading run of decimal digits as a number; "000A" gives 0.
long long leadingDecimal(const std::string& text) {
    // The callers pass four characters, so the result stays at or below 9999 and cannot overflow.
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

// Four digits give up to FFFF (65535); toInt16() then refuses anything above 7FFF (32767).
long long hexadecimal(const std::string& text) {
    return static_cast<long long>(std::stoul(text, nullptr, 16));
}

}  // namespace

HostEnvironment::HostEnvironment(RegistryAPI registry, Dialogs& dialogs, FileSystem& files)
    : m_registry(std::move(registry)), m_dialogs(&dialogs), m_files(&files) {}

HostVersion HostEnvironment::getVersion() const {
    const auto report =
        ProcedureReport::withFixedPrefix(*m_dialogs, "(error):", "getVersion", kModule);
    const Hive hklm = Hive::LocalMachine;
    HostVersion v;
    bool sarvik = false;
    // If this check fails, sarvik stays false and the first edition's keys are read.
    report.run([&] { sarvik = m_registry.bRegKeyExists(hklm, registry_keys::kSarvik); });
    if (sarvik) {
        auto field = [&](const char* name) {
            return toInt16(m_registry.queryDword(hklm, registry_keys::kSarvik, name, 0));
        };
        // Each field is a statement of its own: one that fails is reported and stays 0, and the
        // others are still read.
        report.run([&] { v.Major = field("MajorVersion"); });
        report.run([&] { v.Minor = field("MinorVersion"); });
        report.run([&] { v.Build = field("BuildVersion"); });
        report.run([&] { v.Release = field("ReleaseVersion"); });
        v.IsSarvik = true;
    } else {
        // The first edition packs two fields into each DWORD; the hexadecimal digits of the
        // version are read back as decimal ones, as the server's own tools do.
        std::uint32_t number = 0;
        std::uint32_t build = 0;
        report.run([&] {
            number =
                m_registry.queryDword(hklm, registry_keys::kOrluneVersion, "Version Number", 0);
        });
        report.run([&] {
            build = m_registry.queryDword(hklm, registry_keys::kOrluneVersion, "Build Number", 0);
        });
        // For example, number 0x00100002 becomes "00100002", giving Major 10 (not 16) and Minor 2.
        // Build is the exception and is read as hexadecimal: build 0x00040065 gives Release 4 and
        // Build 101.
        const std::string hv = hex8(number);
        const std::string hb = hex8(build);
        report.run([&] { v.Major = toInt16(leadingDecimal(hv.substr(0, 4))); });
        report.run([&] { v.Minor = toInt16(leadingDecimal(hv.substr(4, 4))); });
        report.run([&] { v.Release = toInt16(leadingDecimal(hb.substr(0, 4))); });
        report.run([&] { v.Build = toInt16(hexadecimal(hb.substr(4, 4))); });
        v.IsSarvik = false;
    }
    // Comes last because the text is composed from the four numbers; a field that could not be
    // read appears as 0.
    v.VersionText = versionText(v);
    return v;
}

bool HostEnvironment::bIsVersionGreaterThanOrEqualTo(int major, int minor, int release,
                                                     int build) const {
    // Asked for each action of a load: the report is made only for a failure.
    const auto onFailure = [this](const Failure& failure) {
        ProcedureReport::withFixedPrefix(*m_dialogs, "(error):", "bIsVersionGreaterThanOrEqualTo",
                                         kModule)
            .show(failure);
    };
    bool result = false;
    runStatement(onFailure, [&] {
        // The arguments are converted inside the statement, so that an Overflow is caught here and
        // result keeps its false.
        result = versionAtLeast(m_version, toInt16(major), toInt16(minor), toInt16(release),
                                toInt16(build));
    });
    return result;
}

std::string HostEnvironment::strGetInstallPath() const {
    if (m_version.Major == 0) {
        m_dialogs->fail(kVersionNotLoadedMessage);
        return {};
    }
    const auto report =
        ProcedureReport::withFixedPrefix(*m_dialogs, "Error ", "strGetInstallPath", kModule);
    std::string path;
    // path is assigned only after the registry read has returned, so a failed read leaves it
    // empty.
    report.run([&] {
        if (m_version.IsSarvik) {
            path = m_registry.queryString(Hive::LocalMachine, registry_keys::kSarvik,
                                          "InstalledFolderPath", "") +
                   pathSeparator();
        } else {
            // Stored with its closing separator.
            path = m_registry.queryString(Hive::LocalMachine, registry_keys::kCommServer,
                                          "Root Path", "");
        }
    });
    return path;
}

std::string HostEnvironment::strGetScriptPath() const {
    if (m_version.Major == 0) {
        m_dialogs->fail(kVersionNotLoadedMessage);
        return {};
    }
    const auto report =
        ProcedureReport::withFixedPrefix(*m_dialogs, "Error ", "strGetScriptPath", kModule);
    std::string path;
    report.run([&] {
        // A failure in there has already been shown under that function's own name; the empty
        // result ends this one without a second message.
        const std::string install = strGetInstallPath();
        if (install.empty()) {
            return;
        }
        const std::string& sep = pathSeparator();
        // With "\" as separator, an install folder "D:\Host\" gives
        // "D:\Host\TuiResources\Scripts\" on the second edition and "D:\Host\Localize\Scripts\" on
        // the first.
        path = install + (m_version.IsSarvik ? "TuiResources" : "Localize") + sep + "Scripts" + sep;
    });
    return path;
}

std::int16_t HostEnvironment::iGetMessageStoreType() const {
    // No report wraps this read, so a Failure thrown by it goes on to the caller.
    const std::string progId = m_registry.queryString(
        Hive::LocalMachine, registry_keys::kSystemParameters, "IDCProgID", "");
    return equalsIgnoreCase(progId, kDominoConnector) ? kMessageStoreDomino : kMessageStoreOther;
}

}  // namespace tessary
