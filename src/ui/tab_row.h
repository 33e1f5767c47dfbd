#pragma once
// The tab row of the main window. Its captions keep the style's own room beside each whenever they
// fit with it; a language whose captions would not fit gets the same, smaller room beside every
// caption, as much as fits.

class QTabWidget;

namespace tessary {

void fitTabRow(QTabWidget* tabs);

}  // namespace tessary
