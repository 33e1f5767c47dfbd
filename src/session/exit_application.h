#pragma once
// Leaving the program.

namespace tessary {

struct FormContext;

// Asks first when changes are pending (ids::kPendingChangesOnExit); on No it returns false and
// the program goes on. Otherwise it closes the help viewer (ignoring any failure), ends the
// program through the program's lifetime service and returns true: the caller must stop at once.
bool ExitApplication(FormContext& ctx);

}  // namespace tessary
