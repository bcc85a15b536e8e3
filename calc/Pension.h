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

// The income-tax bracket of the taxable base.
enum class TrancheImpot {
    Exoneree,   // base at most 10000: no tax
    Vingt,      // above 10000, up to 30000: 20 % of what exceeds 10000
    Trente,     // above 30000, up to 120000: 4000 plus 30 % of what exceeds 30000
    TrenteCinq, // above 120000: 31000 plus 35 % of what exceeds 120000
};

// What bounded the general abatement (40 % of the gross tax).
enum class BorneAbattement {
    Aucune,   // 40 % of the tax, between 1000 and 1500
    Plancher, // raised to 1000
    Plafond,  // lowered to 1500
    ImpotNul, // no tax, no abatement
};

// The intermediate quantities of one calculation and the rules that applied,
// each amount the double the calculation itself stored.
struct TDetailCalcul {
    bool tauxPlafonne = false;          // the rate of the years exceeded 80
    bool retenueSecuriteSociale = false; // the main pension exceeded 15000
    double assiette = 0;                // taxable base: main pension less social security
    TrancheImpot tranche = TrancheImpot::Exoneree;
    double impotBrut = 0;               // the tax of the bracket
    double abattementCalcule = 0;       // 40 % of the gross tax, before its bounds
    double abattementGeneral = 0;       // the general abatement applied
    BorneAbattement borne = BorneAbattement::ImpotNul;
    double impotApresAbattement = 0;    // gross tax less the general abatement
    bool exoneration = false;           // base at most 20000: no tax
    double impotAvantRetraite = 0;      // the tax once the exemption is applied
    int bandeRetraite = 0;              // 0 none; 1 to 4: base above 20000, 25000, 30000, 35000
    double abattementRetraiteCalcule = 0; // the band's share of the tax, before its cap
    double abattementRetraite = 0;      // the retiree abatement applied
    bool abattementRetraitePlafonne = false; // capped at 1000
    double netAvantComplements = 0;     // main pension less the deductions, plus the spouse supplement
    bool anneesSuffisantes = false;     // at least 15 years of work
    bool sousPlancher = false;          // net before supplements below 15000
    double manque = 0;                  // 15000 less the net before supplements, when both hold
    bool revalorisationPlafonnee = false; // the shortfall exceeded 1500
};

// The calculation with its intermediate quantities: the same results as
// CalculerPension, bit for bit.
TResultatCalcul CalculerPensionDetaillee(const TDonneesCalcul& donnees, TDetailCalcul& detail);

} // namespace pension
