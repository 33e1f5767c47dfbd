#pragma once
// Small server installations in a temporary folder: a registry export naming the folder, and the
// conversation scripts. Also the main window's state and fakes, ready to run its procedures.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_environment.h"
#include "host/program_lifetime.h"
#include "keymap/key_map_editor.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "session/form_context.h"
#include "support/recording_program_lifetime.h"
#include "support/scripted_dialogs.h"

namespace tessary::test {

// A fresh folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }  // ends without a separator

private:
    std::string m_path;
};

// What the registry says about a host.
struct HostSpec {
    bool sarvik = false;
    int major = 7, minor = 0, release = 0, build = 1;
    bool hasInstallPath = true;  // "Root Path" / "InstalledFolderPath" present
    std::string idcProgId = "MeridaneDsExchange.MeridaneIDCExchange.1";  // "" : no value

    static HostSpec orlune(int a, int b, int c, int d) { return {false, a, b, c, d}; }
    static HostSpec sarvikHost(int a, int b, int c, int d) { return {true, a, b, c, d}; }
};

// The registry export (REGEDIT4) of a host whose install folder is `installFolder`.
std::string registryExport(const HostSpec& host, const std::string& installFolder);
// "\\" and "\"" escaped for a string value of an export.
std::string regQuoted(const std::string& text);

// Lines joined with CR LF, a CR LF after the last.
std::string crlfLines(const std::vector<std::string>& lines);
// A script with a "#CRC" line, a comment and a [MACROS] section of `key=value` lines (values as
// they are given, e.g. " \"1\"").
std::string macrosScript(const std::vector<std::pair<std::string, std::string>>& macros);

class ServerInstallation {
public:
    // An empty installation of the host: the registry export and an empty script folder.
    explicit ServerInstallation(HostSpec host = {});
    // The same with the nine scripts of samples/ in its script folder.
    static std::unique_ptr<ServerInstallation> withSampleScripts(HostSpec host = {});

    const HostSpec& host() const { return m_host; }
    // The install folder the registry names, ending with a separator.
    const std::string& root() const { return m_root; }
    // Where the server keeps its conversation scripts, ending with a separator.
    std::string scriptFolder() const;
    std::string scriptPath(const std::string& name) const { return scriptFolder() + name; }

    void writeScript(const std::string& name, const std::string& bytes) const;
    std::string readScript(const std::string& name) const;
    void removeScript(const std::string& name) const;

    const std::string& registryText() const { return m_registryText; }
    std::shared_ptr<const RegistryBackend> registry() const;
    // A folder of its own for the program (the XML document path goes there).
    std::string programFolder() const;

private:
    TempFolder m_folder;
    HostSpec m_host;
    std::string m_root;
    std::string m_registryText;
};

// The sample installation's source folder (samples/ of the source tree).
std::string samplesFolder();

// The main window's state with scripted message boxes and a recorded program end.
class TestForm {
public:
    explicit TestForm(std::shared_ptr<const RegistryBackend> registry,
                      std::string programFolder = {});
    explicit TestForm(const ServerInstallation& server)
        : TestForm(server.registry(), server.programFolder()) {}
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;

    // A host of that version without running the start-up sequence (registry as given).
    void setVersion(int a, int b, int c, int d, bool sarvik = false);
    // The message boxes shown so far (texts only).
    std::vector<std::string> texts() const { return dialogs.texts(); }

    ScriptedDialogs dialogs;
    RecordingProgramLifetime lifetime;
    KeyMapEditor editor;
    HostEnvironment host;
    FormContext ctx;
};

// The rows of a grid as (token, keys, order) triples, in grid order.
struct RowView {
    std::string token, keys, order;
    bool operator==(const RowView&) const = default;
};
std::vector<RowView> rowsOf(const KeyMapGrid& grid);
std::vector<std::string> tokensOf(const KeyMapGrid& grid);
std::vector<std::string> ordersOf(const KeyMapGrid& grid);

// A row as a loader adds it to a grid.
struct LoadedRow {
    std::string keys, order, action, token;
};
// Fills a grid by hand as a loader does: menu grids are sorted by their stored places and row 1
// is current.
void loadRows(KeymapContext& ctx, int tab, const std::vector<LoadedRow>& rows);

}  // namespace tessary::test
