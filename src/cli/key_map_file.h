#pragma once
// The key map file: one custom conversation's key map as JSON, for version control and for
// carrying a key map to other servers. The format is documented in the README ("Key map files");
// a reader refuses a format name or version it does not know.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_result.h"
#include "keymap/key_map_editor.h"

namespace tessary {
class HostEnvironment;
}

namespace tessary::cli {

inline constexpr const char* kKeyMapFormat = "tessary-keymap";
inline constexpr int kKeyMapFormatVersion = 1;
// A key map file is a few kilobytes; a larger one is refused before it is read whole.
inline constexpr std::size_t kKeyMapFileLimit = std::size_t{16} << 20;
// The largest spoken order a file may give (99999 means not spoken).
inline constexpr long long kLargestOrder = 99998;

// The key map tab of a name (or of its number 0-5), or -1.
int tabFromName(const std::string& name);

struct KeyMapFileRow {
    std::string token;
    std::string action;  // for the reader; ignored when applied
    std::string keys;
    int order = 0;  // place in the spoken menu; ignored for unvoiced rows
    bool voiced = true;
    int line = 0;  // where the row's token stands in the file, from 1; 0 when not known
};

struct KeyMapFileTab {
    int tab = 0;
    std::vector<KeyMapFileRow> rows;
};

struct KeyMapFileSetup {
    std::string key;  // the option's key in the setup script, e.g. "MAIN_GREETINGS"
    bool ticked = false;
};

struct KeyMapFile {
    std::string hostEdition;  // "Orlune" or "Orlune Sarvik"
    std::string hostVersion;  // as the server gives it, "7.0(0.1)"
    int conversation = 1;
    std::vector<KeyMapFileTab> tabs;     // only the tabs the server offers
    std::vector<KeyMapFileSetup> setup;  // empty on servers without the Setup tab
};

// Whether an Order cell means the action is not spoken.
bool isUnvoicedOrder(const std::string& order);

// The key map the editor holds, as loaded or edited.
KeyMapFile captureKeyMap(const KeyMapEditor& editor, const HostEnvironment& host);

std::string toJson(const KeyMapFile& file);
// The file's content, or nothing with the reason it cannot be taken in `findings` (errors, each
// naming `fileName`, the line and column where known, and the tab and token of a row).
std::optional<KeyMapFile> fromJson(const std::string& text, const std::string& fileName,
                                   std::vector<Finding>& findings);

// The bytes of a key map file of at most kKeyMapFileLimit bytes; nothing, with the finding, for a
// larger or unreadable one.
std::optional<std::string> readKeyMapBytes(const std::string& path, std::vector<Finding>& findings);

// "FILE:LINE:COLUMN: " (the parts known) before a message about a key map file.
std::string fileLocation(const std::string& file, int line, int column);

}  // namespace tessary::cli
