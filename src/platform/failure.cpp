/*
 * Puts failures into the form a report shows: an exception becomes a Failure with number and
 * description, and failureText joins these with the procedure and its owner.
 */
#include "platform/failure.h"

#include <new>
#include <system_error>

namespace tessary {

std::string failureText(const std::string& prefix, long number, const std::string& description,
                        const std::string& procedure, const Owner& owner) {
    return prefix + std::to_string(number) + " (" + description + ") in procedure " + procedure +
           " of " + owner.text;
}

std::string failureText(const std::string& prefix, const Failure& failure,
                        const std::string& procedure, const Owner& owner) {
    return failureText(prefix, failure.number(), failure.description(), procedure, owner);
}

// Failure and std::system_error both derive from std::runtime_error, so the specific types are
// tried before the fallback, which keeps the what() text under the number for an invalid call.
Failure asFailure(const std::exception& e) {
    if (auto* f = dynamic_cast<const Failure*>(&e)) {
        return *f;
    }
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        return Failure(failures::OutOfMemory, "Out of memory");
    }
    if (auto* s = dynamic_cast<const std::system_error*>(&e)) {
        return Failure(failures::PathFileAccessError, s->code().message());
    }
    return Failure(failures::InvalidProcedureCall, e.what());
}

}  // namespace tessary
