#include "host/procedure_report.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"

namespace tessary {

ProcedureReport ProcedureReport::withStringPrefix(Dialogs& dialogs, long prefixId,
                                                  std::string procedure, Owner owner) {
    return ProcedureReport(dialogs, prefixId, {}, std::move(procedure), std::move(owner));
}

ProcedureReport ProcedureReport::withFixedPrefix(Dialogs& dialogs, std::string prefix,
                                                 std::string procedure, Owner owner) {
    // Id 0 marks the prefix as fixed, so text() takes m_prefix and looks nothing up.
    return ProcedureReport(dialogs, 0, std::move(prefix), std::move(procedure), std::move(owner));
}

ProcedureReport ProcedureReport::ofMainWindow(Dialogs& dialogs, std::string procedure) {
    return withStringPrefix(dialogs, ids::kErrorNumberPrefix, std::move(procedure),
                            Owner::form("frmMain"));
}

std::string ProcedureReport::text(const Failure& failure) const {
    // The prefix is looked up when the failure happens, so it follows a language switch.
    const std::string prefix = m_prefixId != 0 ? mymyLoadString(m_prefixId) : m_prefix;
    return failureText(prefix, failure, m_procedure, m_owner);
}

// The Dialogs object is held by pointer and must outlive the report.
void ProcedureReport::show(const Failure& failure) const {
    m_dialogs->fail(text(failure));
}

}  // namespace tessary
