#pragma once
// The loaders: each fills its grids (or the setup options) from the scripts of the current script
// set. A script is read from disk once per load (once per loader call, or once for all loaders
// given the same ScriptReads), so a change on disk is seen by the next load. Failures are
// reported the way the main window reports them; a loader goes on.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keymap/action_catalogue.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/profile_section.h"

namespace tessary {

struct KeymapContext;
class ProcedureReport;
class ScriptReads;

// Section of the scripts that holds every key the program reads and writes.
inline constexpr const char* kMacrosSection = "MACROS";

// Grid 0 from the menu script (rows from 4.3.0.13 on only on such hosts).
void LoadMainMenuKeyMapInfo(KeymapContext& ctx, ScriptReads* reads = nullptr);
// Grid 5 from the menu script.
void LoadGlobalsKeyMapInfo(KeymapContext& ctx, ScriptReads* reads = nullptr);
// Grids 1 to 3 from `file`, or from the message script when `file` is empty.
void LoadVCRKeyMapInfo(KeymapContext& ctx, const std::string& file, ScriptReads* reads = nullptr);
// Grid 4 from `file`, or from the message script when `file` is empty.
void LoadAfterMessageKeyMapInfo(KeymapContext& ctx, const std::string& file,
                                ScriptReads* reads = nullptr);
// The eight setup options from the setup script, when the Setup tab is offered.
void LoadSetupInfo(KeymapContext& ctx, ScriptReads* reads = nullptr);

// One load's reads of the scripts: each path is read once and that same copy handed out, so one
// load of every tab reads each script once although several loaders share a script. A later load
// with reads of its own sees the disk again.
class ScriptReads {
public:
    // Every script read through `files`.
    explicit ScriptReads(FileSystem& files = systemFileSystem()) : m_files(&files) {}
    ScriptReads(const ScriptReads&) = delete;
    ScriptReads& operator=(const ScriptReads&) = delete;

    std::shared_ptr<const ProfileText> read(const std::string& path);
    bool holds(const std::string& path) const {
        const auto* script = find(path);
        return script != nullptr && *script != nullptr;
    }
    // The text read() hands out for `path` from now on, instead of the disk's: for the fuzz
    // targets, which load many texts a second.
    void provide(const std::string& path, std::shared_ptr<const ProfileText> text);
    // The [MACROS] keys of `script`, found once for all the loaders that read it.
    const SectionKeys& macros(const std::shared_ptr<const ProfileText>& script);
    // What `host` offers, asked once for all the loaders of the load.
    OfferedActions& offered(const HostEnvironment& host);
    // A script that could not be read is reported by the first loader only: the others of the
    // load find why here (null while none failed).
    void noteUnreadable(const std::string& path, std::string why);
    const std::string* unreadable(const std::string& path) const;
    FileSystem& files() const { return *m_files; }

private:
    FileSystem* m_files;
    std::shared_ptr<const ProfileText>* find(const std::string& path);
    const std::shared_ptr<const ProfileText>* find(const std::string& path) const;

    // A load reads a few scripts: a list is quicker to search than a tree is to build.
    std::vector<std::pair<std::string, std::shared_ptr<const ProfileText>>> m_scripts;
    // Each with the text it points into, which it keeps alive.
    std::vector<std::pair<std::shared_ptr<const ProfileText>, std::unique_ptr<SectionKeys>>>
        m_macros;
    std::optional<OfferedActions> m_offered;
    std::vector<std::pair<std::string, std::string>> m_unreadable;  // path, why
};

// What `host` offers: through `reads` when given, else into `own`.
OfferedActions& offeredActions(const HostEnvironment& host, ScriptReads* reads,
                               std::optional<OfferedActions>& own);

// The [MACROS] keys of `script`: through `reads` when given, else into `own`.
const SectionKeys& macrosKeys(const std::shared_ptr<const ProfileText>& script, ScriptReads* reads,
                              std::unique_ptr<SectionKeys>& own);

// The Order cell of the catalogue's entry at `index`, from a script's [MACROS] keys.
using StoredOrder = std::string_view (*)(std::size_t index, const SectionKeys& macros);

// Appends to the grid a row for each action of `menu` that the host offers, in the catalogue's
// order, with its keys from `macros` and its Order as `order` finds it; a row that fails is
// reported through `report` and the next one is added all the same.
void addCatalogueRows(KeymapContext& ctx, const ProcedureReport& report, int gridIndex,
                      KeyMenu menu, const SectionKeys& macros, ScriptReads* reads,
                      StoredOrder order);

// Whether the script is there: a script these reads already hold was there when it was read, and
// that copy is the one the load goes on with.
bool scriptExists(const std::string& path, const ScriptReads* reads);

// Why these bytes are neither loaded nor written as a script (UTF-16, a NUL byte), for the
// message that names the script; empty when they may be.
std::string scriptBytesRefusal(const std::string& bytes);

// The whole script as the server's profile reader sees it, through `reads` when given, else from
// disk now (the system's file system). A file that exists but cannot be read is a Failure (75)
// naming the reason.
std::shared_ptr<const ProfileText> readScript(const std::string& path,
                                              ScriptReads* reads = nullptr);
// scriptExists and readScript at once: null when the script is not there, a Failure as readScript
// gives it when it is there but cannot be read. The file is read first and looked for only when
// that fails, so a load does not look each script up twice.
std::shared_ptr<const ProfileText> readScriptIfThere(const std::string& path,
                                                     ScriptReads* reads = nullptr);

// readScriptIfThere for a loader: a script that cannot be read is reported through `report` once
// per load, and each grid it leaves empty is told why (the grid's load problem). False then.
// True with a null script when it is not there.
bool readScriptForGrids(KeymapContext& ctx, const ProcedureReport& report, const std::string& path,
                        ScriptReads* reads, std::initializer_list<int> grids,
                        std::shared_ptr<const ProfileText>& script);

}  // namespace tessary
