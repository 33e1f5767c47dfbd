#pragma once
// Mnemonics for texts that come without one (menu captions of the string table and of other
// languages): each text of a group gets a letter no other text of the group, and none of the
// letters already taken, uses.

#include <QChar>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

namespace tessary {

// The letter or digit a text marks with "&", lower case; a null character for none ("&&" and an
// ampersand before anything else are ampersands).
QChar mnemonicOf(const QString& text);
// The same texts, each marked: a text with a mark keeps it; otherwise the first free letter or
// digit that starts a word, else any free one; a text without a free one stays unmarked.
QStringList withMnemonics(const QStringList& texts, const QString& taken = QString());
// The items of the menu.
void assignMnemonics(QMenu* menu);
// The titles of the bar's menus (avoiding `taken`), and the items of each menu whenever it opens:
// items whose texts change (the steps of undo) get their letters as they are shown.
void assignMnemonics(QMenuBar* bar, const QString& taken);

}  // namespace tessary
