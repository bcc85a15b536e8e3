#include "Page.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Affichage.h"
#include "Champs.h"
#include "Contraste.h"
#include "Disposition.h"
#include "ReglesFenetre.h"

namespace page {

namespace {

using pension::Controle;
using pension::Couleur;
using pension::Genre;
namespace disposition = pension::disposition;

// The names of the drop-down buttons, the page's own words.
std::string_view NomDeroulant(std::string_view liste) {
    if (liste == "NBA")
        return "Liste des années";
    if (liste == "NbrEnf")
        return "Liste du nombre d'enfants";
    return "Liste";
}

std::string Echapper(std::string_view texte) {
    std::string s;
    for (const char c : texte) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

std::string S(std::string_view s) {
    return std::string(s);
}

// Arabic script in a caption: the page gives it its language and direction.
bool Arabe(std::string_view texte) {
    // U+0600 to U+06FF are encoded D8 80 to DB BF in UTF-8.
    return std::any_of(texte.begin(), texte.end(), [](char c) {
        const auto o = static_cast<unsigned char>(c);
        return o >= 0xD8 && o <= 0xDB;
    });
}

std::vector<const Controle*> Enfants(std::string_view parent) {
    std::vector<const Controle*> enfants;
    for (const Controle& c : disposition::Controles())
        if (c.parent == parent)
            enfants.push_back(&c);
    return enfants;
}

// A control's first place in the tab order, itself or a control it holds;
// -1 when it takes no focus.
int RangTabulation(const Controle& c) {
    const auto ordre = disposition::OrdreTabulation();
    const auto trouve = std::find(ordre.begin(), ordre.end(), c.nom);
    int rang = trouve == ordre.end() ? -1 : static_cast<int>(trouve - ordre.begin());
    for (const Controle* e : Enfants(c.nom)) {
        const int r = RangTabulation(*e);
        if (r >= 0 && (rang < 0 || r < rang))
            rang = r;
    }
    return rang;
}

// The children in the order of the page: the controls that take the focus in
// their tab order (the page's tab order is the order of its elements), the
// others where the layout puts them among these.
std::vector<const Controle*> EnfantsDansLOrdre(std::string_view parent) {
    std::vector<const Controle*> enfants = Enfants(parent);
    std::vector<std::size_t> places;
    std::vector<const Controle*> focalisables;
    for (std::size_t i = 0; i < enfants.size(); ++i) {
        if (RangTabulation(*enfants[i]) >= 0) {
            places.push_back(i);
            focalisables.push_back(enfants[i]);
        }
    }
    std::stable_sort(focalisables.begin(), focalisables.end(),
                     [](const Controle* a, const Controle* b) {
                         return RangTabulation(*a) < RangTabulation(*b);
                     });
    for (std::size_t i = 0; i < places.size(); ++i)
        enfants[places[i]] = focalisables[i];
    return enfants;
}

// The element that names a control for screen readers: its caption, or the
// title of the frame behind it.
std::string NommePar(const Controle& c) {
    const Controle* libelle = disposition::Libelle(c.nom);
    if (libelle == nullptr)
        return {};
    return libelle->genre == Genre::Cadre ? S(libelle->nom) + "-titre" : S(libelle->nom);
}

bool NommeUnControle(const Controle& cadre) {
    return std::any_of(disposition::Controles().begin(), disposition::Controles().end(),
                       [&](const Controle& c) {
                           return c.nom != cadre.nom && disposition::Libelle(c.nom) == &cadre;
                       });
}

class Marquage {
public:
    std::string fenetre() {
        const Controle& f = disposition::Fenetre();
        h_ += "<div id=\"fenetre\" class=\"fenetre\" inert aria-busy=\"true\">\n";
        h_ += "  <div class=\"barre-titre\">\n";
        h_ += "    <h1 class=\"titre-fenetre\" data-role=\"titre\">" + Echapper(f.texte) + "</h1>\n";
        h_ += "    <button type=\"button\" class=\"fermer-titre\" data-role=\"fermer-titre\" "
              "tabindex=\"-1\" aria-label=\"Fermer la fenêtre\"></button>\n";
        h_ += "  </div>\n  <div class=\"client\">\n";
        for (const Controle* c : EnfantsDansLOrdre(f.nom))
            controle(*c, 4);
        h_ += "  </div>\n</div>";
        return std::move(h_);
    }

private:
    void ligne(int retrait, const std::string& texte) {
        h_ += std::string(static_cast<std::size_t>(retrait), ' ') + texte + "\n";
    }

    void controle(const Controle& c, int r) {
        const std::string id = S(c.nom);
        const std::string texte = Echapper(c.texte);
        switch (c.genre) {
        case Genre::Fenetre:
            break;
        case Genre::Libelle:
            ligne(r, Arabe(c.texte)
                         ? "<span class=\"libelle-arabe\" id=\"" + id + "\" lang=\"ar\" dir=\"rtl\">" +
                               texte + "</span>"
                         : "<span class=\"libelle\" id=\"" + id + "\">" + texte + "</span>");
            break;
        case Genre::Image:
            ligne(r, "<img id=\"" + id + "\" src=\"" + S(c.image) + "\" alt=\"\" width=\"" +
                         std::to_string(c.place.largeur) + "\" height=\"" +
                         std::to_string(c.place.hauteur) + "\">");
            break;
        case Genre::Panneau:
            ligne(r, "<div class=\"bandeau\" id=\"" + id + "\" aria-hidden=\"true\"><span "
                     "class=\"legende-bandeau\">" + texte + "</span></div>");
            break;
        case Genre::Cadre:
            cadre(c, r);
            break;
        case Genre::ChoixRadio:
            radios(c, r);
            break;
        case Genre::Edition:
            edition(c, r);
            break;
        case Genre::Liste:
            liste(c, r);
            break;
        case Genre::Bouton:
            ligne(r, "<button type=\"button\" class=\"bouton\" id=\"" + id + "\">" + texte +
                         "</button>");
            break;
        }
    }

    void cadre(const Controle& c, int r) {
        const std::string id = S(c.nom);
        ligne(r, "<fieldset class=\"groupe\" id=\"" + id + "\"" + (c.actif ? "" : " disabled") + ">");
        ligne(r + 2, "<legend" + (NommeUnControle(c) ? " id=\"" + id + "-titre\"" : std::string()) +
                         ">" + Echapper(c.texte) + "</legend>");
        for (const Controle* e : EnfantsDansLOrdre(c.nom))
            controle(*e, r + 2);
        ligne(r, "</fieldset>");
    }

    void radios(const Controle& c, int r) {
        const std::string id = S(c.nom);
        ligne(r, "<fieldset class=\"groupe radios\" id=\"" + id + "\">");
        ligne(r + 2, "<legend>" + Echapper(c.texte) + "</legend>");
        ligne(r + 2, "<div class=\"entrees\">");
        for (std::size_t i = 0; i < c.entrees.size(); ++i)
            ligne(r + 4, "<label class=\"entree\"><input type=\"radio\" name=\"" + id +
                             "\" value=\"" + std::to_string(i) + "\"" +
                             (static_cast<int>(i) == c.choisi ? " checked" : "") + ">" +
                             Echapper(c.entrees[i]) + "</label>");
        ligne(r + 2, "</div>");
        ligne(r, "</fieldset>");
    }

    void edition(const Controle& c, int r) {
        const std::string nom = NommePar(c);
        std::string e = "<input class=\"edition" + std::string(c.lectureSeule ? " resultat" : "") +
                        "\" id=\"" + S(c.nom) + "\" type=\"text\" value=\"" + Echapper(c.texte) +
                        "\" maxlength=\"" + std::to_string(pension::LongueurMaximaleTexte) + "\"";
        // An edit one types in takes an amount: digits and the decimal point.
        e += c.lectureSeule ? " readonly"
                            : " inputmode=\"decimal\" autocomplete=\"off\" spellcheck=\"false\"";
        if (!nom.empty())
            e += " aria-labelledby=\"" + nom + "\"";
        ligne(r, e + ">");
    }

    void liste(const Controle& c, int r) {
        const std::string id = S(c.nom);
        const std::string nom = NommePar(c);
        const std::string inactif = c.actif ? "" : " disabled";
        ligne(r, "<div class=\"combo\" id=\"" + id + "-combo\">");
        ligne(r + 2, "<input id=\"" + id + "\" type=\"text\" value=\"" + Echapper(c.texte) +
                         "\" maxlength=\"" + std::to_string(pension::LongueurMaximaleTexte) +
                         "\" role=\"combobox\" inputmode=\"numeric\" autocomplete=\"off\" "
                         "spellcheck=\"false\" aria-autocomplete=\"both\" aria-expanded=\"false\" "
                         "aria-controls=\"" + id + "-liste\" aria-labelledby=\"" + nom + "\"" +
                         inactif + ">");
        ligne(r + 2, "<button type=\"button\" class=\"deroulant\" tabindex=\"-1\" aria-label=\"" +
                         Echapper(NomDeroulant(c.nom)) + "\" aria-controls=\"" + id +
                         "-liste\" aria-expanded=\"false\"" + inactif + "></button>");
        ligne(r + 2, "<ul class=\"liste\" id=\"" + id + "-liste\" role=\"listbox\" aria-labelledby=\"" +
                         nom + "\" hidden></ul>");
        ligne(r, "</div>");
    }

    std::string h_;
};

std::string Remplacer(std::string texte, std::string_view marque, std::string_view par) {
    for (std::size_t p = texte.find(marque); p != std::string::npos;
         p = texte.find(marque, p + par.size()))
        texte.replace(p, marque.size(), par);
    return texte;
}

} // namespace

std::string Page(std::string_view modele) {
    std::string page(modele);
    page = Remplacer(std::move(page), "@FENETRE@", Marquage().fenetre());
    page = Remplacer(std::move(page), "@TITRE_FENETRE@", Echapper(pension::TitreFenetre));
    return Remplacer(std::move(page), "@TITRE_APPLICATION@", Echapper(pension::TitreApplication));
}

} // namespace page
