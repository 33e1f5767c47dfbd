/*
 * Keeps the state of the side panels in step with the key map grids and turns clicks, typing and
 * focus changes into edits of grid cells. Row data reaches a panel through
 * gridKeyMap_AfterRowColChange; typed keys go back to the grid only through validateKeyBox, and
 * the voicing only through chkDontVoiceAction_Click. The setters notify only when a value differs,
 * so showing the same row twice stays quiet. Since the voicing handler writes into the grid's
 * current row, the grid has to make a row current before its panel is shown.
 */
#include "keymap/side_panel.h"

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "keymap/key_rules.h"
#include "keymap/keymap_context.h"
#include "platform/failure.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// These are looked for anywhere in a token, so one containing "RESET_VOLUME" matches through
// "_VOLUME". The leading underscore matters: a token that begins with "PAUSE" does not match.
constexpr const char* kSingleKeyParts[] = {"_SLOWDOWN", "_SPEEDUP", "_VOLUME", "_PAUSE"};

// Checks before the callers cast to std::size_t, where -1 would become a huge index. Valid tabs
// run from 0 to kGridCount - 1.
int checkedTab(int tab) {
    if (tab < 0 || tab >= kGridCount) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
    return tab;
}

// The current row, or 0 when the grid has no data row to act on.
int currentDataRow(const KeyMapGrid& grid) {
    const int r = grid.currentRow();
    // rows() counts the header, so with rows() == 1 no index passes both tests and the result is
    // 0. The same holds for a current row left beyond the end.
    return r >= 1 && r < grid.rows() ? r : 0;
}

// An edit of the grid's current row.
EditSubject rowSubject(KeymapContext& ctx, EditKind kind, int tab) {
    const KeyMapGrid& grid = ctx.editor.grid(tab);
    const int r = currentDataRow(grid);
    if (r == 0) {
        // Without a data row the subject carries only the kind and the tab; reading row 0 would
        // name the header as the edited action.
        return EditSubject{kind, tab};
    }
    return EditSubject{kind, tab, grid.text(r, Column::ActionToken), grid.text(r, Column::Action)};
}

// The validation of the key box. `refusalKeepsFocus` is false for the second run after the focus
// has gone, where a refusal can only be shown.
bool validateKeyBox(SidePanels& panels, int tab, bool refusalKeepsFocus) {
    KeymapContext& ctx = panels.context();
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "txtKeyAssignment_Validate");
    std::string keys;
    // `keys` receives the text to store, which may differ from the box text by blanks at its ends.
    // It is used only once the text has been accepted.
    if (!isAcceptableKeyText(panels.panel(tab).keyText, &keys)) {
        ctx.dialogs.warn(mymyLoadString(ids::kRefusedKeys));
        if (refusalKeepsFocus) {
            // The tab comes forward before the focus is asked for, because a key box on a hidden
            // tab cannot take it.
            report.run([&] { panels.bringForwardKeepingKey(tab); });
            panels.requestKeyBoxFocus(tab);
        }
        // Returning before the EditScope below is opened means that a refusal leaves no edit
        // behind.
        return false;
    }
    // The key and the voicing an empty key switches off are one step.
    KeyMapEditor::EditScope edit(ctx.editor, rowSubject(ctx, EditKind::Key, tab));
    report.run([&] {
        KeyMapGrid& grid = ctx.editor.grid(tab);
        // The grid has not acted on the click yet, so its current row is still the row the box
        // was showing. Without a data row there is nothing to write (row 0 is the header).
        const int r = currentDataRow(grid);
        // An unchanged key is neither written nor marked, so the second validation, after the
        // focus has gone, adds no change of its own. The comparison uses the raw cell: a stored "5
        // " is rewritten as "5" and counts as a change.
        if (r != 0 && grid.text(r, Column::KeyAssignment) != keys) {
            grid.setText(r, Column::KeyAssignment, keys);
            // Not every edit of the box types a character; the key changed all the same.
            ctx.editor.markChanged();
        }
    });
    if (keys.empty()) {
        // An action without a key is never voiced.
        report.run([&] { panels.setDontVoiceTicked(tab, true); });
    }
    return true;
}

// The panel shows the grid's current row; a grid left without rows leaves no key to write back.
void showCurrentRow(SidePanels& panels, int tab) {
    const KeyMapGrid& grid = panels.context().editor.grid(tab);
    // With the key text emptied, holdsTypedKey compares two empty strings and returns false, so
    // commitTypedKey finds nothing to write.
    if (currentDataRow(grid) == 0) {
        panels.setKeyText(tab, "");
        panels.setDescription(tab, "");
        return;
    }
    gridKeyMap_AfterRowColChange(panels, tab, grid.currentRow());
}

}  // namespace

bool isSingleKeyToken(const std::string& token) {
    for (const char* part : kSingleKeyParts) {
        if (containsIgnoreCase(token, part)) {
            return true;
        }
    }
    return false;
}

// The first test accepts a part of the token, the second needs the whole: "MSGMENU_GOTO_FIRST"
// qualifies, while a longer token that merely contains "MENU_REPEAT" does not.
bool isNeverVoicedToken(const std::string& token) {
    return containsIgnoreCase(token, "_GOTO_") || equalsIgnoreCase(token, "MENU_REPEAT");
}

// A volume token gets 1 on an older host and 3 on a newer one, a pause token gets 1 on both, and
// "MENU_NEW" gets 2 and 3.
int keyBoxLengthLimit(const std::string& token, bool legacyHost) {
    if (legacyHost) {
        return isSingleKeyToken(token) ? 1 : 2;
    }
    return containsIgnoreCase(token, "_PAUSE") ? 1 : 3;
}

// The listener captures `this`, so the object must stay at its address for as long as it is
// registered.
SidePanels::SidePanels(KeymapContext& ctx) : m_ctx(&ctx) {
    m_editorListener = ctx.editor.addListener(
        [this](EditorChange what, int index) { onEditorChange(what, index); });
}

// Uses the context once more, which therefore has to outlive the panels. Left registered, the
// listener would call into a destroyed object.
SidePanels::~SidePanels() {
    m_ctx->editor.removeListener(m_editorListener);
}

// A loaded grid resets its panel, while a replaced grid keeps the panel and shows the current row
// in it. A tab change shows the new tab's row unless bringForwardKeepingKey caused it; m_keepShown
// is -1 at other times.
void SidePanels::onEditorChange(EditorChange what, int index) {
    if (what == EditorChange::GridLoaded && index >= 0 && index < kGridCount) {
        startAfresh(index);
    } else if (what == EditorChange::GridReplaced && index >= 0 && index < kGridCount) {
        showCurrentRow(*this, index);
    } else if (what == EditorChange::CurrentTab && index != m_keepShown) {
        // The index needs no range check here, since SSTab1_Click asks the editor for the current
        // tab and ignores one without a grid.
        SSTab1_Click(*this);
    }
}

const SidePanel& SidePanels::panel(int tab) const {
    return m_panels[static_cast<std::size_t>(checkedTab(tab))];
}

SidePanel& SidePanels::mutablePanel(int tab) {
    return m_panels[static_cast<std::size_t>(checkedTab(tab))];
}

// Bypasses the setters on purpose of effect: unticking through setDontVoiceTicked would run
// chkDontVoiceAction_Click, which could turn a freshly loaded "99999" into kOrderVoicedAgain.
void SidePanels::startAfresh(int tab) {
    SidePanel& p = mutablePanel(tab);
    const SidePanel fresh;
    // The whole panel is replaced before the first notification, so a listener that reads panel()
    // never meets a mix of old and new fields.
    const SidePanel before = std::exchange(p, fresh);
    const std::pair<bool, PanelChange> changes[] = {
        {before.keyText != fresh.keyText, PanelChange::KeyText},
        {before.keyMaxLength != fresh.keyMaxLength, PanelChange::KeyMaxLength},
        {before.dontVoiceTicked != fresh.dontVoiceTicked ||
             before.dontVoiceEnabled != fresh.dontVoiceEnabled,
         PanelChange::DontVoice},
        {before.spinnerEnabled != fresh.spinnerEnabled, PanelChange::Spinner},
        {before.description != fresh.description, PanelChange::Description},
    };
    for (const auto& [changed, what] : changes) {
        if (changed) {
            notify(what, tab);
        }
    }
}

void SidePanels::setKeyText(int tab, std::string text) {
    SidePanel& p = mutablePanel(tab);
    // An equal text ends here, so a listener that hands the same text back cannot start a loop.
    if (p.keyText != text) {
        p.keyText = std::move(text);
        notify(PanelChange::KeyText, tab);
    }
}

void SidePanels::setKeyMaxLength(int tab, int length) {
    SidePanel& p = mutablePanel(tab);
    if (p.keyMaxLength != length) {
        p.keyMaxLength = length;
        notify(PanelChange::KeyMaxLength, tab);
    }
}

void SidePanels::setDescription(int tab, std::string text) {
    SidePanel& p = mutablePanel(tab);
    if (p.description != text) {
        p.description = std::move(text);
        notify(PanelChange::Description, tab);
    }
}

void SidePanels::setDontVoiceTicked(int tab, bool ticked) {
    SidePanel& p = mutablePanel(tab);
    if (p.dontVoiceTicked == ticked) {
        return;
    }
    // The new state has to be stored before the handler is called, because
    // chkDontVoiceAction_Click reads the tick from the panel and takes no argument for it.
    p.dontVoiceTicked = ticked;
    notify(PanelChange::DontVoice, tab);
    chkDontVoiceAction_Click(*this, tab);
}

void SidePanels::setDontVoiceEnabled(int tab, bool enabled) {
    SidePanel& p = mutablePanel(tab);
    if (p.dontVoiceEnabled != enabled) {
        p.dontVoiceEnabled = enabled;
        notify(PanelChange::DontVoice, tab);
    }
}

void SidePanels::setSpinnerEnabled(int tab, bool enabled) {
    SidePanel& p = mutablePanel(tab);
    if (p.spinnerEnabled != enabled) {
        p.spinnerEnabled = enabled;
        notify(PanelChange::Spinner, tab);
    }
}

void SidePanels::requestKeyBoxFocus(int tab) {
    // No state records the request, so repeated calls notify each time.
    notify(PanelChange::FocusKeyBox, checkedTab(tab));
}

// Without m_keepShown, the tab change would reach SSTab1_Click and overwrite the refused text with
// the grid's key. The destructor of `keep` puts -1 back even when setCurrentTab throws; otherwise
// later visits to this tab would not refresh its panel.
void SidePanels::bringForwardKeepingKey(int tab) {
    struct Keep {
        int& shown;
        ~Keep() { shown = -1; }
    } keep{m_keepShown};
    // Must be set before setCurrentTab, whose change onEditorChange compares with it.
    m_keepShown = checkedTab(tab);
    m_ctx->editor.setCurrentTab(tab);
}

bool SidePanels::holdsTypedKey(int tab) const {
    const KeyMapGrid& grid = m_ctx->editor.grid(tab);
    const int r = currentDataRow(grid);
    const std::string key =
        r == 0 ? std::string() : trimBlanks(grid.text(r, Column::KeyAssignment));
    // With "5" in the grid, " 5 " in the box counts as nothing typed and "57" as a typed key.
    // Without a data row any text that is not blank counts.
    return trimBlanks(panel(tab).keyText) != key;
}

void gridKeyMap_BeforeRowColChange(SidePanels& panels, int tab, int newRow) {
    KeymapContext& ctx = panels.context();
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "gridKeyMap_BeforeRowColChange");
    report.run([&] {
        const KeyMapGrid& grid = ctx.editor.grid(tab);
        if (newRow < 1 || newRow >= grid.rows()) {
            return;
        }
        // A row with a blank action leaves the limit as it was, just as
        // gridKeyMap_AfterRowColChange leaves the whole panel.
        if (!trimBlanks(grid.text(newRow, Column::Action)).empty()) {
            panels.setKeyMaxLength(tab, keyBoxLengthLimit(grid.text(newRow, Column::ActionToken),
                                                          ctx.host.legacyHost()));
        }
    });
}

void gridKeyMap_AfterRowColChange(SidePanels& panels, int tab, int newRow) {
    KeymapContext& ctx = panels.context();
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "gridKeyMap_AfterRowColChange");
    KeyMapGrid* grid = nullptr;
    // The pointer is set inside the lambda, so a false result has to end the routine before `grid`
    // is used.
    if (!report.run([&] { grid = &ctx.editor.grid(tab); })) {
        return;
    }
    if (grid->rows() < 2 || newRow < 1 || newRow >= grid->rows()) {
        return;
    }
    if (trimBlanks(grid->text(newRow, Column::Action)).empty()) {
        return;  // the panel keeps what it showed
    }
    // The click effects below may re-sort the grid; the row is followed by its token.
    int row = newRow;
    // A copy, because it must still name the action after the grid has been sorted. The key text
    // is read next, while `row` is certain to be right.
    const std::string token = grid->text(row, Column::ActionToken);
    report.run([&] { panels.setKeyText(tab, trimBlanks(grid->text(row, Column::KeyAssignment))); });
    report.run([&] { panels.setDescription(tab, trimBlanks(FetchDescription(ctx, token))); });
    report.run([&] {
        // When the tick is already set its handler does not run, so the spinner is switched off
        // here as well.
        if (isNeverVoicedToken(token)) {
            panels.setDontVoiceTicked(tab, true);
            panels.setDontVoiceEnabled(tab, false);
            panels.setSpinnerEnabled(tab, false);
        } else {
            panels.setDontVoiceEnabled(tab, true);
            panels.setSpinnerEnabled(tab, true);
        }
        // A result below 1 means the token was not found; `row` then stays as it was.
        const int moved = grid->findRow(token, false);
        if (moved >= 1) {
            row = moved;
        }
    });
    report.run(
        [&] { panels.setKeyMaxLength(tab, keyBoxLengthLimit(token, ctx.host.legacyHost())); });
    report.run([&] {
        // The stored Order decides the final tick. Unticking also runs the click handler, but that
        // replaces only an Order equal to kOrderNotVoiced, so a row with place "12" does not get a
        // new one from it.
        if (trimBlanks(grid->text(row, Column::Order)) == kOrderNotVoiced) {
            panels.setDontVoiceTicked(tab, true);
            panels.setSpinnerEnabled(tab, false);
        } else {
            panels.setDontVoiceTicked(tab, false);
            panels.setSpinnerEnabled(tab, true);
        }
    });
    panels.requestKeyBoxFocus(tab);
}

// The grid moves between the two routines because the second can run chkDontVoiceAction_Click,
// which writes to the grid's current row. Going from row 2 to row 5 without moving first would
// rewrite the Order of row 2.
void selectGridRow(SidePanels& panels, int tab, int newRow) {
    KeyMapGrid& grid = panels.context().editor.grid(tab);
    if (newRow < 1 || newRow >= grid.rows()) {
        return;
    }
    gridKeyMap_BeforeRowColChange(panels, tab, newRow);
    grid.setCurrentRow(newRow);
    gridKeyMap_AfterRowColChange(panels, tab, newRow);
}

void SSTab1_Click(SidePanels& panels) {
    const KeyMapEditor& editor = panels.context().editor;
    const int tab = editor.currentTab();
    if (tab >= 0 && tab < kGridCount) {
        gridKeyMap_AfterRowColChange(panels, tab, editor.grid(tab).currentRow());
    }
}

void txtKeyAssignment_KeyPress(SidePanels& panels, int tab) {
    // Called only for its exception on a bad index; the pending change belongs to the whole
    // editor.
    checkedTab(tab);
    panels.context().editor.markChanged();
}

void txtKeyAssignment_TypingUndone(SidePanels& panels, int tab) {
    // With "5" in the grid, undoing "578" to "57" still marks a change, while undoing it to "5"
    // settles.
    if (panels.holdsTypedKey(tab)) {
        panels.context().editor.markChanged();
    } else {
        panels.context().editor.settlePendingChanges();
    }
}

bool txtKeyAssignment_Validate(SidePanels& panels, int tab) {
    return validateKeyBox(panels, tab, true);
}

void txtKeyAssignment_LostFocus(SidePanels& panels, int tab) {
    if (panels.context().editor.pendingChanges()) {
        validateKeyBox(panels, tab, false);
    }
}

bool commitTypedKey(SidePanels& panels) {
    const int tab = panels.context().editor.currentTab();
    // The range is tested first, as holdsTypedKey needs a grid. A tab without one has no typed
    // key, which counts as success.
    if (tab < 0 || tab >= kGridCount || !panels.holdsTypedKey(tab)) {
        return true;
    }
    return txtKeyAssignment_Validate(panels, tab);
}

// Ticking overwrites the row's place with kOrderNotVoiced. The old place is not kept, so unticking
// gives kOrderVoicedAgain instead of restoring it.
void chkDontVoiceAction_Click(SidePanels& panels, int tab) {
    KeymapContext& ctx = panels.context();
    KeyMapGrid& grid = ctx.editor.grid(tab);
    KeyMapEditor::EditScope edit(ctx.editor, rowSubject(ctx, EditKind::Voicing, tab));
    // Showing a row sets the box to the row's own state, which changes nothing stored; a row
    // whose Order the box rewrites (a never-voiced row not yet "99999") or that moves is a change.
    const std::vector<KeyMapRow> before = grid.dataRows();
    // Taken before SortGrid, so the writes below reach the row the box belongs to.
    const int r = currentDataRow(grid);
    if (panels.panel(tab).dontVoiceTicked) {
        if (r != 0) {
            grid.setText(r, Column::Order, kOrderNotVoiced);
        }
        panels.setSpinnerEnabled(tab, false);
    } else {
        panels.setSpinnerEnabled(tab, true);
        // Only the not-voiced mark is replaced; an Order that already holds a place survives the
        // untick.
        if (r != 0 && equalsIgnoreCase(grid.text(r, Column::Order), kOrderNotVoiced)) {
            grid.setText(r, Column::Order, kOrderVoicedAgain);
        }
    }
    SortGrid(ctx, tab);
    if (grid.dataRows() != before) {
        ctx.editor.markChanged();
    }
}

// Moves row 3 to 2, for example, and the current row goes with it, so repeated clicks carry the
// same action upwards. The first row and a grid without data rows both fail r > 1.
void UpDownMenuOrder_UpClick(SidePanels& panels, int tab) {
    KeymapContext& ctx = panels.context();
    KeyMapEditor::EditScope edit(ctx.editor, rowSubject(ctx, EditKind::Order, tab));
    ctx.editor.markChanged();
    KeyMapGrid& grid = ctx.editor.grid(tab);
    const int r = currentDataRow(grid);
    if (r > 1) {
        grid.moveRow(r, r - 1);
        grid.setCurrentRow(r - 1);
        SortGrid(ctx, tab);
    }
}

void UpDownMenuOrder_DownClick(SidePanels& panels, int tab) {
    KeymapContext& ctx = panels.context();
    KeyMapEditor::EditScope edit(ctx.editor, rowSubject(ctx, EditKind::Order, tab));
    ctx.editor.markChanged();
    KeyMapGrid& grid = ctx.editor.grid(tab);
    const int r = currentDataRow(grid);
    // The last data row is rows() - 1: with 5 rows, row 4 stays. Zero is excluded by name because
    // it would pass the second test and move the header.
    if (r != 0 && r < grid.rows() - 1) {
        grid.moveRow(r, r + 1);
        grid.setCurrentRow(r + 1);
        SortGrid(ctx, tab);
    }
}

// Marks a change even if the flag already had this value.
void chkGenerateHelp_Click(KeymapContext& ctx, bool ticked) {
    ctx.editor.setDocumentFlag(DocumentFlag::GenerateHelp, ticked);
    ctx.editor.markChanged();
}

void chkGeneratePDF_Click(KeymapContext& ctx, bool ticked) {
    ctx.editor.setDocumentFlag(DocumentFlag::GeneratePdf, ticked);
    ctx.editor.markChanged();
}

void setupCheckBox_Click(KeymapContext& ctx, SetupOption option, bool ticked) {
    EditSubject subject{EditKind::Setup, kSetupTab};
    subject.option = option;
    // The subject is moved from here, so the lines below use the `option` parameter.
    KeyMapEditor::EditScope edit(ctx.editor, std::move(subject));
    ctx.editor.setSetupTicked(option, ticked);
    ctx.editor.markChanged();
}

}  // namespace tessary
