// The dialog font and dialog units.
//
// A template gives positions and sizes in dialog units: a quarter of the font's
// average character width across, an eighth of its height down. The font the
// template names ("MS Sans Serif") is not on Linux; the system's sans-serif at
// the same size stands in, and the layout follows from its metrics. Where a
// text would not fit its control in that font, the controls' font steps down
// until every text fits, keeping the layout.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/ui/DialogTemplate.h"

// Win32's MulDiv: a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c);

namespace ventrix {

struct DialogFont {
    QFont layoutFont;  // the font the dialog units come from
    QFont textFont;    // the font the controls show their texts in
    int baseX = 0;     // average character width, pixels
    int baseY = 0;     // character height, pixels
};

// The template's font, or the stand-in, with its base units and text font.
DialogFont ChooseDialogFont(const DialogTemplate& tmpl);

// A rectangle in dialog units (x, y, width, height) in pixels.
QRect DialogUnitsToPixels(const DialogFont& font, int x, int y, int cx, int cy);

// Pixels a push button needs beside its text so the text is not clipped.
inline constexpr int kButtonTextMargin = 12;

}  // namespace ventrix
