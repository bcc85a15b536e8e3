// The detail of one calculation as the fronts show it: its titles, the rows
// of the inputs and of the ten results as captioned in the window, and the
// waterfall from the main pension to the net with the allowance.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DispositionTypes.h"
#include "Explication.h"

namespace pension {

inline constexpr std::string_view TitreDetail = "Détail du calcul";
// The command that opens the detail from a result field, and its shortcut
// (Ctrl and this letter).
inline constexpr std::string_view CommandeDetail = "Détail du calcul…";
inline constexpr char RaccourciDetail = 'D';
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
// The title of the printed sheet.
std::string TitreFeuille();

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

// The amount of a bar as the fields show amounts, signed for a step.
std::string EtiquetteBarre(const Barre& barre);

// The colour of a kind of bar, and the legend's words for it.
Couleur CouleurBarre(GenreBarre genre);
inline constexpr std::array<std::pair<GenreBarre, std::string_view>, 3> LegendeCascade = {{
    {GenreBarre::Total, "Montant"},
    {GenreBarre::Baisse, "Retenue (en baisse)"},
    {GenreBarre::Hausse, "Supplément (en hausse)"},
}};

} // namespace pension
