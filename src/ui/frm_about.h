#pragma once
// The About box: the program's version, the maker's lines and the only place where the language
// of the user interface is chosen. Created on first use, afterwards only hidden and shown again;
// its first showing loads the language of the user's default language and builds the language
// menu once.

#include <QDialog>
#include <QList>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tessary {

class Dialogs;
struct LanguageState;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The language is chosen in `languages`; failures of the first showing are reported through
    // `dialogs`.
    frmAbout(LanguageState& languages, Dialogs& dialogs, QWidget* parent = nullptr);
    ~frmAbout() override;

    // " 1.0 Build 47" for version 1.0, revision 47: the major number with its sign position, the
    // minor number without one, the current language's " Build" and the revision with a blank.
    static QString versionText(int major, int minor, int revision);
    // The same for this program's version.
    static QString versionText();

    QMenu* languageMenu() const { return mnuSelectLanguage; }
    // The items of the language menu, index = position in the language list.
    const QList<QAction*>& languageItems() const { return mnuLanguageList; }

public slots:
    // Applies the captions; called on the first showing and by the language switch by name.
    void frmAbout_Auto_Init();
    void cmdOK_Click();
    // Pops the language menu up at the mouse.
    void lblChangeLanguage_Click();
    // Pops it up below the link, its first item active: Enter or Space on the link, and the
    // link's action for assistive tools.
    void openLanguageListAtLink();
    // Switches to the language of item `index`: loads its library and re-captions every window.
    void mnuLanguageList_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void reportLoadFailure(const std::exception& e);
    QAction* addLanguageItem();

    LanguageState& m_languages;
    Dialogs& m_dialogs;
    bool m_loaded = false;

    QLabel* picOrluneLogo;
    QLabel* lblVersionTitle;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblTrademark;
    QLabel* lblChangeLanguage;
    QLabel* picQuenmarLogo;
    QLabel* lblQuenmarAddress1;
    QLabel* lblQuenmarAddress2;
    QLabel* lblQuenmarAddress3;
    QPushButton* cmdOK;
    QMenu* mnuSelectLanguage;
    QList<QAction*> mnuLanguageList;
};

}  // namespace tessary
