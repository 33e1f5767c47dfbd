/*
 * Supplies the document code with texts, failure messages and the default XML path. A failure
 * report is put together from localized text and then takes the same route as a plain message,
 * which is dropped silently when no dialogs are set.
 */
#include "docs/document_context.h"

#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

std::string DocumentContext::text(long id) const {
    return loadString ? loadString(id) : builtinText(id);
}

void DocumentContext::reportFailure(long number, const std::string& description,
                                    const std::string& procedure) const {
    inform(failureText(text(ids::kErrorNumberPrefix), number, description, procedure,
                       Owner::form("frmMain")));
}

void DocumentContext::inform(const std::string& message) const {
    if (dialogs) {
        dialogs->fail(message);
    }
}

std::string xmlKeyMapPath(const std::string& appFolder) {
    return appFolder + pathSeparator() + "XMLKeyMap.XML";
}

}  // namespace tessary
