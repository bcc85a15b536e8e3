// The constants that the calculation draws from its table of rules, in the
// extended format: each rate as the extended value nearest to it, and the
// tax reached at the floor of each bracket as the extended result of the
// brackets below it. They are worked out once, when the program is
// compiled, with the software extended format (the same values as the x87
// unit, bit for bit), and then built in whatever format the calculation
// runs with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Bareme.h"
#include "ConstantesEtendues.h"
#include "EtenduLogiciel.h"

namespace pension {

// A value of the format E from its parts; zero when there are none.
template <class E> constexpr E EtenduDe(PartiesEtendu p) {
    return p.significande == 0 ? E() : Construire<E>(p);
}

namespace detail {

// The parts of a finite extended value; a zero has none (significand 0).
constexpr PartiesEtendu PartiesDe(const EtenduPortable& e) {
    const BitsEtendu b = e.bits();
    if (b.significande == 0)
        return {0, 0};
    return {b.significande, static_cast<std::int32_t>(b.signeExposant & 0x7FFF) - 16383};
}

// The extended value nearest to a rate: one correctly rounded division of two
// exact integers.
constexpr PartiesEtendu PartiesTaux(Taux t) {
    return PartiesDe(EtenduPortable(t.centiemes) / EtenduPortable(10000));
}

// The tax reached at the floor of each bracket, in the extended format: the
// tax of the bracket below at its ceiling, computed as the calculation
// computes a tax, so that the tax runs on without a step from one bracket to
// the next.
template <std::size_t N>
constexpr std::array<PartiesEtendu, N>
ImpotsAuxPlanchers(const std::array<TrancheBareme, N>& tranches) {
    std::array<PartiesEtendu, N> bases{};
    EtenduPortable base;
    for (std::size_t i = 1; i < N; ++i) {
        const TrancheBareme& dessous = tranches[i - 1];
        if (!dessous.taux.estNul()) {
            const double plancher = i < 2 ? 0.0 : tranches[i - 2].plafond;
            EtenduPortable impot = (EtenduPortable(dessous.plafond) - EtenduPortable(plancher)) *
                                   EtenduDe<EtenduPortable>(PartiesTaux(dessous.taux));
            if (!base.estNul())
                impot = impot + base;
            base = impot;
        }
        bases[i] = PartiesDe(base);
    }
    return bases;
}

} // namespace detail

// The tax reached at the floor of bracket i, rounded to double, as the texts
// quote it: 4000 at the floor of the 30 % bracket.
constexpr double ImpotAuPlancher(const TBareme& b, std::size_t i) {
    return EtenduDe<EtenduPortable>(detail::ImpotsAuxPlanchers(b.tranches)[i]).versDouble();
}

// The constants of the table `B` in the format E.
template <class E, const TBareme& B> struct ConstantesBareme {
    static constexpr std::size_t NbTranches = B.tranches.size();
    static constexpr std::size_t NbBandes = B.bandes.size();

    static constexpr E SecuriteSociale = EtenduDe<E>(detail::PartiesTaux(B.tauxSecuriteSociale));
    static constexpr E AbattementGeneral =
        EtenduDe<E>(detail::PartiesTaux(B.tauxAbattementGeneral));

    static constexpr std::array<PartiesEtendu, NbTranches> PartiesBases =
        detail::ImpotsAuxPlanchers(B.tranches);

    // The rate of each bracket; the tax reached at its floor, and whether
    // there is one; the share of each band of the retiree abatement.
    static constexpr std::array<E, NbTranches> TauxTranches = [] {
        std::array<E, NbTranches> t{};
        for (std::size_t i = 0; i < NbTranches; ++i)
            t[i] = EtenduDe<E>(detail::PartiesTaux(B.tranches[i].taux));
        return t;
    }();
    static constexpr std::array<E, NbTranches> BasesTranches = [] {
        std::array<E, NbTranches> t{};
        for (std::size_t i = 0; i < NbTranches; ++i)
            t[i] = EtenduDe<E>(PartiesBases[i]);
        return t;
    }();
    static constexpr bool AvecBase(std::size_t i) { return PartiesBases[i].significande != 0; }
    static constexpr std::array<E, NbBandes> TauxBandes = [] {
        std::array<E, NbBandes> t{};
        for (std::size_t i = 0; i < NbBandes; ++i)
            t[i] = EtenduDe<E>(detail::PartiesTaux(B.bandes[i].taux));
        return t;
    }();
};

} // namespace pension
