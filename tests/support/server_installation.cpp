/*
 * Builds throwaway server installations on disk and fills key map grids for tests. A host
 * description is turned into registry export text that names a folder inside a temporary one, and
 * scripts are read and written below that folder. A form made from such an installation gets a
 * registry parsed from the text, so the code under test finds the scripts as it would on a real
 * host. The temporary folder belongs to the installation and goes with it, so a form that still
 * uses the files must not outlive it.
 */
#include "support/server_installation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "host/host_version.h"
#include "host/script_set.h"
#include "keymap/grid_operations.h"
#include "platform/files.h"

namespace tessary::test {

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Binary mode keeps CR LF as given on each platform, and an existing file is replaced whole.
void putBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Eight hexadecimal digits padded with zeros: 17 gives "dword:00000011". With the closing null
// that is 15 characters, so the buffer of 16 holds it.
std::string dword(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(value));
    return buffer;
}

// The first edition stores a.b.c.d with the decimal digits of a, b and c written as hexadecimal
// ones and d as a hexadecimal number: 4.0.4.101 is 0x00040000 and 0x00040065.
std::uint32_t decimalAsHex(int n) {
    // Decimal digits are all valid hexadecimal ones, so 12 is read back as 0x12, which is 18.
    return static_cast<std::uint32_t>(std::stoul(std::to_string(n), nullptr, 16));
}

}  // namespace

TempFolder::TempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = fs::temp_directory_path() / ("tessary-app-" + std::to_string(rd()));
        // The call returns false when the folder already exists, and another number is drawn; a
        // folder that was there before is not taken over, because the destructor deletes
        // everything in it.
        if (fs::create_directory(p)) {
            m_path = p.string();
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw for a failed deletion, which would end the
    // program if it left a destructor.
    fs::remove_all(m_path, ignored);
}

std::string regQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The escape goes before the character itself, so C:\a becomes "C:\\a" with the outer
        // quotes.
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string registryExport(const HostSpec& host, const std::string& installFolder) {
    std::vector<std::string> lines{"REGEDIT4", ""};
    if (host.sarvik) {
        lines.push_back("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]");
        lines.push_back("\"MajorVersion\"=" + dword(static_cast<std::uint32_t>(host.major)));
        lines.push_back("\"MinorVersion\"=" + dword(static_cast<std::uint32_t>(host.minor)));
        lines.push_back("\"ReleaseVersion\"=" + dword(static_cast<std::uint32_t>(host.release)));
        lines.push_back("\"BuildVersion\"=" + dword(static_cast<std::uint32_t>(host.build)));
        if (host.hasInstallPath) {
            // Stored without its closing separator; the server adds it.
            std::string folder = installFolder;
            // The empty check must come first, because back() needs at least one character. Only
            // one separator is taken off.
            if (!folder.empty() && folder.back() == pathSeparator().back()) {
                folder.pop_back();
            }
            lines.push_back("\"InstalledFolderPath\"=" + regQuoted(folder));
        }
        lines.push_back("");
    } else {
        lines.push_back("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane]");
        // Major goes in the upper 16 bits and minor in the lower: 12.3 gives 0x00120003.
        lines.push_back("\"Version Number\"=" +
                        dword(decimalAsHex(host.major) << 16 | decimalAsHex(host.minor)));
        // The build is stored as a plain number in the lower half, so it has to stay below 65536
        // or it would run into the release bits.
        lines.push_back("\"Build Number\"=" + dword(decimalAsHex(host.release) << 16 |
                                                    static_cast<std::uint32_t>(host.build)));
        lines.push_back("");
        lines.push_back("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\CommServer\\1.0]");
        if (host.hasInstallPath) {
            // Unlike the other layout, this one keeps the closing separator.
            lines.push_back("\"Root Path\"=" + regQuoted(installFolder));
        }
        lines.push_back("");
    }
    lines.push_back("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\SystemParameters\\1.0]");
    // An empty id leaves the value out, while its key is still written.
    if (!host.idcProgId.empty()) {
        lines.push_back("\"IDCProgID\"=" + regQuoted(host.idcProgId));
    }
    return crlfLines(lines);
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\r\n";
    }
    return out;
}

std::string macrosScript(const std::vector<std::pair<std::string, std::string>>& macros) {
    // The checksum is a fixed text, not worked out from the lines that follow.
    std::vector<std::string> lines{"#CRC 12345", "; a test script", "[SCRIPT]", "Name=Test",
                                   "",           "[MACROS]"};
    // Pairs are written in the order given, and a repeated key stays as two lines.
    for (const auto& [key, value] : macros) {
        lines.push_back(key + "=" + value);
    }
    lines.push_back("");
    lines.push_back("[STATES]");
    lines.push_back("Start=Menu");
    return crlfLines(lines);
}

ServerInstallation::ServerInstallation(HostSpec host) : m_host(std::move(host)) {
    // The order matters: scriptFolder() builds on m_root, and the export has to name the finished
    // root. m_folder is declared first, so it already exists here and is removed last.
    m_root = joinPath(m_folder.path(), "server") + pathSeparator();
    fs::create_directories(scriptFolder());
    fs::create_directories(programFolder());
    m_registryText = registryExport(m_host, m_root);
}

std::unique_ptr<ServerInstallation> ServerInstallation::withSampleScripts(HostSpec host) {
    auto server = std::make_unique<ServerInstallation>(std::move(host));
    const fs::path samples = fs::path(samplesFolder()) / "Localize" / "Scripts";
    // Three conversations with three scripts each make the nine files, copied byte for byte. A
    // sample that cannot be read throws.
    for (int conversation = 1; conversation <= 3; ++conversation) {
        const ConversationScriptNames& names = conversationScriptNames(conversation);
        for (const char* name : {names.menu, names.message, names.setup}) {
            server->writeScript(name, fileBytes(samples / name));
        }
    }
    return server;
}

std::string ServerInstallation::scriptFolder() const {
    const std::string& sep = pathSeparator();
    // The folder depends on the host kind, so the same script name lands below "TuiResources" for
    // one and "Localize" for the other.
    return m_root + (m_host.sarvik ? "TuiResources" : "Localize") + sep + "Scripts" + sep;
}

void ServerInstallation::writeScript(const std::string& name, const std::string& bytes) const {
    putBytes(scriptPath(name), bytes);
}

std::string ServerInstallation::readScript(const std::string& name) const {
    return fileBytes(scriptPath(name));
}

void ServerInstallation::removeScript(const std::string& name) const {
    // Removing a script that is not there is no error.
    fs::remove(scriptPath(name));
}

std::shared_ptr<const RegistryBackend> ServerInstallation::registry() const {
    // The text is fixed at construction and parsed anew at each call, so forms can be made one
    // after another from the same installation.
    return RegFileRegistry::fromBytes(m_registryText);
}

std::string ServerInstallation::programFolder() const {
    // It lies beside the server folder, so what the program writes there does not mix with the
    // scripts.
    return joinPath(m_folder.path(), "program");
}

std::string samplesFolder() {
    return std::string(TESSARY_SOURCE_DIR) + "/samples";
}

// Members are initialised in the order of their declaration: dialogs comes before host, and both
// before ctx, which is handed them. Moving the declarations would pass on objects not yet built.
TestForm::TestForm(std::shared_ptr<const RegistryBackend> registry, std::string programFolder)
    : host(RegistryAPI(std::move(registry)), dialogs),
      ctx{{{editor, host, dialogs}, std::move(programFolder)}, lifetime} {}

void TestForm::setVersion(int a, int b, int c, int d, bool sarvik) {
    host.setHostVersion(makeHostVersion(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                        static_cast<std::int16_t>(c), static_cast<std::int16_t>(d),
                                        sarvik));
}

std::vector<RowView> rowsOf(const KeyMapGrid& grid) {
    std::vector<RowView> rows;
    for (const KeyMapRow& row : grid.dataRows()) {
        // All three fields are strings, so a swapped order would compile: RowView takes token,
        // keys, order, while LoadedRow starts with the keys.
        rows.push_back({row.ActionToken, row.KeyAssignment, row.Order});
    }
    return rows;
}

std::vector<std::string> tokensOf(const KeyMapGrid& grid) {
    std::vector<std::string> tokens;
    for (const KeyMapRow& row : grid.dataRows()) {
        tokens.push_back(row.ActionToken);
    }
    return tokens;
}

std::vector<std::string> ordersOf(const KeyMapGrid& grid) {
    std::vector<std::string> orders;
    for (const KeyMapRow& row : grid.dataRows()) {
        orders.push_back(row.Order);
    }
    return orders;
}

void loadRows(KeymapContext& ctx, int tab, const std::vector<LoadedRow>& rows) {
    // The rows have to be added between the begin and finish calls, since sorting and choosing the
    // current row need the complete grid.
    beginGridLoad(ctx.editor.grid(tab));
    for (const LoadedRow& r : rows) {
        AddKeyToGrid(ctx, tab, r.keys, r.order, r.action, r.token);
    }
    finishLoadedGrid(ctx, tab);
}

}  // namespace tessary::test
