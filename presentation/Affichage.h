// The Calculate command: the road of one calculation from the texts of the
// window's controls to the texts of its ten result fields, shared by the
// window, the page and the command-line calculator so that all show the same
// texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Champs.h"
#include "Explication.h"
#include "Pension.h"

namespace pension {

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
    // The decimal separator the average gross is read with and the amounts
    // and rates are written with: "." as in the window, or the comma of a
    // French spreadsheet's file.
    char separateur = '.';
    // The codes of the family situation and the allowance are refused, where
    // they are read, when they have no meaning in the window (the
    // calculation itself takes any integer).
    bool codesVerifies = false;
    // A negative average gross, years count or (when it is read, with the
    // allowance) children count is refused where it is read: no control of
    // the window gives one, a command line or a file can.
    bool negatifsRefuses = false;
};

// The input whose text was refused.
enum class Entree { Aucune, SMB5A, NBA, SF, AllFam, NbrEnf };

// The name of an input: that of its control in the window, of its column in
// a file of cases.
constexpr std::string_view NomEntree(Entree e) {
    switch (e) {
    case Entree::SMB5A:
        return "SMB5A";
    case Entree::NBA:
        return "NBA";
    case Entree::SF:
        return "SF";
    case Entree::AllFam:
        return "AllFam";
    case Entree::NbrEnf:
        return "NbrEnf";
    default:
        return {};
    }
}

// The five inputs in the order the Calculate command reads them.
inline constexpr std::array<Entree, 5> OrdreEntrees = {Entree::SMB5A, Entree::NBA, Entree::SF,
                                                       Entree::AllFam, Entree::NbrEnf};

struct TAffichage {
    std::array<std::string, NombreChamps> textes; // in writing order
    // The values the texts are written from, as the calculation stored them
    // (the rates in percent), in writing order; those of the fields written
    // hold.
    std::array<double, NombreChamps> valeurs{};
    std::size_t nbEcrits = 0;              // the first nbEcrits fields were written
    bool anneesManquantes = false;         // stopped on the missing-years message
    std::string erreur;                    // text of the error box, empty without failure
    Entree entreeRefusee = Entree::Aucune; // the input that failed, if a reading failed
    bool valeurNegative = false;           // it was refused for being negative
    // With the detail asked for and the calculation run: its quantities and
    // its explanation, which covers exactly the fields written.
    std::optional<TCalculDetaille> calcul;

    bool ecrit(Champ c) const { return static_cast<std::size_t>(c) < nbEcrits; }
    const std::string& texte(Champ c) const { return textes[static_cast<std::size_t>(c)]; }
    double valeur(Champ c) const { return valeurs[static_cast<std::size_t>(c)]; }
};

// Reads the texts, computes, and renders the results in writing order,
// stopping where the Calculate command stops: a refused average gross, no
// years chosen, a refused years text or (when they are checked) a code
// outside its meanings or (when they are refused) a negative average gross
// or years count write nothing; a floating-point failure of the calculation
// writes nothing; a refused children text (only read when the allowance is
// claimed), or a negative children count when they are refused, leaves the
// last field unwritten. A negative value is refused quoting its text as
// given: "la valeur '-5' ne peut pas être négative"; "-0" is no negative
// value.
// With `detail`, the calculation also gives its intermediate quantities
// (affichage.calcul) and, unless `explication` is false, its explanation.
void CalculerAffichage(const TSaisie& saisie, TAffichage& affichage, bool detail = false,
                       bool explication = true);
TAffichage CalculerAffichage(const TSaisie& saisie, bool detail = false);

} // namespace pension
