#pragma once
// What the key map documents and the user guide generator need to know of the editor. The editor
// fills one in for each save or menu command; nothing here is kept between them.

#include <functional>
#include <string>

#include "platform/files.h"

namespace tessary {

class Dialogs;
class ProcessLauncher;

struct DocumentContext {
    std::string appFolder;  // the program folder, without a trailing separator
    std::string xmlPath;    // appFolder + "/XMLKeyMap.XML", held by the editor
    int conversation = 1;   // the selected custom conversation: 1, 2 or 3
    bool isSarvik = false;
    std::string versionText;  // as the server reports it, e.g. "5.0(1.120)"
    // bIsVersionGreaterThanOrEqualTo of the running server; when unset every threshold counts as
    // not reached.
    std::function<bool(int, int, int, int)> versionAtLeast;
    bool generateHelp = false;  // "Generate key map HTML document" ticked
    Dialogs* dialogs = nullptr;
    FileSystem* files = &systemFileSystem();  // every document read and written through it
    ProcessLauncher* launcher = nullptr;      // for the user guide generator
    // The current language's text of a string id; when unset, the built-in English table.
    std::function<std::string(long)> loadString;

    bool atLeast(int major, int minor, int release, int build) const {
        return versionAtLeast && versionAtLeast(major, minor, release, build);
    }
    std::string text(long id) const;
    // "Error <n> (<description>) in procedure <procedure> of Form frmMain", shown with OK.
    void reportFailure(long number, const std::string& description,
                       const std::string& procedure) const;
    // A failure of the documents: shown as an error with OK.
    void inform(const std::string& message) const;
};

// The default XML document path of a program folder.
std::string xmlKeyMapPath(const std::string& appFolder);

}  // namespace tessary
