#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "docs/pdf_guide.h"
#include "i18n/string_ids.h"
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
#include "ui/mnemonics.h"
#include "ui/setup_tab_page.h"
#include "ui/tab_row.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

// The reset and user guide items: name, design caption and the caption in the current language
// (0: set by the host's offer instead).
struct MenuItem {
    const char* name;
    const char* caption;
    long captionId;
};
constexpr MenuItem kResetItems[] = {
    {"mnuResetKeysToStandardConversation", "Standard Conversation",
     ids::kStandardConversationCaption},
    {"mnuResetKeysToOptionalConversation1", "Optional Conversation 1",
     ids::kOptionalConversation1Caption},
    {"mnuResetKeysToAlternateKeyMappingN", "Alternate Key Mapping (N)",
     ids::kAlternateKeyMappingNCaption},
    {"mnuResetKeysToAlternateKeyMappingS", "Alternate Key Mapping (S)",
     ids::kAlternateKeyMappingSCaption},
    {"mnuResetKeysToAlternateKeyMappingX", "Alternate Key Mapping (X)",
     ids::kAlternateKeyMappingXCaption},
    {"mnuResetKeysToQuenmarInternal", "Quenmar internal deployment key mappings", 0},
};
constexpr long kWalletCardCaptionIds[] = {
    ids::kStandardConversationCaption,    ids::kOptionalConversation1Caption,
    ids::kAlternateKeypadMappingNCaption, ids::kAlternateKeypadMappingSCaption,
    ids::kAlternateKeypadMappingXCaption,
};

// The tab control, the row of check boxes and buttons below it and the buttons in that row.
// The filter row takes the top of the tab control's design place.
const QRect kTabControlPlace = twipsRect(60, 120, 11475, 6285).adjusted(0, kFilterRowHeight, 0, 0);
const int kButtonRowTop = kTabControlPlace.bottom() + 1;
const QRect kReviewPlace = twipsRect(8190, 6570, 1035, 465).translated(0, -kButtonRowTop);
const QRect kSavePlace = twipsRect(9330, 6570, 1035, 465).translated(0, -kButtonRowTop);
const QRect kExitPlace = twipsRect(10470, 6570, 1035, 465).translated(0, -kButtonRowTop);
// A tab control a third of the design's high, at least, above the buttons' row.
const int kMinimumClientHeight = kClientHeight / 3 + (kClientHeight - kButtonRowTop);

// The client area: the design's size unless the window is made larger or smaller.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void(QSize)> place)
        : QWidget(parent), m_place(std::move(place)) {}
    QSize sizeHint() const override { return {kClientWidth, kClientHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_place(size());
    }

private:
    std::function<void(QSize)> m_place;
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
    m_editorListener = m_ctx.editor.addListener(
        [this](EditorChange what, int index) { onEditorChange(what, index); });
    connectControls();
    deferRefreshes(true);
    ensurePage(m_ctx.editor.currentTab());
    mirrorAll();
    deferRefreshes(false);
}

frmMain::~frmMain() {
    m_ctx.editor.removeListener(m_editorListener);
    // The children go before the QWidget part does, and a dialog among them that hides on the way
    // moves the focus: the window's focus watchers must not see controls already gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QFont frmMain::designFont() {
    // The platform's own face: asking for the design's face where the system lacks it would make
    // every text look for a substitute.
    QFont design = QApplication::font();
    design.setPointSizeF(8.25);
    return design;
}

bool frmMain::loadWindow() {
    // The start-up sequence changes every grid in turn and some more than once: the conflicts
    // and the subscriber's views are brought up to date once, with every grid loaded.
    struct Deferral {
        explicit Deferral(frmMain& window) : window(window) { window.deferRefreshes(true); }
        ~Deferral() { window.deferRefreshes(false); }
        frmMain& window;
    } deferral(*this);
    return Form_Load(m_ctx, [this] { frmMain_Auto_Init(); });
}

void frmMain::deferRefreshes(bool defer) {
    m_refreshesDeferred = defer;
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        keyMapPage->deferSubscriberViews(defer);
    }
    if (!defer && m_conflictsStale) {
        refreshConflicts();
    }
}

void frmMain::buildWindow() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(keypadIcon());
    setWindowTitle(QStringLiteral("Editing - Custom Keypad Mapping"));

    auto* client = new ClientArea(this, [this](QSize size) { placeInClient(size); });
    client->setObjectName(QStringLiteral("client"));
    // The design's width stays: the buttons' row has no room to give. Below the design's height
    // the tab control scrolls.
    client->setMinimumSize(kClientWidth, kMinimumClientHeight);
    setCentralWidget(client);

    m_tabArea = named(new QScrollArea(client), "tabArea");
    m_tabArea->setFrameShape(QFrame::NoFrame);
    m_tabArea->setFocusPolicy(Qt::NoFocus);
    m_tabArea->setWidgetResizable(true);
    m_tabArea->setGeometry(kTabControlPlace);
    SSTab1 = named(new QTabWidget, "SSTab1");
    SSTab1->setMinimumSize(kTabControlPlace.size());
    SSTab1->setAccessibleName(QStringLiteral("Key map tabs"));
    SSTab1->installEventFilter(this);
    SSTab1->setUsesScrollButtons(false);
    SSTab1->tabBar()->setElideMode(Qt::ElideNone);
    SSTab1->tabBar()->setExpanding(true);
    // In its place before it has tabs: the scroll area measures what it is given, and the tab
    // row is measured again anyway once its captions are set.
    m_tabArea->setWidget(SSTab1);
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
        m_tabCaptions[static_cast<std::size_t>(t)] = QString::fromLatin1(tabInfo(t).designCaption);
        SSTab1->addTab(tabPage, QString());
    }
    for (int t = 0; t < kTabCount; ++t) {
        SSTab1->setTabText(t, m_tabCaptions[static_cast<std::size_t>(t)]);
    }
    m_keyBoxLeaving = new KeyBoxLeaving(this, m_keyMapPages, m_ctx.editor, m_panels);

    buildButtons(client);
    buildFilterRow(client);
    buildMenus();
}

void frmMain::placeInClient(QSize size) {
    // Extra room goes to the tab control (its pages give it to the grid and the description);
    // the buttons' row stays below it, Review, Save and Exit at the right.
    const int dx = size.width() - kClientWidth;
    const int dy = size.height() - kClientHeight;
    m_tabArea->setGeometry(kTabControlPlace.adjusted(0, 0, dx, dy));
    m_buttonRow->setGeometry(0, kButtonRowTop + dy, size.width(), kClientHeight - kButtonRowTop);
    cmdReview->move(kReviewPlace.x() + std::max(0, dx), kReviewPlace.y());
    cmdSave->move(kSavePlace.x() + std::max(0, dx), kSavePlace.y());
    cmdExit->move(kExitPlace.x() + std::max(0, dx), kExitPlace.y());
}

void frmMain::giveExtraRoomToPages() {
    const QSize extra = (SSTab1->size() - kTabControlPlace.size()).expandedTo(QSize(0, 0));
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        keyMapPage->setExtraRoom(extra);
    }
}

void frmMain::restoreWindowPlace() {
    QSettings settings(QString::fromLatin1(kOrganizationName),
                       QString::fromLatin1(kApplicationTitle));
    // The window's own rectangle, without the frame the window system draws: the frame is not
    // known before the window is shown.
    const QRect place = settings.value(QStringLiteral("window/rect")).toRect();
    const QScreen* on = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    m_placeRemembered = on != nullptr;
    if (on != nullptr) {
        setGeometry(QRect(place.topLeft(), place.size().expandedTo(minimumSizeHint())));
    } else {
        resize(sizeHint());  // the design's size, where the window system places new windows
    }
    if (settings.value(QStringLiteral("window/maximized")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    fitIntoScreen();
}

void frmMain::saveWindowPlace() {
    QSettings settings(QString::fromLatin1(kOrganizationName),
                       QString::fromLatin1(kApplicationTitle));
    const bool maximized = isMaximized();
    settings.setValue(QStringLiteral("window/rect"), maximized ? normalGeometry() : geometry());
    settings.setValue(QStringLiteral("window/maximized"), maximized);
}

QMargins frmMain::expectedFrame() const {
    const QMargins drawn(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    if (!drawn.isNull() || isFullScreen() || m_placeRemembered) {
        return drawn;
    }
    const int border = std::max(1, style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
    const int title = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight),
                               fontMetrics().height() + 2 * border);
    return {border, title + border, border, border};
}

void frmMain::fitIntoScreen() {
    const QScreen* on = screen();
    if (on == nullptr) {
        return;
    }
    const QRect room = on->availableGeometry();
    const QMargins frame = expectedFrame();
    const QSize inside = room.size().shrunkBy(frame);
    if (width() > inside.width() || height() > inside.height()) {
        resize(size().boundedTo(inside).expandedTo(minimumSizeHint()));
    }
    QRect outer = geometry().marginsAdded(frame);
    if (!room.contains(outer)) {
        outer.moveRight(std::min(outer.right(), room.right()));
        outer.moveBottom(std::min(outer.bottom(), room.bottom()));
        outer.moveLeft(std::max(outer.left(), room.left()));
        outer.moveTop(std::max(outer.top(), room.top()));
        // move() places the frame's corner.
        move(outer.topLeft());
    }
}

void frmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (m_shownOnce && !m_frameFitted && frameGeometry() != geometry() && !isMaximized()) {
        m_frameFitted = true;
        fitIntoScreen();
    }
}

void frmMain::buildButtons(QWidget* client) {
    // The row below the tab control moves as one with the window's bottom edge.
    m_buttonRow = named(new QWidget(client), "buttonRow");
    m_buttonRow->setGeometry(0, kButtonRowTop, kClientWidth, kClientHeight - kButtonRowTop);
    QWidget* row = m_buttonRow;
    const QPoint rowTop(0, -kButtonRowTop);
    const int edge = px(8190) - kCaptionMargin;  // the Review button's left
    chkGenerateHelp = named(new QCheckBox(QStringLiteral("Generate key map HTML document"), row),
                            "chkGenerateHelp");
    placeCaptioned(chkGenerateHelp, twipsRect(3270, 6420, 3615, 225).translated(rowTop), edge);
    chkGeneratePDF = named(new QCheckBox(QStringLiteral("Generate PDF user guide document"), row),
                           "chkGeneratePDF");
    placeCaptioned(chkGeneratePDF, twipsRect(3270, 6750, 5145, 195).translated(rowTop), edge);
    chkGeneratePDF->move(chkGeneratePDF->x(),
                         std::max(chkGeneratePDF->y(), chkGenerateHelp->geometry().bottom() + 1));
    cmdReview = named(new QPushButton(QStringLiteral("Review..."), row), "cmdReview");
    cmdReview->setGeometry(kReviewPlace);
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), row), "cmdSave");
    cmdSave->setGeometry(kSavePlace);
    cmdSave->setEnabled(false);
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), row), "cmdExit");
    cmdExit->setGeometry(kExitPlace);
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
        if (item.captionId != 0) {
            m_captionedItems.push_back({action, item.captionId});
        }
        if (name == QLatin1String("mnuResetKeysToQuenmarInternal")) {
            mnuResetKeysToQuenmarInternal = action;
        }
    }

    mnuWalletCard = named(bar->addMenu(QStringLiteral("Generate User Guide PDF")), "mnuWalletCard");
    const long* captionId = std::begin(kWalletCardCaptionIds);
    for (const StoredKeyMapItem* item = storedKeyMapItemsBegin(); item != storedKeyMapItemsEnd();
         ++item) {
        QAction* action =
            named(mnuWalletCard->addAction(QString::fromLatin1(item->caption)), item->menuItem);
        if (captionId != std::end(kWalletCardCaptionIds)) {
            m_captionedItems.push_back({action, *captionId++});
        }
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
    assignMenuMnemonics();

    bar->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this, bar](QWidget* old, QWidget* now) {
        if (now == bar && old != nullptr && old != bar && old->window() == this) {
            m_focusBeforeMenus = old;
        }
    });
    // F10 goes to the menu bar, opening its first menu, as on the common desktops.
    auto* toMenuBar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    toMenuBar->setObjectName(QStringLiteral("menuBarShortcut"));
    connect(toMenuBar, &QShortcut::activated, this, [bar] {
        for (QAction* item : bar->actions()) {
            if (item->isVisible() && item->isEnabled()) {
                bar->setActiveAction(item);
                return;
            }
        }
    });
}

bool frmMain::menuBarAndTabsEvent(QObject* watched, QEvent* event) {
    if (watched == SSTab1 && event->type() == QEvent::Resize) {
        giveExtraRoomToPages();
        return false;
    }
    if (watched == menuBar() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        QApplication::activePopupWidget() == nullptr) {
        // Escape on the menu bar, after a menu was closed, goes back where the user was: the menu
        // bar alone does so only when it was entered by the Alt key.
        QMenuBar* bar = menuBar();
        QPointer<QWidget> back = m_focusBeforeMenus;
        bar->setActiveAction(nullptr);
        if (back && back->isVisible() && back->isEnabled()) {
            back->setFocus(Qt::MenuBarFocusReason);
        }
        return back != nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::assignMenuMnemonics() {
    // The buttons keep the letters of their captions (Review gets one of its own); a menu's
    // letter must not take one of them, or Alt and the letter would press the button instead.
    const std::array<QAbstractButton*, 5> buttons{cmdSave, cmdExit, cmdReview, chkGenerateHelp,
                                                  chkGeneratePDF};
    QString taken;
    for (QAbstractButton* button : buttons) {
        const QChar letter = mnemonicOf(button->text());
        if (!letter.isNull()) {
            taken += letter;
        }
    }
    if (mnemonicOf(cmdReview->text()).isNull()) {
        cmdReview->setText(withMnemonics({cmdReview->text()}, taken).front());
        taken += mnemonicOf(cmdReview->text());
    }
    assignMnemonics(menuBar(), taken);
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
    connect(cmdExit, &QPushButton::clicked, this, [this] { exitApplication(); });
    // A mnemonic reaches its button without moving the focus; the key box is validated first.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(chkGenerateHelp),
          static_cast<QAbstractButton*>(chkGeneratePDF), static_cast<QAbstractButton*>(cmdSave),
          static_cast<QAbstractButton*>(cmdExit)}) {
        m_keyBoxLeaving->watchMnemonic(button);
    }

    // Ctrl+S saves from anywhere in the window, the key typed in the box first, as Save does.
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    saveShortcut->setObjectName(QStringLiteral("saveShortcut"));
    connect(saveShortcut, &QShortcut::activated, this, [this] {
        if (!commitTypedKey(m_panels)) {
            return;
        }
        if (cmdSave->isEnabled()) {
            cmdSave_Click();
        }
    });

    connect(mnuRestoreScripts, &QAction::triggered, this, [this] { mnuRestoreScripts_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { exitApplication(); });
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

TabPage* frmMain::page(int tab) const {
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
    if (tab >= 0 && tab < kTabCount && page(tab)->ensureBuilt()) {
        for (QAbstractButton* button : page(tab)->findChildren<QAbstractButton*>()) {
            m_keyBoxLeaving->watchMnemonic(button);
        }
        // Controls made later would come last in the Tab order: a page's come after the tab row
        // and before the check boxes and buttons below the tab control.
        QWidget* before = SSTab1;
        // A key map page's own order; the setup page's controls in the order they were made.
        QList<QWidget*> chain;
        if (tab < kGridCount) {
            chain = m_keyMapPages[static_cast<std::size_t>(tab)]->tabChain();
        } else {
            for (QWidget* control : page(tab)->findChildren<QWidget*>()) {
                if ((control->focusPolicy() & Qt::TabFocus) != 0 &&
                    control->isVisibleTo(page(tab))) {
                    chain << control;
                }
            }
        }
        for (QWidget* control : chain) {
            QWidget::setTabOrder(before, control);
            before = control;
        }
        QWidget::setTabOrder(before, chkGenerateHelp);
    }
}

// Each caption that cannot be set is skipped without a message.
void frmMain::frmMain_Auto_Init() {
    KeyMapEditor& editor = m_ctx.editor;
    ignoringFailures([&] {
        setWindowTitle(QString::fromStdString(tessary::windowTitle(editor.selectedConversation())));
    });
    ignoringFailures([&] { chkGenerateHelp->setText(uiText(ids::kGenerateHtmlCaption)); });
    ignoringFailures([&] { chkGeneratePDF->setText(uiText(ids::kGeneratePdfCaption)); });
    ignoringFailures([&] { cmdExit->setText(uiText(ids::kExitCaption)); });
    ignoringFailures([&] { cmdSave->setText(uiText(ids::kSaveCaption)); });
    ignoringFailures([&] { cmdReview->setText(uiText(ids::kReviewButton)); });
    for (int t = 0; t < kTabCount; ++t) {
        ignoringFailures([&] {
            m_tabCaptions[static_cast<std::size_t>(t)] = uiText(tabInfo(t).captionId);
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
    ignoringFailures([&] { SSTab1->setAccessibleName(uiText(ids::kTabControlName)); });
    ignoringFailures([&] { lstKeyMatches->setAccessibleName(uiText(ids::kFindByKeyCaption)); });
    ignoringFailures([&] { mnuFile->setTitle(uiText(ids::kFileMenuCaption)); });
    ignoringFailures([&] { mnuRestoreScripts->setText(uiText(ids::kRestoreScriptsCaption)); });
    ignoringFailures([&] { mnuReviewChanges->setText(uiText(ids::kReviewChangesTitle)); });
    ignoringFailures([&] { mnuExit->setText(uiText(ids::kExitMenuCaption)); });
    ignoringFailures([&] { mnuHelpMenu->setTitle(uiText(ids::kHelpCaption)); });
    ignoringFailures([&] { mnuHelp->setText(uiText(ids::kHelpCaption)); });
    ignoringFailures([&] { mnuAbout->setText(uiText(ids::kAboutCaption)); });
    ignoringFailures([&] { mnuView->setTitle(uiText(ids::kViewMenuCaption)); });
    ignoringFailures([&] { mnuFind->setText(uiText(ids::kFindMenuCaption)); });
    ignoringFailures([&] { mnuConflicts->setText(uiText(ids::kConflictsMenuCaption)); });
    ignoringFailures([&] { captionTryMenuItem(); });
    ignoringFailures([&] { lblFilter->setText(uiText(ids::kFilterCaption)); });
    ignoringFailures([&] { chkFindByKey->setText(uiText(ids::kFindByKeyCaption)); });
    m_editCommands->applyCaptions();
    ignoringFailures([&] { mnuSelectKeyMap->setTitle(uiText(ids::kSelectKeyMapMenuCaption)); });
    ignoringFailures([&] { mnuResetKeyMaps->setTitle(uiText(ids::kResetKeyMapsMenuCaption)); });
    ignoringFailures([&] { mnuWalletCard->setTitle(uiText(ids::kUserGuideMenuCaption)); });
    for (const CaptionedItem& item : m_captionedItems) {
        ignoringFailures([&] { item.action->setText(uiText(item.captionId)); });
    }
    for (int t = 0; t < kGridCount; ++t) {
        ignoringFailures([&] {
            editor.grid(t).setText(0, Column::Action, mymyLoadString(ids::kActionColumnCaption));
        });
        ignoringFailures([&] {
            editor.grid(t).setText(0, Column::KeyAssignment,
                                   mymyLoadString(ids::kKeyColumnCaption));
        });
    }
    m_setupPage->applyCaptions();
    ignoringFailures([&] { fitCaptions(); });
    // The Setup tab and the internal deployment reset by version, then every tab reloaded; while
    // something is edited the edits stay and only the action names follow the language.
    ignoringFailures([&] { autoInitKeyMaps(m_ctx, m_panels); });
    ignoringFailures([&] {
        if (editor.menuOffered(OfferedMenu::ResetToInternal)) {
            mnuResetKeysToQuenmarInternal->setText(uiText(ids::kResetToInternalCaption));
        }
    });
    ignoringFailures([&] { assignMenuMnemonics(); });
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

void frmMain::exitApplication() {
    if (ExitApplication(m_ctx)) {
        saveWindowPlace();
    }
}

void frmMain::onEditorChange(EditorChange what, int index) {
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
            refreshConflicts(index);
            break;
        case EditorChange::GridLoaded:  // GridReplaced follows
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
    saveWindowPlace();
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
        fitIntoScreen();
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
