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

// What bounded the general abatement (a share of the gross tax).
enum class BorneAbattement {
    Aucune,   // the share of the tax, between the minimum and the maximum
    Plancher, // raised to the minimum
    Plafond,  // lowered to the maximum
    ImpotNul, // no tax, no abatement
};

// The intermediate quantities of one calculation and the rules that applied,
// each amount the double the calculation itself stored. Brackets and bands
// are indices into the table of rules the calculation ran with (Bareme.h).
struct TDetailCalcul {
    bool tauxPlafonne = false;           // the rate of the years exceeded its ceiling
    bool retenueSecuriteSociale = false; // the main pension exceeded the threshold
    double assiette = 0;                 // taxable base: main pension less social security
    int tranche = 0;                     // the income-tax bracket of the base
    double impotBrut = 0;                // the tax of the bracket
    double abattementCalcule = 0; // the general abatement's share of the tax, before its bounds
    double abattementGeneral = 0; // the general abatement applied
    BorneAbattement borne = BorneAbattement::ImpotNul;
    double impotApresAbattement = 0;      // gross tax less the general abatement
    bool exoneration = false;             // base up to the exemption ceiling: no tax
    double impotAvantRetraite = 0;        // the tax once the exemption is applied
    int bandeRetraite = -1;               // the retiree abatement's band of the base, -1 for none
    double abattementRetraiteCalcule = 0; // the band's share of the tax, before its cap
    double abattementRetraite = 0;        // the retiree abatement applied
    bool abattementRetraitePlafonne = false; // lowered to its cap
    double netAvantComplements = 0; // main pension less the deductions, plus the spouse supplement
    bool anneesSuffisantes = false; // enough years of work for the supplements
    bool sousPlancher = false;      // net before supplements below the floor
    double manque = 0;              // the floor less the net before supplements, when both hold
    bool revalorisationPlafonnee = false; // the shortfall exceeded the revaluation's cap
};

// The calculation with its intermediate quantities: the same results as
// CalculerPension, bit for bit.
TResultatCalcul CalculerPensionDetaillee(const TDonneesCalcul& donnees, TDetailCalcul& detail);

} // namespace pension
