#pragma once
// The journals the next start must refuse whole, planted in a server's script folder: one table
// for the start of the window's procedures and for the command line's.

#include <string>
#include <vector>

#include "platform/file_set.h"

namespace tessary::test {

struct PlantedJournal {
    const char* name;
    std::string text;
    bool foreignOwner = false;  // the journal belongs to another user
};

// `folder` is the script folder (ending with a separator), `outside` a folder beside the server
// holding src.txt and dst.txt. The temporary files named exist, as a planter would leave them:
// `.Macros_MenuAlternate_Custom.cdh.tmp-abcdef` and `.notes.txt.tmp-abcdef` in the folder.
inline std::vector<PlantedJournal> plantedJournals(const std::string& folder,
                                                   const std::string& outside) {
    const std::string menu = folder + "Macros_MenuAlternate_Custom.cdh";
    const std::string tmp = folder + ".Macros_MenuAlternate_Custom.cdh.tmp-abcdef";
    return {
        {"absolute paths outside", journalText({{outside + "/src.txt", outside + "/dst.txt"}})},
        {"relative paths", journalText({{"victim/src.txt", "victim/dst.txt"}})},
        {"a .. path", journalText({{folder + "../.x.cdh.tmp-abcdef", folder + "../x.cdh"}})},
        {"the journal itself", journalText({{tmp, folder + "Tessary.journal"}})},
        {"a target outside the nine names",
         journalText({{folder + ".notes.txt.tmp-abcdef", folder + "notes.txt"}})},
        {"a source that is no temporary file",
         journalText({{folder + "SubMsgPlay_Alternate_Custom.cde", menu}})},
        {"garbage", "#!/bin/sh\nrm -rf /\n"},
        {"truncated", journalText({{tmp, menu}}).substr(0, 35)},
        {"a foreign owner", journalText({{tmp, menu}}), true},
    };
}

}  // namespace tessary::test
