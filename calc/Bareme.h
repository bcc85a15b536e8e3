// The rules of the calculation as one table: the rates, the ceilings, the
// thresholds, the tax brackets, the retiree abatement's bands and the caps.
// The calculation (PensionAvec.h), its trace, the explanation of a
// calculation and the batch mode's detail columns all read it, so that a
// rule changed here changes every place that applies or quotes it.
//
// Amounts are monthly, in currency units; a threshold is compared as stated
// beside it ("above" is strict, "up to" includes the bound).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace pension {

// A rate as a whole number of hundredths of a percent: {2000} is 20 %. The
// calculation multiplies by the extended value nearest to it.
struct Taux {
    std::int32_t centiemes = 0;
    // The rate in percent, as the texts quote it: 20, 2.5.
    constexpr double pourcent() const { return centiemes / 100.0; }
    constexpr bool estNul() const { return centiemes == 0; }
};

// An income-tax bracket: the part of the taxable base above the previous
// bracket's ceiling and up to this one's, taxed at its rate.
struct TrancheBareme {
    double plafond; // included; infinity for the top bracket
    Taux taux;
};

// A band of the retiree abatement: a taxable base above `plancher` and up to
// `plafond` takes this share of the tax off it.
struct BandeBareme {
    double plancher; // excluded
    double plafond;  // included
    Taux taux;
};

struct TBareme {
    // Rate earned per year of work, in percent, and the ceiling of the rate.
    double tauxParAnnee = 2.5;
    double tauxMaximum = 80;

    // Social security: the main pension above the threshold pays the rate.
    double seuilSecuriteSociale = 15000;
    Taux tauxSecuriteSociale{200};

    // Income tax on the taxable base (main pension less social security),
    // by brackets in increasing order; the first one is not taxed.
    std::array<TrancheBareme, 4> tranches = {{
        {10000, {0}},
        {30000, {2000}},
        {120000, {3000}},
        {std::numeric_limits<double>::infinity(), {3500}},
    }};

    // General abatement: a share of the gross tax, raised to its minimum and
    // lowered to its maximum; none when there is no tax.
    Taux tauxAbattementGeneral{4000};
    double abattementGeneralMinimum = 1000;
    double abattementGeneralMaximum = 1500;

    // A taxable base up to this amount pays no tax.
    double plafondExoneration = 20000;

    // Retiree abatement: a share of the tax by band of the taxable base, at
    // most the cap; none outside the bands.
    std::array<BandeBareme, 4> bandes = {{
        {20000, 25000, {8000}},
        {25000, 30000, {6000}},
        {30000, 35000, {3000}},
        {35000, 40000, {1000}},
    }};
    double abattementRetraiteMaximum = 1000;

    // Spouse supplement, for one family situation only (the index of its
    // entry: married with a dependent spouse who earns nothing).
    std::int32_t situationMajoree = 1;
    double majorationConjoint = 2500;

    // The floor of the net: with at least the years required, a net before
    // supplements below the floor is lifted to it, the revaluation making up
    // the first part of the shortfall (up to its cap) and the differential
    // supplement the rest.
    std::int32_t anneesMinimumComplement = 15;
    double plancherNet = 15000;
    double revalorisationMaximum = 1500;

    // Family allowance: an amount for each of the first children, a smaller
    // one for each further child.
    std::int32_t enfantsPleinTaux = 5;
    std::int32_t allocationParEnfant = 600;
    std::int32_t allocationParEnfantSuivant = 300;

    // The floor of bracket i (excluded): the ceiling of the bracket below, 0
    // for the first.
    constexpr double plancherTranche(std::size_t i) const {
        return i == 0 ? 0.0 : tranches[i - 1].plafond;
    }
};

// The rules in force.
inline constexpr TBareme Bareme{};

} // namespace pension
