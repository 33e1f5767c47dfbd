#pragma once
// How the window marks a conflict: an icon beside the colour, so that the mark does not rest on
// colour alone, and the text that names it cut to the room it has; and the mark of a change.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QFontMetrics;
class QRect;

namespace tessary {

// A refusal of the save, or a warning it lets pass.
QIcon conflictIcon(bool warning);
// The same with the number of conflicts and warnings in it, for a tab.
QIcon conflictCountIcon(int count, bool warning);
// The background of a row in conflict, and a text colour readable on it and on the window.
QColor conflictBackground(bool warning);
QColor conflictTextColor(bool warning);

// What differs from the stored scripts: a changed row, a changed setup box.
QIcon changedMarker();

// The text word-wrapped into the room; a text that needs more lines is cut after the last word
// that fits and ends with an ellipsis.
QString wrappedToFit(const QFont& font, const QRect& room, int alignment, const QString& text);

}  // namespace tessary
