// The calculation, for any format of the extended arithmetic and any table
// of rules: the program computes with `Etendu` and the rules in force
// (Pension.cpp); the benchmarks and the tests of the backends instantiate the
// other formats, and the tests other tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Bareme.h"
#include "BaremeEtendu.h"
#include "Etendu.h"
#include "Pension.h"

namespace pension {

namespace detail {

// Both always inlined, so that the calculation with and without its detail
// are each one block of code.

// The gross tax of the base: the part of the base above the floor of its
// bracket at the bracket's rate, plus the tax reached at that floor; the
// first bracket, whose rate is nil, taxes nothing. `tranche` is set to the
// bracket. The brackets are written out one after the other (the code the
// compiler makes of them is that of the calculation as it was first written,
// to the instruction); a table of another number of brackets stops here.
template <class E, const TBareme& B>
CALCUL_PENSION_EN_LIGNE double ImpotBrut(double base, int& tranche) {
    using K = ConstantesBareme<E, B>;
    static_assert(B.tranches.size() == 4 && B.tranches[0].taux.estNul() && !K::AvecBase(1),
                  "the calculation reads an untaxed bracket, then three taxed ones");
    const auto plancher = [](std::size_t i) { return E(B.plancherTranche(i)); };
    if (base <= B.tranches[0].plafond) {
        tranche = 0;
        return 0;
    }
    if (base <= B.tranches[1].plafond) {
        tranche = 1;
        return ((E(base) - plancher(1)) * K::TauxTranches[1]).enDouble();
    }
    if (base <= B.tranches[2].plafond) {
        tranche = 2;
        return ((E(base) - plancher(2)) * K::TauxTranches[2] + K::BasesTranches[2]).enDouble();
    }
    tranche = 3;
    return ((E(base) - plancher(3)) * K::TauxTranches[3] + K::BasesTranches[3]).enDouble();
}

// The retiree abatement's share for the band of the base, the bands tried in
// turn (unrolled when compiled); `bande` is set to the band, and `applicable`
// tells whether there is one (outside them all, the share is 0).
template <class E, const TBareme& B, std::size_t I = 0>
CALCUL_PENSION_EN_LIGNE E FacteurAbattementRetraite(double base, bool& applicable, int& bande) {
    if constexpr (I == 0)
        applicable = true;
    if constexpr (I == B.bandes.size()) {
        applicable = false;
        bande = -1;
        return E();
    } else {
        if (base > B.bandes[I].plancher && base <= B.bandes[I].plafond) {
            bande = static_cast<int>(I);
            return ConstantesBareme<E, B>::TauxBandes[I];
        }
        return FacteurAbattementRetraite<E, B, I + 1>(base, applicable, bande);
    }
}

} // namespace detail

// With AvecDetail, the intermediate quantities and the rules taken are kept
// in *trace as well; without it, nothing of them is kept and the calculation
// costs the same.
template <class E, bool AvecDetail = false, const TBareme& B = Bareme>
TResultatCalcul CalculerPensionAvec(const TDonneesCalcul& d,
                                    [[maybe_unused]] TDetailCalcul* trace = nullptr) {
    using K = ConstantesBareme<E, B>;
    TResultatCalcul r;
    if constexpr (AvecDetail)
        *trace = TDetailCalcul{};

    r.TxReel = (E(d.NBA) * E(B.tauxParAnnee)).enDouble();
    r.TxMax = r.TxReel;
    if (r.TxMax > B.tauxMaximum) {
        r.TxMax = B.tauxMaximum;
        if constexpr (AvecDetail)
            trace->tauxPlafonne = true;
    }

    r.SalP = Diviser(E(verifierEntree(d.SMB5A)) * E(r.TxMax), E(100.0)).enDouble();

    r.RSS = 0;
    if (r.SalP > B.seuilSecuriteSociale) {
        r.RSS = (K::SecuriteSociale * E(r.SalP)).enDouble();
        if constexpr (AvecDetail)
            trace->retenueSecuriteSociale = true;
    }

    // SalP - RSS in the extended format: rounded to double it is the taxable
    // base; the net below continues from the extended value, not from it.
    const E salaireNet = E(r.SalP) - E(r.RSS);
    const double base = salaireNet.enDouble();

    int tranche = 0;
    double T = detail::ImpotBrut<E, B>(base, tranche);
    if constexpr (AvecDetail) {
        trace->assiette = base;
        trace->tranche = tranche;
        trace->impotBrut = T;
    }

    double A = (K::AbattementGeneral * E(T)).enDouble();
    if constexpr (AvecDetail) {
        // The bound the share meets, in the order in which the bounds apply.
        trace->abattementCalcule = A;
        trace->borne = T == 0                           ? BorneAbattement::ImpotNul
                       : A < B.abattementGeneralMinimum ? BorneAbattement::Plancher
                       : A > B.abattementGeneralMaximum ? BorneAbattement::Plafond
                                                        : BorneAbattement::Aucune;
    }
    if (A < B.abattementGeneralMinimum)
        A = B.abattementGeneralMinimum;
    if (A > B.abattementGeneralMaximum)
        A = B.abattementGeneralMaximum;
    if (T == 0)
        A = 0;
    T = (E(T) - E(A)).enDouble();
    if constexpr (AvecDetail) {
        trace->abattementGeneral = A;
        trace->impotApresAbattement = T;
    }

    // Low-pension exemption.
    if (base <= B.plafondExoneration) {
        T = 0;
        if constexpr (AvecDetail)
            trace->exoneration = true;
    }

    bool applicable = false;
    int bande = -1;
    const E f = detail::FacteurAbattementRetraite<E, B>(base, applicable, bande);
    double R = applicable ? (f * E(T)).enDouble() : 0.0;
    if constexpr (AvecDetail) {
        trace->impotAvantRetraite = T;
        trace->bandeRetraite = bande;
        trace->abattementRetraiteCalcule = R;
    }
    if (R > B.abattementRetraiteMaximum) {
        R = B.abattementRetraiteMaximum;
        if constexpr (AvecDetail)
            trace->abattementRetraitePlafonne = true;
    }
    T = (E(T) - E(R)).enDouble();
    if constexpr (AvecDetail)
        trace->abattementRetraite = R;

    r.RIRG = T;
    r.MajC = d.SF == B.situationMajoree ? B.majorationConjoint : 0;

    // Net before the supplements, N0, and the chain that the net continues.
    const E avantSupplements = (salaireNet - E(r.RIRG)) + E(r.MajC);
    const double N0 = avantSupplements.enDouble();

    r.Rev12 = 0;
    r.CompDif = 0;
    if constexpr (AvecDetail) {
        trace->netAvantComplements = N0;
        trace->anneesSuffisantes = d.NBA >= B.anneesMinimumComplement;
        trace->sousPlancher = N0 < B.plancherNet;
    }
    if (d.NBA >= B.anneesMinimumComplement && N0 < B.plancherNet) {
        const E manque = E(B.plancherNet) - E(N0);
        r.Rev12 = manque.enDouble();
        if constexpr (AvecDetail)
            trace->manque = r.Rev12;
        if (r.Rev12 > B.revalorisationMaximum) {
            r.Rev12 = B.revalorisationMaximum;
            r.CompDif = (manque - E(B.revalorisationMaximum)).enDouble();
            if constexpr (AvecDetail)
                trace->revalorisationPlafonnee = true;
        }
    }

    r.NetM = ((avantSupplements + E(r.Rev12)) + E(r.CompDif)).enDouble();

    // The allowance in exact 64-bit arithmetic: the same value as 32-bit
    // arithmetic wherever that does not wrap around, the true value where it
    // would (for counts of several million children).
    std::int64_t allocation = 0;
    if (d.AllFam == 1) {
        const std::int64_t n = d.NbrEnf;
        const std::int64_t pleinTaux = B.enfantsPleinTaux;
        allocation = n <= pleinTaux ? n * B.allocationParEnfant
                                    : (n - pleinTaux) * B.allocationParEnfantSuivant +
                                          pleinTaux * B.allocationParEnfant;
    }
    r.AllocFam = static_cast<double>(allocation);

    r.NetMAF = (E(r.NetM) + E(r.AllocFam)).enDouble();
    return r;
}

} // namespace pension
