#include "ui/setup_tab_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

#include "i18n/string_ids.h"
#include "keymap/keymap_context.h"
#include "keymap/side_panel.h"
#include "platform/failure.h"
#include "ui/caption_fitting.h"
#include "ui/conflict_marks.h"
#include "ui/design_controls.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

constexpr int kMarkSize = 12;
constexpr int kMarkGap = 4;  // between the mark and its box

// Where each box sits inside frameSetup, and its design caption.
struct SetupBoxPlace {
    // In twips, measured from the frame. The message options start at 1500 instead of 840, which
    // indents them under "[2] Message Settings".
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

struct SetupCaption {
    SetupOption option;
    long id;
};
constexpr SetupCaption kSetupCaptions[] = {
    {SetupOption::MainGreetings, ids::kSetupGreetingsCaption},
    {SetupOption::MainMessageSettings, ids::kSetupMessageSettingsCaption},
    {SetupOption::MainPersonalSettings, ids::kSetupPersonalSettingsCaption},
    {SetupOption::MainTransfer, ids::kSetupTransferCaption},
    {SetupOption::MessageFax, ids::kSetupFaxCaption},
    {SetupOption::MessageMenuStyle, ids::kSetupMenuStyleCaption},
    {SetupOption::MessageNotification, ids::kSetupNotificationCaption},
    {SetupOption::MessagePrivateLists, ids::kSetupPrivateListsCaption},
};

}  // namespace

SetupTabPage::SetupTabPage(KeymapContext& ctx, QWidget* parent) : TabPage(parent), m_ctx(ctx) {
    named(this, "SSTab1Page", kSetupTab);
    m_editorListener = m_ctx.editor.addListener([this](EditorChange what, int index) {
        if (what == EditorChange::SetupOption) {
            mirrorOption(static_cast<SetupOption>(index));
        } else if (what == EditorChange::StoredState && (index == -1 || index == kSetupTab)) {
            mirror();
        }
    });
}

// The listener captured this page, so the editor must not keep it once the page is gone.
SetupTabPage::~SetupTabPage() {
    m_ctx.editor.removeListener(m_editorListener);
}

void SetupTabPage::buildControls() {
    frameSetup = named(new QGroupBox(QStringLiteral("Subscriber setup menu customizations"), this),
                       "frameSetup");
    frameSetup->setGeometry(onPage(360, 840, 10605, 4905));
    const int frameWidth = px(10605);
    Label1 = named(new QLabel(QStringLiteral("(menu items that are checked will be offered to the "
                                             "subscribers in their setup conversation)"),
                              frameSetup),
                   "Label1");
    placeCaptioned(Label1, twipsRect(210, 300, 7575, 195), frameWidth - kCaptionMargin);
    for (const SetupBoxPlace& place : kSetupBoxes) {
        const SetupOptionInfo& info = setupOptionInfo(place.option);
        auto* box =
            named(new QCheckBox(QString::fromLatin1(place.caption), frameSetup), info.checkBox);
        box->setChecked(true);
        placeCaptioned(box, twipsRect(place.left, place.top, place.width, place.height),
                       frameWidth - kCaptionMargin);
        m_setupBoxes[static_cast<std::size_t>(place.option)] = box;
    }
    fitIntoFrame(frameSetup);
    showChildren(this);
    for (const SetupOptionInfo& info : setupOptionTable()) {
        const auto at = static_cast<std::size_t>(info.option);
        auto* mark = new QLabel(frameSetup);
        mark->setObjectName(QString::fromLatin1(info.checkBox) + QStringLiteral("Changed"));
        mark->setPixmap(changedMarker().pixmap(kMarkSize, kMarkSize));
        mark->hide();
        m_changeMarks[at] = mark;
        placeChangeMark(info.option);
        m_setupBoxes[at]->installEventFilter(this);
    }
}

bool SetupTabPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        for (const SetupOptionInfo& info : setupOptionTable()) {
            if (m_setupBoxes[static_cast<std::size_t>(info.option)] == watched) {
                placeChangeMark(info.option);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SetupTabPage::placeChangeMark(SetupOption option) {
    const QRect box = m_setupBoxes[static_cast<std::size_t>(option)]->geometry();
    m_changeMarks[static_cast<std::size_t>(option)]->setGeometry(
        box.left() - kMarkGap - kMarkSize, box.top() + (box.height() - kMarkSize) / 2, kMarkSize,
        kMarkSize);
}

void SetupTabPage::connectControls() {
    for (const SetupOptionInfo& info : setupOptionTable()) {
        const SetupOption option = info.option;
        // clicked is sent for the user's clicks but not for setChecked, so mirroring the editor
        // doesn't call the handler again.
        connect(m_setupBoxes[static_cast<std::size_t>(option)], &QCheckBox::clicked, this,
                [this, option](bool ticked) { setupCheckBox_Click(m_ctx, option, ticked); });
    }
}

void SetupTabPage::applyCaptionTexts() {
    ignoringFailures([&] { frameSetup->setTitle(uiText(ids::kSetupFrameCaption)); });
    for (const SetupCaption& caption : kSetupCaptions) {
        ignoringFailures([&] {
            m_setupBoxes[static_cast<std::size_t>(caption.option)]->setText(uiText(caption.id));
        });
    }
    ignoringFailures([&] { Label1->setText(uiText(ids::kSetupHint)); });
    for (const SetupOptionInfo& info : setupOptionTable()) {
        mirrorChangeMark(info.option);  // its words in the language
    }
}

void SetupTabPage::mirror() {
    for (const SetupOptionInfo& info : setupOptionTable()) {
        mirrorOption(info.option);
    }
}

void SetupTabPage::mirrorOption(SetupOption option) {
    if (!isBuilt()) {
        return;  // mirrored when the page is made
    }
    QCheckBox* box = m_setupBoxes[static_cast<std::size_t>(option)];
    box->setChecked(m_ctx.editor.setupTicked(option));
    box->setEnabled(m_ctx.editor.setupEnabled(option));
    mirrorChangeMark(option);
}

void SetupTabPage::mirrorChangeMark(SetupOption option) {
    if (!isBuilt()) {
        return;
    }
    const bool changed = m_ctx.editor.setupChanged(option);
    const QString text = changed ? uiText(ids::kChangedRowText) : QString();
    QLabel* mark = m_changeMarks[static_cast<std::size_t>(option)];
    mark->setVisible(changed);
    mark->setToolTip(text);
    m_setupBoxes[static_cast<std::size_t>(option)]->setAccessibleDescription(text);
}

}  // namespace tessary
