// The explanation of a calculation in French, step by step, for the people
// who read the results: each step names what it explains, gives its amount as
// the fields show it and says in a sentence which rule applied. Every amount
// in it is a double the calculation stored, written by FormatMontant or
// FormatTaux, so that the explanation and the fields never disagree.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Bareme.h"
#include "Champs.h"
#include "Pension.h"

namespace pension {

// One step of the explanation of a calculation.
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

// The steps of one calculation, in the order in which they are computed:
// the ten result fields with, before the income tax, the taxable base, the
// gross tax, the general abatement, the exemption and the retiree abatement,
// and, before the supplements and the last field, the net before supplements
// and the family allowance. With `avecAllocation` false (the children count
// was refused), the allowance and the last field are left out. The rates,
// thresholds and caps the sentences quote are those of `bareme`, the table
// the calculation ran with. Amounts and rates are written with the decimal
// separator of the fields, `separateur`.
std::vector<TEtape> ExpliquerCalcul(const TDonneesCalcul& donnees, const TResultatCalcul& resultat,
                                    const TDetailCalcul& detail, bool avecAllocation = true,
                                    const TBareme& bareme = Bareme, char separateur = '.');

// The explanation of one result field: the sentences of the steps that lead
// to it, one a line.
std::string ExplicationChamp(const std::vector<TEtape>& etapes, Champ champ);

// The whole explanation as text, one step a line: "name : sentence".
std::string TexteExplication(const std::vector<TEtape>& etapes);

} // namespace pension
