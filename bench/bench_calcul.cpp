// Speed of the engine's routines on realistic data, beside the standard
// library's own conversions on the same values as references.
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Erreurs.h"
#include "Etendu.h"
#include "Explication.h"
#include "Lecture.h"
#include "LectureAvec.h"
#include "Pension.h"
#include "PensionAvec.h"
#include "TextesNombres.h"

namespace {

constexpr std::size_t Taille = 4096; // a power of two

// Amounts with cents, up to a few hundred thousand, as the calculation
// produces them (a division by 100 of a product, so not exact decimals).
const std::vector<double>& Montants() {
    static const std::vector<double> v = [] {
        std::mt19937_64 g(20121);
        std::uniform_int_distribution<long> centimes(0, 40000000);
        std::uniform_int_distribution<int> annees(5, 40);
        std::vector<double> r;
        for (std::size_t i = 0; i < Taille; ++i) {
            const long double brut = centimes(g) / 100.0L;
            const int taux = annees(g) * 5 / 2;
            r.push_back(static_cast<double>(brut * (taux > 80 ? 80 : taux) / 100));
        }
        return r;
    }();
    return v;
}

const std::vector<double>& Taux() {
    static const std::vector<double> v = [] {
        std::vector<double> r;
        for (std::size_t i = 0; i < Taille; ++i)
            r.push_back(static_cast<double>(5 + i % 36) * 2.5);
        return r;
    }();
    return v;
}

// Average gross texts as users type them: whole amounts, one or two
// decimals, sometimes with blanks around.
const std::vector<std::string>& Textes() {
    static const std::vector<std::string> v = [] {
        std::mt19937_64 g(1962);
        std::uniform_int_distribution<long> montant(1000, 400000);
        std::uniform_int_distribution<int> centimes(0, 99), forme(0, 9);
        std::vector<std::string> r;
        for (std::size_t i = 0; i < Taille; ++i) {
            std::string t = std::to_string(montant(g));
            const int f = forme(g);
            if (f < 4)
                t += "." + std::to_string(10 + centimes(g) % 90);
            else if (f < 6)
                t += "." + std::to_string(centimes(g) % 10);
            r.push_back(t);
        }
        return r;
    }();
    return v;
}

const std::vector<std::string>& Entiers() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < Taille; ++i)
            r.push_back(std::to_string(i % 3 == 0 ? i % 16 : 5 + i % 36));
        return r;
    }();
    return v;
}

// Doubles of every size, as the batch may meet them in its fields: a
// magnitude uniform from 10^-4 to 10^20, either sign, so that a few take the
// general route (from 10^18 on) or none (below 0.001).
const std::vector<double>& ToutesTailles() {
    static const std::vector<double> v = [] {
        std::mt19937_64 g(1018);
        std::uniform_real_distribution<double> exposant(-4.0, 20.0);
        std::vector<double> r;
        for (std::size_t i = 0; i < Taille; ++i)
            r.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exposant(g)));
        return r;
    }();
    return v;
}

void BM_FormatMontant(benchmark::State& etat, const std::vector<double>& (*valeurs)(),
                      char separateur) {
    const auto& v = valeurs();
    std::size_t i = 0;
    for (auto _ : etat) {
        std::string s = pension::FormatMontant(v[i++ & (Taille - 1)], separateur);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK_CAPTURE(BM_FormatMontant, montants, Montants, '.');
BENCHMARK_CAPTURE(BM_FormatMontant, montants_virgule, Montants, ',');
BENCHMARK_CAPTURE(BM_FormatMontant, toutes_tailles, ToutesTailles, '.');

void BM_FormatTaux(benchmark::State& etat) {
    const auto& v = Taux();
    std::size_t i = 0;
    for (auto _ : etat) {
        std::string s = pension::FormatTaux(v[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_FormatTaux);

// The standard library's conversions of the same doubles: at the 18
// significant digits that the general route of the number texts starts from,
// and the shortest text that reads back the same.
void BM_Reference_to_chars(benchmark::State& etat, const std::vector<double>& (*valeurs)()) {
    const auto& v = valeurs();
    std::size_t i = 0;
    char tampon[32];
    for (auto _ : etat) {
        auto r = std::to_chars(tampon, tampon + sizeof tampon, v[i++ & (Taille - 1)],
                               std::chars_format::scientific, 17);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_Reference_to_chars, montants, Montants);
BENCHMARK_CAPTURE(BM_Reference_to_chars, toutes_tailles, ToutesTailles);

void BM_Reference_to_chars_court(benchmark::State& etat, const std::vector<double>& (*valeurs)()) {
    const auto& v = valeurs();
    std::size_t i = 0;
    char tampon[32];
    for (auto _ : etat) {
        auto r = std::to_chars(tampon, tampon + sizeof tampon, v[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_Reference_to_chars_court, montants, Montants);
BENCHMARK_CAPTURE(BM_Reference_to_chars_court, toutes_tailles, ToutesTailles);

void BM_LireNombre(benchmark::State& etat) {
    const auto& v = Textes();
    std::size_t i = 0;
    for (auto _ : etat) {
        double d = pension::LireNombre(v[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_LireNombre);

// A text of a million digits: a run of zeros reads to 0, a run of other
// digits leaves the extended range and is refused. Both should cost about
// the same per character (the refusal quotes the whole text).
void BM_LireNombreLong(benchmark::State& etat, char chiffre) {
    const std::string texte(1'000'000, chiffre);
    for (auto _ : etat) {
        try {
            benchmark::DoNotOptimize(pension::LireNombre(texte));
        } catch (const pension::EConvertError& e) {
            benchmark::DoNotOptimize(e.message().size());
        }
    }
    etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * texte.size()));
}
BENCHMARK_CAPTURE(BM_LireNombreLong, zeros, '0');
BENCHMARK_CAPTURE(BM_LireNombreLong, septs, '7');

void BM_Reference_from_chars(benchmark::State& etat) {
    const auto& v = Textes();
    std::size_t i = 0;
    for (auto _ : etat) {
        const std::string& t = v[i++ & (Taille - 1)];
        double d;
        std::from_chars(t.data(), t.data() + t.size(), d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Reference_from_chars);

void BM_LireEntier(benchmark::State& etat) {
    const auto& v = Entiers();
    std::size_t i = 0;
    for (auto _ : etat) {
        std::int32_t n = pension::LireEntier(v[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_LireEntier);

const std::vector<pension::TDonneesCalcul>& Cas() {
    static const std::vector<pension::TDonneesCalcul> v = [] {
        std::vector<pension::TDonneesCalcul> cas;
        std::mt19937_64 g(2012);
        std::uniform_int_distribution<long> centimes(0, 40000000);
        std::uniform_int_distribution<int> annees(5, 40), situation(0, 4), alloc(0, 1),
            enfants(0, 15);
        for (std::size_t i = 0; i < Taille; ++i)
            cas.push_back({static_cast<double>(centimes(g)) / 100, annees(g), situation(g),
                           alloc(g), enfants(g)});
        return cas;
    }();
    return v;
}

void BM_CalculerPension(benchmark::State& etat) {
    const auto& cas = Cas();
    std::size_t i = 0;
    for (auto _ : etat) {
        pension::TResultatCalcul r = pension::CalculerPension(cas[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CalculerPension);

// The calculation keeping its intermediate quantities, then its explanation
// in words, as the window and the command line ask for them.
void BM_CalculerPensionDetaillee(benchmark::State& etat) {
    const auto& cas = Cas();
    std::size_t i = 0;
    pension::TDetailCalcul detail;
    for (auto _ : etat) {
        pension::TResultatCalcul r = pension::CalculerPensionDetaillee(cas[i++ & (Taille - 1)], detail);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_CalculerPensionDetaillee);

void BM_ExpliquerCalcul(benchmark::State& etat) {
    const auto& cas = Cas();
    std::size_t i = 0;
    for (auto _ : etat) {
        const pension::TDonneesCalcul& d = cas[i++ & (Taille - 1)];
        pension::TDetailCalcul detail;
        const pension::TResultatCalcul r = pension::CalculerPensionDetaillee(d, detail);
        std::vector<pension::TEtape> etapes = pension::ExpliquerCalcul(d, r, detail);
        benchmark::DoNotOptimize(etapes);
    }
}
BENCHMARK(BM_ExpliquerCalcul);

// The calculation and the reader under each backend of the extended format,
// side by side in one run: BM_CalculerPension/x87, /logiciel, /portable.
template <class E>
void CalculerPensionAvec(benchmark::State& etat) {
    const auto& cas = Cas();
    std::size_t i = 0;
    for (auto _ : etat) {
        pension::TResultatCalcul r = pension::CalculerPensionAvec<E>(cas[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(r);
    }
}

template <class E>
void LireNombreAvec(benchmark::State& etat) {
    const auto& v = Textes();
    std::size_t i = 0;
    for (auto _ : etat) {
        double d = pension::LireNombreAvec<E>(v[i++ & (Taille - 1)]);
        benchmark::DoNotOptimize(d);
    }
}

template <class E>
void Enregistrer(const char* nom) {
    benchmark::RegisterBenchmark((std::string("BM_CalculerPension/") + nom).c_str(),
                                 CalculerPensionAvec<E>);
    benchmark::RegisterBenchmark((std::string("BM_LireNombre/") + nom).c_str(), LireNombreAvec<E>);
}

[[maybe_unused]] const bool Formats = [] {
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
    Enregistrer<pension::EtenduX87>("x87");
#endif
    Enregistrer<pension::EtenduLogiciel>("logiciel");
    Enregistrer<pension::EtenduPortable>("portable");
    return true;
}();

} // namespace

BENCHMARK_MAIN();
