// The link of a case: the page's address holds the five inputs after "#",
// "salaire=40000&annees=32&situation=1&allocation=1&enfants=2". Opening such
// a link fills the window as typing would and calculates. A value enters its
// control only through the rules of typing: the average gross through the
// key filter and the exit rule, the years and the children through the
// completion of their lists, the family situation and the allowance as the
// index of an entry of their radio groups.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Affichage.h"
#include "ReglesFenetre.h"

namespace pension {

// The link's parameters: their names, and the input each one gives, in the
// order the inputs are read.
struct ParametreLien {
    std::string_view nom;
    Entree entree;
    std::string_view sens; // what its value is, in words
};
inline constexpr std::array<ParametreLien, 5> ParametresLien = {{
    {"salaire", Entree::SMB5A, "le mensuel moyen des bruts, chiffres et point décimal"},
    {"annees", Entree::NBA, "le nombre d'années de travail, une entrée de la liste (5 à 40)"},
    {"situation", Entree::SF, "la situation familiale, le rang de son choix"},
    {"allocation", Entree::AllFam, "l'allocation familiale, 0 Non, 1 Oui"},
    {"enfants", Entree::NbrEnf, "le nombre d'enfants (0 à 15), lu avec l'allocation"},
}};

// The five inputs as the controls hold them: texts, and the indices of the
// chosen entries.
struct TEntreesLien {
    std::string salaire, annees;
    int situation = -1, allocation = -1;
    std::string enfants;
};

// The part of the address after "#": every parameter, its value encoded as
// addresses encode (UTF-8, "%XX" for every byte but letters, digits and
// "-._~").
std::string EcrireLien(const TEntreesLien& entrees);

// The values of the link's parameters, decoded ("+" is a blank, "%XX" a
// byte; a "%" not followed by two hexadecimal digits stays as it is); the
// first of a name repeated counts; unknown names are ignored. A leading "#"
// is skipped.
std::array<std::optional<std::string>, ParametresLien.size()> LireParametres(
    std::string_view fragment);

// The window as a link leaves it, from its state at start.
struct EtatLien {
    bool present = false; // the link holds at least one of the parameters
    // The new state of each control; none where the link leaves it as it
    // starts (value missing, or refused).
    std::optional<std::u16string> salaire;
    std::optional<EtatCombo> annees;
    std::optional<int> situation;
    std::optional<int> allocation;
    std::optional<EtatCombo> enfants;
    // The box of the first value refused, in the order the inputs are read:
    // the error box the same text gives once typed (the exit rule's, the
    // reader's, or the refusal of a code without meaning). Empty when none
    // is: the link then calculates.
    std::string erreur;
    Entree refusee = Entree::Aucune;
    bool calculer() const { return present && erreur.empty(); }
};
EtatLien AppliquerLien(std::string_view fragment);

} // namespace pension
