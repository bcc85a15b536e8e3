// The input columns of a file of cases, found in its header: by their names
// as they are, then by their names written another way (another case,
// accents, spaces or punctuation: "smb5a", "S.M.B.5.A", "Nbr Enf"), or by the
// headers the user gives them (--colonne SMB5A="Salaire moyen").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Csv.h"

namespace pension {

// The inputs a file gives, in the order of their columns' reading; the
// children count may be absent (it is then "0").
inline constexpr std::array<Entree, 5> EntreesFichier = {Entree::SMB5A, Entree::NBA, Entree::SF,
                                                         Entree::AllFam, Entree::NbrEnf};
inline constexpr std::size_t EntreesObligatoires = 4; // all but the last

// The form in which two names of a column are compared: letters in lower
// case and without their accents (ligatures spelt out: "œ" is "oe"), digits
// kept, spaces, punctuation and symbols left out, for every character that
// Windows-1252 holds; any other character is kept as it is, and so is a byte
// that is no UTF-8. "Nbr. Enf" and "nbrenf" have the same form.
std::string FormeSimple(std::string_view nom);

// An input given its header by the user.
struct TCorrespondance {
    Entree entree = Entree::Aucune;
    std::string enTete;
};

// The input of a name: one of the five as it is, or in its simple form.
std::optional<Entree> EntreeNommee(std::string_view nom);

// Reads the values of --colonne, "ENTREE=EN-TETE" each, in order. Returns
// the misuse found, if any: no "=", an unknown input, an empty header, an
// input given twice.
std::optional<std::string> LireCorrespondances(const std::vector<std::string>& valeurs,
                                               std::vector<TCorrespondance>* correspondances);

// The columns of the inputs among the fields of a header. The header the
// user gives an input is found as it is, or else in its simple form; then
// each other input's name among the fields left, as it is, or else in its
// simple form. Blanks around a field are no part of its name.
struct TColonnesTrouvees {
    std::array<std::optional<std::size_t>, EntreesFichier.size()> positions;
    std::size_t nbManquantes = 0; // needed inputs without a column, named headers absent
    std::string manquantes;       // the needed inputs without a column: "SF, AllFam"
    // What makes the header unusable otherwise: a name twice, two headers
    // for one input, a header given to two inputs, a named header absent.
    std::string probleme;
};
// The header's fields may be as many as a line holds: nothing is held for
// each of them but a bit.
TColonnesTrouvees TrouverColonnes(const csv::Enregistrement& enTete,
                                  std::span<const TCorrespondance> correspondances);

} // namespace pension
