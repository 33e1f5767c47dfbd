#pragma once
// A procedure catches its own failures: each statement that fails is reported in a message box and
// the procedure goes on with the next one. This keeps that pattern in one place.

#include <string>
#include <utility>

#include "platform/dialogs.h"
#include "platform/failure.h"

namespace tessary {

class ProcedureReport {
public:
    // The prefix is the current language's text of `prefixId` at the moment of the report.
    static ProcedureReport withStringPrefix(Dialogs& dialogs, long prefixId, std::string procedure,
                                            Owner owner);
    // A fixed prefix such as "Error " or "(error):".
    static ProcedureReport withFixedPrefix(Dialogs& dialogs, std::string prefix,
                                           std::string procedure, Owner owner);
    // The usual one: ids::kErrorNumberPrefix ("Error ") and "of Form frmMain".
    static ProcedureReport ofMainWindow(Dialogs& dialogs, std::string procedure);

    // Runs one statement. A failure is shown and false returned; the caller goes on.
    template <class Statement>
    bool run(Statement&& statement) const {
        return runStatement([this](const Failure& failure) { show(failure); },
                            std::forward<Statement>(statement));
    }

    void show(const Failure& failure) const;
    std::string text(const Failure& failure) const;

private:
    ProcedureReport(Dialogs& dialogs, long prefixId, std::string prefix, std::string procedure,
                    Owner owner)
        : m_dialogs(&dialogs),
          m_prefixId(prefixId),
          m_prefix(std::move(prefix)),
          m_procedure(std::move(procedure)),
          m_owner(std::move(owner)) {}

    Dialogs* m_dialogs;
    long m_prefixId;  // 0: m_prefix is used as it is
    std::string m_prefix;
    std::string m_procedure;
    Owner m_owner;
};

}  // namespace tessary
