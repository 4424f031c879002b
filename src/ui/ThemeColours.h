#pragma once
// Colours that carry a meaning (needs attention, the current choice) taken
// from the desktop's palette, so that they read under a light and a dark
// theme alike and follow a theme change while the program runs.

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace cx {

// Relative luminance of a colour (0 black to 1 white), with the sRGB
// channels linearised, as used for text contrast.
double RelativeLuminance(const QColor& c);
// Contrast ratio of two colours, 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The caption colour for "not done, needs attention" on a button of this
// palette: a dark red on a light button, a light red on a dark one,
// whichever stands out more from the button's colour.
QColor AlertTextColour(const QPalette& pal);

// Runs recolour (from the event loop) whenever w takes a palette that it
// did not set itself, as when the desktop theme changes.
void FollowPaletteChanges(QWidget* w, std::function<void()> recolour);

} // namespace cx
