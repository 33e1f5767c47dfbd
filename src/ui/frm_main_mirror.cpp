// The widgets follow the editor and the side panels; user input goes back to the core handlers.

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "session/conversation_switch.h"
#include "session/exit_application.h"
#include "session/form_context.h"
#include "keymap/setup_options.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_model.h"
#include "ui/qt_dialogs.h"
#include "ui/twips.h"
#include "ui/up_down_spinner.h"

namespace tessary {

namespace {

// While it lives, widget signals are the window following the core, not the user.
class Mirroring {
public:
    // A counter instead of a flag, because these scopes nest: mirrorGrid raises the depth to 1 and
    // mirrorCurrentRow to 2, and when the inner scope ends the depth is 1, so the signal handlers
    // still hold back. The counter is held by reference and must outlive this object.
    explicit Mirroring(int& depth) : m_depth(depth) { ++m_depth; }
    ~Mirroring() { --m_depth; }
    // A copy would lower the depth in its destructor without ever having raised it.
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

private:
    int& m_depth;
};

// The action names take the room the key column leaves.
void sizeGridColumns(QTableView* view) {
    QHeaderView* header = view->horizontalHeader();
    const int keys = modelColumn(Column::KeyAssignment);
    // Stretch gives this column whatever width the fixed key column leaves, so the two follow the
    // width of the view without a horizontal scroll bar.
    header->setSectionResizeMode(modelColumn(Column::Action), QHeaderView::Stretch);
    header->setSectionResizeMode(keys, QHeaderView::Fixed);
    // The designed width of 1245 twips (83 pixels at 15 twips each) is a minimum. A heading that
    // needs 95 pixels gets 95; one that needs 60 still gets 83.
    header->resizeSection(keys, std::max(px(1245), header->sectionSizeHint(keys)));
}

}  // namespace

// Call it once per tab, after buildKeyMapTab: the selection model exists only once the view has
// its model, and c.page is set as the last step there. A second call would make every handler run
// twice. ensurePage keeps to this by building a tab only while builtKeyMapTab returns null.
void frmMain::connectKeyMapTab(int t) {
    const KeyMapTabControls& c = m_keyMapTabs[static_cast<std::size_t>(t)];
    connect(c.gridKeyMap->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, t](const QModelIndex& current) {
                // mirrorCurrentRow moves the current index too. Without the depth test that would
                // come back here as if the user had picked the row.
                if (m_mirroring == 0 && current.isValid()) {
                    selectGridRow(m_panels, t, KeyMapTableModel::gridRow(current.row()));
                }
            });
    // A click below the last row clears the view's selection, not the grid's current row.
    connect(c.gridKeyMap->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, t] {
                const KeyMapTabControls* built = builtKeyMapTab(t);
                if (m_mirroring == 0 && built != nullptr &&
                    !built->gridKeyMap->selectionModel()->hasSelection()) {
                    // Selecting the row again changes the selection once more, but by then the
                    // depth is above zero, so this handler does not call itself in a loop.
                    mirrorCurrentRow(t);
                }
            });
    connect(c.txtKeyAssignment, &KeyBox::characterTyped, this,
            [this, t] { txtKeyAssignment_KeyPress(m_panels, t); });
    // Qt sends textEdited for the user's edits and not for setText, so this connection needs no
    // depth test.
    connect(c.txtKeyAssignment, &QLineEdit::textEdited, this,
            [this, t](const QString& typed) { m_panels.setKeyText(t, typed.toStdString()); });
    c.txtKeyAssignment->installEventFilter(this);
    // QCheckBox sends clicked for the user's action but not for setChecked. That is why
    // onPanelChange can tick the box without a Mirroring scope.
    connect(c.chkDontVoiceAction, &QCheckBox::clicked, this,
            [this, t](bool ticked) { m_panels.setDontVoiceTicked(t, ticked); });
    connect(c.UpDownMenuOrder, &UpDownSpinner::upClicked, this,
            [this, t] { UpDownMenuOrder_UpClick(m_panels, t); });
    connect(c.UpDownMenuOrder, &UpDownSpinner::downClicked, this,
            [this, t] { UpDownMenuOrder_DownClick(m_panels, t); });
    for (QAbstractButton* button : c.page->findChildren<QAbstractButton*>()) {
        button->installEventFilter(this);
    }
}

// Needs the boxes that buildSetupTab stores in m_setupBoxes, so it runs after it, and once only.
void frmMain::connectSetupTab() {
    for (const SetupOptionInfo& info : setupOptionTable()) {
        const SetupOption option = info.option;
        QCheckBox* box = m_setupBoxes[static_cast<std::size_t>(option)];
        connect(box, &QCheckBox::clicked, this,
                [this, option](bool ticked) { setupCheckBox_Click(m_ctx, option, ticked); });
        box->installEventFilter(this);
    }
}

void frmMain::connectControls() {
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        // The index counts only the tabs now in the row, so it is turned into the fixed tab number
        // through the page. With tab 1 taken out, index 1 is the page of tab 2. An empty row gives
        // index -1.
        const int tab = index < 0 ? -1 : tabOfPage(SSTab1->widget(index));
        // Stands before the depth test on purpose: a page that comes to the front through
        // mirroring must have its controls as well. For -1 it does nothing.
        ensurePage(tab);
        if (m_mirroring != 0 || tab < 0) {
            return;
        }
        if (m_ctx.editor.setCurrentTab(tab)) {
            SSTab1_Click(m_panels);
        }
    });
    connect(chkGenerateHelp, &QCheckBox::clicked, this,
            [this](bool ticked) { chkGenerateHelp_Click(m_ctx, ticked); });
    connect(chkGeneratePDF, &QCheckBox::clicked, this,
            [this](bool ticked) { chkGeneratePDF_Click(m_ctx, ticked); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { ExitApplication(m_ctx); });
    // A mnemonic reaches its button without moving the focus; the key box is validated first.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(chkGenerateHelp),
          static_cast<QAbstractButton*>(chkGeneratePDF), static_cast<QAbstractButton*>(cmdSave),
          static_cast<QAbstractButton*>(cmdExit)}) {
        button->installEventFilter(this);
    }

    connect(mnuRestoreScripts, &QAction::triggered, this, [this] { mnuRestoreScripts_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { ExitApplication(m_ctx); });
    for (int n = 0; n < 3; ++n) {
        // The actions are stored from 0, the conversations are numbered from 1.
        connect(mnuSelectTessary[static_cast<std::size_t>(n)], &QAction::triggered, this,
                [this, n] { mnuSelectConversation_Click(n + 1); });
    }
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
}

// The meaning of index depends on the kind of change: a tab for Grid and CurrentRow, an option for
// SetupOption. The other kinds ignore it, so mirrorAll passes 0 for them.
void frmMain::onEditorChange(EditorChange what, int index) {
    switch (what) {
        case EditorChange::Grid:
            mirrorGrid(index);
            break;
        case EditorChange::CurrentRow:
            mirrorCurrentRow(index);
            break;
        case EditorChange::SetupOption:
            mirrorSetupOption(static_cast<SetupOption>(index));
            break;
        case EditorChange::DocumentFlag:
            chkGenerateHelp->setChecked(m_ctx.editor.documentFlag(DocumentFlag::GenerateHelp));
            chkGeneratePDF->setChecked(m_ctx.editor.documentFlag(DocumentFlag::GeneratePdf));
            break;
        case EditorChange::PendingChanges:
            cmdSave->setEnabled(m_ctx.editor.pendingChanges());
            break;
        case EditorChange::Conversation:
            mirrorConversation();
            break;
        case EditorChange::TabOffer:
            mirrorTabs();
            break;
        case EditorChange::MenuOffer:
            mirrorMenus();
            break;
        case EditorChange::CurrentTab:
            mirrorCurrentTab();
            break;
        // No widget here shows these two, so there is nothing to follow.
        case EditorChange::ScriptSet:
        case EditorChange::XmlPath:
            break;
    }
}

void frmMain::onPanelChange(PanelChange what, int tab) {
    const KeyMapTabControls* built = builtKeyMapTab(tab);
    if (built == nullptr) {
        return;  // mirrored when the page is made
    }
    const KeyMapTabControls& c = *built;
    const SidePanel& p = m_panels.panel(tab);
    switch (what) {
        case PanelChange::KeyText:
            c.txtKeyAssignment->setTextByCode(QString::fromStdString(p.keyText));
            break;
        case PanelChange::KeyMaxLength:
            c.txtKeyAssignment->setInputLimit(p.keyMaxLength);
            break;
        case PanelChange::DontVoice:
            c.chkDontVoiceAction->setChecked(p.dontVoiceTicked);
            c.chkDontVoiceAction->setEnabled(p.dontVoiceEnabled);
            break;
        case PanelChange::Spinner:
            c.UpDownMenuOrder->setEnabled(p.spinnerEnabled);
            break;
        case PanelChange::Description:
            c.txtDescription->setPlainText(messageText(p.description));
            break;
        // A request to act now, not a state: if the box is hidden or disabled it is dropped. For
        // the same reason mirrorKeyMapTab leaves it out of its list. With the text selected, the
        // next typed character replaces the old one.
        case PanelChange::FocusKeyBox:
            if (c.txtKeyAssignment->isVisible() && c.txtKeyAssignment->isEnabled()) {
                c.txtKeyAssignment->setFocus(Qt::OtherFocusReason);
                c.txtKeyAssignment->selectAll();
            }
            break;
    }
}

void frmMain::mirrorGrid(int tab) {
    Mirroring mirroring(m_mirroring);
    // The models are made in buildWindow, before any page, so the model is told even when the tab
    // has no view yet.
    m_models[static_cast<std::size_t>(tab)]->gridChanged();
    const KeyMapTabControls* built = builtKeyMapTab(tab);
    if (built == nullptr) {
        return;
    }
    const KeyMapTabControls& c = *built;
    // A reset forgets which columns were hidden.
    c.gridKeyMap->setColumnHidden(modelColumn(Column::ActionToken), true);
    c.gridKeyMap->setColumnHidden(modelColumn(Column::Order), true);
    sizeGridColumns(c.gridKeyMap);
    // A model reset also drops the view's current index and selection, so the row is set again
    // last.
    mirrorCurrentRow(tab);
}

void frmMain::mirrorCurrentRow(int tab) {
    const KeyMapTabControls* built = builtKeyMapTab(tab);
    if (built == nullptr) {
        return;
    }
    const KeyMapTabControls& c = *built;
    const KeyMapGrid& grid = m_ctx.editor.grid(tab);
    Mirroring mirroring(m_mirroring);
    QItemSelectionModel* selection = c.gridKeyMap->selectionModel();
    const int r = grid.currentRow();
    // Grid rows that can be shown run from 1 to rows() - 1: with rows() at 5, rows 1 to 4.
    // Anything else leaves the view with neither a selection nor a current index.
    if (r < 1 || r >= grid.rows()) {
        selection->clear();
        return;
    }
    const QModelIndex now = selection->currentIndex();
    // Keeps the user's column when only the row changes. After a reset there is no current index,
    // and the action column is used because it is one that stays visible.
    const int column = now.isValid() ? now.column() : modelColumn(Column::Action);
    const QModelIndex index = c.model->index(KeyMapTableModel::modelRow(r), column);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    c.gridKeyMap->scrollTo(index);
}

void frmMain::mirrorTabs() {
    Mirroring mirroring(m_mirroring);
    // Counts the offered tabs passed so far, which is where the next one belongs. If tabs 0 and 2
    // are in the row and 1 is offered again, position is 1 and it lands between them.
    int position = 0;
    for (int t = 0; t < kTabCount; ++t) {
        QWidget* p = page(t);
        const int index = SSTab1->indexOf(p);
        if (m_ctx.editor.tabOffered(t)) {
            if (index < 0) {
                SSTab1->insertTab(position, p, m_tabCaptions[static_cast<std::size_t>(t)]);
            }
            ++position;
        } else if (index >= 0) {
            // removeTab takes the page out of the row without deleting it, so its controls and
            // their connections are still there when insertTab puts it back.
            SSTab1->removeTab(index);
        }
    }
    // The number of tabs decides how much room each caption can have, so the row is fitted only
    // after the loop.
    fitTabRow();
    // Adding or removing tabs can make Qt choose another current tab. The editor is not told of
    // that while mirroring, so its own choice is put back here.
    mirrorCurrentTab();
}

void frmMain::mirrorCurrentTab() {
    Mirroring mirroring(m_mirroring);
    ensurePage(m_ctx.editor.currentTab());
    QWidget* current = page(m_ctx.editor.currentTab());
    // A current tab that is not offered has no place in the row; the tab control then stays on the
    // page it shows.
    if (SSTab1->indexOf(current) >= 0) {
        SSTab1->setCurrentWidget(current);
    }
}

void frmMain::mirrorMenus() {
    const KeyMapEditor& editor = m_ctx.editor;
    // A menu's entry in the menu bar is its menuAction. Calling setVisible on the QMenu itself
    // would open or close the popup instead.
    mnuSelectKeyMap->menuAction()->setVisible(editor.menuOffered(OfferedMenu::SelectKeyMap));
    mnuWalletCard->menuAction()->setVisible(editor.menuOffered(OfferedMenu::WalletCard));
    mnuResetKeysToQuenmarInternal->setVisible(editor.menuOffered(OfferedMenu::ResetToInternal));
}

void frmMain::mirrorConversation() {
    const int selected = m_ctx.editor.selectedConversation();
    for (int n = 0; n < 3; ++n) {
        // buildMenus puts these checkable actions in no exclusive group, and a click toggles only
        // the clicked one. Setting all three leaves just the selected one ticked: for conversation
        // 2, the action at n = 1.
        mnuSelectTessary[static_cast<std::size_t>(n)]->setChecked(n + 1 == selected);
    }
    // The qualified name is needed because inside the class a plain windowTitle would find
    // QWidget's own method.
    setWindowTitle(QString::fromStdString(tessary::windowTitle(selected)));
}

void frmMain::mirrorSetupOption(SetupOption option) {
    if (!m_setupBuilt) {
        return;  // mirrored when the page is made
    }
    QCheckBox* box = m_setupBoxes[static_cast<std::size_t>(option)];
    box->setChecked(m_ctx.editor.setupTicked(option));
    box->setEnabled(m_ctx.editor.setupEnabled(option));
}

// Brings one tab fully up to date from the editor and the side panel. ensurePage relies on it to
// catch up on changes that onPanelChange skipped while the tab had no controls.
void frmMain::mirrorKeyMapTab(int tab) {
    mirrorGrid(tab);
    for (PanelChange what :
         {PanelChange::KeyText, PanelChange::KeyMaxLength, PanelChange::DontVoice,
          PanelChange::Spinner, PanelChange::Description}) {
        onPanelChange(what, tab);
    }
}

// Does not build every page: for a tab not yet made only its grid model is refreshed. mirrorTabs
// then ends in mirrorCurrentTab, which makes the editor's current page if needed, and ensurePage
// fills it.
void frmMain::mirrorAll() {
    for (int t = 0; t < kGridCount; ++t) {
        mirrorKeyMapTab(t);
    }
    for (const SetupOptionInfo& info : setupOptionTable()) {
        mirrorSetupOption(info.option);
    }
    onEditorChange(EditorChange::DocumentFlag, 0);
    onEditorChange(EditorChange::PendingChanges, 0);
    mirrorTabs();
    mirrorMenus();
    mirrorConversation();
}

}  // namespace tessary
