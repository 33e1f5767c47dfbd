/*
 * Converts between the key map in the editor, the KeyMapFile structure and its JSON text.
 * Capturing reads the offered tabs and the setup options into the structure, writing turns that
 * into text, and reading checks the text and rebuilds the structure without touching the editor.
 * Writer and reader must agree on the field names and on which fields may be absent, so a change
 * to one needs the matching change in the other.
 */
#include "cli/key_map_file.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "host/host_environment.h"
#include "keymap/key_map_row.h"
#include "keymap/setup_options.h"
#include "platform/text_case.h"

namespace tessary::cli {

namespace {

using nlohmann::json;

int orderNumber(const std::string& cell) {
    const std::string text = trimBlanks(cell);
    int value = 0;
    // Parsing stops at the first character that is not part of the number, so "12 x" gives 12. An
    // empty, non-numeric or overflowing cell gives 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

}  // namespace

int tabFromName(const std::string& name) {
    for (int t = 0; t < kGridCount; ++t) {
        // A name matches in any case, a number only in its plain form: "Globals" and "5" both give
        // 5, while "05" gives -1.
        if (equalsIgnoreCase(name, kTabNames[t]) || name == std::to_string(t)) {
            return t;
        }
    }
    return -1;
}

bool isUnvoicedOrder(const std::string& order) {
    return trimBlanks(order) == kOrderNotVoiced;
}

KeyMapFile captureKeyMap(const KeyMapEditor& editor, const HostEnvironment& host) {
    KeyMapFile file;
    file.hostEdition = host.hostVersion().IsSarvik ? "Orlune Sarvik" : "Orlune";
    file.hostVersion = host.hostVersion().VersionText;
    file.conversation = editor.selectedConversation();
    for (int t = 0; t < kGridCount; ++t) {
        if (!editor.tabOffered(t)) {
            continue;
        }
        KeyMapFileTab tab{t, {}};
        for (const KeyMapRow& row : editor.grid(t).dataRows()) {
            const bool voiced = !isUnvoicedOrder(row.Order);
            // An unvoiced row is stored with order 0, so the mark in its cell is not parsed as a
            // number.
            tab.rows.push_back({row.ActionToken, row.Action, row.KeyAssignment,
                                voiced ? orderNumber(row.Order) : 0, voiced});
        }
        file.tabs.push_back(std::move(tab));
    }
    if (editor.tabOffered(kSetupTab)) {
        for (const SetupOptionInfo& info : setupOptionTable()) {
            file.setup.push_back({info.scriptKey, editor.setupTicked(info.option)});
        }
    }
    return file;
}

std::string toJson(const KeyMapFile& file) {
    json tabs = json::array();
    for (const KeyMapFileTab& tab : file.tabs) {
        json rows = json::array();
        for (const KeyMapFileRow& row : tab.rows) {
            json r = {{"token", row.token},
                      {"action", row.action},
                      {"keys", row.keys},
                      {"voiced", row.voiced}};
            // The order is written for voiced rows only, which is also the one case where fromJson
            // insists on it.
            if (row.voiced) {
                r["order"] = row.order;
            }
            rows.push_back(std::move(r));
        }
        tabs.push_back({{"tab", kTabNames[tab.tab]}, {"rows", std::move(rows)}});
    }
    json setup = json::object();
    // The JSON object keeps its keys sorted, so options appear in alphabetical order and not in
    // that of the setup table.
    for (const KeyMapFileSetup& option : file.setup) {
        setup[option.key] = option.ticked;
    }
    json doc = {{"format", kKeyMapFormat},
                {"version", kKeyMapFormatVersion},
                {"host", {{"edition", file.hostEdition}, {"version", file.hostVersion}}},
                {"conversation", file.conversation},
                {"tabs", std::move(tabs)}};
    // Without setup options the key is left out altogether, and the reader takes its absence as an
    // empty list.
    if (!file.setup.empty()) {
        doc["setup"] = std::move(setup);
    }
    // Script texts are single-byte text of the server's code page, not always UTF-8: such bytes
    // are kept readable instead of refusing the whole file.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<KeyMapFile> fromJson(const std::string& text, std::string* reason) {
    const auto fail = [&](std::string why) -> std::optional<KeyMapFile> {
        if (reason) {
            *reason = std::move(why);
        }
        return std::nullopt;
    };
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next test catches together with arrays and plain values.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return fail("not a JSON object");
    }
    // A missing required key or a value of the wrong type throws inside this block. The handler
    // turns that into a refusal with the library's own text, so a half-read file is not returned.
    try {
        if (doc.value("format", std::string()) != kKeyMapFormat) {
            return fail(std::string("\"format\" is not \"") + kKeyMapFormat + "\"");
        }
        // A file without a version reads as 0 and is refused like an unsupported one.
        const int version = doc.value("version", 0);
        if (version != kKeyMapFormatVersion) {
            return fail("format version " + std::to_string(version) + " is not supported");
        }
        KeyMapFile file;
        // The host details are optional and are not compared with the server here.
        if (const auto host = doc.find("host"); host != doc.end() && host->is_object()) {
            file.hostEdition = host->value("edition", std::string());
            file.hostVersion = host->value("version", std::string());
        }
        file.conversation = doc.value("conversation", 1);
        for (const json& t : doc.at("tabs")) {
            const std::string name = t.at("tab").get<std::string>();
            const int index = tabFromName(name);
            if (index < 0) {
                return fail("unknown tab \"" + name + "\"");
            }
            KeyMapFileTab tab{index, {}};
            for (const json& r : t.at("rows")) {
                KeyMapFileRow row;
                row.token = r.at("token").get<std::string>();
                row.action = r.value("action", std::string());
                row.keys = r.at("keys").get<std::string>();
                row.voiced = r.value("voiced", true);
                // Since voiced defaults to true, a row that gives neither voiced nor order is
                // refused; one with voiced false gets 0 whatever order it states.
                row.order = row.voiced ? r.at("order").get<int>() : 0;
                tab.rows.push_back(std::move(row));
            }
            file.tabs.push_back(std::move(tab));
        }
        if (const auto setup = doc.find("setup"); setup != doc.end()) {
            for (const auto& [key, ticked] : setup->items()) {
                // Only JSON true and false are taken; a text such as "on" throws and refuses the
                // file.
                file.setup.push_back({key, ticked.get<bool>()});
            }
        }
        return file;
    } catch (const json::exception& e) {
        return fail(e.what());
    }
}

}  // namespace tessary::cli
