#pragma once
// What the writers of the key map tabs share: the loop over a grid's rows, the quoted value of a
// derived key list, the keys the server reserves, the check phase of one grid, and the guard
// around the setup script.

#include <string>
#include <utility>
#include <vector>

#include "host/procedure_report.h"
#include "keymap/key_map_grid.h"
#include "keymap/menu_rules.h"
#include "keymap/writers.h"
#include "platform/text_case.h"

namespace tessary {

struct KeymapContext;

// Keys the server's menus reserve for their own use: a legacy server needs them in its lists of
// keys to ignore, and every terminate-playback list starts with them.
inline constexpr const char* kReservedKeys = "ABCD";

// A derived key list as the server reads it: a blank, then the list in double quotes.
std::string quoted(const std::string& text);

// Runs one grid's menu rules as a statement of `procedure` and shows the refusal; false when
// refused. A grid whose tab the window does not offer is not checked (true).
bool checkGrid(KeymapContext& ctx, const char* procedure, MenuCheck (*check)(const KeyMapGrid&),
               int gridIndex);

// What the rows of a grid leave for the writes that follow them.
struct RowsWritten {
    std::vector<std::string> keys;  // each row's key without its blanks, for the derived lists
    bool sectionOpened = false;     // the documents got an entry of this grid
};

// Every data row of the grid, each one statement of the procedure: its entry in the documents
// (when they are wanted) under `documentName`, then `writeRow(row, token, key)` with the token in
// upper case and the key as the scripts take it.
template <class WriteRow>
RowsWritten writeRows(const KeyMapGrid& grid, const char* documentName, SaveOutput& out,
                      const ProcedureReport& report, WriteRow&& writeRow) {
    RowsWritten written;
    for (int r = 1; r < grid.rows(); ++r) {
        report.run([&] {
            const KeyMapRow& row = grid.row(r);
            written.keys.push_back(trimBlanks(row.KeyAssignment));
            const std::string token = toUpperAscii(row.ActionToken);
            const std::string key = keyValue(row.KeyAssignment);
            if (out.documents) {
                out.documents->ConstructKeyDocument(token, key, documentName,
                                                    !written.sectionOpened);
                written.sectionOpened = true;
            }
            writeRow(row, token, key);
        });
    }
    return written;
}

// Ends the grid's section of the documents, as one statement of the procedure. A grid without rows
// opened none: it gets an empty section, so that the document stays well-formed.
void endDocumentSection(SaveOutput& out, const char* documentName, const RowsWritten& rows,
                        const ProcedureReport& report);

// The setup script to read or write, or "" when there is none: on servers without the Setup tab,
// and when the script is gone, which is reported.
std::string usableSetupScript(KeymapContext& ctx);
// The message both give when the setup script is not there.
void reportMissingSetupScript(KeymapContext& ctx, const std::string& path);

}  // namespace tessary
