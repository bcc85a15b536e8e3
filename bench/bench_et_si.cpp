// Speed of the "what if" questions: a sweep of 10 000 points against the
// same 10 000 calculations made one by one through the Calculate command, the
// analysis of the average gross, and the target search.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Affichage.h"
#include "EtSi.h"

namespace {

constexpr std::int64_t Points = 10'000;

// 32 years, a dependent spouse, two children: from 10000.00 by 10.00.
pension::TSaisie Saisie() {
    pension::TSaisie s;
    s.NBA = "32";
    s.SF = "1";
    s.AllFam = "1";
    s.NbrEnf = "2";
    return s;
}

pension::TDemandeBalayage Demande() {
    pension::TDemandeBalayage d;
    d.saisie = Saisie();
    d.de = 1'000'000;
    d.pas = 1'000;
    d.a = d.de + (Points - 1) * d.pas;
    return d;
}

// The points one by one, as the command line writes its rows.
void BM_Balayage(benchmark::State& etat) {
    const pension::TDemandeBalayage d = Demande();
    for (auto _ : etat) {
        std::size_t caracteres = 0;
        pension::Balayer(d, [&](const pension::TPoint& p) {
            caracteres += p.texte(pension::Champ::NetMAF).size() + p.tauxMarginalNetM.size();
        });
        benchmark::DoNotOptimize(caracteres);
    }
    etat.SetItemsProcessed(etat.iterations() * Points);
}
BENCHMARK(BM_Balayage)->Unit(benchmark::kMillisecond);

// The points kept, as a curve is drawn from them.
void BM_BalayageTableau(benchmark::State& etat) {
    const pension::TDemandeBalayage d = Demande();
    for (auto _ : etat) {
        pension::TBalayage b = pension::Balayer(d);
        benchmark::DoNotOptimize(b.points.data());
    }
    etat.SetItemsProcessed(etat.iterations() * Points);
}
BENCHMARK(BM_BalayageTableau)->Unit(benchmark::kMillisecond);

// The same cases, their average gross texts written beforehand, one
// Calculate command each.
void BM_CalculsUnParUn(benchmark::State& etat) {
    const pension::TDemandeBalayage d = Demande();
    std::vector<std::string> textes;
    for (std::int64_t i = 0; i < Points; ++i)
        textes.push_back(pension::TexteCentimes(d.de + i * d.pas));
    pension::TSaisie s = Saisie();
    pension::TAffichage a;
    for (auto _ : etat) {
        std::size_t caracteres = 0;
        for (const std::string& t : textes) {
            s.SMB5A = t;
            pension::CalculerAffichage(s, a);
            caracteres += a.texte(pension::Champ::NetMAF).size();
        }
        benchmark::DoNotOptimize(caracteres);
    }
    etat.SetItemsProcessed(etat.iterations() * Points);
}
BENCHMARK(BM_CalculsUnParUn)->Unit(benchmark::kMillisecond);

// Years and family situations of the cases analysed and searched.
struct CasFixe {
    std::string annees, sf;
};
const std::vector<CasFixe>& Cas() {
    static const std::vector<CasFixe> v = [] {
        std::vector<CasFixe> cas;
        std::mt19937_64 g(1962);
        std::uniform_int_distribution<int> annees(5, 40), sf(0, 4);
        for (int i = 0; i < 64; ++i)
            cas.push_back({std::to_string(annees(g)), std::to_string(sf(g))});
        return cas;
    }();
    return v;
}

void BM_AnalyserSalaire(benchmark::State& etat) {
    const auto& cas = Cas();
    std::size_t i = 0;
    for (auto _ : etat) {
        const CasFixe& c = cas[i++ % cas.size()];
        pension::TSaisie s = Saisie();
        s.NBA = c.annees;
        s.SF = c.sf;
        pension::TAnalyse a = pension::AnalyserSalaire(s);
        benchmark::DoNotOptimize(a.seuils.data());
    }
}
BENCHMARK(BM_AnalyserSalaire)->Unit(benchmark::kMicrosecond);

// Targets from 10000.00 to 100000.00 of net pension.
void BM_ChercherCible(benchmark::State& etat) {
    const auto& cas = Cas();
    std::mt19937_64 g(2012);
    std::uniform_int_distribution<std::int64_t> cible(1'000'000, 10'000'000);
    std::vector<std::int64_t> cibles;
    for (std::size_t i = 0; i < cas.size(); ++i)
        cibles.push_back(cible(g));
    std::size_t i = 0;
    for (auto _ : etat) {
        const std::size_t k = i++ % cas.size();
        pension::TSaisie s = Saisie();
        s.NBA = cas[k].annees;
        s.SF = cas[k].sf;
        pension::TCible r = pension::ChercherCible(s, pension::Champ::NetM, cibles[k]);
        benchmark::DoNotOptimize(r.centimes);
    }
}
BENCHMARK(BM_ChercherCible)->Unit(benchmark::kMicrosecond);

} // namespace
