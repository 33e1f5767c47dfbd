#include "ui/tab_page.h"

#include "ui/caption_fitting.h"

namespace tessary {

bool TabPage::ensureBuilt() {
    if (m_built) {
        return false;
    }
    buildControls();
    m_built = true;
    connectControls();
    if (m_captioned) {
        applyCaptionTexts();
        fitCaptionsUnder(this);
    }
    mirror();
    controlsMade();
    return true;
}

void TabPage::applyCaptions() {
    m_captioned = true;
    if (m_built) {
        applyCaptionTexts();
    }
}

}  // namespace tessary
