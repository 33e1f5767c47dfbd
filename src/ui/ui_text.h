#pragma once
// A text of the current language, for a window.

#include <QString>

#include "i18n/localize.h"

namespace tessary {

inline QString uiText(long id) {
    return QString::fromStdString(mymyLoadString(id));
}

}  // namespace tessary
