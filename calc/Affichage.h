// The road of one calculation from the texts of the window's controls to the
// texts of its ten result fields, shared by the window and the command-line
// calculator so that both show the same texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Pension.h"

namespace pension {

// The ten result fields, in the order in which they are written.
enum class Champ : std::size_t {
    TxReel,
    TxMax,
    SalP,
    RSS,
    RIRG,
    MajC,
    Rev12,
    CompDif,
    NetM,
    NetMAF
};
inline constexpr std::size_t NombreChamps = 10;

// Field names, in writing order.
inline constexpr std::array<std::string_view, NombreChamps> NomsChamps = {
    "TxReel", "TxMax", "SalP", "RSS", "RIRG", "MajC", "Rev12", "CompDif", "NetM", "NetMAF"};

// The caption of each field in the window, in writing order.
inline constexpr std::array<std::string_view, NombreChamps> LibellesChamps = {
    "Taux Années de Travail:", "Taux de Calcul(80% Max):",
    "Salaire Principal:",      "Retenue Sécurité Sociale:",
    "Retenue I.R.G:",          "Majoration Conjoint:",
    "Revalorisation 2012:",    "Complément Différenciel:",
    "Mensuel Retraite Net:",   "Mensuel Retraite Net + Alloc. Fam.:"};

// The fields as the window shows them from top to bottom: the differential
// supplement stands above the revaluation.
inline constexpr std::array<Champ, NombreChamps> OrdreAffichage = {
    Champ::TxReel, Champ::TxMax,   Champ::SalP,  Champ::RSS,  Champ::RIRG,
    Champ::MajC,   Champ::CompDif, Champ::Rev12, Champ::NetM, Champ::NetMAF};

// Message given when no number of years is chosen.
inline constexpr std::string_view MessageAnneesManquantes = "Choisir Nombre Années...";

// The inputs as texts, as the controls hold them. SF and AllFam are read as
// integers like the other counts (the window gives the selected index).
struct TSaisie {
    std::string_view SMB5A;
    std::string_view NBA;
    std::string_view SF = "1";
    std::string_view AllFam = "0";
    std::string_view NbrEnf = "0";
    bool NBAChoisi = true; // an entry of the years list is selected
};

// One step of the explanation of a calculation (Explication.h).
struct TEtape {
    std::string nom;            // what the step computes, in words
    std::string montant;        // its amount, as the fields show amounts
    std::string phrase;         // the rule that applied, with its figures
    std::optional<Champ> champ; // the result field it explains, if any
};

// One calculation with its intermediate quantities and its explanation.
struct TCalculDetaille {
    TDonneesCalcul donnees;
    TResultatCalcul resultat;
    TDetailCalcul detail;
    bool avecAllocation = true; // false when the children count was refused
    std::vector<TEtape> etapes; // the explanation, for the fields written
};

// The input whose text was refused.
enum class Entree { Aucune, SMB5A, NBA, SF, AllFam, NbrEnf };

struct TAffichage {
    std::array<std::string, NombreChamps> textes; // in writing order
    std::size_t nbEcrits = 0;                     // the first nbEcrits fields were written
    bool anneesManquantes = false;                // stopped on the missing-years message
    std::string erreur;                           // text of the error box, empty without failure
    Entree entreeRefusee = Entree::Aucune;        // the input that failed, if a reading failed
    // With the detail asked for and the calculation run: its quantities and
    // its explanation, which covers exactly the fields written.
    std::optional<TCalculDetaille> calcul;

    bool ecrit(Champ c) const { return static_cast<std::size_t>(c) < nbEcrits; }
    const std::string& texte(Champ c) const { return textes[static_cast<std::size_t>(c)]; }
};

// Reads the texts, computes, and renders the results in writing order,
// stopping where the Calculate command stops: a refused average gross, no
// years chosen or a refused years text write nothing; a floating-point
// failure of the calculation writes nothing; a refused children text (only
// read when the allowance is claimed) leaves the last field unwritten.
// With `detail`, the calculation also gives its intermediate quantities
// (affichage.calcul) and, unless `explication` is false, its explanation.
void CalculerAffichage(const TSaisie& saisie, TAffichage& affichage, bool detail = false,
                       bool explication = true);
TAffichage CalculerAffichage(const TSaisie& saisie, bool detail = false);

} // namespace pension
