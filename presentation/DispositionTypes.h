// The kinds of data the window's layout is made of, as its stored layout
// gives them (DispositionGeneree.h, generated from it).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pension {

// What a control is.
enum class Genre {
    Fenetre,    // the window itself
    Cadre,      // a group box: a captioned frame around other controls
    ChoixRadio, // a radio group: a captioned frame of exclusive entries
    Libelle,    // a caption
    Image,      // a picture
    Panneau,    // a framed panel with a caption (the banner)
    Edition,    // a single-line edit
    Liste,      // an editable combo box with its drop-down list
    Bouton,     // a push button
};

struct Rectangle {
    int x = 0, y = 0, largeur = 0, hauteur = 0;
    constexpr int droite() const { return x + largeur; }
    constexpr int bas() const { return y + hauteur; }
    constexpr bool contient(const Rectangle& r) const {
        return r.x >= x && r.y >= y && r.droite() <= droite() && r.bas() <= bas();
    }
    friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;
};

struct Couleur {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Couleur&, const Couleur&) = default;
};

// A colour the layout may leave unset (the theme's own then).
struct CouleurDessinee {
    bool definie = false;
    Couleur couleur;
};

// A font as designed: family, size in points (at 96 dots per inch), bold.
struct Police {
    std::string_view famille;
    int points = 0;
    bool gras = false;
};

struct Controle {
    std::string_view nom;
    Genre genre = Genre::Libelle;
    std::string_view parent;  // the control it lies in; empty for the window
    Rectangle place;          // in its parent's client area
    std::string_view texte;   // caption, title or initial text
    Police police;            // its own, or the one it inherits
    bool policePropre = false; // the layout sets its font itself
    CouleurDessinee couleurTexte; // its text (a frame's: its caption's, without visual styles)
    CouleurDessinee couleurFond;  // its background
    std::string_view compagnon; // a caption's field
    std::string_view image;     // a picture's file
    bool actif = true;
    bool lectureSeule = false;
    std::span<const std::string_view> entrees; // a radio group's entries, a list's items
    int colonnes = 0;        // a radio group's columns
    int choisi = -1;         // a radio group's entry selected at start
    int lignesVisibles = 0;  // a list's rows shown when it drops down
    int hauteurLignes = 0;   // the height of a list's rows, in pixels
};

} // namespace pension
