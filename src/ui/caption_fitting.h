#pragma once
// A caption may need more room than the design gave it, with the platform's font or in another
// language. A control whose caption comes from the language keeps the place the design gives it:
// its top left and its design size, and the edges within its container it may grow to. A one-line
// caption grows to the right, a wrapped text downwards, never past those edges.

#include <climits>

class QGroupBox;
class QRect;
class QWidget;

namespace tessary {

// Room a caption of the main window leaves before its container's right edge.
inline constexpr int kCaptionMargin = 6;

// Notes the control's design place and the right edge it stays before.
void noteCaptionPlace(QWidget* widget, const QRect& design, int rightEdge);
// The same, and the control fitted to its caption at once.
void placeCaptioned(QWidget* widget, const QRect& design, int rightEdge);
// Gives a control with a noted place the room its current caption needs; others stay as they are.
void fitCaption(QWidget* widget);
// fitCaption on every control under root.
void fitCaptionsUnder(QWidget* root);
// The control was moved: its caption grows from its new place, within the new bottom edge.
void anchorCaption(QWidget* widget, int bottomEdge = INT_MAX);

// The design places a frame's controls below a caption drawn on the frame's top line; a style
// that draws the caption above the line gives the controls less room. They move down by the
// difference and end within the frame.
void fitIntoFrame(QGroupBox* frame);

}  // namespace tessary
