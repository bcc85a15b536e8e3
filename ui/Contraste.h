// Colours that stay readable on any desktop theme: the contrast of a text
// against its background as screen-reading guidelines measure it, and the
// palette the window falls back to where the theme's background is dark.
#pragma once

#include <QColor>
#include <QPalette>

namespace contraste {

// Minimum contrast of text against its background; high-contrast themes ask
// for the enhanced level.
inline constexpr double Minimum = 4.5;
inline constexpr double MinimumHautContraste = 7.0;

// Relative luminance of an sRGB colour (0 for black, 1 for white).
double Luminance(const QColor& couleur);
// Contrast ratio of two colours, from 1 (same luminance) to 21.
double Rapport(const QColor& a, const QColor& b);

// A background light enough for the designed colours: black text on it
// would show at 10 to 1 or more.
bool FondClair(const QColor& fond);
// A high-contrast theme: its text stands on its background at 19.5 to 1 or
// more (black on white, white on black).
bool HautContraste(const QPalette& palette);
// The contrast the window's texts must reach under this palette.
double MinimumPour(const QPalette& palette);

// The colour itself when it reaches `minimum` against `fond`; otherwise the
// nearest shade of the same hue that does: darker on a light background,
// lighter on a dark one.
QColor Lisible(const QColor& texte, const QColor& fond, double minimum);

// The designed light look: the system button-face background and black
// texts, white edit fields, with the theme's selection colours when they
// read well on each other.
QPalette PaletteClaire(const QPalette& theme);

// Whether the window, under this theme palette, takes the designed light
// look: the theme's window or field background is too dark for the
// designed colours.
bool FautPaletteClaire(const QPalette& theme);

} // namespace contraste
