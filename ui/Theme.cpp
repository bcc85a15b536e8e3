/*
 * Converts toolkit colours into the engine's Couleur so the contrast rules of pension::contraste
 * apply to desktop palettes. MinimumPour sets the required contrast from the theme's own window
 * text against its window. Lisible keeps a colour that already reaches that contrast and otherwise
 * takes the engine's shade. FautPaletteClaire checks three background roles to decide whether the
 * window uses PaletteClaire, a fixed light palette that borrows only the theme's selection
 * colours, and only when they pass two contrast checks.
 */
#include "Theme.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {

using pension::contraste::Rapport;

pension::Couleur C(const QColor& couleur) {
    // toRgb first, so colours given as HSV or CMYK still yield red, green and blue channels, each
    // from 0 to 255 and fitting a uint8_t.
    const QColor c = couleur.toRgb();
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

double Rapport(const QColor& a, const QColor& b) {
    return Rapport(C(a), C(b));
}

// The engine's button-face colour, used as the light palette's window and button background and as
// its disabled field background.
const QColor FaceBouton(pension::contraste::FaceBouton.r, pension::contraste::FaceBouton.g,
                        pension::contraste::FaceBouton.b);

// A background light enough for the designed colours.
bool FondClair(const QColor& fond) {
    return Rapport(fond, QColor(Qt::black)) >= 10.0;
}

} // namespace

double MinimumPour(const QPalette& theme) {
    // Only the Active group is read: the theme's normal text on its normal window.
    const bool hautContraste = Rapport(theme.color(QPalette::Active, QPalette::WindowText),
                                       theme.color(QPalette::Active, QPalette::Window)) >= 19.5;
    return hautContraste ? pension::contraste::MinimumHautContraste : pension::contraste::Minimum;
}

QColor Lisible(const QColor& texte, const QColor& fond, double minimum) {
    if (Rapport(texte, fond) >= minimum)
        return texte;
    const pension::Couleur c = pension::contraste::Lisible(C(texte), C(fond), minimum);
    // The engine returns opaque channels only, so the original transparency is put back.
    return QColor(c.r, c.g, c.b, texte.toRgb().alpha());
}

QPalette PaletteClaire(const QPalette& theme) {
    const QColor blanc(Qt::white);
    const QColor noir(Qt::black);
    // The nine-colour constructor fills every group: black window text and text, button-face
    // button and window, white light, bright text and base, and grey dark and mid.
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
        // A pale highlight under white text fails the first test; a highlight too close to the
        // button face fails the second. Either failure gives the blue 0, 120, 215 with white text.
        const bool selectionLisible =
            Rapport(selection, texteSelection) >= pension::contraste::Minimum && Rapport(selection, FaceBouton) >= 3.0;
        p.setColor(groupe, QPalette::Highlight, selectionLisible ? selection : QColor(0, 120, 215));
        p.setColor(groupe, QPalette::HighlightedText, selectionLisible ? texteSelection : blanc);
    }
    const QColor grise(120, 120, 120);
    // Disabled texts are a fixed grey on the button face, whatever the theme.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grise);
    p.setColor(QPalette::Disabled, QPalette::Base, FaceBouton);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(200, 200, 200));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, noir);
    return p;
}

bool FautPaletteClaire(const QPalette& theme) {
    // A single dark role among window, field and button is enough to switch to the light palette.
    return !FondClair(theme.color(QPalette::Active, QPalette::Window)) ||
           !FondClair(theme.color(QPalette::Active, QPalette::Base)) ||
           !FondClair(theme.color(QPalette::Active, QPalette::Button));
}

} // namespace theme
