// The pension calculation: five inputs in, the monthly pension and its
// components out. A pure function: no texts, no controls, no global state.
#pragma once

#include <cstdint>

namespace pension {

// Inputs, named after the controls they come from.
struct TDonneesCalcul {
    double SMB5A = 0;        // average monthly gross of the five reference years
    std::int32_t NBA = 0;    // years of work
    std::int32_t SF = 0;     // family situation: index of the chosen entry
    std::int32_t AllFam = 0; // family allowance claimed: 0 no, 1 yes
    std::int32_t NbrEnf = 0; // number of children, used only when AllFam is 1
};

// Results, in the order in which they are computed and shown.
struct TResultatCalcul {
    double TxReel = 0;   // rate earned by the years of work, before the ceiling
    double TxMax = 0;    // rate applied, after the 80 % ceiling
    double SalP = 0;     // main pension
    double RSS = 0;      // social-security deduction
    double RIRG = 0;     // income-tax deduction after both abatements
    double MajC = 0;     // spouse supplement
    double Rev12 = 0;    // 2012 revaluation
    double CompDif = 0;  // differential supplement
    double NetM = 0;     // net monthly pension
    double AllocFam = 0; // family allowance
    double NetMAF = 0;   // net monthly pension plus family allowance
};

// Every field of the result is set. No input is rejected; a quantity that
// leaves the double range raises EOverflow at the step that stores it.
TResultatCalcul CalculerPension(const TDonneesCalcul& donnees);

} // namespace pension
