/*
 * Converts each sRGB component to linear light, weights the three into a relative luminance, and
 * compares two luminances as a ratio; Lisible shifts a text colour step by step until that ratio
 * reaches the minimum asked for.
 */
#include "Contraste.h"

#include <algorithm>
#include <cmath>

namespace pension::contraste {

namespace {

double Lineaire(int composante) {
    // Below 0.04045 the sRGB curve is a straight line; above it the power curve applies.
    const double c = composante / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminance(Couleur c) {
    return 0.2126 * Lineaire(c.r) + 0.7152 * Lineaire(c.g) + 0.0722 * Lineaire(c.b);
}

double Rapport(Couleur a, Couleur b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 added on each side keeps the ratio finite against black: black on white gives 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Couleur Lisible(Couleur texte, Couleur fond, double minimum) {
    if (Rapport(texte, fond) >= minimum)
        return texte;
    // Step by step towards black (or white on a dark background), every
    // component moved alike, which keeps the hue.
    const bool sombre = Rapport(fond, {255, 255, 255}) > Rapport(fond, {0, 0, 0});
    Couleur c = texte;
    // At step 255 every component is 255 or 0, so the loop stops there and returns pure white or
    // black even when no shade reached the minimum.
    for (int pas = 1; pas <= 255; ++pas) {
        auto composante = [&](int v) {
            return static_cast<std::uint8_t>(sombre ? v + (255 - v) * pas / 255
                                                    : v * (255 - pas) / 255);
        };
        c = {composante(texte.r), composante(texte.g), composante(texte.b)};
        if (Rapport(c, fond) >= minimum)
            break;
    }
    return c;
}

} // namespace pension::contraste
