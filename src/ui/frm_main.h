#pragma once
// The main window: the tab control with one page widget per tab, the menus and the buttons, and
// the commands behind them. It holds no key map state of its own: it mirrors the editor and
// forwards clicks to the core's handlers. Controls carry the names of the window's design as
// object names; the six controls of a control array share a name and carry their tab in the
// "index" property.

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <array>

#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "ui/mirroring.h"

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTabWidget;

namespace tessary {

struct FormContext;
class BusyIndicator;
class Clock;
class Dialogs;
struct HelpViewer;
class KeyBoxLeaving;
class KeyMapTabPage;
struct LanguageState;
class ProcessLauncher;
class ScriptChecksum;
class SetupTabPage;
class frmAbout;

// What the window's commands need besides the main window's state.
struct WindowServices {
    ProcessLauncher& launcher;  // the HTML viewer and the user guide generator
    ScriptChecksum& checksum;   // the server's checksum component
    Clock& clock;               // seeds the checksum requests
    BusyIndicator& busy;        // the wait cursor during a save
    HelpViewer& help;           // Help > Help, closed again when the program ends
    LanguageState& languages;   // the About box chooses the language in it
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(FormContext& ctx, SidePanels& panels, WindowServices services,
            QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up sequence, run when the window loads (before it is shown). False when the
    // program ended on the way.
    bool loadWindow();

    // The font of the design (the platform's face at 8.25 points); the program gives it to all
    // its windows.
    static QFont designFont();

    // The controls of a tab page are made when the page is first shown or asked for here.
    void ensurePage(int tab);
    KeyMapTabPage& keyMapPage(int tab);
    QTabWidget* tabControl() const { return SSTab1; }
    // The tab index (0 to 6) of a page of the tab control; -1 for anything else.
    int tabOfPage(const QWidget* page) const;
    QWidget* page(int tab) const;
    frmAbout* aboutBox() const { return m_about; }

public slots:
    // Applies every caption from the string table, decides the version-dependent tab and menu and
    // reloads the key maps (the side panels follow them by themselves). Called by name.
    void frmMain_Auto_Init();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void buildButtons(QWidget* client);
    void buildMenus();
    void connectControls();
    // Every caption of the made pages, the document boxes and the tab row given the room their
    // current texts need.
    void fitCaptions();

    void onEditorChange(EditorChange what);
    void mirrorTabs();
    void mirrorCurrentTab();
    void mirrorMenus();
    void mirrorConversation();
    void mirrorAll();

    // Commands (frm_main_commands.cpp).
    void cmdSave_Click();
    void mnuRestoreScripts_Click();
    void mnuSelectConversation_Click(int conversation);
    void mnuResetKeys_Click(const QString& item);
    void mnuWalletCard_Click(const QString& item);
    void mnuHelp_Click();
    void mnuAbout_Click();

    FormContext& m_ctx;
    SidePanels& m_panels;
    WindowServices m_services;
    int m_editorListener = 0;
    MirrorDepth m_mirroring;
    bool m_windowFiltered = false;
    bool m_shownOnce = false;

    QTabWidget* SSTab1 = nullptr;
    std::array<KeyMapTabPage*, kGridCount> m_keyMapPages{};
    SetupTabPage* m_setupPage = nullptr;
    std::array<QString, kTabCount> m_tabCaptions;
    KeyBoxLeaving* m_keyBoxLeaving = nullptr;
    QCheckBox* chkGenerateHelp = nullptr;
    QCheckBox* chkGeneratePDF = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuRestoreScripts = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuSelectKeyMap = nullptr;
    std::array<QAction*, 3> mnuSelectTessary{};
    QMenu* mnuResetKeyMaps = nullptr;
    QAction* mnuResetKeysToQuenmarInternal = nullptr;
    QMenu* mnuWalletCard = nullptr;
    QMenu* mnuHelpMenu = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    frmAbout* m_about = nullptr;
};

}  // namespace tessary
