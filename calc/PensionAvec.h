// The calculation, for any format of the extended arithmetic: the program
// computes with `Etendu` (Pension.cpp); the benchmarks and the tests of the
// backends instantiate the others.
#pragma once

#include <cstdint>

#include "ConstantesEtendues.h"
#include "Etendu.h"
#include "Pension.h"

namespace pension {

namespace detail {

// Both always inlined, so that the calculation with and without its detail
// are each one block of code, as the calculation alone was.
template <class E>
CALCUL_PENSION_EN_LIGNE double ImpotBrut(double B) {
    using K = ConstantesEtendues<E>;
    if (B <= 10000)
        return 0;
    if (B <= 30000)
        return ((E(B) - E(10000.0)) * K::Taux020).enDouble();
    if (B <= 120000)
        return ((E(B) - E(30000.0)) * K::Taux030 + E(4000.0)).enDouble();
    return ((E(B) - E(120000.0)) * K::Taux035 + K::ImpotHautTranche2).enDouble();
}

// Retiree abatement factor by band of the taxable amount; 0 outside them.
template <class E>
CALCUL_PENSION_EN_LIGNE E FacteurAbattementRetraite(double B, bool& applicable) {
    using K = ConstantesEtendues<E>;
    applicable = true;
    if (B > 20000 && B <= 25000)
        return K::Taux080;
    if (B > 25000 && B <= 30000)
        return K::Taux060;
    if (B > 30000 && B <= 35000)
        return K::Taux030;
    if (B > 35000 && B <= 40000)
        return K::Taux010;
    applicable = false;
    return E();
}

} // namespace detail

// With AvecDetail, the intermediate quantities are kept in *trace as well;
// without it, nothing of them is kept and the calculation costs the same.
template <class E, bool AvecDetail = false>
TResultatCalcul CalculerPensionAvec(const TDonneesCalcul& d,
                                    [[maybe_unused]] TDetailCalcul* trace = nullptr) {
    using K = ConstantesEtendues<E>;
    TResultatCalcul r;

    r.TxReel = (E(d.NBA) * E(2.5)).enDouble();
    r.TxMax = r.TxReel;
    if (r.TxMax > 80)
        r.TxMax = 80;
    if constexpr (AvecDetail)
        trace->tauxPlafonne = r.TxReel > 80;

    r.SalP = Diviser(E(verifierEntree(d.SMB5A)) * E(r.TxMax), E(100.0)).enDouble();

    r.RSS = 0;
    if (r.SalP > 15000)
        r.RSS = (K::Taux002 * E(r.SalP)).enDouble();

    // SalP - RSS in the extended format: rounded to double it is the taxable
    // base B; the net below continues from the extended value, not from B.
    const E salaireNet = E(r.SalP) - E(r.RSS);
    const double B = salaireNet.enDouble();

    double T = detail::ImpotBrut<E>(B);
    if constexpr (AvecDetail) {
        trace->retenueSecuriteSociale = r.SalP > 15000;
        trace->assiette = B;
        trace->tranche = B <= 10000    ? TrancheImpot::Exoneree
                          : B <= 30000  ? TrancheImpot::Vingt
                          : B <= 120000 ? TrancheImpot::Trente
                                        : TrancheImpot::TrenteCinq;
        trace->impotBrut = T;
    }

    double A = (K::Taux040 * E(T)).enDouble();
    if constexpr (AvecDetail) {
        trace->abattementCalcule = A;
        trace->borne = T == 0      ? BorneAbattement::ImpotNul
                        : A < 1000  ? BorneAbattement::Plancher
                        : A > 1500  ? BorneAbattement::Plafond
                                    : BorneAbattement::Aucune;
    }
    if (A < 1000)
        A = 1000;
    if (A > 1500)
        A = 1500;
    if (T == 0)
        A = 0;
    T = (E(T) - E(A)).enDouble();
    if constexpr (AvecDetail) {
        trace->abattementGeneral = A;
        trace->impotApresAbattement = T;
    }

    // Low-pension exemption.
    if (B <= 20000)
        T = 0;

    bool applicable = false;
    const E f = detail::FacteurAbattementRetraite<E>(B, applicable);
    double R = applicable ? (f * E(T)).enDouble() : 0.0;
    if constexpr (AvecDetail) {
        trace->exoneration = B <= 20000;
        trace->impotAvantRetraite = T;
        trace->bandeRetraite = !applicable ? 0 : B <= 25000 ? 1 : B <= 30000 ? 2 : B <= 35000 ? 3 : 4;
        trace->abattementRetraiteCalcule = R;
        trace->abattementRetraitePlafonne = R > 1000;
    }
    if (R > 1000)
        R = 1000;
    T = (E(T) - E(R)).enDouble();
    if constexpr (AvecDetail)
        trace->abattementRetraite = R;

    r.RIRG = T;
    r.MajC = d.SF == 1 ? 2500 : 0;

    // Net before the supplements, N0, and the chain that the net continues.
    const E avantSupplements = (salaireNet - E(r.RIRG)) + E(r.MajC);
    const double N0 = avantSupplements.enDouble();

    r.Rev12 = 0;
    r.CompDif = 0;
    if constexpr (AvecDetail) {
        trace->netAvantComplements = N0;
        trace->anneesSuffisantes = d.NBA >= 15;
        trace->sousPlancher = N0 < 15000;
        trace->manque = 0;
        trace->revalorisationPlafonnee = false;
    }
    if (d.NBA >= 15 && N0 < 15000) {
        const E manque = E(15000.0) - E(N0);
        r.Rev12 = manque.enDouble();
        if constexpr (AvecDetail) {
            trace->manque = r.Rev12;
            trace->revalorisationPlafonnee = r.Rev12 > 1500;
        }
        if (r.Rev12 > 1500) {
            r.Rev12 = 1500;
            r.CompDif = (manque - E(1500.0)).enDouble();
        }
    }

    r.NetM = ((avantSupplements + E(r.Rev12)) + E(r.CompDif)).enDouble();

    // The allowance in exact 64-bit arithmetic: the same value as 32-bit
    // arithmetic wherever that does not wrap around, the true value where it
    // would (for counts of several million children).
    std::int64_t allocation = 0;
    if (d.AllFam == 1) {
        const std::int64_t n = d.NbrEnf;
        allocation = n <= 5 ? n * 600 : (n - 5) * 300 + 3000;
    }
    r.AllocFam = static_cast<double>(allocation);

    r.NetMAF = (E(r.NetM) + E(r.AllocFam)).enDouble();
    return r;
}

} // namespace pension
