#pragma once
// The main window: the tab control with one page widget per tab, the menus and the buttons, and
// the commands behind them. It holds no key map state of its own: it mirrors the editor and
// forwards clicks to the core's handlers. Controls carry the names of the window's design as
// object names; the six controls of a control array share a name and carry their tab in the
// "index" property.

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "ui/mirroring.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessary {

struct FormContext;
class BusyIndicator;
class Clock;
class EditCommands;
class Dialogs;
struct HelpViewer;
class KeyBoxLeaving;
class KeyMapTabPage;
struct LanguageState;
class ProcessLauncher;
class ScriptChecksum;
class SetupTabPage;
class TabPage;
class frmAbout;
class frmConflicts;
class dlgTrySubscriber;

// What the window's commands need besides the main window's state.
struct WindowServices {
    ProcessLauncher& launcher;  // the HTML viewer and the user guide generator
    ScriptChecksum& checksum;   // the server's checksum component
    Clock& clock;               // seeds the checksum requests
    BusyIndicator& busy;        // the wait cursor during a save
    HelpViewer& help;           // Help > Help, closed again when the program ends
    LanguageState& languages;   // the About box chooses the language in it
};

// Where the window's size and place are remembered (QSettings).
inline constexpr const char* kOrganizationName = "Quenmar Systems";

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
    TabPage* page(int tab) const;
    frmAbout* aboutBox() const { return m_about; }
    // The list of conflicts, once it has been opened.
    frmConflicts* conflictsBox() const { return m_conflictsBox; }
    // Try as Subscriber, once it has been opened.
    dlgTrySubscriber* tryBox() const { return m_tryBox; }
    // The list of what find by key found; hidden while there is nothing to show.
    QTreeWidget* keyMatchList() const { return lstKeyMatches; }
    EditCommands* editCommands() const { return m_editCommands; }

    // The window's size and place of the last run, else the design's size; within the screen.
    void restoreWindowPlace();
    // The frame the window system draws around the window; before it has drawn one (it does
    // once the window is shown), a title bar and borders of the style's size, so that a first
    // start already fits the screen (a place remembered from a run before fitted with its frame).
    QMargins expectedFrame() const;
    void saveWindowPlace();

public slots:
    // Applies every caption from the string table, decides the version-dependent tab and menu and
    // reloads the key maps (the side panels follow them by themselves). Called by name.
    void frmMain_Auto_Init();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window system's frame, drawn after the first showing, is fitted in once it is known.
    void moveEvent(QMoveEvent* event) override;
    // Escape, Enter and the arrows of the filter field and of the list of what it found.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Escape on the menu bar and the tab control's resizing, for the event filter.
    bool menuBarAndTabsEvent(QObject* watched, QEvent* event);
    void buildWindow();
    void buildButtons(QWidget* client);
    void buildMenus();
    void buildViewMenu();
    void buildFilterRow(QWidget* client);
    // The label, the field and the toggle side by side, each as wide as its text needs.
    void layOutFilterRow();
    void placeInClient(QSize size);
    void giveExtraRoomToPages();
    void fitIntoScreen();
    void exitApplication();
    // Every menu title and item gets a letter of its own, in the current language.
    void assignMenuMnemonics();
    void connectControls();
    // Every caption of the made pages, the document boxes and the tab row given the room their
    // current texts need.
    void fitCaptions();

    void onEditorChange(EditorChange what, int index = -1);
    void mirrorTabs();
    void mirrorCurrentTab();
    void mirrorMenus();
    void mirrorConversation();
    void mirrorAll();

    // Conflicts: found again for the grid that changed (-1: all of them), shown on the rows, the
    // tabs and in their list.
    void refreshConflicts(int grid = -1);
    // While deferred, the conflicts and the subscriber's views are only noted as out of date;
    // they are brought up to date when the deferral ends.
    void deferRefreshes(bool defer);
    void mirrorTabConflicts();
    void fillConflictsBox();
    // The filter field: the rows of the tabs by name, or the key matches of every tab.
    void onFilterChanged();
    void showKeyMatches();
    void hideKeyMatches();
    void chooseKeyMatch(const QTreeWidgetItem* item);
    void clearFilter();
    // Brings a row found by the list of conflicts or by key to the front, ready for its key.
    void showRow(int tab, int row);

    // Commands (frm_main_commands.cpp).
    void cmdSave_Click();
    // File > Review Changes and the Review button: the save's diff, and a save from there.
    void mnuReviewChanges_Click();
    void mnuRestoreScripts_Click();
    void mnuSelectConversation_Click(int conversation);
    void mnuResetKeys_Click(const QString& item);
    void mnuWalletCard_Click(const QString& item);
    void mnuHelp_Click();
    void mnuAbout_Click();
    void mnuFind_Click();
    void mnuConflicts_Click();
    // View > Try as Subscriber... (frm_main_try.cpp).
    void buildTryMenuItem();
    void captionTryMenuItem();
    void mnuTrySubscriber_Click();
    // The list of conflicts beside the window where the screen has room, else where it leaves
    // the key box and the side panel in view.
    void placeConflictsBox();
    // A program started to show a file may still fail at it: its end is looked for now and then
    // until no started program is watched any more, without ever waiting for it.
    void watchStartedPrograms();

    FormContext& m_ctx;
    SidePanels& m_panels;
    WindowServices m_services;
    int m_editorListener = 0;
    MirrorDepth m_mirroring;
    bool m_windowFiltered = false;
    bool m_shownOnce = false;
    bool m_frameFitted = false;      // fitted into the screen with the frame the window system drew
    bool m_placeRemembered = false;  // the place of the last run, whose frame fitted then
    bool m_refreshesDeferred = false;
    bool m_conflictsStale = false;

    QTimer* m_programWatch = nullptr;
    QScrollArea* m_tabArea = nullptr;
    QWidget* m_buttonRow = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<KeyMapTabPage*, kGridCount> m_keyMapPages{};
    SetupTabPage* m_setupPage = nullptr;
    std::array<QString, kTabCount> m_tabCaptions;
    KeyBoxLeaving* m_keyBoxLeaving = nullptr;
    QCheckBox* chkGenerateHelp = nullptr;
    QCheckBox* chkGeneratePDF = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReview = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblFilter = nullptr;
    QLineEdit* txtFilter = nullptr;
    QCheckBox* chkFindByKey = nullptr;
    QTreeWidget* lstKeyMatches = nullptr;
    std::vector<Conflict> m_conflicts;
    std::array<std::vector<Conflict>, kGridCount> m_gridConflicts;  // each grid's, in its order
    std::array<bool, kGridCount> m_gridConflictsStale{};
    std::array<QString, kGridCount> m_tabMarks;  // the count shown on each tab, "" for none

    QMenu* mnuFile = nullptr;
    QAction* mnuReviewChanges = nullptr;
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
    QMenu* mnuView = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuConflicts = nullptr;
    QAction* mnuTrySubscriber = nullptr;

    EditCommands* m_editCommands = nullptr;  // the Edit menu and the revert context menus

    frmAbout* m_about = nullptr;
    frmConflicts* m_conflictsBox = nullptr;
    dlgTrySubscriber* m_tryBox = nullptr;
    struct CaptionedItem {
        QAction* action;
        long captionId;
    };
    std::vector<CaptionedItem> m_captionedItems;  // items captioned from the string table

    QPointer<QWidget> m_focusBeforeMenus;  // where Escape on the menu bar goes back to
};

}  // namespace tessary
