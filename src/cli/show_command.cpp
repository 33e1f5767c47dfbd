// show and export: the key map as loaded, for people (text), programs (JSON) and spreadsheets.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/key_map_file.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/setup_options.h"
#include "platform/files.h"

namespace tessary::cli {

namespace {

// A field is left bare unless it holds a comma, a quote or a line break. Otherwise it is wrapped
// in quotes and each quote inside is doubled, so a"b,c becomes "a""b,c" and still reads back as
// one column.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Text already at or over the width comes back whole, never cut. The comparison also guards the
// subtraction, which is unsigned and would wrap to a huge count for longer text.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

void showText(const KeyMapFile& file, std::ostream& out) {
    for (const KeyMapFileTab& tab : file.tabs) {
        out << mymyLoadString(tabInfo(tab.tab).captionId) << " (" << tabInfo(tab.tab).name << ")\n";
        // The starting widths are the lengths of the headings "token" and "action", so a tab with
        // short values or no rows still lines up under its heading.
        std::size_t tokenWidth = 5, actionWidth = 6;
        for (const KeyMapFileRow& row : tab.rows) {
            tokenWidth = std::max(tokenWidth, row.token.size());
            actionWidth = std::max(actionWidth, row.action.size());
        }
        out << "  " << padded("token", tokenWidth) << "  " << padded("action", actionWidth)
            << "  keys  order  voiced\n";
        for (const KeyMapFileRow& row : tab.rows) {
            // The keys and order columns use the fixed widths of their headings, 4 and 5, so
            // longer keys push the rest of that row to the right. A row that is not voiced shows
            // "-" in place of its order number.
            out << "  " << padded(row.token, tokenWidth) << "  " << padded(row.action, actionWidth)
                << "  " << padded(row.keys, 4) << "  "
                << padded(row.voiced ? std::to_string(row.order) : "-", 5) << "  "
                << (row.voiced ? "yes" : "no") << "\n";
        }
        out << "\n";
    }
    if (!file.setup.empty()) {
        out << mymyLoadString(tabInfo(kSetupTab).captionId) << " (" << tabInfo(kSetupTab).name
            << ")\n";
        for (const KeyMapFileSetup& option : file.setup) {
            out << "  " << padded(option.key, 30) << "  " << (option.ticked ? "on" : "off") << "\n";
        }
    }
}

void showCsv(const KeyMapFile& file, std::ostream& out) {
    out << "tab,token,action,keys,order,voiced\r\n";
    for (const KeyMapFileTab& tab : file.tabs) {
        for (const KeyMapFileRow& row : tab.rows) {
            // A row that is not voiced leaves the order column empty here, where the text table
            // prints "-".
            out << tabInfo(tab.tab).name << ',' << csvField(row.token) << ','
                << csvField(row.action) << ',' << csvField(row.keys) << ','
                << (row.voiced ? std::to_string(row.order) : "") << ','
                << (row.voiced ? "yes" : "no") << "\r\n";
        }
    }
    // A setup option is a row whose "voiced" column says whether subscribers are offered it.
    for (const KeyMapFileSetup& option : file.setup) {
        // The four commas after the key leave action, keys and order empty, which keeps these rows
        // at the six columns of the header.
        out << "setup," << csvField(option.key) << ",,,," << (option.ticked ? "yes" : "no")
            << "\r\n";
    }
}

}  // namespace

// In JSON mode the map goes into the result object and the format argument is not looked at;
// nothing is written to the output stream here.
int runShow(Installation& inst, ShowFormat format, Streams io) {
    const KeyMapFile file = captureKeyMap(inst.editor(), inst.host());
    io.result.unchanged = true;
    if (io.json) {
        // Parsing the text again nests the map in the result as an object rather than as one long
        // string.
        io.result.keyMap = nlohmann::json::parse(toJson(file));
        return kExitOk;
    }
    switch (format) {
        case ShowFormat::Text:
            showText(file, io.out);
            break;
        case ShowFormat::Json:
            io.out << toJson(file);
            break;
        case ShowFormat::Csv:
            showCsv(file, io.out);
            break;
    }
    io.out.flush();
    return kExitOk;
}

// A path of "-" means no file: the map goes into the result in JSON mode and to the output stream
// otherwise. With a real path the file is written in both modes, and the result does not carry the
// map.
int runExport(Installation& inst, const std::string& path, Streams io) {
    const std::string text = toJson(captureKeyMap(inst.editor(), inst.host()));
    io.result.unchanged = true;  // nothing of the server's is written
    if (path == "-" && io.json) {
        io.result.keyMap = nlohmann::json::parse(text);
        return kExitOk;
    }
    if (path == "-") {
        io.out << text << std::flush;
        return kExitOk;
    }
    if (const WriteResult r = replaceFile(path, text); !r) {
        inst.dialogs().inform(mymyLoadString(ids::kKeyMapFileNotWritten) + ": " +
                              r.named(path).text());
        return kExitWriteFailed;
    }
    return kExitOk;
}

}  // namespace tessary::cli
