#include "cli/cli_server.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/server_lock.h"

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace tessary::test {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

#ifdef _WIN32
// The Wine or Windows registry tool, for the keys of an installation.
int regTool(const std::vector<std::string>& args) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::string reg = windows::toUtf8(system) + "\\reg.exe";
    return runProgram(reg, args).status;
}

// Both views are cleared because an import may have gone to either. Deleting a key that is not
// there fails, and that status is ignored.
void removeServerKeys() {
    for (const char* view : {"/reg:64", "/reg:32"}) {
        for (const char* key : {"HKLM\\SOFTWARE\\Meridane", "HKLM\\SOFTWARE\\Quenmar Systems"}) {
            regTool({"delete", key, "/f", view});
        }
    }
}
#endif

}  // namespace

std::string cliProgram() {
#ifdef _WIN32
    // The tests run from the build's tests folder; the program is built one folder up.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return (fs::path(self).parent_path().parent_path() / "tessary-cli.exe").string();
#else
    return TESSARY_CLI_PROGRAM;
#endif
}

std::unique_ptr<CliServer> CliServer::sample() {
    std::unique_ptr<CliServer> server(new CliServer);
    server->m_folder = std::make_unique<TempFolder>();
    server->m_scratch = std::make_unique<TempFolder>();
    const fs::path root = fs::path(server->m_folder->path()) / "orlune";
    fs::copy(samplesFolder(), root, fs::copy_options::recursive);
    server->m_root = root.string() + pathSeparator();
    server->m_programFolder = root.string();
    std::string registry = slurp(root / "registry.reg");
    const std::string placeholder = "\"/opt/orlune/\"";
    // m_root must be set by now. If the sample lacks the placeholder, replace() throws
    // std::out_of_range, so the fixture fails here and not later with a wrong path.
    registry.replace(registry.find(placeholder), placeholder.size(), regQuoted(server->m_root));
    fs::remove(root / "registry.reg");
    // The export is kept in the scratch folder, so files() does not list it as part of the
    // installation.
    server->m_registryFile = (fs::path(server->m_scratch->path()) / "registry.reg").string();
    spill(server->m_registryFile, registry);
    server->installRegistry(RegistryView::Native);
    return server;
}

std::unique_ptr<CliServer> CliServer::small(HostSpec host, bool withScripts, RegistryView view) {
    std::unique_ptr<CliServer> server(new CliServer);
    server->m_sarvik = host.sarvik;
    server->m_small = withScripts ? ServerInstallation::withSampleScripts(host)
                                  : std::make_unique<ServerInstallation>(host);
    server->m_scratch = std::make_unique<TempFolder>();
    server->m_root = server->m_small->root();
    server->m_programFolder = server->m_small->programFolder();
    server->m_registryFile = (fs::path(server->m_scratch->path()) / "registry.reg").string();
    spill(server->m_registryFile, server->m_small->registryText());
    server->installRegistry(view);
    return server;
}

void CliServer::installRegistry([[maybe_unused]] RegistryView view) {
#ifdef _WIN32
    // Keys left in the view that is not imported into could still lead the program to a server.
    removeServerKeys();
    // The native view is the program's own: the 32-bit view for a 32-bit build.
    constexpr const char* native = sizeof(void*) == 8 ? "/reg:64" : "/reg:32";
    regTool({"import", m_registryFile, view == RegistryView::Wow64_32 ? "/reg:32" : native});
    m_registryImported = true;
#endif
}

CliServer::~CliServer() {
#ifdef _WIN32
    if (m_registryImported) {
        removeServerKeys();
    }
#endif
}

std::vector<std::string> CliServer::arguments(const std::vector<std::string>& args) const {
    std::vector<std::string> all;
#ifndef _WIN32
    all = {"--registry", m_registryFile};
#endif
    all.push_back("--program-folder");
    all.push_back(m_programFolder);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

ProgramRun CliServer::run(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env) const {
    return runProgram(cliProgram(), arguments(args), env);
}

std::string CliServer::scriptFolder() const {
    return m_root + (m_sarvik ? "TuiResources" : "Localize") + pathSeparator() + "Scripts" +
           pathSeparator();
}

std::string CliServer::readScript(const std::string& name) const {
    return slurp(scriptFolder() + name);
}

void CliServer::writeScript(const std::string& name, const std::string& bytes) const {
    spill(scriptFolder() + name, bytes);
}

std::map<std::string, std::string> CliServer::files() const {
    std::map<std::string, std::string> found;
    for (const fs::path& top : {fs::path(m_root), fs::path(m_programFolder)}) {
        if (!fs::exists(top)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            // A lock file holds nothing: a writer that took the lock and was refused leaves it.
            if (entry.path().filename() == kLockFileName) {
                continue;
            }
            const std::string key = entry.path().string();
            found[key] = entry.is_regular_file() ? slurp(entry.path()) : "<folder>";
        }
    }
    return found;
}

std::string CliServer::scratchPath(const std::string& name) const {
    return (fs::path(m_scratch->path()) / name).string();
}

// Leading spaces go with the value: "  #CRC 12" becomes "#CRC". Each line comes out with a
// newline, even a last one that had none, so compare two results of this function, not a result
// with raw text.
std::string withoutChecksumValues(const std::string& script) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, 4, "#CRC") == 0) {
            line = "#CRC";
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace tessary::test
