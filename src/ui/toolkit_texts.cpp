#include "ui/toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "platform/locale_table.h"

namespace tessary {

namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool applyToolkitTexts(std::uint32_t languageId) {
    std::unique_ptr<QTranslator>& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const LocaleRow* row = findLocale(languageId);
    if (row == nullptr || *row->posixName == '\0') {
        return false;
    }
    const QLocale locale(QString::fromLatin1(row->posixName));
    if (locale.language() == QLocale::English) {
        return true;  // the toolkit's texts are English already
    }
    // A program shipped with its own Qt carries Qt's translations in its folder; otherwise they
    // are the system's, where Qt was installed.
    auto translator = std::make_unique<QTranslator>();
    const auto load = [&](const QString& folder) {
        return translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    };
    if (!load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) &&
        !load(QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

}  // namespace tessary
