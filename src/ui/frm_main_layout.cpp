// The main window's controls, placed as the design places them (positions in twips).

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <climits>

#include "session/form_context.h"
#include "docs/pdf_guide.h"
#include "keymap/setup_options.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_model.h"
#include "ui/twips.h"
#include "ui/up_down_spinner.h"

namespace tessary {

namespace {

// The client area: 11610 x 7140 twips.
constexpr int kClientWidth = 774;
constexpr int kClientHeight = 476;

// Positions inside a tab count from the tab control's top, tab row included; a page of the Qt
// tab control starts below its tab row.
constexpr int kTabRowHeight = 22;

QRect onPage(int left, int top, int width, int height) {
    return twipsRect(left, top, width, height).translated(-2, -kTabRowHeight);
}

const char* const kDesignTabCaptions[kTabCount] = {
    "Main Menu",          "Message Header", "Message Body", "Message Footer",
    "After Message Menu", "Globals",        "Setup",
};

// Where each setup box sits inside frameSetup, and its design caption.
struct SetupBoxPlace {
    SetupOption option;
    int left, top, width, height;
    const char* caption;
};
constexpr SetupBoxPlace kSetupBoxes[] = {
    // clang-format off
    {SetupOption::MainGreetings, 840, 720, 4155, 225, "[1] Greetings "},
    {SetupOption::MainMessageSettings, 840, 1050, 4155, 195, "[2] Message Settings"},
    {SetupOption::MessageNotification, 1500, 1380, 4155, 225, "[1] Message Notification"},
    {SetupOption::MessageFax, 1500, 1680, 4155, 225, "[2] Fax Delivery"},
    {SetupOption::MessageMenuStyle, 1500, 1980, 4155, 225, "[3] Menu Style"},
    {SetupOption::MessagePrivateLists, 1500, 2280, 4155, 225, "[4] Private Lists"},
    {SetupOption::MainPersonalSettings, 840, 2670, 4155, 225, "[3] Personal Settings"},
    {SetupOption::MainTransfer, 840, 2970, 4155, 225, "[4] Transfer Settings"},
    // clang-format on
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

template <class W>
W* named(W* widget, const char* name, int index = -1) {
    widget->setObjectName(QString::fromLatin1(name));
    if (index >= 0) {
        widget->setProperty("index", index);
    }
    return widget;
}

// A control whose caption comes from the language keeps the place the design gives it: its top
// left and its design size, and the edges within its container it may grow to (x, y; the
// control stays before them).
constexpr const char* kCaptionPlace = "tessaryCaptionPlace";
constexpr const char* kCaptionLimit = "tessaryCaptionLimit";

// A caption may need more room than the design gave it, with the platform's font or in another
// language. A one-line caption grows to the right, a wrapped text downwards, never past its
// limits.
void fitCaption(QWidget* widget) {
    const QVariant place = widget->property(kCaptionPlace);
    if (!place.isValid()) {
        return;
    }
    const QRect design = place.toRect();
    const QPoint limit = widget->property(kCaptionLimit).toPoint();
    QRect r = design;
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label != nullptr && label->wordWrap()) {
        r.setHeight(std::max(design.height(), label->heightForWidth(design.width())));
    } else {
        const QSize hint = widget->sizeHint();
        r.setWidth(std::min(std::max(design.width(), hint.width()), limit.x() - r.left()));
        r.setHeight(std::max(design.height(), hint.height()));
    }
    r.setBottom(std::min(r.bottom(), limit.y() - 1));
    widget->setGeometry(r);
}

void fitCaptionsUnder(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        fitCaption(widget);
    }
}

void placeCaptioned(QWidget* widget, const QRect& design, int containerWidth) {
    widget->setProperty(kCaptionPlace, design);
    widget->setProperty(kCaptionLimit, QPoint(containerWidth - 6, INT_MAX));
    fitCaption(widget);
}

// The control was moved: its caption grows from its new place, within the new bottom limit.
void anchorCaption(QWidget* widget, int bottomLimit = INT_MAX) {
    const QVariant place = widget->property(kCaptionPlace);
    if (!place.isValid()) {
        return;
    }
    QRect design = place.toRect();
    design.moveTopLeft(widget->geometry().topLeft());
    widget->setProperty(kCaptionPlace, design);
    QPoint limit = widget->property(kCaptionLimit).toPoint();
    limit.setY(std::min(limit.y(), bottomLimit));
    widget->setProperty(kCaptionLimit, limit);
}

// The design places a frame's controls below a caption drawn on the frame's top line; a style
// that draws the caption above the line gives the controls less room. They move down by the
// difference and end within the frame.
void fitIntoFrame(QGroupBox* frame) {
    frame->ensurePolished();
    const QRect content = frame->contentsRect();
    const int shift = std::max(0, content.top() + 3 - px(240));
    for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QRect r = child->geometry().translated(0, shift);
        r.moveTop(std::max(r.top(), content.top() + 2));
        r.setBottom(std::min(r.bottom(), content.bottom()));
        child->setGeometry(r);
        anchorCaption(child, content.bottom() + 1);
    }
}

// Below this the captions would touch the edges of their tabs.
constexpr int kLeastTabPadding = 8;

// Makes the tab control lay out its tab row now rather than when the event loop comes round.
void layOutTabRow(QTabWidget* tabs) {
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(tabs, &request);
}

// Controls made on a page that has been shown already are not shown with it by themselves.
void showChildren(QWidget* page) {
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->show();
    }
}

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

// The tab row of a language whose captions do not fit it with the style's own room beside each:
// the same style with less room there.
class TabRowStyle : public QProxyStyle {
public:
    explicit TabRowStyle(const QString& base) : QProxyStyle(base) {}

    void setPadding(int padding) { m_padding = padding; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) {
            return m_padding;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_padding = 0;
};

QFont frmMain::designFont() {
    // The platform's own face: asking for the design's face where the system lacks it would make
    // every text look for a substitute.
    QFont design = QApplication::font();
    design.setPointSizeF(8.25);
    return design;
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
    SSTab1->setGeometry(twipsRect(60, 120, 11475, 6285));
    SSTab1->setUsesScrollButtons(false);
    SSTab1->tabBar()->setElideMode(Qt::ElideNone);
    SSTab1->tabBar()->setExpanding(true);
    // Tabs added with their captions would each measure every caption again; captions set while
    // the tab row is not shown are measured once, when it is.
    for (int t = 0; t < kTabCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        m_pages[i] = named(new QWidget, "SSTab1Page", t);
        m_tabCaptions[i] = QString::fromLatin1(kDesignTabCaptions[t]);
        SSTab1->addTab(m_pages[i], QString());
    }
    for (int t = 0; t < kTabCount; ++t) {
        SSTab1->setTabText(t, m_tabCaptions[static_cast<std::size_t>(t)]);
    }
    for (int t = 0; t < kGridCount; ++t) {
        m_models[static_cast<std::size_t>(t)] = new KeyMapTableModel(m_ctx.editor.grid(t), this);
    }

    buildButtons(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::fitCaptions() {
    fitCaptionsUnder(this);
    fitTabRow();
}

void frmMain::fitTabRow() {
    QTabBar* bar = SSTab1->tabBar();
    // The style's own room beside each caption whenever the captions leave it.
    if (bar->style() == m_tabRowStyle) {
        bar->setStyle(nullptr);
    }
    layOutTabRow(SSTab1);
    const int padding =
        QApplication::style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    if (bar->sizeHint().width() <= SSTab1->width() || padding <= kLeastTabPadding) {
        return;
    }
    if (m_tabRowStyle == nullptr) {
        m_tabRowStyle = new TabRowStyle(QApplication::style()->name());
        m_tabRowStyle->setParent(this);
    }
    // As much room as fits, the same on both sides of every caption.
    for (int less = padding - 2; less >= kLeastTabPadding; less -= 2) {
        m_tabRowStyle->setPadding(less);
        if (bar->style() != m_tabRowStyle) {
            bar->setStyle(m_tabRowStyle);
        } else {
            QEvent changed(QEvent::StyleChange);
            QCoreApplication::sendEvent(bar, &changed);
        }
        if (bar->sizeHint().width() <= SSTab1->width()) {
            break;
        }
    }
    layOutTabRow(SSTab1);
}

const KeyMapTabControls* frmMain::builtKeyMapTab(int tab) const {
    const KeyMapTabControls& c = m_keyMapTabs.at(static_cast<std::size_t>(tab));
    return c.page != nullptr ? &c : nullptr;
}

const KeyMapTabControls& frmMain::keyMapTab(int tab) {
    ensurePage(tab);
    return m_keyMapTabs.at(static_cast<std::size_t>(tab));
}

void frmMain::ensurePage(int tab) {
    if (tab >= 0 && tab < kGridCount && builtKeyMapTab(tab) == nullptr) {
        buildKeyMapTab(tab);
        connectKeyMapTab(tab);
        if (m_captionsApplied) {
            applyKeyMapTabCaptions(tab);
            fitCaptionsUnder(m_pages[static_cast<std::size_t>(tab)]);
        }
        mirrorKeyMapTab(tab);
    } else if (tab == kSetupTab && !m_setupBuilt) {
        buildSetupTab();
        connectSetupTab();
        if (m_captionsApplied) {
            applySetupCaptions();
            fitCaptionsUnder(m_pages[kSetupTab]);
        }
        for (const SetupOptionInfo& info : setupOptionTable()) {
            mirrorSetupOption(info.option);
        }
    }
}

void frmMain::buildKeyMapTab(int tab) {
    KeyMapTabControls& c = m_keyMapTabs[static_cast<std::size_t>(tab)];
    QWidget* page = m_pages[static_cast<std::size_t>(tab)];

    c.LabelTabDescription = named(new QLabel(page), "LabelTabDescription", tab);
    c.LabelTabDescription->setWordWrap(true);
    c.LabelTabDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    c.model = m_models[static_cast<std::size_t>(tab)];
    c.gridKeyMap = named(new QTableView(page), "gridKeyMap", tab);
    QTableView* view = c.gridKeyMap;
    view->setModel(c.model);
    view->setGeometry(onPage(90, 1590, 7215, 4545));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setMinimumSectionSize(px(960));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    c.labelKeyMap = named(new QGroupBox(QStringLiteral("Key map"), page), "labelKeyMap", tab);
    // A little taller than designed: the platform's text box needs the height.
    c.labelKeyMap->setGeometry(onPage(7380, 1500, 3945, 615).adjusted(0, 0, 0, 4));
    const int frameWidth = px(3945);
    c.txtKeyAssignment = named(new KeyBox(c.labelKeyMap), "txtKeyAssignment", tab);
    c.txtKeyAssignment->setInputLimit(kDesignKeyBoxLength);
    c.txtKeyAssignment->setGeometry(twipsRect(90, 240, 495, 285).adjusted(0, 0, 4, 2));
    c.lblKeyMap = named(new QLabel(QStringLiteral("(blank means disable option)"), c.labelKeyMap),
                        "lblKeyMap", tab);
    placeCaptioned(c.lblKeyMap, twipsRect(750, 270, 3075, 195), frameWidth);

    c.frameMenuOrder =
        named(new QGroupBox(QStringLiteral("Menu order"), page), "frameMenuOrder", tab);
    c.frameMenuOrder->setGeometry(onPage(7380, 2220, 3945, 735));
    c.UpDownMenuOrder = named(new UpDownSpinner(c.frameMenuOrder), "UpDownMenuOrder", tab);
    c.UpDownMenuOrder->setGeometry(twipsRect(90, 180, 240, 495).adjusted(0, 0, 2, 0));
    c.chkDontVoiceAction =
        named(new QCheckBox(QStringLiteral("Don't voice action in menu"), c.frameMenuOrder),
              "chkDontVoiceAction", tab);
    placeCaptioned(c.chkDontVoiceAction, twipsRect(570, 330, 2475, 195), frameWidth);

    c.frameDescription =
        named(new QGroupBox(QStringLiteral("Action description"), page), "frameDescription", tab);
    c.frameDescription->setGeometry(onPage(7380, 3000, 3945, 3135));
    c.txtDescription = named(new QPlainTextEdit(c.frameDescription), "txtDescription", tab);
    c.txtDescription->setReadOnly(true);
    c.txtDescription->setGeometry(twipsRect(60, 240, 3825, 2835));
    for (QGroupBox* frame : {c.labelKeyMap, c.frameMenuOrder, c.frameDescription}) {
        fitIntoFrame(frame);
    }
    // The box beside the spinner stays level with its middle.
    QRect dontVoice = c.chkDontVoiceAction->geometry();
    dontVoice.moveTop(c.UpDownMenuOrder->geometry().center().y() - dontVoice.height() / 2);
    c.chkDontVoiceAction->setGeometry(dontVoice);
    anchorCaption(c.chkDontVoiceAction);
    // A description longer than two lines takes the room above the grid and the side panel.
    placeCaptioned(c.LabelTabDescription, onPage(180, 840, 9675, 465), kClientWidth);
    anchorCaption(c.LabelTabDescription, std::min(c.gridKeyMap->y(), c.labelKeyMap->y()) - 2);
    showChildren(page);
    c.page = page;  // made
}

void frmMain::buildSetupTab() {
    QWidget* page = m_pages[kSetupTab];
    frameSetup = named(new QGroupBox(QStringLiteral("Subscriber setup menu customizations"), page),
                       "frameSetup");
    frameSetup->setGeometry(onPage(360, 840, 10605, 4905));
    const int frameWidth = px(10605);
    Label1 = named(new QLabel(QStringLiteral("(menu items that are checked will be offered to the "
                                             "subscribers in their setup conversation)"),
                              frameSetup),
                   "Label1");
    placeCaptioned(Label1, twipsRect(210, 300, 7575, 195), frameWidth);
    for (const SetupBoxPlace& place : kSetupBoxes) {
        const SetupOptionInfo& info = setupOptionInfo(place.option);
        auto* box =
            named(new QCheckBox(QString::fromLatin1(place.caption), frameSetup), info.checkBox);
        box->setChecked(true);
        placeCaptioned(box, twipsRect(place.left, place.top, place.width, place.height),
                       frameWidth);
        m_setupBoxes[static_cast<std::size_t>(place.option)] = box;
    }
    fitIntoFrame(frameSetup);
    showChildren(page);
    m_setupBuilt = true;
}

void frmMain::buildButtons(QWidget* client) {
    chkGenerateHelp = named(new QCheckBox(QStringLiteral("Generate key map HTML document"), client),
                            "chkGenerateHelp");
    placeCaptioned(chkGenerateHelp, twipsRect(3270, 6420, 3615, 225), px(9330));
    chkGeneratePDF =
        named(new QCheckBox(QStringLiteral("Generate PDF user guide document"), client),
              "chkGeneratePDF");
    placeCaptioned(chkGeneratePDF, twipsRect(3270, 6750, 5145, 195), px(9330));
    chkGeneratePDF->move(chkGeneratePDF->x(),
                         std::max(chkGeneratePDF->y(), chkGenerateHelp->geometry().bottom() + 1));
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
    mnuRestoreScripts =
        named(mnuFile->addAction(QStringLiteral("Restore backed up conversation scripts")),
              "mnuRestoreScripts");
    named(mnuFile->addSeparator(), "seperator2");
    mnuExit = named(mnuFile->addAction(QStringLiteral("Exit")), "mnuExit");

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
}

}  // namespace tessary
