#pragma once
// The main window's start-up: host detection, the host-dependent tabs and menus, the script set
// of the selected custom conversation and the first load of every tab.

#include <functional>

namespace tessary {

struct FormContext;

// The start-up sequence. `frmMainAutoInit` is the window's caption procedure, which must end by
// calling autoInitEditorState; without one, autoInitEditorState runs alone. Returns false when the
// program ended on the way (unsupported host, missing install folder or script).
bool Form_Load(FormContext& ctx, const std::function<void()>& frmMainAutoInit = {});

// The part of the window's caption procedure that is state: tab 6 offered from 4.3.0.15 on, the
// internal deployment reset from 4.2.0.1 on, then LoadKeyMapInfo.
void autoInitEditorState(FormContext& ctx);

// Computes the script set of the selected custom conversation and checks that its scripts exist.
// Returns false when the program ended because one is missing.
bool LoadScriptPaths(FormContext& ctx);

// Loads every tab from the current script set: main menu, message header/body/footer, after
// message menu, globals, setup, in this order.
void LoadKeyMapInfo(FormContext& ctx);

}  // namespace tessary
