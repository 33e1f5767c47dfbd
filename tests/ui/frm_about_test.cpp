// The About box: version text, captions, the language menu built once from the libraries of the
// program folder, and the language switch over every open window.

#include "i18n/string_ids.h"
#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include "i18n/localize.h"
#include "i18n/string_table.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/frm_about.h"
#include "ui/language_fonts.h"

namespace tessary::test {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QString builtin(long id) {
    return q(builtinText(id));
}

// A top-level window whose caption procedure the language switch must find by its name.
class ProbeWindow : public QWidget {
    Q_OBJECT
public:
    ProbeWindow() { setObjectName(QStringLiteral("frmProbe")); }

    int calls = 0;
    QString textSeen;  // a lookup made inside the procedure

public slots:
    void frmProbe_Auto_Init() {
        ++calls;
        textSeen = q(mymyLoadString(ids::kMainMenuTabCaption));
    }
};

// The language state points at a program folder of its own; the box is made as the main window
// makes it, on first use.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        state.programFolder = folder.path();
        state.programFileName = "Tessary";
        // The default language of the machine running the tests must not matter.
        state.lngLanguageID = 1033;
    }
    void TearDown() override { about.reset(); }

    void putLibrary(const std::string& name, const std::string& from) const {
        ASSERT_TRUE(
            copyFile(std::string(TESSARY_TEST_LANG_DIR) + "/" + from, joinPath(folder.path(), name))
                .ok)
            << from;
    }
    void putBothLibraries() const {
        putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
        putLibrary("Tessary_FRA.dll", "Tessary_FRA.dll");
    }
    frmAbout& open() {
        if (!about) {
            about = std::make_unique<frmAbout>(state, dialogs);
        }
        about->show();
        return *about;
    }
    template <class T>
    T* control(const char* name) {
        return about->findChild<T*>(QString::fromLatin1(name));
    }
    QLabel* label(const char* name) { return control<QLabel>(name); }
    QStringList itemTexts() const {
        QStringList texts;
        for (QAction* item : about->languageItems()) {
            texts << item->text();
        }
        return texts;
    }
    QStringList itemTags() const {
        QStringList tags;
        for (QAction* item : about->languageItems()) {
            tags << item->data().toString();
        }
        return tags;
    }
    int itemOf(const std::string& code) const {
        const QString tag = QLatin1Char(' ') + QString::number(LCIDFromLanguageCode(code));
        return static_cast<int>(itemTags().indexOf(tag));
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    LanguageState state;
    LanguageStateInForce inForce{state, dialogs};
    std::unique_ptr<frmAbout> about;
};

struct VersionCase {
    int major, minor, revision;
    const char* text;
};

TEST(AboutVersion, SignPositionsAndTheBuildWord) {
    const VersionCase cases[] = {
        {1, 0, 47, " 1.0 Build 47"},
        {12, 305, 0, " 12.305 Build 0"},
        // A negative number takes the sign position; the minor number has none to trim.
        {-1, -2, -3, "-1.-2 Build-3"},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(frmAbout::versionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text))
            << c.text;
    }
    EXPECT_EQ(frmAbout::versionText(),
              frmAbout::versionText(TESSARY_VERSION_MAJOR, TESSARY_VERSION_MINOR,
                                    TESSARY_VERSION_REVISION));
}

TEST_F(AboutBox, FixedBoxWithTheDesignsControlsAndEnglishCaptions) {
    frmAbout& box = open();
    EXPECT_EQ(box.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(box.size(), QSize(406, 219));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box.windowTitle(), builtin(ids::kWindowTitleText));
    EXPECT_EQ(label("lblVersion")->text(), frmAbout::versionText());

    const std::pair<const char*, long> captions[] = {
        {"lblVersionTitle", ids::kVersionTitleCaption},
        {"lblCopyright", ids::kCopyrightText},
        {"lblTrademark", ids::kTrademarkText},
        {"lblChangeLanguage", ids::kChangeLanguageCaption},
        {"lblQuenmarAddress1", ids::kMakerAddress1},
        {"lblQuenmarAddress2", ids::kMakerAddress2},
        {"lblQuenmarAddress3", ids::kMakerAddress3},
    };
    for (const auto& [name, id] : captions) {
        QLabel* l = label(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), builtin(id)) << name;
        EXPECT_LE(l->geometry().right(), box.width()) << name;
    }
    EXPECT_TRUE(label("lblVersionTitle")->font().bold());
    EXPECT_EQ(label("lblVersionTitle")->property("index").toInt(), 1);
    QLabel* link = label("lblChangeLanguage");
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    for (const char* logo : {"picOrluneLogo", "picQuenmarLogo"}) {
        ASSERT_NE(label(logo), nullptr) << logo;
        EXPECT_FALSE(label(logo)->pixmap().isNull()) << logo;  // the image is compiled in
    }
    QPushButton* ok = control<QPushButton>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), builtin(ids::kOkCaption));
    EXPECT_EQ(control<QMenu>("mnuSelectLanguage")->title(), builtin(ids::kSelectLanguageCaption));

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AboutBox, FirstOpeningCaptionsBeforeTheLibraryIsLoaded) {
    putBothLibraries();
    state.lngLanguageID = 1031;
    frmAbout& box = open();
    // The box's own captions were applied in English; lookups made now are German.
    EXPECT_EQ(box.windowTitle(), builtin(ids::kWindowTitleText));
    EXPECT_EQ(label("lblChangeLanguage")->text(), builtin(ids::kChangeLanguageCaption));
    ASSERT_TRUE(state.hLanguageModule);
    EXPECT_EQ(q(mymyLoadString(ids::kChangeLanguageCaption)),
              QString::fromUtf8("Sprache \xc3\xa4ndern"));
}

TEST_F(AboutBox, MenuOffersTheLibrariesInFolderOrder) {
    putBothLibraries();
    putLibrary("Other_ITA.dll", "Tessary_FRA.dll");  // another program's library
    open();
    QStringList names;
    QStringList tags;
    for (const std::string& file : listFolder(folder.path())) {
        if (file == "Tessary_DEU.dll" || file == "Tessary_FRA.dll") {
            const std::string code = file.substr(8, 3);
            names << q(LanguageNameFromCode(code));
            tags << QLatin1Char(' ') + QString::number(LCIDFromLanguageCode(code));
        }
    }
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(itemTexts(), names);
    EXPECT_EQ(itemTags(), tags);
    EXPECT_TRUE(tags.contains(QStringLiteral(" 1031")));
    EXPECT_TRUE(tags.contains(QStringLiteral(" 1036")));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(about->languageItems()[k]->objectName(),
                  QStringLiteral("mnuLanguageList%1").arg(k));
    }
    EXPECT_EQ(about->languageMenu()->actions(), about->languageItems());
}

TEST_F(AboutBox, ChoosingFrenchSwitchesEveryWindowThatHasACaptionProcedure) {
    putBothLibraries();
    ProbeWindow probe;
    QWidget plain;  // no caption procedure: passed over
    plain.setObjectName(QStringLiteral("frmPlain"));
    probe.show();
    plain.show();
    open();
    ASSERT_EQ(probe.calls, 0);
    const int french = itemOf("FRA");
    ASSERT_GE(french, 0);
    const QString version = label("lblVersion")->text();

    about->languageItems()[french]->trigger();

    EXPECT_EQ(state.lngLanguageID, 1036u);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.textSeen, QStringLiteral("Menu principal"));  // the library came first
    // The box re-captioned itself by name too; its version line stays as first written.
    EXPECT_EQ(label("lblChangeLanguage")->text(), QStringLiteral("Changer de langue"));
    EXPECT_EQ(about->languageMenu()->title(), QStringLiteral("Choisir la langue"));
    EXPECT_EQ(label("lblVersion")->text(), version);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor is gone
    EXPECT_TRUE(dialogs.shown.empty());

    about->languageItems()[itemOf("DEU")]->trigger();
    EXPECT_EQ(state.lngLanguageID, 1031u);
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(probe.textSeen, QString::fromUtf8("Hauptmen\xc3\xbc"));
}

TEST_F(AboutBox, WithoutLibrariesOneItemNamedAfterUsEnglish) {
    state.lngLanguageID = 0;  // the default language, whatever it is: no library
    open();
    EXPECT_EQ(itemTexts(), QStringList{q(LanguageNameFromLCID(1033))});
    EXPECT_EQ(itemTags(), QStringList{QStringLiteral(" 1033")});
    EXPECT_FALSE(state.hLanguageModule);

    about->languageItems()[0]->trigger();
    EXPECT_EQ(state.lngLanguageID, 1033u);
    EXPECT_EQ(q(mymyLoadString(ids::kMainMenuTabCaption)), builtin(ids::kMainMenuTabCaption));
    EXPECT_EQ(label("lblChangeLanguage")->text(), builtin(ids::kChangeLanguageCaption));
}

TEST_F(AboutBox, SecondOpeningNeitherRebuildsTheListNorReloadsTheLanguage) {
    putBothLibraries();
    frmAbout& box = open();
    const QList<QAction*> items = box.languageItems();
    const auto library = state.hLanguageModule;
    control<QPushButton>("cmdOK")->click();
    ASSERT_FALSE(box.isVisible());

    putLibrary("Tessary_ITA.dll", "Tessary_FRA.dll");
    open();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.languageItems(), items);
    EXPECT_EQ(state.strLanguages.size(), 2u);
    EXPECT_EQ(state.hLanguageModule, library);
}

TEST_F(AboutBox, TheLinkPopsTheMenuUpAndAMissingItemChangesNothing) {
    putBothLibraries();
    open();
    QLabel* link = label("lblChangeLanguage");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(about->languageMenu()->isVisible());
    about->languageMenu()->hide();

    about->mnuLanguageList_Click(7);
    EXPECT_EQ(state.lngLanguageID, 1033u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
}

// By keyboard the link is a control of its own: Enter, the keypad's Enter and Space follow it, a
// key with a modifier or any other key does not.
TEST_F(AboutBox, TheLinkIsFollowedByEnterAndSpace) {
    putBothLibraries();
    open();
    QLabel* link = label("lblChangeLanguage");
    EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const KeyCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true}, {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},  {Qt::Key_Space, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const KeyCase& c : cases) {
        link->setFocus();
        QTest::keyClick(link, c.key, c.modifiers);
        EXPECT_EQ(about->languageMenu()->isVisible(), c.opens) << c.key;
        if (c.opens) {
            // Below the link, with its first language ready for Enter.
            EXPECT_GE(about->languageMenu()->y(), link->mapToGlobal(QPoint(0, 0)).y());
            EXPECT_EQ(about->languageMenu()->activeAction(), about->languageItems().value(0));
        }
        about->languageMenu()->hide();
    }
}

// The east Asian faces go onto every control of a window and come off again for a language
// without a face of its own, also on controls that only inherited their container's font.
TEST_F(AboutBox, LanguageFacesOnEveryControlAndBackToTheDesignFaces) {
    QWidget window;
    QFont design(QStringLiteral("MS Sans Serif"));
    window.setFont(design);
    auto* frame = new QWidget(&window);
    auto* inherited = new QLabel(QStringLiteral("a"), frame);
    auto* own = new QLabel(QStringLiteral("b"), &window);
    QFont ownFont(QStringLiteral("Courier"));
    ownFont.setBold(true);
    own->setFont(ownFont);
    const QString inheritedFamily = inherited->font().family();

    struct Step {
        std::uint32_t lcid;
        const char* face;  // nullptr: the design faces
    };
    const Step steps[] = {
        {1041,
         "\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf"},
        {2052, "\xe5\xae\x8b\xe4\xbd\x93"},
        {1031, nullptr},
        {1036, nullptr},
    };
    for (const Step& step : steps) {
        state.lngLanguageID = step.lcid;
        SetFormFont(&window, state.lngLanguageID);
        if (step.face != nullptr) {
            const QString face = QString::fromUtf8(step.face);
            EXPECT_EQ(window.font().family(), face) << step.lcid;
            EXPECT_EQ(inherited->font().family(), face) << step.lcid;
            EXPECT_EQ(own->font().family(), face) << step.lcid;
        } else {
            EXPECT_EQ(window.font().family(), design.family()) << step.lcid;
            EXPECT_EQ(inherited->font().family(), inheritedFamily) << step.lcid;
            EXPECT_EQ(own->font().family(), ownFont.family()) << step.lcid;
        }
        EXPECT_TRUE(own->font().bold()) << step.lcid;  // only the face changes
    }
}

TEST_F(AboutBox, TheFontHookReachesEveryTopLevelWindow) {
    QWidget window;
    window.setObjectName(QStringLiteral("frmFonts"));
    installLanguageFontHook(state);
    state.lngLanguageID = 2052;
    InitalizeLanguages(state, dialogs);
    EXPECT_EQ(window.font().family(), QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93"));
}

// The whole program: the main window's captions follow the language chosen in the About box.
class AboutBoxOverMainWindow : public MainWindowTest {
protected:
    void SetUp() override {
        languages.programFolder = libraries.path();
        languages.programFileName = "Tessary";
        languages.lngLanguageID = 1033;
        for (const char* name : {"Tessary_DEU.dll", "Tessary_FRA.dll"}) {
            ASSERT_TRUE(copyFile(std::string(TESSARY_TEST_LANG_DIR) + "/" + name,
                                 joinPath(libraries.path(), name))
                            .ok);
        }
    }

    TempFolder libraries;
};

// Menus leave the focus in the key box, so a key typed there is not in the grid yet when the
// language is switched; it stays in the box and is stored once the box is left.
TEST_F(AboutBoxOverMainWindow, AKeyBeingTypedSurvivesTheSwitch) {
    start();
    selectClean(kMainMenuTab, "MENU_SAVED");
    type(kMainMenuTab, "7");
    action("mnuAbout")->trigger();
    frmAbout* box = window().aboutBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->languageItems().isEmpty());
    box->languageItems().back()->trigger();
    click(box->findChild<QPushButton*>(QStringLiteral("cmdOK")));
    // The offscreen platform gives the activation back to no window by itself.
    QApplication::setActiveWindow(&window());

    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "7");
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    clickRow(kMainMenuTab, "MENU_NEW");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "7");
    EXPECT_TRUE(savePending());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AboutBoxOverMainWindow, ChoosingFrenchChangesTheTabCaptions) {
    start();
    action("mnuAbout")->trigger();
    frmAbout* box = window().aboutBox();
    ASSERT_NE(box, nullptr);
    QAction* french = nullptr;
    for (QAction* item : box->languageItems()) {
        if (item->data().toString() == QStringLiteral(" 1036")) {
            french = item;
        }
    }
    ASSERT_NE(french, nullptr);
    french->trigger();

    QTabWidget* tabs = window().tabControl();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(window().page(kMainMenuTab))),
              QStringLiteral("Menu principal"));
    EXPECT_EQ(tabs->tabText(tabs->indexOf(window().page(kAfterMessageTab))),
              QString::fromUtf8("Menu apr\xc3\xa8s le message"));
    // Not in the test library: the English text again.
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText));
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace tessary::test

#include "frm_about_test.moc"
#include "support/scripted_dialogs.h"
