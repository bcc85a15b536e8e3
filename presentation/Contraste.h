// Colours that stay readable: the contrast of a text against its background
// as screen-reading guidelines measure it, and the nearest shade of a
// designed colour that reaches a contrast asked for. The desktop window
// applies them to the desktop's theme, the page to its own backgrounds.
#pragma once

#include "DispositionTypes.h"

namespace pension::contraste {

// Minimum contrast of text against its background; high-contrast themes ask
// for the enhanced level.
inline constexpr double Minimum = 4.5;
inline constexpr double MinimumHautContraste = 7.0;
// Minimum contrast of graphics (a chart's bars and lines) against their
// background.
inline constexpr double MinimumGraphique = 3.0;

// The designed background: the system button-face colour.
inline constexpr Couleur FaceBouton{240, 240, 240};

// Relative luminance of an sRGB colour (0 for black, 1 for white).
double Luminance(Couleur c);

// Contrast ratio of two colours, from 1 (same luminance) to 21.
double Rapport(Couleur a, Couleur b);

// The colour itself when it reaches `minimum` against the background `fond`;
// otherwise the nearest shade of the same hue that does: darker on a light
// background (every component scaled alike towards black), lighter on a dark
// one (every component moved alike towards white). A dark background is one
// white stands out from more than black.
Couleur Lisible(Couleur texte, Couleur fond, double minimum);

} // namespace pension::contraste
