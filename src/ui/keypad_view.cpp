/*
 * Shows one level of a twelve-key pad as buttons that paint themselves, and lets the user step
 * deeper into it or back. A LevelSource callback computes the level for a prefix of pressed keys;
 * showLevel() stores the result and hands each key to its button. A click comes back as the key's
 * index and either opens the next level or emits the row to select. The back button and refresh()
 * go through showLevel() too, so the title, the buttons and the stored level change together.
 */
#include "ui/keypad_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "ui/design_controls.h"

namespace tessary {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Each state has its own pattern as well as its own words, so that none is told by colour alone.
QBrush stateBrush(const KeypadKey& key, const QPalette& palette) {
    // The patterns leave gaps and the conflict colours are partly transparent, so what was painted
    // before shows through; paintEvent() therefore fills the base colour first. A conflict that is
    // only a warning is amber instead of red.
    switch (key.state) {
        case KeypadState::Free:
            return palette.base();
        case KeypadState::Taken:
            return QBrush(palette.color(QPalette::Highlight).lighter(185), Qt::SolidPattern);
        case KeypadState::LeadsOn:
            return QBrush(palette.color(QPalette::Highlight).lighter(150), Qt::Dense6Pattern);
        case KeypadState::Conflict:
            // Light enough to read the words over it.
            return QBrush(key.warning ? QColor(200, 140, 0, 120) : QColor(200, 40, 40, 120),
                          Qt::BDiagPattern);
        case KeypadState::Reserved:
            return QBrush(palette.color(QPalette::Mid).lighter(120), Qt::DiagCrossPattern);
    }
    return palette.base();
}

}  // namespace

// Works in three passes: cut the text into pieces, pack the pieces greedily into lines, then fit
// those lines into the number allowed. "Sales/Support desk" gives the pieces "Sales/", "Support "
// and "desk"; if the width holds "Support desk" but no more, the lines are "Sales/" and "Support
// desk". An empty label, or a `lines` of zero or less, gives an empty list.
QStringList keypadLabelLines(const QString& label, const QFontMetrics& metrics, int width,
                             int lines) {
    // The pieces a line may end after, each with its blank, "/" or "-".
    QStringList pieces;
    QString piece;
    for (const QChar c : label.simplified()) {
        piece += c;
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('-')) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) {
        pieces << piece;
    }
    // The lines as the label spells them, as many as it takes.
    QStringList wrapped;
    QString line;
    for (const QString& p : pieces) {
        // The blank at the end is trimmed before measuring, so it cannot push a fitting word to
        // the next line. The test for an empty line gives a piece wider than `width` a line of its
        // own without putting an empty line before it.
        if (!line.isEmpty() && metrics.horizontalAdvance((line + p).trimmed()) > width) {
            wrapped << line;
            line.clear();
        }
        line += p;
    }
    if (!line.isEmpty()) {
        wrapped << line;
    }
    QStringList out;
    for (qsizetype k = 0; k < wrapped.size() && lines > 0; ++k) {
        QString text = wrapped[k];
        // The last line allowed takes up all the text still left, so that the ellipsis shows there
        // is more instead of the rest vanishing unseen.
        if (out.size() == lines - 1) {
            for (qsizetype rest = k + 1; rest < wrapped.size(); ++rest) {
                text += wrapped[rest];
            }
        }
        out << metrics.elidedText(text.trimmed(), Qt::ElideRight, width);
        if (out.size() == lines) {
            break;
        }
    }
    return out;
}

KeypadKeyButton::KeypadKeyButton(QWidget* parent) : QAbstractButton(parent) {
    // Taking the focus on a click lets the key box be left, and its typed key stored, first.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void KeypadKeyButton::setKey(const KeypadKey& key) {
    m_key = key;
    setText(QString(QChar::fromLatin1(key.key)));
    const QString state = qs(keypadStateText(key));
    setToolTip(qs(key.hover.empty() ? key.label : key.hover));
    setAccessibleName(QString(QChar::fromLatin1(key.key)) + QStringLiteral(": ") + qs(key.label));
    setAccessibleDescription(state + (key.hover.empty() ? QString() : "\n" + qs(key.hover)));
    setProperty("key", QString(QChar::fromLatin1(key.key)));
    setProperty("sequence", QString::fromStdString(key.sequence));
    setProperty("state", state);
    // The hand appears in just those cases where KeypadView::onKeyClicked() does something.
    setCursor(key.leadsOn() || !key.rows.empty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // setText() does nothing when the digit is unchanged, so a key that changes only its state or
    // label needs this to be painted again.
    update();
}

QSize KeypadKeyButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 12, fm.height() * 3 + 6};
}

// Room for two text lines where sizeHint() asks for three: with a font 15 high and 7 wide on
// average, 42 by 36 against 84 by 51.
QSize KeypadKeyButton::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 6, fm.height() * 2 + 6};
}

void KeypadKeyButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The inset leaves room for the edge when focus or a press makes it two pixels wide; without
    // it the outer part would be clipped.
    const QRect box = rect().adjusted(1, 1, -2, -2);
    p.fillRect(box, palette().base());
    p.fillRect(box, stateBrush(m_key, palette()));
    QPen border(palette().color(QPalette::Dark));
    border.setWidth(hasFocus() || isDown() ? 2 : 1);
    // Keys that lead on have a dashed edge, reserved ones a dotted one.
    if (m_key.state == KeypadState::LeadsOn) {
        border.setStyle(Qt::DashLine);
    } else if (m_key.state == KeypadState::Reserved) {
        border.setStyle(Qt::DotLine);
    }
    p.setPen(border);
    p.drawRoundedRect(box, 4, 4);

    const QFontMetrics fm(font());
    QFont digitFont = font();
    digitFont.setBold(true);
    digitFont.setPointSizeF(font().pointSizeF() * 1.4);
    const QFontMetrics dm(digitFont);
    const QRect inner = box.adjusted(4, 2, -4, -2);
    p.setPen(palette().color(QPalette::Text));
    p.setFont(digitFont);
    QString digit = text();
    if (m_key.leadsOn()) {
        digit += QStringLiteral(" \u203a");
    }
    p.drawText(QRect(inner.left(), inner.top(), inner.width(), dm.height()), Qt::AlignCenter,
               digit);
    p.setFont(font());
    const int textTop = inner.top() + dm.height();
    // Whole text lines that fit below the digit, but at least one. With 48 pixels left and a font
    // 15 high, 48 / 15 gives 3; a conflict that also shows its state then has 2 for the label and
    // the third for the state.
    const int lines = std::max(1, (inner.bottom() - textTop) / fm.height());
    QString label = qs(m_key.label);
    const QString state = qs(keypadStateText(m_key));
    // Taken keys and conflicts show the action; a conflict also says so.
    const bool withState = m_key.state == KeypadState::Conflict && label != state;
    const int labelLines = withState ? std::max(1, lines - 1) : lines;
    QStringList out = keypadLabelLines(label, fm, inner.width(), labelLines);
    if (withState) {
        out << fm.elidedText(QStringLiteral("! ") + state, Qt::ElideRight, inner.width());
    }
    for (int l = 0; l < out.size(); ++l) {
        p.drawText(QRect(inner.left(), textTop + l * fm.height(), inner.width(), fm.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, out[l]);
    }
}

KeypadView::KeypadView(LevelSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* head = new QHBoxLayout;
    m_back = named(new QToolButton(this), "cmdKeypadBack");
    m_back->setArrowType(Qt::LeftArrow);
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_title = named(new QLabel(this), "lblKeypadLevel");
    // A deeper level's longer title is cut to the pane: the pane keeps its width, and the grid
    // its room.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->installEventFilter(this);
    head->addWidget(m_back);
    head->addWidget(m_title, 1);
    column->addLayout(head);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 12; ++i) {
        auto* key = named(new KeypadKeyButton(this), "keypadKey");
        m_keys[static_cast<std::size_t>(i)] = key;
        grid->addWidget(key, i / kKeypadColumns, i % kKeypadColumns);
        // A button's index is also its key's index in the level, so the click is looked up in the
        // level shown at that moment, not the one shown when the connection was made.
        connect(key, &QAbstractButton::clicked, this, [this, i] { onKeyClicked(i); });
    }
    column->addLayout(grid, 1);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (!m_level.prefix.empty()) {
            // Going back drops the last key pressed: "12" becomes "1", and "1" becomes the first
            // level.
            showLevel(m_level.prefix.substr(0, m_level.prefix.size() - 1));
        }
    });
    // The source is called before the constructor returns, so it must already be able to answer
    // for the empty prefix.
    showLevel("");
}

void KeypadView::refresh() {
    showLevel(m_level.prefix);
}

// Asks the source anew each time, so a change in the key map shows only after another call. Keys
// and buttons are matched by index: the level must hold a key for each of the twelve buttons.
void KeypadView::showLevel(const std::string& prefix) {
    m_level = m_source(prefix);
    if (!prefix.empty()) {
        // A level is worth showing while a key of it starts an action.
        bool anything = false;
        for (const KeypadKey& k : m_level.keys) {
            anything = anything || !k.rows.empty() || k.leadsOn();
        }
        if (!anything) {
            // The first level is not tested in its turn, so it is shown even when none of its keys
            // does anything.
            m_level = m_source("");
        }
    }
    showTitle();
    m_back->setText(qs(mymyLoadString(ids::kKeypadBack)));
    m_back->setVisible(!m_level.prefix.empty());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        m_keys[i]->setKey(m_level.keys[i]);
    }
}

// The label's width changes with the layout, so the title is cut again on each resize. The event
// is passed on, not consumed, and the label still handles it itself.
bool KeypadView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title && event->type() == QEvent::Resize) {
        showTitle();
    }
    return QWidget::eventFilter(watched, event);
}

// Starts from the stored title, not from the label's text, which may already be cut; widening the
// pane thus brings words back. The tooltip is emptied once the whole title fits.
void KeypadView::showTitle() {
    const QString title = qs(m_level.title);
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, m_title->width()));
    m_title->setToolTip(m_title->text() == title ? QString() : title);
    m_title->setAccessibleName(title);
}

KeypadKeyButton* KeypadView::keyButton(char key) const {
    for (KeypadKeyButton* b : m_keys) {
        if (b->key().key == key) {
            return b;
        }
    }
    return nullptr;
}

// Leading on comes before rows: a key with both opens its level. Of several rows the first is
// emitted, so rows 4 and 9 select 4; a key with neither ignores the click.
void KeypadView::onKeyClicked(int index) {
    const KeypadKey& key = m_level.keys[static_cast<std::size_t>(index)];
    if (key.leadsOn()) {
        showLevel(key.sequence);
    } else if (!key.rows.empty()) {
        emit rowChosen(key.rows.front());
    }
}

}  // namespace tessary
