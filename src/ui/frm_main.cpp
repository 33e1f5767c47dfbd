#include "ui/frm_main.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include "i18n/localize.h"
#include "keymap/setup_options.h"
#include "platform/failure.h"
#include "session/conversation_switch.h"
#include "session/form_context.h"
#include "session/language_switch.h"
#include "session/startup.h"
#include "session/window_lifetime.h"
#include "ui/frm_about.h"
#include "ui/key_box.h"

namespace tessary {

namespace {

QString text(long id) {
    return QString::fromStdString(mymyLoadString(id));
}

constexpr long kTabCaptionIds[kTabCount] = {1080, 1086, 1084, 1085, 1007, 1234, 1195};
constexpr long kTabDescriptionIds[kGridCount] = {1149, 1159, 1157, 1158, 1145, 1235};

struct SetupCaption {
    SetupOption option;
    long id;
};
constexpr SetupCaption kSetupCaptions[] = {
    {SetupOption::MainGreetings, 1197},        {SetupOption::MainMessageSettings, 1198},
    {SetupOption::MainPersonalSettings, 1199}, {SetupOption::MainTransfer, 1200},
    {SetupOption::MessageFax, 1201},           {SetupOption::MessageMenuStyle, 1202},
    {SetupOption::MessageNotification, 1203},  {SetupOption::MessagePrivateLists, 1204},
};

}  // namespace

frmMain::frmMain(FormContext& ctx, SidePanels& panels, WindowServices services, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_panels(panels), m_services(services) {
    buildWindow();
    m_editorListener = m_ctx.editor.addListener(
        [this](EditorChange what, int index) { onEditorChange(what, index); });
    m_panelListener =
        m_panels.addListener([this](PanelChange what, int tab) { onPanelChange(what, tab); });
    connectControls();
    ensurePage(m_ctx.editor.currentTab());
    mirrorAll();
}

frmMain::~frmMain() {
    m_ctx.editor.removeListener(m_editorListener);
    m_panels.removeListener(m_panelListener);
}

bool frmMain::loadWindow() {
    if (!Form_Load(m_ctx, [this] { frmMain_Auto_Init(); })) {
        return false;
    }
    // The grids were loaded after the caption procedure had refreshed the panel; the panel shows
    // the loaded row now. Start-up ends clean whatever that refresh did.
    refreshCurrentPanel(m_panels);
    m_ctx.editor.setPendingChanges(false);
    return true;
}

int frmMain::tabOfPage(const QWidget* page) const {
    for (int t = 0; t < kTabCount; ++t) {
        if (page != nullptr && m_pages[static_cast<std::size_t>(t)] == page) {
            return t;
        }
    }
    return -1;
}

void frmMain::applyKeyMapTabCaptions(int tab) {
    const KeyMapTabControls* c = builtKeyMapTab(tab);
    if (c == nullptr) {
        return;
    }
    ignoringFailures([&] { c->frameDescription->setTitle(text(1004)); });
    ignoringFailures([&] { c->frameMenuOrder->setTitle(text(1083)); });
    ignoringFailures([&] { c->chkDontVoiceAction->setText(text(1029)); });
    ignoringFailures([&] { c->labelKeyMap->setTitle(text(1078)); });
    ignoringFailures([&] { c->lblKeyMap->setText(text(1000)); });
    ignoringFailures([&] { c->LabelTabDescription->setText(text(kTabDescriptionIds[tab])); });
}

void frmMain::applySetupCaptions() {
    if (!m_setupBuilt) {
        return;
    }
    ignoringFailures([&] { frameSetup->setTitle(text(1196)); });
    for (const SetupCaption& caption : kSetupCaptions) {
        ignoringFailures([&] {
            m_setupBoxes[static_cast<std::size_t>(caption.option)]->setText(text(caption.id));
        });
    }
    ignoringFailures([&] { Label1->setText(text(1205)); });
}

// Each caption that cannot be set is skipped without a message.
void frmMain::frmMain_Auto_Init() {
    KeyMapEditor& editor = m_ctx.editor;
    m_captionsApplied = true;
    ignoringFailures([&] {
        setWindowTitle(QString::fromStdString(tessary::windowTitle(editor.selectedConversation())));
    });
    ignoringFailures([&] { chkGenerateHelp->setText(text(1055)); });
    ignoringFailures([&] { chkGeneratePDF->setText(text(1194)); });
    ignoringFailures([&] { cmdExit->setText(text(1036)); });
    ignoringFailures([&] { cmdSave->setText(text(1122)); });
    for (int t = 0; t < kTabCount; ++t) {
        ignoringFailures([&] {
            m_tabCaptions[static_cast<std::size_t>(t)] = text(kTabCaptionIds[t]);
            const int index = SSTab1->indexOf(page(t));
            if (index >= 0) {
                SSTab1->setTabText(index, m_tabCaptions[static_cast<std::size_t>(t)]);
            }
        });
    }
    // The captions of pages not made yet are applied when they are made.
    for (int t = 0; t < kGridCount; ++t) {
        applyKeyMapTabCaptions(t);
    }
    ignoringFailures([&] { mnuFile->setTitle(text(1046)); });
    ignoringFailures([&] { mnuRestoreScripts->setText(text(1117)); });
    ignoringFailures([&] { mnuExit->setText(text(1037)); });
    ignoringFailures([&] { mnuHelpMenu->setTitle(text(1061)); });
    ignoringFailures([&] { mnuHelp->setText(text(1061)); });
    ignoringFailures([&] { mnuAbout->setText(text(1002)); });
    for (int t = 0; t < kGridCount; ++t) {
        ignoringFailures([&] { editor.grid(t).setText(0, Column::Action, mymyLoadString(1160)); });
        ignoringFailures(
            [&] { editor.grid(t).setText(0, Column::KeyAssignment, mymyLoadString(1161)); });
    }
    applySetupCaptions();
    ignoringFailures([&] { fitCaptions(); });
    // The Setup tab and the internal deployment reset by version, then every tab reloaded; while
    // changes are pending the edits stay and only the action names follow the language.
    ignoringFailures([&] { autoInitKeyMaps(m_ctx); });
    ignoringFailures([&] {
        if (editor.menuOffered(OfferedMenu::ResetToInternal)) {
            mnuResetKeysToQuenmarInternal->setText(text(1214));
        }
    });
    ignoringFailures([&] { refreshCurrentPanel(m_panels); });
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
        windowHandle()->installEventFilter(this);
        m_windowFiltered = true;
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        const int tab = m_ctx.editor.currentTab();
        if (const KeyMapTabControls* c =
                tab >= 0 && tab < kGridCount ? builtKeyMapTab(tab) : nullptr) {
            KeyBox* box = c->txtKeyAssignment;
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
    }
}

}  // namespace tessary
