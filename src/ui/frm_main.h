#pragma once
// The main window. It holds no key map state of its own: it mirrors the editor and the side panels
// of the core and forwards clicks, typing and focus changes to their handlers. Controls carry the
// names of the window's design as object names; the six controls of a control array share a name
// and carry their tab in the "index" property.

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <array>

#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPointF;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tessary {

struct FormContext;
class BusyIndicator;
class Clock;
struct HelpViewer;
class KeyBox;
class KeyMapTableModel;
class ProcessLauncher;
class ScriptChecksum;
class TabRowStyle;
class UpDownSpinner;
class frmAbout;

// What the window's commands need besides the main window's state.
struct WindowServices {
    ProcessLauncher& launcher;  // the HTML viewer and the user guide generator
    ScriptChecksum& checksum;   // the server's checksum component
    Clock& clock;               // seeds the checksum requests
    BusyIndicator& busy;        // the wait cursor during a save
    HelpViewer& help;           // Help > Help, closed again when the program ends
};

// The controls of one key map tab.
struct KeyMapTabControls {
    QWidget* page = nullptr;
    QLabel* LabelTabDescription = nullptr;
    QTableView* gridKeyMap = nullptr;
    KeyMapTableModel* model = nullptr;
    QGroupBox* labelKeyMap = nullptr;
    KeyBox* txtKeyAssignment = nullptr;
    QLabel* lblKeyMap = nullptr;
    QGroupBox* frameMenuOrder = nullptr;
    UpDownSpinner* UpDownMenuOrder = nullptr;
    QCheckBox* chkDontVoiceAction = nullptr;
    QGroupBox* frameDescription = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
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

    // The controls of a tab page are made when the page is first shown (or asked for here), so
    // that the window comes up without building six pages nobody has looked at yet.
    void ensurePage(int tab);
    const KeyMapTabControls& keyMapTab(int tab);
    QTabWidget* tabControl() const { return SSTab1; }
    // The tab index (0 to 6) of a page of the tab control; -1 for anything else.
    int tabOfPage(const QWidget* page) const;
    QWidget* page(int tab) const { return m_pages.at(static_cast<std::size_t>(tab)); }
    frmAbout* aboutBox() const { return m_about; }

public slots:
    // Applies every caption from the string table, decides the version-dependent tab and menu,
    // reloads the key maps and refreshes the side panel of the current tab. Called by name.
    void frmMain_Auto_Init();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (frm_main_layout.cpp).
    void buildWindow();
    void buildKeyMapTab(int tab);
    void buildSetupTab();
    void buildButtons(QWidget* client);
    void buildMenus();
    // The tab's controls when they are made, else null.
    const KeyMapTabControls* builtKeyMapTab(int tab) const;
    void applyKeyMapTabCaptions(int tab);
    void applySetupCaptions();
    // Every caption of the made pages, the document boxes and the tab row given the room their
    // current texts need.
    void fitCaptions();
    void fitTabRow();

    // Mirroring the core (frm_main_mirror.cpp).
    void onEditorChange(EditorChange what, int index);
    void onPanelChange(PanelChange what, int tab);
    void mirrorGrid(int tab);
    void mirrorCurrentRow(int tab);
    void mirrorTabs();
    void mirrorCurrentTab();
    void mirrorMenus();
    void mirrorConversation();
    void mirrorSetupOption(SetupOption option);
    void mirrorAll();
    void mirrorKeyMapTab(int tab);
    void connectControls();
    void connectKeyMapTab(int tab);
    void connectSetupTab();

    // Leaving the key box (frm_main_focus.cpp).
    KeyBox* focusedKeyBox(int* tab) const;
    bool clickMovesFocusFrom(const KeyBox* box, QWidget* target) const;
    bool mayPressProceed(const QPointF& windowPos);
    bool keyLeavesKeyBox(const QKeyEvent& event) const;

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
    int m_panelListener = 0;
    int m_mirroring = 0;  // > 0 while the widgets follow the core: their signals are not input
    bool m_windowFiltered = false;
    bool m_shownOnce = false;
    bool m_captionsApplied = false;  // frmMain_Auto_Init has run: pages made later get its texts
    bool m_setupBuilt = false;

    QTabWidget* SSTab1 = nullptr;
    TabRowStyle* m_tabRowStyle = nullptr;  // made the first time the captions need it
    std::array<KeyMapTabControls, kGridCount> m_keyMapTabs{};
    std::array<KeyMapTableModel*, kGridCount> m_models{};
    std::array<QWidget*, kTabCount> m_pages{};
    std::array<QString, kTabCount> m_tabCaptions;
    QGroupBox* frameSetup = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, kSetupOptionCount> m_setupBoxes{};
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
