#include "ui/language_fonts.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "i18n/fonts.h"
#include "i18n/localize.h"
#include "platform/failure.h"
#include "ui/toolkit_texts.h"

namespace tessary {

namespace {

// The family a control had before a language face replaced it; given back when the next language
// has no face of its own, so that switching back does not leave the east Asian face behind.
constexpr const char* kDesignFamily = "tessaryDesignFontFamily";

}  // namespace

void SetControlFont(QWidget* control, std::uint32_t languageId) {
    if (control == nullptr) {
        return;
    }
    const LanguageFont language = languageFont(languageId);
    const QString face = QString::fromUtf8(language.faceName);
    QFont font = control->font();
    if (!face.isEmpty()) {
        if (!control->property(kDesignFamily).isValid()) {
            control->setProperty(kDesignFamily, font.family());
        }
        font.setFamily(face);
    } else {
        const QVariant design = control->property(kDesignFamily);
        if (!design.isValid()) {
            return;  // the control keeps the font it has
        }
        font.setFamily(design.toString());
        control->setProperty(kDesignFamily, QVariant());
    }
    control->setFont(font);
}

void SetFormFont(QWidget* window, std::uint32_t languageId) {
    if (window == nullptr) {
        return;
    }
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    // Every face is noted before any is changed: a control inherits its container's new face at
    // once, and would note that one as its own.
    if (*languageFont(languageId).faceName != '\0') {
        for (QWidget* control : controls) {
            if (!control->property(kDesignFamily).isValid()) {
                control->setProperty(kDesignFamily, control->font().family());
            }
        }
    }
    for (const QPointer<QWidget> control : controls) {
        // A control that refuses its font keeps the one it has.
        ignoringFailures([&] {
            if (control) {
                SetControlFont(control, languageId);
            }
        });
    }
}

void installLanguageFontHook(LanguageState& languages) {
    languages.applyFonts = [&languages] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            SetFormFont(window, languages.lngLanguageID);
        }
        applyToolkitTexts(languages.lngLanguageID);
    };
}

}  // namespace tessary
