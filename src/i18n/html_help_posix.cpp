#include "i18n/html_help.h"

namespace tessary {

// Compiled help needs the Windows viewer; elsewhere help pages open in a program of their own.
HtmlHelpViewer* systemHtmlHelpViewer() {
    return nullptr;
}

}  // namespace tessary
