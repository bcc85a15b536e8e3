// Colours that stay readable on any desktop theme: the readable shades of
// the designed colours (the front model's rule) on the theme's backgrounds,
// and the palette the window falls back to where the theme's background is
// dark.
#pragma once

#include <QColor>
#include <QPalette>

#include "Contraste.h"

namespace theme {

// The contrast the window's texts must reach under this theme palette: the
// enhanced level under a high-contrast theme, one whose text stands on its
// background at 19.5 to 1 or more (black on white, white on black).
double MinimumPour(const QPalette& theme);

// The readable shade of a designed colour against the light background
// `fond` (pension::contraste::Lisible), its transparency kept.
QColor Lisible(const QColor& texte, const QColor& fond, double minimum);

// The designed light look: the system button-face background and black
// texts, white edit fields, with the theme's selection colours when they
// read well on each other.
QPalette PaletteClaire(const QPalette& theme);

// Whether the window, under this theme palette, takes the designed light
// look: the theme's window, field or button background is too dark for the
// designed colours (black text on it would not reach 10 to 1).
bool FautPaletteClaire(const QPalette& theme);

} // namespace theme
