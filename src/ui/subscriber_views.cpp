#include "ui/subscriber_views.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "i18n/string_ids.h"
#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "keymap/keypad_picture.h"
#include "keymap/menu_rules.h"
#include "keymap/spoken_menu.h"
#include "ui/design_controls.h"
#include "ui/keypad_view.h"
#include "ui/ui_text.h"

namespace tessary {

SubscriberViews::SubscriberViews(int tab, const KeyMapEditor& editor, const HostEnvironment& host,
                                 const std::vector<Conflict>& conflicts, QWidget* parent)
    : QTabWidget(parent), m_tab(tab), m_editor(editor), m_host(host), m_conflicts(conflicts) {
    named(this, "tabSubscriberViews", tab);
    setDocumentMode(true);
    m_keypad =
        named(new KeypadView(
                  [this](const std::string& prefix) {
                      const bool rule = playbackConflictRuleApplies(m_host);
                      return keypadLevel(m_editor.grid(m_tab), m_tab, m_conflicts, rule, prefix);
                  },
                  this),
              "keypadView", tab);
    connect(m_keypad, &KeypadView::rowChosen, this, &SubscriberViews::rowChosen);
    addTab(m_keypad, QString());

    if (hasSpokenMenu(tab)) {
        m_spoken = named(new QWidget(this), "frameSpokenMenu", tab);
        auto* column = new QVBoxLayout(m_spoken);
        column->setContentsMargins(2, 2, 2, 2);
        auto* text = named(new QPlainTextEdit(m_spoken), "txtSpokenMenu", tab);
        text->setReadOnly(true);
        auto* copy = named(new QPushButton(m_spoken), "cmdCopySpokenMenu", tab);
        column->addWidget(text, 1);
        column->addWidget(copy, 0, Qt::AlignRight);
        connect(copy, &QPushButton::clicked, this,
                [text] { QApplication::clipboard()->setText(text->toPlainText()); });
        addTab(m_spoken, QString());
    }
    applyTabCaptions();
}

void SubscriberViews::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    layOutPages();
}

void SubscriberViews::layOutPages() {
    QRect room = rect();
    // The room under the tab row: at a height of 200 with a row of 24, pages start at 24 and are
    // 176 high.
    room.setTop(tabBar()->sizeHint().height());
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (page != currentWidget()) {
            page->setGeometry(room);
            if (page->layout() != nullptr) {
                // A hidden page would otherwise put off placing its children until it is shown.
                page->layout()->activate();
            }
        }
    }
}

void SubscriberViews::refresh() {
    m_keypad->refresh();
    if (m_spoken != nullptr) {
        auto* text = m_spoken->findChild<QPlainTextEdit*>(QStringLiteral("txtSpokenMenu"));
        const QString now = QString::fromStdString(spokenMenuText(m_editor.grid(m_tab)));
        // Setting the text again would lose the reader's selection and scroll position, so an
        // unchanged text is left alone.
        if (text->toPlainText() != now) {
            text->setPlainText(now);
        }
    }
}

void SubscriberViews::applyCaptions() {
    applyTabCaptions();
    refresh();
}

void SubscriberViews::applyTabCaptions() {
    setTabText(indexOf(m_keypad), uiText(ids::kKeypadCaption));
    if (m_spoken != nullptr) {
        setTabText(indexOf(m_spoken), uiText(ids::kSpokenMenuCaption));
        m_spoken->findChild<QPushButton*>(QStringLiteral("cmdCopySpokenMenu"))
            ->setText(uiText(ids::kCopyCaption));
    }
}

}  // namespace tessary
