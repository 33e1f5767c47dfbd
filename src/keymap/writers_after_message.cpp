// Grid 4: the after message menu, with the return-receipt keys that follow its actions, in the
// message script.

#include "keymap/key_rules.h"
#include "keymap/keymap_context.h"
#include "keymap/writers_common.h"

namespace tessary {

namespace {

// Says where the text of a script entry comes from: Key and Order take it from the grid row, while
// Disabled and NotVoiced are constants that ignore the row.
enum class Value {
    Key,        // the row's key value
    Order,      // the row's order value
    Disabled,   // two double quotes: the key is switched off
    NotVoiced,  // "99999": never spoken, whatever the Order cell holds
};

struct Written {
    const char* key;
    Value value;
};

// One grid action and the script entries its row produces. The array has four slots; those left
// out of an initializer are zeroed, and that null key is what stops the writer's loop. A full
// list, such as the one for MSGMENU_REPLY, ends with the array instead, so a fifth entry needs a
// larger array.
struct AfterMessageAction {
    const char* token;
    Written keys[4];  // in the order written; a null key ends the list
};

// A reply on a return receipt resends the message, and the fax action plays the original: the
// server keeps those receipt keys in step with the menu's own.
// clang-format off
constexpr AfterMessageAction kActions[] = {
    {"MSGMENU_REPLAY", {{"MSGMENU_REPLAY", Value::Key}, {"ORDINAL_MSGMENU_REPLAY", Value::Order}}},
    {"MSGMENU_SAVE", {{"MSGMENU_SAVE", Value::Key}, {"ORDINAL_MSGMENU_SAVE", Value::Order}}},
    {"MSGMENU_DELETE", {{"MSGMENU_DELETE", Value::Key}, {"ORDINAL_MSGMENU_DELETE", Value::Order}}},
    {"MSGMENU_REPLY", {{"MSGMENU_REPLY", Value::Key}, {"ORDINAL_MSGMENU_REPLY", Value::Order}, {"RECEIPT_RESEND", Value::Key}, {"ORDINAL_RECEIPT_RESEND", Value::Order}}},
    {"MSGMENU_FORWARD", {{"MSGMENU_FORWARD", Value::Key}, {"ORDINAL_MSGMENU_FORWARD", Value::Order}}},
    {"MSGMENU_MARK_NEW", {{"MSGMENU_MARK_NEW", Value::Key}, {"ORDINAL_MSGMENU_MARK_NEW", Value::Order}}},
    {"MSGMENU_PREVIOUS", {{"MSGMENU_PREVIOUS", Value::Key}, {"ORDINAL_MSGMENU_PREVIOUS", Value::Order}}},
    {"MSGMENU_FAX", {{"MSGMENU_FAX", Value::Key}, {"ORDINAL_MSGMENU_FAX", Value::Order}, {"RECEIPT_PLAY_ORIGINAL_MSG", Value::Key}, {"ORDINAL_RECEIPT_PLAY_ORIGINAL_MSG", Value::Order}}},
    {"MSGMENU_PROPERTIES", {{"MSGMENU_PROPERTIES", Value::Key}, {"ORDINAL_MSGMENU_PROPERTIES", Value::Order}}},
    {"MSGMENU_NEXT", {{"MSGMENU_NEXT", Value::Key}, {"ORDINAL_MSGMENU_NEXT", Value::Order}}},
    {"MSGMENU_OPERATOR", {{"MSGMENU_OPERATOR", Value::Key}, {"ORDINAL_MSGMENU_OPERATOR", Value::Order}, {"MSGMENU_HELP", Value::Disabled}, {"ORDINAL_MSGMENU_HELP", Value::NotVoiced}}},
    {"MSGMENU_REPLY_ALL", {{"MSGMENU_REPLY_ALL", Value::Key}, {"ORDINAL_MSGMENU_REPLY_ALL", Value::Order}}},
    {"MSGMENU_LIVE_REPLY", {{"MSGMENU_LIVE_REPLY", Value::Key}, {"ORDINAL_MSGMENU_LIVE_REPLY", Value::Order}}},
    {"MSGMENU_EXIT", {{"MSGMENU_EXIT", Value::Key}, {"ORDINAL_MSGMENU_EXIT", Value::Order}}},
    {"MSGMENU_GOTO_ENABLE", {{"MSGMENU_GOTO_ENABLE", Value::Key}, {"ORDINAL_MSGMENU_GOTO_ENABLE", Value::NotVoiced}}},
    {"MSGMENU_GOTO_JUMPBACK", {{"MSGMENU_GOTO_JUMPBACK", Value::Key}, {"ORDINAL_MSGMENU_GOTO_JUMPBACK", Value::NotVoiced}, {"ORDINAL_MSGMENU_GOTO_PREVIOUS", Value::NotVoiced}}},
    {"MSGMENU_GOTO_JUMPFORWARD", {{"MSGMENU_GOTO_JUMPFORWARD", Value::Key}, {"ORDINAL_MSGMENU_GOTO_JUMPFORWARD", Value::NotVoiced}}},
    {"MSGMENU_TOGGLE_URGENCY", {{"MSGMENU_TOGGLE_URGENCY", Value::Key}, {"ORDINAL_MSGMENU_TOGGLE_URGENCY", Value::Order}}},
    {"MSGMENU_GOTO_FIRST", {{"MSGMENU_GOTO_FIRST", Value::Key}, {"ORDINAL_MSGMENU_GOTO_FIRST", Value::Order}}},
    {"MSGMENU_GOTO_LAST", {{"MSGMENU_GOTO_LAST", Value::Key}, {"ORDINAL_MSGMENU_GOTO_LAST", Value::Order}}},
    {"MSGMENU_INSTANT_MESSAGE", {{"MSGMENU_INSTANT_MESSAGE", Value::Key}, {"ORDINAL_MSGMENU_INSTANT_MESSAGE", Value::Order}}},
    {"MSGMENU_TRANSCRIBE", {{"MSGMENU_TRANSCRIBE", Value::Key}, {"ORDINAL_MSGMENU_TRANSCRIBE", Value::Order}}},
    {"MSGMENU_FORWARD_MSG_NO_INTROS", {{"MSGMENU_FORWARD_MSG_NO_INTROS", Value::Key}, {"ORDINAL_MSGMENU_FORWARD_MSG_NO_INTROS", Value::Order}}},
};
// clang-format on

constexpr const char* kDocumentName = "After Message Menu";
// Shared by the check and the write phase, so that failures in either are reported under one
// procedure name.
constexpr const char* kProcedure = "SaveAfterMessageKeyInfo";

// Finds the table entry for a token, or null when the table has none. The comparison is
// case-sensitive and relies on writeRows handing over the token in upper case.
const AfterMessageAction* findAction(const std::string& token) {
    for (const AfterMessageAction& action : kActions) {
        if (token == action.token) {
            return &action;
        }
    }
    return nullptr;
}

}  // namespace

// checkGrid shows the refusal itself, so a caller only has to stop on false. For a tab the window
// does not offer it returns true without running the rules.
bool checkAfterMessageKeyInfo(KeymapContext& ctx) {
    return checkGrid(ctx, kProcedure, checkAfterMessageRules, kAfterMessageTab);
}

// Works in three steps whose order matters: the rows first, because they fill rows.keys; then the
// key lists derived from those keys; last the end of the document section, which needs to know
// whether a row opened it. It runs no menu rules of its own, so checkAfterMessageKeyInfo has to
// come first.
void writeAfterMessageKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, kProcedure);
    const KeyMapGrid& grid = ctx.editor.grid(kAfterMessageTab);
    const std::string script = ctx.editor.scriptSet().messageScript;
    const RowsWritten rows =
        writeRows(grid, kDocumentName, out, report,
                  [&](const KeyMapRow& row, const std::string& token, const std::string& key) {
                      const AfterMessageAction* action = findAction(token);
                      // A token outside the table writes nothing to the script. By now writeRows
                      // has already collected the row's key and made its document entry, so that
                      // key still counts in the derived lists below.
                      if (!action) {
                          return;
                      }
                      // A MSGMENU_REPLY row with key 4 and order 3 writes four entries:
                      // MSGMENU_REPLY and RECEIPT_RESEND both get a blank and "4" in quotes, and
                      // their two ORDINAL_ entries both get a blank and 3.
                      for (const Written& w : action->keys) {
                          if (!w.key) {
                              break;
                          }
                          switch (w.value) {
                              case Value::Key:
                                  // The key arrives already quoted by keyValue; quoting it here
                                  // would double the quotes. The order below is still the raw cell
                                  // and gets its leading blank from orderValue.
                                  out.scripts.write(script, w.key, key);
                                  break;
                              case Value::Order:
                                  out.scripts.write(script, w.key, orderValue(row.Order));
                                  break;
                              case Value::Disabled:
                                  // Reached through the MSGMENU_OPERATOR row, which switches
                                  // MSGMENU_HELP off whatever key the operator action itself has.
                                  out.scripts.write(script, w.key, kDisabledKey);
                                  break;
                              case Value::NotVoiced:
                                  out.scripts.write(script, w.key, kNotVoicedOrder);
                                  break;
                          }
                      }
                  });
    // The derived lists form a single statement of the procedure: a failure part way skips the
    // remaining lists, but the document section is still ended afterwards.
    report.run([&] {
        const std::string keyList = buildKeyList(rows.keys);
        const bool legacy = ctx.host.legacyHost();
        // A newer host gets an empty quoted list rather than no entry, so that a list already in
        // the script is replaced. The same value serves the menu and the receipt entry.
        const std::string inactive = legacy ? quoted(strGetInactiveKeys(keyList)) : kEmptyKeyValue;
        out.scripts.write(script, "MSGMENU_INACTIVE_KEYS", inactive);
        out.scripts.write(script, "RECEIPT_INACTIVE_KEYS", inactive);
        // A legacy server keeps its own list of receipt keys that end playback.
        if (!legacy) {
            out.scripts.write(script, "RECEIPT_TERMINATE_PLAYBACK_KEYS", kEmptyKeyValue);
        }
        out.scripts.write(script, "MSGMENU_SHORTCUT_IGNORE_KEYS",
                          legacy ? quoted(kReservedKeys) : kEmptyKeyValue);
        out.scripts.write(script, "MSGMENU_DOUBLE_KEYS",
                          legacy ? quoted(strGetDoubleKeys(keyList)) : kEmptyKeyValue);
        out.scripts.write(script, "MSGMENU_EXTENDED_DOUBLE_KEYS",
                          legacy ? quoted(strGetExtendedDoubleKeys(keyList)) : kEmptyKeyValue);
    });
    // Called even when the grid had no rows, since that is when the empty section is added;
    // without documents it returns at once.
    endDocumentSection(out, kDocumentName, rows, report);
}

// Stops before out is touched when the check refuses. Saving several grids together calls the two
// phases separately, because a later grid's refusal could not take back edits already added here.
bool SaveAfterMessageKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkAfterMessageKeyInfo(ctx)) {
        return false;
    }
    writeAfterMessageKeyInfo(ctx, out);
    return true;
}

}  // namespace tessary
