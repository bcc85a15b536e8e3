// The detail of one calculation as the fronts show it: its titles, the rows
// of the inputs and of the ten results as captioned in the window, and the
// waterfall from the main pension to the net with the allowance.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Contraste.h"
#include "DispositionTypes.h"
#include "Explication.h"

namespace pension {

inline constexpr std::string_view TitreDetail = "Détail du calcul";
// The command that opens the detail from a result field, and its shortcut
// (Ctrl and this letter).
inline constexpr std::string_view CommandeDetail = "Détail du calcul…";
inline constexpr char RaccourciDetail = 'D';
// The shortcut as menus write it: "Ctrl+D".
std::string TexteRaccourciDetail();
// The detail's commands, and the name screen readers give its explanation.
inline constexpr std::string_view CommandeCopier = "Copier";
inline constexpr std::string_view CommandeImprimer = "Imprimer…";
inline constexpr std::string_view CommandePdf = "Enregistrer en PDF…";
inline constexpr std::string_view CommandeFermer = "Fermer";
inline constexpr std::string_view NomExplication = "Explication du calcul";
inline constexpr std::string_view TitreCascade = "Du salaire principal au net";
inline constexpr std::string_view IntertitreDonnees = "Données";
inline constexpr std::string_view IntertitreResultats = "Résultats";
inline constexpr std::string_view IntertitreExplication = "Explication";
// The page's own commands: the link of the case, and what the page says once
// a command has put something on the clipboard or could not.
inline constexpr std::string_view CommandePartager = "Partager";
inline constexpr std::string_view MessageFicheCopiee =
    "Les données, les résultats et l'explication sont copiés.";
inline constexpr std::string_view MessageLienCopie = "Le lien de ce cas est copié.";
inline constexpr std::string_view MessageCopieImpossible =
    "Le presse-papiers n'est pas accessible depuis cette page.";
// The title of the printed sheet.
std::string TitreFeuille();

// A date as French writes it: "1er janvier 2027", "15 décembre 2026"
// (month 1 to 12).
std::string DateEnFrancais(int annee, int mois, int jour);

// A captioned row of the sheet.
struct LigneFiche {
    std::string libelle;
    std::string valeur;
};

// The inputs as the user gave them, each captioned as its control is in the
// window: the average gross, the years, the family situation's entry, the
// allowance's entry and the children.
struct TDonneesFiche {
    std::string salaire, annees, situation, allocation, enfants;
};
std::vector<LigneFiche> LignesDonnees(const TDonneesFiche& donnees);

// The ten results in the window's order from top to bottom, captioned as
// there; a field that was not written shows a dash.
std::vector<LigneFiche> LignesResultats(const std::array<std::string, NombreChamps>& textes);

// What the detail copies: the inputs as given, the texts of the ten fields
// (empty where a field was not written) and the explanation.
struct TFiche {
    TDonneesFiche donnees;
    std::array<std::string, NombreChamps> resultats;
    std::vector<TEtape> etapes;
};
// As plain text: the sheet's title, then the inputs and the results one a
// line, caption and value separated by a tab (a spreadsheet takes them as
// two columns), then the explanation, one step a line.
std::string TexteFiche(const TFiche& fiche);
// As an HTML table that a spreadsheet or a mail keeps as a table: a heading
// row for the title and for each part, then a caption and a value a row (a
// step's name and sentence for the explanation).
std::string HtmlFiche(const TFiche& fiche);

// The bars of the waterfall: the main pension as a starting total, each
// deduction going down, each supplement going up, the net as a subtotal,
// then the allowance going up and the net with the allowance (left out when
// the children count was refused). Each level carries on from the amounts
// the calculation stored.
enum class GenreBarre { Total, Baisse, Hausse };
struct Barre {
    std::string nom;
    GenreBarre genre;
    double debut; // level where the bar starts (0 for a total)
    double fin;   // level where it ends
    double montant;
};
std::vector<Barre> BarresCascade(const TCalculDetaille& calcul);

// The levels the waterfall's vertical scale spans: from the lowest level
// (or 0) to the highest (or 0); a span of 1 from 0 when the levels give none
// (all nil, or not finite).
struct EtendueCascade {
    double bas = 0;
    double haut = 1;
};
EtendueCascade Etendue(const std::vector<Barre>& barres);

// The amount of a bar as the fields show amounts, signed for a step.
std::string EtiquetteBarre(const Barre& barre);

// The waterfall told in words, for screen readers: each bar's name and
// amount, "Salaire principal 32000.00, Sécurité sociale −640.00, …".
std::string DescriptionCascade(const std::vector<Barre>& barres);

// The colour of a kind of bar as designed (on paper), and the legend's words
// for it.
Couleur CouleurBarre(GenreBarre genre);
inline constexpr std::array<std::pair<GenreBarre, std::string_view>, 3> LegendeCascade = {{
    {GenreBarre::Total, "Montant"},
    {GenreBarre::Baisse, "Retenue (en baisse)"},
    {GenreBarre::Hausse, "Supplément (en hausse)"},
}};


// The colours the waterfall is drawn in on a background: its texts (amounts,
// names, legend) in the readable shade of the text colour, the zero line, the
// connectors and the bars in the nearest shades of their designed colours
// that stand out from the background as graphics must
// (contraste::MinimumGraphique). On paper (white, black text) they are the
// designed colours.
struct CouleursCascade {
    Couleur fond, texte, axe, liaison;
    std::array<Couleur, 3> barres; // by GenreBarre
    Couleur barre(GenreBarre genre) const { return barres[static_cast<std::size_t>(genre)]; }
};
CouleursCascade CouleursCascadeSur(Couleur fond, Couleur texte, double minimum);
CouleursCascade CouleursPapier();

} // namespace pension
