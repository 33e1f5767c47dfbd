#pragma once
// A server installation in a temporary folder for the command line program, and the program run
// on it as a process: the sample server of samples/, or a small installation of the tests.
// On Linux the program reads the installation's registry export (--registry); on Windows the
// installation's keys are imported into the system registry for the fixture's life.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/server_installation.h"

namespace tessary::test {

// Which registry view the keys go to on Windows (a 32-bit server on a 64-bit system writes its
// keys into the 32-bit view).
enum class RegistryView { Native, Wow64_32 };

class CliServer {
public:
    // A copy of samples/ (scripts, templates, stock scripts), with its program folder there too.
    static std::unique_ptr<CliServer> sample();
    // A small installation of that host with the sample scripts, or without any.
    static std::unique_ptr<CliServer> small(HostSpec host, bool withScripts = true,
                                            RegistryView view = RegistryView::Native);
    ~CliServer();
    CliServer(const CliServer&) = delete;
    CliServer& operator=(const CliServer&) = delete;

    // The program with the installation's options before `args`.
    ProgramRun run(const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& env = {}) const;

    // The whole command line of run(): the installation's options, then `args`.
    std::vector<std::string> arguments(const std::vector<std::string>& args) const;

    const std::string& root() const { return m_root; }
    const std::string& programFolder() const { return m_programFolder; }
    std::string scriptFolder() const;
    std::string readScript(const std::string& name) const;
    void writeScript(const std::string& name, const std::string& bytes) const;
    // Every file under the installation's folder (program folder included) and its bytes, by
    // path relative to it: what a command must leave alone.
    std::map<std::string, std::string> files() const;
    // A file for the test's own use (key map files), outside the installation.
    std::string scratchPath(const std::string& name) const;

private:
    CliServer() = default;
    void installRegistry(RegistryView view);

    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<TempFolder> m_scratch;
    std::unique_ptr<ServerInstallation> m_small;
    bool m_sarvik = false;
    std::string m_root;  // ends with a separator
    std::string m_programFolder;
    std::string m_registryFile;
    bool m_registryImported = false;
};

// A whole file's bytes, and a file made of them.
std::string slurp(const std::filesystem::path& path);
void spill(const std::filesystem::path& path, const std::string& bytes);

// The command line program of this build.
std::string cliProgram();

// The text with every "#CRC" line's value taken out: the value is seeded by the time of the save.
std::string withoutChecksumValues(const std::string& script);

}  // namespace tessary::test
