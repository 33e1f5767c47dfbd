/*
 * Finds and hands out the letters marked with "&" in menu texts. withMnemonics does the main work:
 * it collects the letters already marked, then marks a free letter in each remaining text, adding
 * each one to the same string of taken letters. The two assignMnemonics functions gather texts
 * from a menu or a bar, send them through it and write them back by position.
 */
#include "ui/mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace tessary {

// The loop stops one short of the end, so text[i + 1] exists and a trailing "&" is no mark.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            continue;
        }
        // Both halves of the pair are skipped; otherwise "R&&D &Save" would give d from the second
        // ampersand instead of s.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // "& " in a text is an ampersand the text shows, no mark.
        if (text[i + 1].isLetterOrNumber()) {
            return text[i + 1].toLower();
        }
    }
    return QChar();
}

namespace {

// Gives a position in the text, or -1. For "Save As" with s taken, the first pass finds the A at
// 5; with s and a taken it finds nothing, and the second pass gives the v at 2.
qsizetype freeLetter(const QString& text, const QString& taken) {
    for (bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!c.isLetterOrNumber() || taken.contains(c.toLower())) {
                continue;
            }
            if (wordStartsOnly && i > 0 && text[i - 1].isLetterOrNumber()) {
                continue;
            }
            return i;
        }
    }
    return -1;
}

}  // namespace

// Existing marks are collected before any letter is given out, so an earlier text can't take a
// later one's: "Open" before "&Options" finds o taken and becomes "O&pen".
QStringList withMnemonics(const QStringList& texts, const QString& takenBefore) {
    QString taken = takenBefore.toLower();
    std::vector<bool> marked(static_cast<std::size_t>(texts.size()));
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QChar letter = mnemonicOf(texts[k]);
        if (!letter.isNull()) {
            taken += letter;
            marked[static_cast<std::size_t>(k)] = true;
        }
    }
    QStringList result = texts;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (marked[static_cast<std::size_t>(k)]) {
            continue;
        }
        const QString& text = texts[k];
        // When this is -1 no position matches below, and the text gets no mark.
        const qsizetype at = freeLetter(text, taken);
        QString shown;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == at) {
                shown += QLatin1Char('&');
                taken += text[i].toLower();
            }
            // An ampersand of the text itself is shown, not taken for a mark.
            shown += text[i] == QLatin1Char('&') ? QStringLiteral("&&") : QString(text[i]);
        }
        result[k] = shown;
    }
    return result;
}

void assignMnemonics(QMenu* menu) {
    QList<QAction*> items;
    QStringList texts;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator()) {
            items << item;
            texts << item->text();
        }
    }
    texts = withMnemonics(texts);
    // Separators were left out of both lists, so position k means the same item in each.
    for (qsizetype k = 0; k < items.size(); ++k) {
        items[k]->setText(texts[k]);
    }
}

void assignMnemonics(QMenuBar* bar, const QString& taken) {
    QList<QMenu*> menus;
    QStringList titles;
    for (QAction* item : bar->actions()) {
        if (QMenu* menu = item->menu()) {
            menus << menu;
            titles << menu->title();
        }
    }
    titles = withMnemonics(titles, taken);
    for (qsizetype k = 0; k < menus.size(); ++k) {
        QMenu* menu = menus[k];
        menu->setTitle(titles[k]);
        // The property lets this function run again on the same bar without connecting a menu
        // twice.
        if (!menu->property("tessaryMnemonics").toBool()) {
            menu->setProperty("tessaryMnemonics", true);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { assignMnemonics(menu); });
        }
    }
}

}  // namespace tessary
