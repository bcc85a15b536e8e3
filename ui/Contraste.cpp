/*
 * Measures how readable colours are against each other and picks the window's palette from that.
 * Lineaire and Luminance turn an sRGB colour into relative luminance, and Rapport turns two
 * luminances into a contrast ratio. The other functions compare that ratio with fixed thresholds:
 * 4.5 or 7 for text, 10 against black for a light background, and 3 for a selection against the
 * button face.
 */
#include "Contraste.h"

#include <algorithm>
#include <cmath>

namespace contraste {

namespace {

// Undoes the sRGB gamma of one 0–255 component: a straight segment near black, a 2.4 power above
// it. For example, 128 gives 0.502, which becomes about 0.216.
double Lineaire(int composante) {
    const double c = composante / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The designed background: the system button-face colour.
const QColor FaceBouton(240, 240, 240);

// Relative luminance of an sRGB colour (0 for black, 1 for white).
double Luminance(const QColor& couleur) {
    const QColor c = couleur.toRgb();
    return 0.2126 * Lineaire(c.red()) + 0.7152 * Lineaire(c.green()) + 0.0722 * Lineaire(c.blue());
}

// Contrast ratio of two colours, from 1 (same luminance) to 21.
double Rapport(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 added to each side keeps black from dividing by zero: white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A background light enough for the designed colours.
bool FondClair(const QColor& fond) {
    // Black's luminance is 0, so this holds from a luminance of 0.45 up; the 240 grey button face
    // has about 0.87.
    return Rapport(fond, Qt::black) >= 10.0;
}

} // namespace

double MinimumPour(const QPalette& theme) {
    const bool hautContraste = Rapport(theme.color(QPalette::Active, QPalette::WindowText),
                                       theme.color(QPalette::Active, QPalette::Window)) >= 19.5;
    return hautContraste ? MinimumHautContraste : Minimum;
}

QColor Lisible(const QColor& texte, const QColor& fond, double minimum) {
    const QColor depart = texte.toRgb();
    if (Rapport(depart, fond) >= minimum)
        return texte;
    // Step by step towards black, every component scaled alike, which keeps
    // the hue.
    QColor c = depart;
    // Each step scales the components by (255 − pas) / 255 in integer division, so 200 becomes 199
    // at step 1. At step 255 every component is 0, so black, with the original alpha, is returned
    // when no step reaches the minimum.
    for (int pas = 1; pas <= 255; ++pas) {
        auto composante = [&](int v) { return v * (255 - pas) / 255; };
        c = QColor(composante(depart.red()), composante(depart.green()), composante(depart.blue()),
                   depart.alpha());
        if (Rapport(c, fond) >= minimum)
            break;
    }
    return c;
}

QPalette PaletteClaire(const QPalette& theme) {
    const QColor blanc(Qt::white);
    const QColor noir(Qt::black);
    // In the constructor's order, the nine colours are window text, button, light, dark, mid,
    // text, bright text, base and window, set for every group.
    QPalette p(noir, FaceBouton, blanc, QColor(160, 160, 160), QColor(160, 160, 160), noir, blanc,
               blanc, FaceBouton);
    for (const auto groupe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(groupe, QPalette::ButtonText, noir);
        p.setColor(groupe, QPalette::Midlight, QColor(227, 227, 227));
        p.setColor(groupe, QPalette::Shadow, QColor(105, 105, 105));
        p.setColor(groupe, QPalette::AlternateBase, QColor(247, 247, 247));
        p.setColor(groupe, QPalette::PlaceholderText, QColor(109, 109, 109));
        p.setColor(groupe, QPalette::Link, QColor(0, 0, 238));
        p.setColor(groupe, QPalette::LinkVisited, QColor(85, 26, 139));
        p.setColor(groupe, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(groupe, QPalette::ToolTipText, noir);
        // The theme's selection where it reads well, on its own and on the
        // light background; otherwise the usual blue.
        const QColor selection = theme.color(groupe, QPalette::Highlight);
        const QColor texteSelection = theme.color(groupe, QPalette::HighlightedText);
        // The theme's pair must read at the normal text minimum, and the highlight must stand at 3
        // to 1 against the button face so that it shows on the background.
        const bool selectionLisible =
            Rapport(selection, texteSelection) >= Minimum && Rapport(selection, FaceBouton) >= 3.0;
        p.setColor(groupe, QPalette::Highlight, selectionLisible ? selection : QColor(0, 120, 215));
        p.setColor(groupe, QPalette::HighlightedText, selectionLisible ? texteSelection : blanc);
    }
    // The disabled window text, text and button text all share one grey, and disabled fields take
    // the button face instead of white.
    const QColor grise(120, 120, 120);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grise);
    p.setColor(QPalette::Disabled, QPalette::Base, FaceBouton);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(200, 200, 200));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, noir);
    return p;
}

bool FautPaletteClaire(const QPalette& theme) {
    // One dark background among the window, the fields and the buttons is enough to switch the
    // whole palette.
    return !FondClair(theme.color(QPalette::Active, QPalette::Window)) ||
           !FondClair(theme.color(QPalette::Active, QPalette::Base)) ||
           !FondClair(theme.color(QPalette::Active, QPalette::Button));
}

} // namespace contraste
