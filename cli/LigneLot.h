// One row of the batch mode, computed: its input texts in, the texts of its
// ten result fields, its error and its detail columns out. A pure function
// of the row and the options: the batch reads the rows around it and writes
// what it gives.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Affichage.h"

namespace pension {

// The detail columns: taxable base, income-tax bracket, gross tax, general
// abatement, retiree abatement, net before supplements, family allowance.
inline constexpr std::array<std::string_view, 7> ColonnesDetail = {"Assiette",
                                                                   "Tranche",
                                                                   "ImpotBrut",
                                                                   "AbattementGeneral",
                                                                   "AbattementRetraite",
                                                                   "NetAvantComplements",
                                                                   "AllocFam"};

// What each detail column holds, in their order.
inline constexpr std::array<std::string_view, ColonnesDetail.size()> SensColonnesDetail = {
    "l'assiette de l'impôt : le salaire principal moins la retenue de sécurité sociale",
    "le taux de la tranche de l'impôt où tombe l'assiette",
    "l'impôt brut, avant les abattements",
    "l'abattement général",
    "l'abattement retraité",
    "le net avant la revalorisation et le complément différenciel",
    "l'allocation familiale (vide sans allocation, ou quand le nombre d'enfants est refusé)"};

// The column of each row's error, after the results.
inline constexpr std::string_view ColonneErreur = "Erreur";

// The input texts of a row, by column; the children count is "0" where the
// file has no such column.
struct TEntreesLigne {
    std::string_view SMB5A, NBA, SF, AllFam;
    std::string_view NbrEnf = "0";
};

struct TOptionsLigne {
    bool detail = false; // the detail columns are wanted
    char decimale = '.'; // the decimal separator of the amounts read and written
    // The file is separated by semicolons and read with the decimal point: an
    // average gross refused for its decimal comma suggests the option.
    bool suggererVirgule = false;
    // With the detail, the explanation too (affichage.calcul->etapes).
    bool explication = false;
};

struct TLigneCalculee {
    TAffichage affichage; // the result texts written, in writing order
    std::string erreur;   // the error, after the name of the column refused
    // The detail columns, empty where the row was not computed, the
    // allowance empty where the children count was refused.
    std::array<std::string, ColonnesDetail.size()> detail;
    bool virguleRefusee = false; // an average gross refused for its decimal comma
};

// Computes a row as the window would, the codes of the situation and the
// allowance refused where they have no meaning, a negative average gross,
// years count or children count refused too. A refused average gross gets
// the hints of IndicesMontant (Indices.h), the decimal comma's only in a file
// separated by semicolons: the file of a French spreadsheet, most likely.
// `ligne` is reused from row to row.
void CalculerLigne(const TEntreesLigne& entrees, const TOptionsLigne& options,
                   TLigneCalculee& ligne);
TLigneCalculee CalculerLigne(const TEntreesLigne& entrees, const TOptionsLigne& options);

// The error of a row computed as `a`, as CalculerLigne writes it in the
// error column: a refused text after its column's name, with the hints of a
// refused average gross (`SMB5A`, its text); whether those hints hold the
// decimal comma's.
bool ErreurLigne(const TAffichage& a, std::string_view SMB5A, const TOptionsLigne& options,
                 std::string& erreur);

// The pieces of a row of results that the batch and the sweeps write alike,
// each field after the separator `sep`: the names of the result columns in
// the window's order, then the error column's (and, with `detail`, the
// detail columns'); a row's ten result texts (empty where not written).
void AjouterNomsResultats(std::string& sortie, char sep, bool detail);
void AjouterResultats(std::string& sortie, const TAffichage& a, char sep);

} // namespace pension
