#pragma once
// What a language switch does to the key maps of the main window. Unsaved edits survive it: while
// changes are pending, or a key box holds a key not yet in its grid, the rows stay as they are and
// only their action names and the descriptions are looked up again in the new language; with
// nothing edited every tab is reloaded from the scripts.

namespace tessary {

struct FormContext;
class SidePanels;

// Replaces the Action cell of every data row of grids 0 to 5 by the text of its token's action in
// the current language and on this host (the goto actions have other names below 4.2.0.37). A row
// whose token names no action keeps its text. Keys, orders, the order of the rows, the current
// rows, the setup options and the pending-changes flag stay as they are.
void relabelGridActions(FormContext& ctx);

// The key map step of the main window's caption procedure: relabelGridActions while something is
// edited, the side panels keeping the keys in their boxes; otherwise autoInitEditorState (tabs and
// menus offered by version, every tab reloaded, the panels following their grids).
void autoInitKeyMaps(FormContext& ctx, SidePanels& panels);

}  // namespace tessary
