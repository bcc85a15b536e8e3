#include "Page.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Affichage.h"
#include "Champs.h"
#include "Contraste.h"
#include "Detail.h"
#include "Disposition.h"
#include "ReglesFenetre.h"
#include "UneColonne.h"
#include "VueEtSi.h"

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
        // A frame that names a control stands as its caption in one column.
        ligne(r, "<fieldset class=\"groupe" + std::string(NommeUnControle(c) ? " nomme" : "") +
                     "\" id=\"" + id + "\"" + (c.actif ? "" : " disabled") + ">");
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
        // A result field is described by its explanation once calculated, and
        // opens the detail by its shortcut.
        e += c.lectureSeule ? " readonly aria-describedby=\"" + S(c.nom) +
                                  "-explication\" aria-keyshortcuts=\"Control+" +
                                  std::string(1, pension::RaccourciDetail) + "\""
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

std::string Bouton(std::string_view id, std::string_view texte, std::string_view attributs = {}) {
    return "<button type=\"button\" class=\"bouton\" id=\"" + S(id) + "\"" +
           (attributs.empty() ? std::string() : " " + S(attributs)) + ">" + Echapper(texte) +
           "</button>";
}

// The page's own commands, under the window: the detail of the last
// calculation and the link of the case; and where the page says what a
// command did.
std::string Commandes() {
    return "<div class=\"commandes-page\" id=\"commandes-page\">\n  " +
           Bouton("ouvrir-detail", pension::CommandeDetail,
                  "disabled aria-keyshortcuts=\"Control+" +
                      std::string(1, pension::RaccourciDetail) + "\"") +
           "\n  " + Bouton("partager", pension::CommandePartager) +
           "\n</div>\n<p class=\"annonce\" id=\"annonce\" role=\"status\"></p>";
}

// The explanation of each result field, which describes it for screen
// readers and shows as its tooltip.
std::string Bulles() {
    std::string h = "<div class=\"bulles\">\n";
    for (const std::string_view champ : pension::NomsChamps)
        h += "  <div class=\"bulle\" id=\"" + S(champ) + "-explication\" role=\"tooltip\" hidden></div>\n";
    return h + "</div>";
}

// The context menu of a result field.
std::string Menu() {
    return "<div class=\"menu\" id=\"menu-champ\" role=\"menu\" hidden>\n"
           "  <button type=\"button\" role=\"menuitem\" tabindex=\"-1\" data-commande=\"copier\">" +
           Echapper(pension::CommandeCopier) +
           "</button>\n"
           "  <button type=\"button\" role=\"menuitem\" tabindex=\"-1\" data-commande=\"detail\" "
           "aria-keyshortcuts=\"Control+" +
           std::string(1, pension::RaccourciDetail) + "\">" + Echapper(pension::CommandeDetail) +
           "<span class=\"raccourci\" aria-hidden=\"true\">" +
           Echapper(pension::TexteRaccourciDetail()) + "</span></button>\n</div>";
}

// The detail of a calculation: the sheet (its title and date, the inputs,
// the results) and its views, each a section the page fills from the
// module (the explanation, the waterfall, the "Et si…" curves), and the
// detail's commands. Print takes the sheet and its views, on one A4 page.
std::string Detail() {
    struct Vue {
        std::string_view id, titre;
    };
    const Vue vues[] = {{"donnees", pension::IntertitreDonnees},
                        {"resultats", pension::IntertitreResultats},
                        {"explication", pension::IntertitreExplication},
                        {"cascade", pension::TitreCascade},
                        {"etsi", pension::TitreEtSi}};
    std::string h = "<dialog class=\"detail\" id=\"detail\" aria-labelledby=\"detail-titre\">\n"
                    "  <h2 class=\"titre-boite titre-detail\" id=\"detail-titre\">" +
                    Echapper(pension::TitreDetail) +
                    "</h2>\n  <div class=\"corps-detail\" id=\"corps-detail\" tabindex=\"0\" role=\"region\" "
                    "aria-labelledby=\"detail-titre\">\n"
                    "    <header class=\"entete-feuille\"><p class=\"titre-feuille\">" +
                    Echapper(pension::TitreFeuille()) +
                    "</p><p class=\"date-feuille\" id=\"detail-date\"></p></header>\n";
    for (const Vue& v : vues)
        h += "    <section class=\"vue-detail\" id=\"vue-" + S(v.id) +
             "\" aria-labelledby=\"vue-" + S(v.id) + "-titre\">\n      <h3 class=\"intertitre\" id=\"vue-" +
             S(v.id) + "-titre\">" + Echapper(v.titre) + "</h3>\n      <div class=\"contenu-vue\"></div>\n    </section>\n";
    h += "  </div>\n  <p class=\"annonce\" role=\"status\"></p>\n  <div class=\"boutons-detail\">\n    " +
         Bouton("detail-copier", pension::CommandeCopier) + "\n    " +
         Bouton("detail-imprimer", pension::CommandeImprimer) + "\n    " +
         Bouton("detail-partager", pension::CommandePartager) + "\n    " +
         Bouton("detail-fermer", pension::CommandeFermer) + "\n  </div>\n</dialog>";
    return h;
}

std::string Remplacer(std::string texte, std::string_view marque, std::string_view par) {
    for (std::size_t p = texte.find(marque); p != std::string::npos;
         p = texte.find(marque, p + par.size()))
        texte.replace(p, marque.size(), par);
    return texte;
}

} // namespace

std::string MediaUneColonne() {
    return "(max-width: " + std::to_string(pension::une_colonne::LargeurMaximum) + "px)";
}

int RangUneColonne(std::string_view nom) {
    const Controle& c = disposition::Nomme(nom);
    // Directly in the window: the page's order (the frames, the captions
    // above and below them).
    if (c.parent == disposition::Fenetre().nom) {
        const auto enfants = EnfantsDansLOrdre(c.parent);
        return static_cast<int>(std::find(enfants.begin(), enfants.end(), &c) - enfants.begin());
    }
    // A caption, or a frame that names a control: just before it.
    for (const Controle& f : disposition::Controles())
        if (f.parent == c.parent && f.nom != c.nom && disposition::Libelle(f.nom) == &c)
            return RangUneColonne(f.nom) - 1;
    // The inputs in the order they are read, the buttons from top to bottom,
    // the results in the window's order from top to bottom, then the rest.
    for (std::size_t i = 0; i < pension::OrdreEntrees.size(); ++i)
        if (pension::NomEntree(pension::OrdreEntrees[i]) == c.nom)
            return 10 * static_cast<int>(i + 1);
    if (c.genre == Genre::Bouton)
        return 100 + disposition::PlaceDansFenetre(c.nom).y;
    for (std::size_t i = 0; i < pension::OrdreAffichage.size(); ++i)
        if (pension::NomsChamps[static_cast<std::size_t>(pension::OrdreAffichage[i])] == c.nom)
            return 1000 + 10 * static_cast<int>(i);
    return 2000 + static_cast<int>(&c - disposition::Controles().data());
}

std::string Page(std::string_view modele) {
    std::string page(modele);
    page = Remplacer(std::move(page), "@FENETRE@", Marquage().fenetre());
    page = Remplacer(std::move(page), "@COMMANDES@", Commandes());
    page = Remplacer(std::move(page), "@BULLES@", Bulles());
    page = Remplacer(std::move(page), "@MENU@", Menu());
    page = Remplacer(std::move(page), "@DETAIL@", Detail());
    page = Remplacer(std::move(page), "@MEDIA_UNE_COLONNE@", MediaUneColonne());
    page = Remplacer(std::move(page), "@TITRE_FENETRE@", Echapper(pension::TitreFenetre));
    return Remplacer(std::move(page), "@TITRE_APPLICATION@", Echapper(pension::TitreApplication));
}

} // namespace page
