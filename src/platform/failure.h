#pragma once
// Failures inside a procedure are caught there and reported, then the procedure goes on with its
// next statement. A failure carries the number and description the report shows.

#include <stdexcept>
#include <string>
#include <utility>

namespace tessary {

class Failure : public std::runtime_error {
public:
    Failure(long number, std::string description)
        : std::runtime_error(description),
          m_number(number),
          m_description(std::move(description)) {}
    long number() const { return m_number; }
    const std::string& description() const { return m_description; }

private:
    long m_number;
    std::string m_description;
};

// Failure numbers the program raises itself; the report shows them as they are.
namespace failures {
inline constexpr long InvalidProcedureCall = 5;  // "Invalid procedure call or argument"
inline constexpr long Overflow = 6;              // a value does not fit its 16-bit field
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;  // an index past a grid, tab or row
inline constexpr long FileNotFound = 53;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathFileAccessError = 75;
inline constexpr long ControlArrayElementMissing = 340;  // "Control array element does not exist"
inline constexpr long UnsupportedValueType = 1001;       // registry query of an unknown type
}  // namespace failures

// Where a procedure lives, for the closing text of its report.
struct Owner {
    static Owner form(std::string name) { return {"Form " + std::move(name)}; }
    static Owner module(std::string name) { return {"Module " + std::move(name)}; }
    std::string text;  // "Form frmMain", "Module OrluneVersion"
};

// "<prefix><number> (<description>) in procedure <procedure> of <owner>"
std::string failureText(const std::string& prefix, long number, const std::string& description,
                        const std::string& procedure, const Owner& owner);
std::string failureText(const std::string& prefix, const Failure& failure,
                        const std::string& procedure, const Owner& owner);

// Turns any exception into the Failure the report shows (std::exception text as description).
Failure asFailure(const std::exception& e);

// Runs one statement of a procedure. When it fails, `onFailure` is given the failure and false
// comes back; either way the procedure goes on with its next statement. ProcedureReport::run is
// the usual `onFailure`: it shows the failure in a message box.
template <class OnFailure, class Statement>
bool runStatement(OnFailure&& onFailure, Statement&& statement) {
    try {
        std::forward<Statement>(statement)();
        return true;
    } catch (const std::exception& e) {
        std::forward<OnFailure>(onFailure)(asFailure(e));
        return false;
    }
}

// For the few procedures that ignore their failures silently.
template <class Statement>
bool ignoringFailures(Statement&& statement) {
    return runStatement([](const Failure&) {}, std::forward<Statement>(statement));
}

}  // namespace tessary
