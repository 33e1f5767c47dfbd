// The widget tests run inside one application on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // What the program remembers goes to a folder of this run, never to the user's settings; the
    // programs the tests start find it through XDG_CONFIG_HOME.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
#ifdef _WIN32
    // Offscreen on Windows, Qt takes its fonts from QT_QPA_FONTDIR and, with no family of the
    // system's there, falls back to the first it finds (DejaVu Math TeX Gyre of DejaVu's folder),
    // hinted fully: the face and the hinting of the Linux tests' font configuration instead, so
    // that the layout tests measure alike on both.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("DejaVu Sans")});
        font.setHintingPreference(QFont::PreferVerticalHinting);
        QApplication::setFont(font);
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
