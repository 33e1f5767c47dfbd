#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>

#include "docs/pdf_guide.h"
#include "platform/failure.h"
#include "session/conversation_switch.h"
#include "session/exit_application.h"
#include "session/form_context.h"
#include "session/language_switch.h"
#include "session/review_diff.h"
#include "session/startup.h"
#include "session/window_lifetime.h"
#include "ui/caption_fitting.h"
#include "ui/design_controls.h"
#include "ui/edit_commands.h"
#include "ui/frm_about.h"
#include "ui/frm_conflicts.h"
#include "ui/key_box.h"
#include "ui/key_box_leaving.h"
#include "ui/key_map_tab_page.h"
#include "ui/setup_tab_page.h"
#include "ui/tab_row.h"
#include "ui/ui_strings.h"

namespace tessary {

namespace {

constexpr long kTabCaptionIds[kTabCount] = {
    kMainMenuTabCaption,     kHeaderTabCaption,  kBodyTabCaption,  kFooterTabCaption,
    kAfterMessageTabCaption, kGlobalsTabCaption, kSetupTabCaption,
};

const char* const kDesignTabCaptions[kTabCount] = {
    "Main Menu",          "Message Header", "Message Body", "Message Footer",
    "After Message Menu", "Globals",        "Setup",
};

// The reset and user guide items: name and design caption.
struct MenuItem {
    const char* name;
    const char* caption;
};
constexpr MenuItem kResetItems[] = {
    {"mnuResetKeysToStandardConversation", "Standard Conversation"},
    {"mnuResetKeysToOptionalConversation1", "Optional Conversation 1"},
    {"mnuResetKeysToAlternateKeyMappingN", "Alternate Key Mapping (N)"},
    {"mnuResetKeysToAlternateKeyMappingS", "Alternate Key Mapping (S)"},
    {"mnuResetKeysToAlternateKeyMappingX", "Alternate Key Mapping (X)"},
    {"mnuResetKeysToQuenmarInternal", "Quenmar internal deployment key mappings"},
};

// A telephone keypad, drawn rather than shipped as an image.
QIcon keypadIcon() {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), size / 16.0));
        p.setBrush(QColor(192, 192, 192));
        p.drawRoundedRect(QRectF(size * 0.12, 0.5, size * 0.76, size - 1.0), size / 8.0,
                          size / 8.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        const double key = size * 0.14;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.drawRect(QRectF(size * 0.22 + col * size * 0.21, size * 0.1 + row * size * 0.22,
                                  key, key));
            }
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

frmMain::frmMain(FormContext& ctx, SidePanels& panels, WindowServices services, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_panels(panels), m_services(services) {
    buildWindow();
    m_editorListener =
        m_ctx.editor.addListener([this](EditorChange what, int) { onEditorChange(what); });
    connectControls();
    ensurePage(m_ctx.editor.currentTab());
    mirrorAll();
}

frmMain::~frmMain() {
    m_ctx.editor.removeListener(m_editorListener);
}

QFont frmMain::designFont() {
    // The platform's own face: asking for the design's face where the system lacks it would make
    // every text look for a substitute.
    QFont design = QApplication::font();
    design.setPointSizeF(8.25);
    return design;
}

bool frmMain::loadWindow() {
    return Form_Load(m_ctx, [this] { frmMain_Auto_Init(); });
}

void frmMain::buildWindow() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(keypadIcon());
    // A fixed frame: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Editing - Custom Keypad Mapping"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    SSTab1 = named(new QTabWidget(client), "SSTab1");
    SSTab1->setGeometry(twipsRect(60, 120, 11475, 6285).adjusted(0, kFilterRowHeight, 0, 0));
    SSTab1->setUsesScrollButtons(false);
    SSTab1->tabBar()->setElideMode(Qt::ElideNone);
    SSTab1->tabBar()->setExpanding(true);
    // Tabs added with their captions would each measure every caption again; captions set while
    // the tab row is not shown are measured once, when it is.
    for (int t = 0; t < kTabCount; ++t) {
        QWidget* tabPage = nullptr;
        if (t < kGridCount) {
            m_keyMapPages[static_cast<std::size_t>(t)] =
                new KeyMapTabPage(t, m_ctx.editor, m_panels, m_mirroring);
            tabPage = m_keyMapPages[static_cast<std::size_t>(t)];
        } else {
            m_setupPage = new SetupTabPage(m_ctx);
            tabPage = m_setupPage;
        }
        m_tabCaptions[static_cast<std::size_t>(t)] = QString::fromLatin1(kDesignTabCaptions[t]);
        SSTab1->addTab(tabPage, QString());
    }
    for (int t = 0; t < kTabCount; ++t) {
        SSTab1->setTabText(t, m_tabCaptions[static_cast<std::size_t>(t)]);
    }
    m_keyBoxLeaving = new KeyBoxLeaving(this, m_keyMapPages, m_ctx.editor, m_panels);

    buildButtons(client);
    buildFilterRow(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::buildButtons(QWidget* client) {
    const int edge = px(8190) - kCaptionMargin;  // the Review button's left
    chkGenerateHelp = named(new QCheckBox(QStringLiteral("Generate key map HTML document"), client),
                            "chkGenerateHelp");
    placeCaptioned(chkGenerateHelp, twipsRect(3270, 6420, 3615, 225), edge);
    chkGeneratePDF =
        named(new QCheckBox(QStringLiteral("Generate PDF user guide document"), client),
              "chkGeneratePDF");
    placeCaptioned(chkGeneratePDF, twipsRect(3270, 6750, 5145, 195), edge);
    chkGeneratePDF->move(chkGeneratePDF->x(),
                         std::max(chkGeneratePDF->y(), chkGenerateHelp->geometry().bottom() + 1));
    cmdReview = named(new QPushButton(QStringLiteral("Review..."), client), "cmdReview");
    cmdReview->setGeometry(twipsRect(8190, 6570, 1035, 465));
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), client), "cmdSave");
    cmdSave->setGeometry(twipsRect(9330, 6570, 1035, 465));
    cmdSave->setEnabled(false);
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), client), "cmdExit");
    cmdExit->setGeometry(twipsRect(10470, 6570, 1035, 465));
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);  // the menu bar belongs to the window on every desktop

    mnuFile = named(bar->addMenu(QStringLiteral("File")), "mnuFile");
    mnuReviewChanges =
        named(mnuFile->addAction(QStringLiteral("Review Changes")), "mnuReviewChanges");
    mnuReviewChanges->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuRestoreScripts =
        named(mnuFile->addAction(QStringLiteral("Restore backed up conversation scripts")),
              "mnuRestoreScripts");
    named(mnuFile->addSeparator(), "seperator2");
    mnuExit = named(mnuFile->addAction(QStringLiteral("Exit")), "mnuExit");
    buildViewMenu();

    mnuSelectKeyMap = named(bar->addMenu(QStringLiteral("Select Key Map")), "mnuSelectKeyMap");
    const char* const selectNames[] = {"mnuSelectTessary", "mnuSelectTessary2",
                                       "mnuSelectTessary3"};
    const char* const selectCaptions[] = {"Tessary", "Tessary 2", "Tessary 3"};
    for (int n = 0; n < 3; ++n) {
        QAction* item = named(mnuSelectKeyMap->addAction(QString::fromLatin1(selectCaptions[n])),
                              selectNames[n]);
        item->setCheckable(true);
        item->setChecked(n == 0);
        mnuSelectTessary[static_cast<std::size_t>(n)] = item;
    }

    mnuResetKeyMaps = named(bar->addMenu(QStringLiteral("Reset Key Mappings")), "mnuResetKeyMaps");
    for (const MenuItem& item : kResetItems) {
        QAction* action =
            named(mnuResetKeyMaps->addAction(QString::fromLatin1(item.caption)), item.name);
        const QString name = QString::fromLatin1(item.name);
        connect(action, &QAction::triggered, this, [this, name] { mnuResetKeys_Click(name); });
        if (name == QLatin1String("mnuResetKeysToQuenmarInternal")) {
            mnuResetKeysToQuenmarInternal = action;
        }
    }

    mnuWalletCard = named(bar->addMenu(QStringLiteral("Generate User Guide PDF")), "mnuWalletCard");
    for (const StoredKeyMapItem* item = storedKeyMapItemsBegin(); item != storedKeyMapItemsEnd();
         ++item) {
        QAction* action =
            named(mnuWalletCard->addAction(QString::fromLatin1(item->caption)), item->menuItem);
        const QString name = QString::fromLatin1(item->menuItem);
        connect(action, &QAction::triggered, this, [this, name] { mnuWalletCard_Click(name); });
    }

    mnuHelpMenu = named(bar->addMenu(QStringLiteral("Help")), "mnuHelpMenu");
    mnuHelp = named(mnuHelpMenu->addAction(QStringLiteral("Help")), "mnuHelp");
    named(mnuHelpMenu->addSeparator(), "seperator");
    mnuAbout = named(mnuHelpMenu->addAction(QStringLiteral("About")), "mnuAbout");

    // File, Edit, View: the Edit menu goes before the View menu.
    m_editCommands =
        new EditCommands(m_ctx, m_panels, bar, mnuView->menuAction(), SSTab1, m_keyMapPages, this);
}

void frmMain::connectControls() {
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        const int tab = index < 0 ? -1 : tabOfPage(SSTab1->widget(index));
        ensurePage(tab);
        if (m_mirroring.active() || tab < 0) {
            return;
        }
        // The tab's side panel shows its row when the editor takes the tab.
        m_ctx.editor.setCurrentTab(tab);
    });
    connect(chkGenerateHelp, &QCheckBox::clicked, this,
            [this](bool ticked) { chkGenerateHelp_Click(m_ctx, ticked); });
    connect(chkGeneratePDF, &QCheckBox::clicked, this,
            [this](bool ticked) { chkGeneratePDF_Click(m_ctx, ticked); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReview, &QPushButton::clicked, this, [this] { mnuReviewChanges_Click(); });
    connect(mnuReviewChanges, &QAction::triggered, this, [this] { mnuReviewChanges_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { ExitApplication(m_ctx); });
    // A mnemonic reaches its button without moving the focus; the key box is validated first.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(chkGenerateHelp),
          static_cast<QAbstractButton*>(chkGeneratePDF), static_cast<QAbstractButton*>(cmdSave),
          static_cast<QAbstractButton*>(cmdExit)}) {
        m_keyBoxLeaving->watchMnemonic(button);
    }

    connect(mnuRestoreScripts, &QAction::triggered, this, [this] { mnuRestoreScripts_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { ExitApplication(m_ctx); });
    for (int n = 0; n < 3; ++n) {
        connect(mnuSelectTessary[static_cast<std::size_t>(n)], &QAction::triggered, this,
                [this, n] {
                    mnuSelectConversation_Click(n + 1);
                    // The menu ticked the item itself; the editor decides which one stays ticked.
                    mirrorConversation();
                });
    }
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
}

int frmMain::tabOfPage(const QWidget* page) const {
    for (int t = 0; t < kTabCount; ++t) {
        if (page != nullptr && this->page(t) == page) {
            return t;
        }
    }
    return -1;
}

QWidget* frmMain::page(int tab) const {
    if (tab == kSetupTab) {
        return m_setupPage;
    }
    return m_keyMapPages.at(static_cast<std::size_t>(tab));
}

KeyMapTabPage& frmMain::keyMapPage(int tab) {
    ensurePage(tab);
    return *m_keyMapPages.at(static_cast<std::size_t>(tab));
}

void frmMain::ensurePage(int tab) {
    bool made = false;
    if (tab >= 0 && tab < kGridCount) {
        made = m_keyMapPages[static_cast<std::size_t>(tab)]->ensureBuilt();
    } else if (tab == kSetupTab) {
        made = m_setupPage->ensureBuilt();
    }
    if (made) {
        for (QAbstractButton* button : page(tab)->findChildren<QAbstractButton*>()) {
            m_keyBoxLeaving->watchMnemonic(button);
        }
    }
}

// Each caption that cannot be set is skipped without a message.
void frmMain::frmMain_Auto_Init() {
    KeyMapEditor& editor = m_ctx.editor;
    ignoringFailures([&] {
        setWindowTitle(QString::fromStdString(tessary::windowTitle(editor.selectedConversation())));
    });
    ignoringFailures([&] { chkGenerateHelp->setText(uiText(kGenerateHelpCaption)); });
    ignoringFailures([&] { chkGeneratePDF->setText(uiText(kGeneratePdfCaption)); });
    ignoringFailures([&] { cmdExit->setText(uiText(kExitCaption)); });
    ignoringFailures([&] { cmdSave->setText(uiText(kSaveCaption)); });
    ignoringFailures([&] { cmdReview->setText(uiText(review_text::kReviewButton)); });
    for (int t = 0; t < kTabCount; ++t) {
        ignoringFailures([&] {
            m_tabCaptions[static_cast<std::size_t>(t)] = uiText(kTabCaptionIds[t]);
            const int index = SSTab1->indexOf(page(t));
            if (index >= 0) {
                SSTab1->setTabText(index, m_tabCaptions[static_cast<std::size_t>(t)]);
            }
        });
    }
    // The captions of pages not made yet are applied when they are made.
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        keyMapPage->applyCaptions();
    }
    ignoringFailures([&] { mnuFile->setTitle(uiText(kFileMenuCaption)); });
    ignoringFailures([&] { mnuRestoreScripts->setText(uiText(kRestoreScriptsCaption)); });
    ignoringFailures([&] { mnuReviewChanges->setText(uiText(review_text::kReviewChanges)); });
    ignoringFailures([&] { mnuExit->setText(uiText(kExitMenuCaption)); });
    ignoringFailures([&] { mnuHelpMenu->setTitle(uiText(kHelpCaption)); });
    ignoringFailures([&] { mnuHelp->setText(uiText(kHelpCaption)); });
    ignoringFailures([&] { mnuAbout->setText(uiText(kAboutCaption)); });
    ignoringFailures([&] { mnuView->setTitle(uiText(kViewMenuCaption)); });
    ignoringFailures([&] { mnuFind->setText(uiText(kFindMenuCaption)); });
    ignoringFailures([&] { mnuConflicts->setText(uiText(kConflictsMenuCaption)); });
    ignoringFailures([&] { lblFilter->setText(uiText(kFilterCaption)); });
    ignoringFailures([&] { chkFindByKey->setText(uiText(kFindByKeyCaption)); });
    m_editCommands->applyCaptions();
    for (int t = 0; t < kGridCount; ++t) {
        ignoringFailures([&] {
            editor.grid(t).setText(0, Column::Action, mymyLoadString(kActionColumnCaption));
        });
        ignoringFailures([&] {
            editor.grid(t).setText(0, Column::KeyAssignment, mymyLoadString(kKeyColumnCaption));
        });
    }
    m_setupPage->applyCaptions();
    ignoringFailures([&] { fitCaptions(); });
    // The Setup tab and the internal deployment reset by version, then every tab reloaded; while
    // something is edited the edits stay and only the action names follow the language.
    ignoringFailures([&] { autoInitKeyMaps(m_ctx, m_panels); });
    ignoringFailures([&] {
        if (editor.menuOffered(OfferedMenu::ResetToInternal)) {
            mnuResetKeysToQuenmarInternal->setText(uiText(kResetToInternalCaption));
        }
    });
}

void frmMain::fitCaptions() {
    fitCaptionsUnder(this);
    layOutFilterRow();
    onFilterChanged();  // the hint and the tab captions of the list in the new language
    if (m_conflictsBox != nullptr) {
        m_conflictsBox->applyCaptions();
    }
    for (QString& mark : m_tabMarks) {
        mark.clear();  // the tabs' tooltips in the new language
    }
    refreshConflicts();
    fitTabRow(SSTab1);
}

void frmMain::onEditorChange(EditorChange what) {
    switch (what) {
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
            refreshConflicts();
            break;
        case EditorChange::MenuOffer:
            mirrorMenus();
            break;
        case EditorChange::CurrentTab:
            mirrorCurrentTab();
            break;
        case EditorChange::Grid:
        case EditorChange::GridReplaced:  // the side panels follow it
            refreshConflicts();
            break;
        case EditorChange::CurrentRow:
        case EditorChange::SetupOption:
            break;  // the pages follow these
        case EditorChange::ScriptSet:
        case EditorChange::XmlPath:
        case EditorChange::History:      // the Edit menu follows it
        case EditorChange::StoredState:  // the pages mark their changed rows
            break;
    }
}

void frmMain::mirrorTabs() {
    Mirroring mirroring(m_mirroring);
    int position = 0;
    for (int t = 0; t < kTabCount; ++t) {
        QWidget* p = page(t);
        const int index = SSTab1->indexOf(p);
        if (m_ctx.editor.tabOffered(t)) {
            if (index < 0) {
                SSTab1->insertTab(position, p, m_tabCaptions[static_cast<std::size_t>(t)]);
                if (t < kGridCount) {
                    m_tabMarks[static_cast<std::size_t>(t)].clear();  // shown again when found
                }
            }
            ++position;
        } else if (index >= 0) {
            SSTab1->removeTab(index);
        }
    }
    fitTabRow(SSTab1);
    mirrorCurrentTab();
}

void frmMain::mirrorCurrentTab() {
    Mirroring mirroring(m_mirroring);
    ensurePage(m_ctx.editor.currentTab());
    QWidget* current = page(m_ctx.editor.currentTab());
    if (SSTab1->indexOf(current) >= 0) {
        SSTab1->setCurrentWidget(current);
    }
}

void frmMain::mirrorMenus() {
    const KeyMapEditor& editor = m_ctx.editor;
    mnuSelectKeyMap->menuAction()->setVisible(editor.menuOffered(OfferedMenu::SelectKeyMap));
    mnuWalletCard->menuAction()->setVisible(editor.menuOffered(OfferedMenu::WalletCard));
    mnuResetKeysToQuenmarInternal->setVisible(editor.menuOffered(OfferedMenu::ResetToInternal));
}

void frmMain::mirrorConversation() {
    const int selected = m_ctx.editor.selectedConversation();
    for (int n = 0; n < 3; ++n) {
        mnuSelectTessary[static_cast<std::size_t>(n)]->setChecked(n + 1 == selected);
    }
    setWindowTitle(QString::fromStdString(tessary::windowTitle(selected)));
}

void frmMain::mirrorAll() {
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        keyMapPage->mirror();
    }
    m_setupPage->mirror();
    onEditorChange(EditorChange::DocumentFlag);
    onEditorChange(EditorChange::PendingChanges);
    mirrorTabs();
    mirrorMenus();
    mirrorConversation();
    refreshConflicts();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (Form_Unload(m_ctx)) {
        event->ignore();
        return;
    }
    event->accept();
    m_ctx.lifetime.endProgram();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_windowFiltered && windowHandle() != nullptr) {
        // Clicks reach the window before any control takes the focus from the key box.
        m_keyBoxLeaving->watchClicks(windowHandle());
        m_windowFiltered = true;
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        const int tab = m_ctx.editor.currentTab();
        if (tab >= 0 && tab < kGridCount &&
            m_keyMapPages[static_cast<std::size_t>(tab)]->isBuilt()) {
            KeyBox* box = m_keyMapPages[static_cast<std::size_t>(tab)]->controls().txtKeyAssignment;
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
    }
}

}  // namespace tessary
