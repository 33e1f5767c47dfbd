#include "cli/key_map_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/host_environment.h"
#include "host/host_version.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/key_map_row.h"
#include "keymap/setup_options.h"
#include "platform/text_case.h"

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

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
        if (equalsIgnoreCase(name, tabInfo(t).name) || name == std::to_string(t)) {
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
    file.hostEdition = editionName(host.hostVersion());
    file.hostVersion = host.hostVersion().VersionText;
    file.conversation = editor.selectedConversation();
    for (int t = 0; t < kGridCount; ++t) {
        if (!editor.tabOffered(t)) {
            continue;
        }
        KeyMapFileTab tab{t, {}};
        for (const KeyMapRow& row : editor.grid(t).dataRows()) {
            const bool voiced = !isUnvoicedOrder(row.Order);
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
            if (row.voiced) {
                r["order"] = row.order;
            }
            rows.push_back(std::move(r));
        }
        tabs.push_back({{"tab", tabInfo(tab.tab).name}, {"rows", std::move(rows)}});
    }
    json setup = json::object();
    for (const KeyMapFileSetup& option : file.setup) {
        setup[option.key] = option.ticked;
    }
    json doc = {{"format", kKeyMapFormat},
                {"version", kKeyMapFormatVersion},
                {"host", {{"edition", file.hostEdition}, {"version", file.hostVersion}}},
                {"conversation", file.conversation},
                {"tabs", std::move(tabs)}};
    if (!file.setup.empty()) {
        doc["setup"] = std::move(setup);
    }
    // Script texts are single-byte text of the server's code page, not always UTF-8: such bytes
    // are kept readable instead of refusing the whole file.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string fileLocation(const std::string& file, int line, int column) {
    std::string where = file;
    if (line > 0) {
        where += ":" + std::to_string(line);
        if (column > 0) {
            where += ":" + std::to_string(column);
        }
    }
    return where + ": ";
}

namespace {

// Line and column (from 1) of the byte at `offset`.
std::pair<int, int> lineAndColumn(const std::string& text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Where the rows' tokens stand, in the order of the file: nlohmann's values keep no place, so
// each row's "token" member is looked for after the one before it.
class TokenPlaces {
public:
    explicit TokenPlaces(const std::string& text) : m_text(text) {}
    int lineOf(const std::string& token) {
        const std::string quoted = json(token).dump();
        for (std::size_t at = m_text.find("\"token\"", m_from); at != std::string::npos;
             at = m_text.find("\"token\"", at + 1)) {
            std::size_t v = m_text.find_first_not_of(" \t\r\n", at + 7);
            if (v == std::string::npos || m_text[v] != ':') {
                continue;
            }
            v = m_text.find_first_not_of(" \t\r\n", v + 1);
            if (v != std::string::npos && m_text.compare(v, quoted.size(), quoted) == 0) {
                m_from = v + quoted.size();
                return lineAndColumn(m_text, at).first;
            }
        }
        return 0;
    }

private:
    const std::string& m_text;
    std::size_t m_from = 0;
};

}  // namespace

std::optional<KeyMapFile> fromJson(const std::string& text, const std::string& fileName,
                                   std::vector<Finding>& findings) {
    bool failed = false;
    const auto report = [&](const char* code, long id, const std::string& detail, int line,
                            int column, const std::string& tab = {},
                            const std::string& token = {}) {
        Finding f;
        f.code = code;
        f.file = fileName;
        f.line = line;
        f.column = column;
        f.tab = tab;
        f.token = token;
        std::string row = tab.empty() ? "" : tab + ":" + token + ": ";
        f.message = fileLocation(fileName, line, column) + row + mymyLoadString(id) +
                    (detail.empty() ? "" : " (" + detail + ")");
        findings.push_back(std::move(f));
        failed = true;
    };
    // A NUL would end the text for many readers: what follows it must not go unseen.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        const auto [line, column] = lineAndColumn(text, nul);
        report(code::kFileInvalid, ids::kNulInFile, "", line, column);
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        const auto [line, column] = lineAndColumn(text, at);
        std::string why = e.what();
        if (const auto colon = why.rfind(": "); colon != std::string::npos) {
            why = why.substr(colon + 2);
        }
        report(code::kFileSyntax, ids::kFileNotJson, why, line, column);
        return std::nullopt;
    }
    const auto invalid = [&](const std::string& why, int line = 0, const std::string& tab = {},
                             const std::string& token = {}) {
        report(code::kFileInvalid, ids::kFileNotKeyMapFormat, why, line, 0, tab, token);
        return std::nullopt;
    };
    if (!doc.is_object()) {
        return invalid("not a JSON object");
    }
    if (!doc.contains("format") || !doc["format"].is_string() || doc["format"] != kKeyMapFormat) {
        return invalid(std::string("\"format\" is not \"") + kKeyMapFormat + "\"");
    }
    const json& versionValue = doc.contains("version") ? doc["version"] : json();
    if (!versionValue.is_number_integer() ||
        versionValue.get<long long>() != kKeyMapFormatVersion) {
        return invalid("format version " + versionValue.dump() + " is not supported");
    }
    KeyMapFile file;
    TokenPlaces places(text);
    try {
        if (const auto host = doc.find("host"); host != doc.end() && host->is_object()) {
            file.hostEdition = host->value("edition", std::string());
            file.hostVersion = host->value("version", std::string());
        }
        file.conversation = doc.value("conversation", 1);
        if (!doc.contains("tabs") || !doc["tabs"].is_array()) {
            return invalid("\"tabs\" is not a list");
        }
        std::vector<bool> seenTab(kGridCount, false);
        for (const json& t : doc["tabs"]) {
            if (!t.is_object() || !t.contains("tab") || !t["tab"].is_string() ||
                !t.contains("rows") || !t["rows"].is_array()) {
                return invalid("a tab is not {\"tab\": NAME, \"rows\": [...]}");
            }
            const std::string name = t["tab"].get<std::string>();
            const int index = tabFromName(name);
            if (index < 0) {
                return invalid("unknown tab \"" + name + "\"");
            }
            if (seenTab[static_cast<std::size_t>(index)]) {
                report(code::kDuplicateTab, ids::kDuplicateTab, "", 0, 0, tabInfo(index).name);
                continue;
            }
            seenTab[static_cast<std::size_t>(index)] = true;
            KeyMapFileTab tab{index, {}};
            for (const json& r : t["rows"]) {
                if (!r.is_object() || !r.contains("token") || !r["token"].is_string()) {
                    invalid("a row without a \"token\"", 0, tabInfo(index).name);
                    continue;
                }
                KeyMapFileRow row;
                row.token = r["token"].get<std::string>();
                row.line = places.lineOf(row.token);
                const std::string tabName = tabInfo(index).name;
                if (!r.contains("keys") || !r["keys"].is_string()) {
                    invalid("\"keys\" is not a text", row.line, tabName, row.token);
                    continue;
                }
                row.action = r.contains("action") && r["action"].is_string()
                                 ? r["action"].get<std::string>()
                                 : std::string();
                row.keys = r["keys"].get<std::string>();
                if (r.contains("voiced") && !r["voiced"].is_boolean()) {
                    invalid("\"voiced\" is not true or false", row.line, tabName, row.token);
                    continue;
                }
                row.voiced = r.value("voiced", true);
                if (row.voiced) {
                    const json& order = r.contains("order") ? r["order"] : json();
                    if (!order.is_number_integer() || order.get<long long>() < 0 ||
                        order.get<long long>() > kLargestOrder) {
                        report(code::kOrderOutOfRange, ids::kOrderOutOfRange, order.dump(),
                               row.line, 0, tabName, row.token);
                        continue;
                    }
                    row.order = static_cast<int>(order.get<long long>());
                }
                const bool twice = std::any_of(
                    tab.rows.begin(), tab.rows.end(),
                    [&](const auto& other) { return equalsIgnoreCase(other.token, row.token); });
                if (twice) {
                    report(code::kDuplicateToken, ids::kDuplicateToken, "", row.line, 0, tabName,
                           row.token);
                    continue;
                }
                tab.rows.push_back(std::move(row));
            }
            file.tabs.push_back(std::move(tab));
        }
        if (const auto setup = doc.find("setup"); setup != doc.end()) {
            if (!setup->is_object()) {
                return invalid("\"setup\" is not an object");
            }
            for (const auto& [key, ticked] : setup->items()) {
                if (!ticked.is_boolean()) {
                    invalid("setup:" + key + " is not true or false");
                    continue;
                }
                file.setup.push_back({key, ticked.get<bool>()});
            }
        }
    } catch (const json::exception& e) {
        return invalid(e.what());
    }
    if (failed) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> readKeyMapBytes(const std::string& path,
                                           std::vector<Finding>& findings) {
    const auto report = [&](const char* code, long id, const std::string& detail) {
        Finding f;
        f.code = code;
        f.file = path;
        f.message =
            fileLocation(path, 0, 0) + mymyLoadString(id) + (detail.empty() ? "" : ": " + detail);
        findings.push_back(std::move(f));
        return std::nullopt;
    };
#ifdef _WIN32
    const auto wide = windows::toWidePath(path);
    std::FILE* in = wide ? _wfopen(wide->c_str(), L"rb") : nullptr;
#else
    std::FILE* in = std::fopen(path.c_str(), "rb");
#endif
    if (in == nullptr) {
        return report(code::kFileUnreadable, ids::kKeyMapFileUnreadable, std::strerror(errno));
    }
    std::string bytes;
    char buffer[65536];
    bool tooLarge = false;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        if (bytes.size() + n > kKeyMapFileLimit) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, n);
    }
    const bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    if (tooLarge) {
        return report(code::kFileTooLarge, ids::kFileTooLarge, "");
    }
    if (readFailed) {
        return report(code::kFileUnreadable, ids::kKeyMapFileUnreadable, "read error");
    }
    return bytes;
}

}  // namespace tessary::cli
