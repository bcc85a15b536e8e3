// The style sheet of the page's window and its layout as data, both drawn
// from the window's layout.
#include <cstdio>
#include <string>

#include "Affichage.h"
#include "Champs.h"
#include "Contraste.h"
#include "Disposition.h"
#include "Page.h"
#include "ReglesFenetre.h"
#include "UneColonne.h"

namespace page {

namespace {

using pension::Controle;
using pension::Couleur;
using pension::Genre;
namespace disposition = pension::disposition;

constexpr Couleur Blanc{255, 255, 255};

std::string Px(int n) {
    return std::to_string(n) + "px";
}

std::string Hexa(Couleur c) {
    char t[8];
    std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
    return t;
}

// The family as the page's style sheet names its stack of fonts:
// "MS Sans Serif" is var(--police-ms-sans-serif).
std::string Famille(std::string_view famille) {
    std::string nom = "var(--police-";
    bool tiret = false;
    for (const char c : famille) {
        const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!lettre) {
            tiret = nom.back() != '-';
            continue;
        }
        if (tiret)
            nom += '-';
        tiret = false;
        nom += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return nom + ")";
}

// The designed font: its family and weight everywhere, its size in the
// designed window only (one column has sizes of its own).
std::string Famille(const Controle& c) {
    return "font-family: " + Famille(c.police.famille) +
           "; font-weight: " + (c.police.gras ? "bold" : "normal") + ";";
}
std::string TaillePolice(const Controle& c) {
    return "font-size: " + Px(disposition::PixelsDePoints(c.police.points)) + ";";
}

// The background a control's text stands on in the page: the window's face
// for captions, frames and buttons, the field's own for edits and panels.
Couleur FondDuTexte(const Controle& c) {
    switch (c.genre) {
    case Genre::Edition:
    case Genre::Panneau:
        return c.couleurFond.definie ? c.couleurFond.couleur : Blanc;
    case Genre::Liste:
        return Blanc;
    default:
        return pension::contraste::FaceBouton;
    }
}

// The designed colour of the text in the readable shade the page's
// background calls for.
// A list's text takes it through a property of its own, which the style
// sheet applies only while the list is enabled.
std::string CouleurTexte(const Controle& c) {
    if (!c.couleurTexte.definie)
        return {};
    const Couleur lisible = pension::contraste::Lisible(c.couleurTexte.couleur, FondDuTexte(c),
                                                        pension::contraste::Minimum);
    return (c.genre == Genre::Liste ? " --couleur-texte: " : " color: ") + Hexa(lisible) + ";";
}

std::string Place(const Controle& c, bool largeurMinimum) {
    return "left: " + Px(c.place.x) + "; top: " + Px(c.place.y) + "; " +
           (largeurMinimum ? "min-width: " : "width: ") + Px(c.place.largeur) +
           "; height: " + Px(c.place.hauteur) + ";";
}

std::string Regle(std::string_view selecteur, const std::string& corps) {
    return std::string(selecteur) + " { " + corps + " }\n";
}

// The rules of a control: those of every layout (fonts' families, colours),
// those of the designed window (places, sizes, font sizes) and those of the
// one-column layout (its place in its frame's column).
struct Regles {
    std::string commun, fenetre, colonne;
};

// The element of the page that shows a control as a whole.
std::string Element(const Controle& c) {
    return c.genre == Genre::Liste ? std::string(c.nom) + "-combo" : std::string(c.nom);
}

Regles Style(const Controle& c) {
    const std::string id = "#" + std::string(c.nom);
    const std::string fond = c.couleurFond.definie && c.genre != Genre::Liste
                                 ? " background-color: " + Hexa(c.couleurFond.couleur) + ";"
                                 : std::string();
    Regles r;
    if (c.genre != Genre::Fenetre)
        r.colonne = Regle("#" + Element(c), "order: " + std::to_string(RangUneColonne(c.nom)) + ";");
    switch (c.genre) {
    case Genre::Fenetre:
        r.commun = Regle(":root", "--largeur-client: " + Px(c.place.largeur) +
                                      "; --hauteur-client: " + Px(c.place.hauteur) + ";");
        break;
    case Genre::Libelle:
        // A caption takes the width of its text from its left edge.
        r.commun = Regle(id, Famille(c) + CouleurTexte(c));
        r.fenetre = Regle(id, Place(c, true) + " " + TaillePolice(c));
        break;
    case Genre::Image:
        r.fenetre = Regle(id, Place(c, false));
        break;
    case Genre::Liste: {
        const int lignes = c.lignesVisibles * c.hauteurLignes + 2;
        r.commun = Regle(id, Famille(c) + CouleurTexte(c)) +
                   Regle(id + "-liste", Famille(c) + CouleurTexte(c));
        r.fenetre = Regle(id + "-combo", Place(c, false)) + Regle(id, TaillePolice(c)) +
                    Regle(id + "-liste", "width: " + Px(c.place.largeur) + "; max-height: " +
                                             Px(lignes) + "; " + TaillePolice(c)) +
                    Regle(id + "-liste > li", "height: " + Px(c.hauteurLignes) +
                                                  "; line-height: " + Px(c.hauteurLignes) + ";");
        // As many rows shown, each a finger's height.
        r.colonne += Regle(id + "-liste", "max-height: calc(" + std::to_string(c.lignesVisibles) +
                                              " * var(--cible) + 2px);");
        break;
    }
    case Genre::ChoixRadio:
        r.commun = Regle(id, Famille(c) + CouleurTexte(c));
        r.fenetre = Regle(id, Place(c, false) + " " + TaillePolice(c));
        if (c.colonnes > 1)
            r.fenetre += Regle(id + " > .entrees", "grid-template-columns: repeat(" +
                                                       std::to_string(c.colonnes) + ", 1fr);");
        break;
    default:
        r.commun = Regle(id, Famille(c) + CouleurTexte(c) + fond);
        r.fenetre = Regle(id, Place(c, false) + " " + TaillePolice(c));
        break;
    }
    return r;
}

std::string Json(std::string_view texte) {
    std::string s = "\"";
    for (const char c : texte) {
        if (c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

const char* NomGenre(Genre g) {
    switch (g) {
    case Genre::Fenetre:
        return "Fenetre";
    case Genre::Cadre:
        return "Cadre";
    case Genre::ChoixRadio:
        return "ChoixRadio";
    case Genre::Libelle:
        return "Libelle";
    case Genre::Image:
        return "Image";
    case Genre::Panneau:
        return "Panneau";
    case Genre::Edition:
        return "Edition";
    case Genre::Liste:
        return "Liste";
    case Genre::Bouton:
        return "Bouton";
    }
    return "";
}

template <class Liste>
std::string Tableau(const Liste& liste) {
    std::string s = "[";
    for (const auto& e : liste)
        s += (s.size() > 1 ? ", " : "") + Json(e);
    return s + "]";
}

} // namespace

std::string FeuilleDeStyle() {
    std::string commun, fenetre, colonne;
    for (const Controle& c : disposition::Controles()) {
        const Regles r = Style(c);
        commun += r.commun;
        fenetre += r.fenetre;
        colonne += r.colonne;
    }
    const std::string media = MediaUneColonne();
    const auto retrait = [](const std::string& regles) {
        std::string s;
        for (std::size_t debut = 0, fin; debut < regles.size(); debut = fin + 1) {
            fin = regles.find('\n', debut);
            s += "  " + regles.substr(debut, fin - debut + 1);
        }
        return s;
    };
    return "/* The calculator window's controls, from the window's layout. */\n"
           ":root { --cible: " + Px(pension::une_colonne::Cible) +
           "; --texte: " + Px(pension::une_colonne::Texte) + "; }\n" + commun +
           "\n/* The designed window: places, sizes, font sizes. */\n@media not all and " + media +
           " {\n" + retrait(fenetre) + "}\n" +
           "\n/* One column: each caption with its field, in reading order. */\n@media " + media +
           " {\n" + retrait(colonne) + "}\n";
}

std::string DispositionJson() {
    const Controle& f = disposition::Fenetre();
    std::string j = "{\n  \"titreFenetre\": " + Json(f.texte) +
                    ",\n  \"titreApplication\": " + Json(pension::TitreApplication) +
                    ",\n  \"largeur\": " + std::to_string(f.place.largeur) +
                    ",\n  \"hauteur\": " + std::to_string(f.place.hauteur) +
                    ",\n  \"champs\": " + Tableau(pension::NomsChamps) +
                    ",\n  \"textesInitiaux\": " + Tableau(pension::TextesEffaces) +
                    ",\n  \"ordreTabulation\": " + Tableau(disposition::OrdreTabulation()) +
                    ",\n  \"uneColonne\": {\"largeur\": " +
                    std::to_string(pension::une_colonne::LargeurMaximum) +
                    ", \"cible\": " + std::to_string(pension::une_colonne::Cible) +
                    ", \"texte\": " + std::to_string(pension::une_colonne::Texte) + "}" +
                    ",\n  \"controles\": [";
    bool premier = true;
    for (const Controle& c : disposition::Controles()) {
        if (c.genre == Genre::Fenetre)
            continue;
        const pension::Rectangle p = disposition::PlaceDansFenetre(c.nom);
        j += std::string(premier ? "" : ",") + "\n    {\"nom\": " + Json(c.nom) + ", \"genre\": \"" +
             NomGenre(c.genre) + "\", \"element\": " + Json(Element(c)) + ", \"texte\": " +
             Json(c.texte) + ", \"place\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) +
             ", " + std::to_string(p.largeur) + ", " + std::to_string(p.hauteur) +
             "], \"actif\": " + (c.actif ? "true" : "false") + ", \"entrees\": " +
             Tableau(c.entrees) + "}";
        premier = false;
    }
    return j + "\n  ]\n}\n";
}

} // namespace page
