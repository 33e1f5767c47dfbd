#pragma once
// The loaders: each fills its grids (or the setup options) from the scripts of the current script
// set. A script is read from disk once per load (once per loader call, or once for all loaders
// while a ScriptReadScope is open), so a change on disk is seen by the next load. Failures are
// reported the way the main window reports them; a loader goes on.

#include <map>
#include <memory>
#include <string>

#include "platform/profile.h"

namespace tessary {

struct FormContext;

// Section of the scripts that holds every key the program reads and writes.
inline constexpr const char* kMacrosSection = "MACROS";

// Grid 0 from the menu script (rows from 4.3.0.13 on only on such hosts).
void LoadMainMenuKeyMapInfo(FormContext& ctx);
// Grid 5 from the menu script.
void LoadGlobalsKeyMapInfo(FormContext& ctx);
// Grids 1 to 3 from `file`, or from the message script when `file` is empty.
void LoadVCRKeyMapInfo(FormContext& ctx, const std::string& file);
// Grid 4 from `file`, or from the message script when `file` is empty.
void LoadAfterMessageKeyMapInfo(FormContext& ctx, const std::string& file);
// The eight setup options from the setup script, when the Setup tab is offered.
void LoadSetupInfo(FormContext& ctx);

// The whole script as the server's profile reader sees it. A file that exists but cannot be read
// is a Failure (75) naming the reason.
std::shared_ptr<const ProfileText> readScript(const std::string& path);

// While one is open, readScript reads each path once and hands out that same copy: one load of
// every tab reads each script once, although several loaders share a script. Scopes nest; the
// outermost one decides.
class ScriptReadScope {
public:
    ScriptReadScope();
    ~ScriptReadScope();
    ScriptReadScope(const ScriptReadScope&) = delete;
    ScriptReadScope& operator=(const ScriptReadScope&) = delete;

private:
    std::map<std::string, std::shared_ptr<const ProfileText>> m_scripts;
    ScriptReadScope* m_outer;
    friend std::shared_ptr<const ProfileText> readScript(const std::string& path);
};

}  // namespace tessary
