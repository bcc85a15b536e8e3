// The explanation of a calculation: each branch of the rules says what
// applied, and every figure it gives agrees with the fields.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Affichage.h"
#include "Explication.h"
#include "TextesNombres.h"

namespace pension {
namespace {

// Builds an input from the five texts in the order salary, years, SF, AllFam, children. Every
// other member keeps what default construction gives it, and tests that need a comma separator or
// unchosen years set those afterwards.
TSaisie Saisie(const std::string& salaire, const std::string& annees, const std::string& sf,
               const std::string& allfam, const std::string& enfants) {
    TSaisie s;
    s.SMB5A = salaire;
    s.NBA = annees;
    s.SF = sf;
    s.AllFam = allfam;
    s.NbrEnf = enfants;
    return s;
}

// The step that gives a field its value: the last one that explains it.
const TEtape* EtapePropre(const std::vector<TEtape>& etapes, Champ c) {
    // Starting from null means a field that no step explains yields nullptr, which the checker
    // uses to prove an unwritten field is unexplained. Later matches overwrite earlier ones, so
    // the last step for the field wins.
    const TEtape* propre = nullptr;
    for (const TEtape& e : etapes)
        if (e.champ == c)
            propre = &e;
    return propre;
}

bool Contient(const std::string& texte, const std::string& morceau) {
    return texte.find(morceau) != std::string::npos;
}

bool FinitPar(const std::string& texte, const std::string& fin) {
    // The size check comes first so that texte.size() - fin.size() cannot wrap around when the
    // text is shorter than the ending.
    return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

// What the explanation of a calculation must say against its fields: each
// written field has its own step with the field's text as amount, ending its
// sentence; no step explains a field that was not written; and the sums it
// quotes are made of the fields' own texts.
void VerifierContreLesChamps(const TAffichage& a, const std::string& cas,
                             const std::string& zero = "0.00") {
    // Attaches the case description to every failure below, so a failing random case prints the
    // inputs that produced it.
    SCOPED_TRACE(cas);
    // An ASSERT in a void helper returns from it, so a.calcul is never dereferenced when no detail
    // was kept.
    ASSERT_TRUE(a.calcul.has_value());
    const auto& etapes = a.calcul->etapes;
    // Walks every field index, treating Champ values and NomsChamps positions as the same
    // numbering.
    for (std::size_t i = 0; i < NombreChamps; ++i) {
        const Champ c = static_cast<Champ>(i);
        const TEtape* propre = EtapePropre(etapes, c);
        // An unwritten field must have neither a step of its own nor any explanation text.
        if (!a.ecrit(c)) {
            EXPECT_EQ(propre, nullptr) << NomsChamps[i];
            EXPECT_EQ(ExplicationChamp(etapes, c), "") << NomsChamps[i];
            continue;
        }
        // ASSERT here stops the helper before a missing step would be dereferenced.
        ASSERT_NE(propre, nullptr) << NomsChamps[i];
        EXPECT_EQ(propre->montant, a.texte(c)) << NomsChamps[i];
        // Containment rather than equality: the field's explanation may hold more than the one
        // sentence of its own step.
        EXPECT_TRUE(Contient(ExplicationChamp(etapes, c), propre->phrase)) << NomsChamps[i];
    }
    const auto t = [&](Champ c) { return a.texte(c); };
    // A deduction or a supplement that applies ends its sentence with its
    // amount (one that does not says why).
    for (const Champ c : {Champ::SalP, Champ::RSS, Champ::RIRG, Champ::MajC, Champ::NetM}) {
        // SalP, RIRG and NetM always end with their amount. RSS and MajC do so only when their
        // text is not the zero text, because a zero deduction or supplement instead explains why
        // it does not apply, as in "Pas de retenue : …". The zero text is a parameter so that
        // "0,00" is recognised in the comma format.
        if (c == Champ::SalP || c == Champ::RIRG || c == Champ::NetM || t(c) != zero) {
            EXPECT_TRUE(FinitPar(EtapePropre(etapes, c)->phrase, t(c) + "."))
                << NomsChamps[static_cast<std::size_t>(c)];
        }
    }
    // The net sentence must quote the revaluation and the complement as exactly the texts shown in
    // their fields.
    const std::string& net = EtapePropre(etapes, Champ::NetM)->phrase;
    EXPECT_TRUE(Contient(net, "revalorisation " + t(Champ::Rev12) + " et le complément " +
                                  t(Champ::CompDif) + " : "))
        << net;
    // This step is found by its name rather than by a field.
    const auto n0 = std::find_if(etapes.begin(), etapes.end(),
                                 [](const TEtape& e) { return e.nom == "Net avant compléments"; });
    ASSERT_NE(n0, etapes.end());
    // The quoted sum must be assembled from the displayed texts of SalP, RSS, RIRG and MajC, in
    // that order.
    EXPECT_TRUE(Contient(n0->phrase, "Salaire principal " + t(Champ::SalP) + ", moins les retenues " +
                                         t(Champ::RSS) + " et " + t(Champ::RIRG) +
                                         ", plus la majoration " + t(Champ::MajC)))
        << n0->phrase;
    // The total with the family allowance is checked only when that field is written. Its sentence
    // starts from the net text and ends with the total's own text.
    if (a.ecrit(Champ::NetMAF)) {
        const std::string& total = EtapePropre(etapes, Champ::NetMAF)->phrase;
        EXPECT_TRUE(Contient(total, "net " + t(Champ::NetM) + " plus"));
        EXPECT_TRUE(FinitPar(total, t(Champ::NetMAF) + "."));
    }
}

// One parameterised case: a test name, five raw inputs in Saisie's order, and fragments that must
// each appear somewhere in the full explanation.
struct CasBranche {
    const char* nom;
    const char *salaire, *annees, *sf, *allfam, *enfants;
    std::vector<std::string> phrases; // what the explanation must say
};

class Branches : public ::testing::TestWithParam<CasBranche> {};

// The second argument true keeps the detail. The fields are checked first, then each expected
// fragment is searched for in the joined explanation text.
TEST_P(Branches, DisentCeQuiSApplique) {
    const CasBranche& c = GetParam();
    const TAffichage a = CalculerAffichage(Saisie(c.salaire, c.annees, c.sf, c.allfam, c.enfants), true);
    VerifierContreLesChamps(a, c.nom);
    const std::string texte = TexteExplication(a.calcul->etapes);
    for (const std::string& phrase : c.phrases)
        EXPECT_TRUE(Contient(texte, phrase)) << "« " << phrase << " » absent de :\n" << texte;
    // Written for people: no field or variable names.
    for (const std::string_view nom : NomsChamps)
        EXPECT_FALSE(Contient(texte, " " + std::string(nom) + " ")) << nom;
}

// Worked trace of the first case: 32 years × 2.5 gives 80%, so the main salary is 32000.00. 2% of
// it is 640.00, leaving a base of 31360.00. Tax is 30% of 1360 plus 4000, giving 4408.00. 40% of
// that is 1763.20, capped at 1500.00, leaving 2908.00. Then 30% of 2908.00 is 872.40, leaving
// 2035.60. In seuil_rss_exact, 18750 × 0.8 lands exactly on 15000.00, the edge that does not
// exceed. Case names become test names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, Branches,
    ::testing::Values(
        CasBranche{"tranche_30_abattements_plafonnes", "40000", "32", "1", "1", "2",
                   {"32 années de travail à 2.5 % par année donnent 80%.",
                    "Le taux de 80% ne dépasse pas le maximum de 80 %",
                    "2 % du salaire principal, car il dépasse 15000.00 : 640.00.",
                    "Salaire principal moins retenue sécurité sociale : 31360.00.",
                    "Tranche de 30 % au-delà de 30000.00, plus 4000.00 pour la tranche inférieure : "
                    "impôt brut 4408.00.",
                    "40 % de l'impôt brut font 1763.20, borné à 1500.00. Impôt après abattement : "
                    "2908.00.",
                    "dépasse 20000.00 : pas d'exonération.",
                    "30 % de l'impôt pour une assiette au-delà de 30000.00 et jusqu'à 35000.00 : "
                    "872.40.",
                    "Assiette 31360.00, impôt brut 4408.00, moins l'abattement général 1500.00, "
                    "moins l'abattement retraité 872.40 : 2035.60.",
                    "Conjoint à charge non salarié : majoration de 2500.00.",
                    "le net avant compléments de 31824.40 atteint 15000.00.",
                    "2 enfants à 600.00 : 1200.00."}},
        CasBranche{"taux_plafonne_tranche_35", "200000", "35", "0", "0", "0",
                   {"Le taux est limité à 80 % : 87.5% devient 80%.",
                    "Tranche de 35 % au-delà de 120000.00, plus 31000.00 pour les tranches "
                    "inférieures : impôt brut 43880.00.",
                    "Pas d'abattement retraité",
                    "Pas de majoration : elle n'est due que pour un conjoint à charge non salarié.",
                    "Pas d'allocation familiale demandée."}},
        CasBranche{"peu_d_annees_exonere", "12000", "10", "3", "0", "0",
                   {"Pas de retenue : le salaire principal de 3000.00 ne dépasse pas 15000.00.",
                    "Aucun impôt : l'assiette ne dépasse pas 10000.00.",
                    "Pas d'abattement général : l'impôt brut est nul.",
                    "ne dépasse pas 20000.00 : la pension est exonérée d'impôt.",
                    "Assiette 3000.00 : pension exonérée, retenue 0.00.",
                    "il faut au moins 15 années de travail (ici 10 années)."}},
        CasBranche{"revalorisation_et_complement_beaucoup_d_enfants", "20000", "20", "0", "1",
                   "8",
                   {"Il manque 5000.00 pour atteindre 15000.00 ; la revalorisation en couvre "
                    "1500.00 au plus.",
                    "Le reste du manque au-delà des 1500.00 de la revalorisation : 3500.00.",
                    "600.00 pour chacun des 5 premiers enfants et 300.00 pour chacun des 3 "
                    "suivants : 3900.00."}},
        CasBranche{"revalorisation_suffit", "37333.34", "15", "0", "1", "1",
                   {"Tranche de 20 % au-delà de 10000.00",
                    "porté au minimum de 1000.00.",
                    "Ce qui manque pour atteindre 15000.00 : 1000.00.",
                    "Pas de complément : la revalorisation suffit à atteindre 15000.00.",
                    "1 enfant à 600.00 : 600.00."}},
        CasBranche{"abattement_general_entre_ses_bornes", "31887.76", "32", "0", "0", "0",
                   {", entre 1000.00 et 1500.00."}},
        CasBranche{"abattement_retraite_plafonne", "31886.48", "32", "0", "0", "0",
                   {"80 % de l'impôt pour une assiette au-delà de 20000.00 et jusqu'à "
                    "25000.00 : ",
                    ", plafonné à 1000.00."}},
        CasBranche{"bandes_10_et_60", "51020.40", "32", "0", "0", "0",
                   {"10 % de l'impôt pour une assiette au-delà de 35000.00 et jusqu'à 40000.00"}},
        CasBranche{"bande_60", "35000", "32", "0", "0", "0",
                   {"60 % de l'impôt pour une assiette au-delà de 25000.00 et jusqu'à 30000.00"}},
        CasBranche{"assiette_exactement_20000", "25510.20408163265", "32", "0", "0", "0",
                   {"L'assiette de 20000.00 ne dépasse pas 20000.00 : la pension est exonérée",
                    "Pas d'abattement retraité"}},
        CasBranche{"seuil_rss_exact", "18750", "32", "1", "0", "0",
                   {"Pas de retenue : le salaire principal de 15000.00 ne dépasse pas 15000.00."}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Children given as "abc" are refused. Only 9 fields are written, there is no allocation step, and
// the last field has no explanation, yet all the rest must still agree.
TEST(Explication, EnfantsRefusesNiAllocationNiDernierChamp) {
    const TAffichage a = CalculerAffichage(Saisie("40000", "32", "1", "1", "abc"), true);
    ASSERT_EQ(a.nbEcrits, 9u);
    VerifierContreLesChamps(a, "enfants refusés");
    EXPECT_FALSE(a.calcul->avecAllocation);
    for (const TEtape& e : a.calcul->etapes)
        EXPECT_NE(e.nom, "Allocation familiale");
    EXPECT_EQ(ExplicationChamp(a.calcul->etapes, Champ::NetMAF), "");
}

TEST(Explication, RienQuandLeCalculNAPasLieu) {
    // The placeholder text together with NBAChoisi false models years that were never chosen.
    TSaisie sansAnnees = Saisie("40000", "Années", "1", "0", "0");
    sansAnnees.NBAChoisi = false;
    // An empty salary, an overflowing "1e999", non-numeric years and unchosen years each produce
    // no written field and no kept detail.
    for (const TSaisie& s : {Saisie("", "32", "1", "0", "0"), Saisie("1e999", "32", "1", "0", "0"),
                             Saisie("40000", "x", "1", "0", "0"), sansAnnees}) {
        const TAffichage a = CalculerAffichage(s, true);
        EXPECT_EQ(a.nbEcrits, 0u);
        EXPECT_FALSE(a.calcul.has_value()) << s.SMB5A << " " << s.NBA;
    }
    // Without the detail, none is kept.
    EXPECT_FALSE(CalculerAffichage(Saisie("40000", "32", "1", "0", "0")).calcul.has_value());
}

// Keeping the quantities changes nothing of the results, bit for bit.
TEST(Explication, MemesResultatsAvecOuSansDetail) {
    // A fixed seed makes the 20000 draws repeatable. Salaries fall in whole cents from 0 to
    // 299999.99. Years range from −2 to 42 and children from −2 to 17, so negative inputs are
    // exercised too.
    std::mt19937_64 g(2012);
    for (int i = 0; i < 20000; ++i) {
        TDonneesCalcul d;
        d.SMB5A = static_cast<double>(g() % 30'000'000) / 100.0;
        d.NBA = static_cast<std::int32_t>(g() % 45) - 2;
        d.SF = static_cast<std::int32_t>(g() % 6);
        d.AllFam = static_cast<std::int32_t>(g() % 3);
        d.NbrEnf = static_cast<std::int32_t>(g() % 20) - 2;
        TDetailCalcul x;
        const TResultatCalcul r = CalculerPensionDetaillee(d, x);
        const TResultatCalcul s = CalculerPension(d);
        // Comparing bytes instead of values makes results that compare equal but differ in bits,
        // such as 0.0 and −0.0, count as a difference.
        ASSERT_EQ(std::memcmp(&r, &s, sizeof r), 0) << i;
    }
}

// Many random cases read back: the explanation never disagrees with a field.
TEST(Explication, CasAuHasardRelusContreLesChamps) {
    std::mt19937_64 g(1962);
    for (int i = 0; i < 3000; ++i) {
        // The cents part is 10 to 99, so it is always two digits and never starts with a zero.
        const std::string salaire =
            std::to_string(g() % 30'000'000 / 100) + "." + std::to_string(10 + g() % 90);
        const std::string annees = std::to_string(5 + g() % 36);
        const std::string sf = std::to_string(g() % 5);
        const std::string allfam = std::to_string(g() % 2);
        const std::string enfants = std::to_string(g() % 16);
        const TAffichage a = CalculerAffichage(Saisie(salaire, annees, sf, allfam, enfants), true);
        // Years from 5 to 40 and children from 0 to 15 keep every input valid, so every field must
        // be written.
        ASSERT_EQ(a.nbEcrits, NombreChamps);
        VerifierContreLesChamps(a, salaire + " " + annees + " " + sf + " " + allfam + " " + enfants);
        // Stops at the first failing case rather than repeating the same failure thousands of
        // times.
        if (HasFailure())
            return;
    }
}

// With the decimal comma of the fields, the explanation writes every amount
// and rate with it, and still agrees with the fields.
TEST(Explication, VirguleDecimaleCommeLesChamps) {
    std::mt19937_64 g(2026);
    for (int i = 0; i < 500; ++i) {
        const std::string salaire =
            std::to_string(g() % 30'000'000 / 100) + "," + std::to_string(10 + g() % 90);
        const std::string annees = std::to_string(5 + g() % 36);
        const std::string sf = std::to_string(g() % 5);
        const std::string enfants = std::to_string(g() % 16), allocation = "1";
        TSaisie s = Saisie(salaire, annees, sf, allocation, enfants);
        s.separateur = ',';
        const TAffichage a = CalculerAffichage(s, true);
        ASSERT_EQ(a.nbEcrits, NombreChamps) << salaire;
        // The zero text is given in the comma format so the zero-amount test in the helper matches
        // it.
        VerifierContreLesChamps(a, salaire, "0,00");
        for (const TEtape& e : a.calcul->etapes) {
            for (const std::string* texte : {&e.montant, &e.phrase}) {
                // Checks only interior characters. A '.' with a digit on both sides would be a
                // decimal point written in the wrong format. A sentence-ending period after an
                // amount has no digit after it, so it passes.
                for (std::size_t j = 1; j + 1 < texte->size(); ++j)
                    ASSERT_FALSE((*texte)[j] == '.' && std::isdigit((*texte)[j - 1]) &&
                                 std::isdigit((*texte)[j + 1]))
                        << *texte;
            }
        }
    }
    // Fixed case: 25 years × 2.5 gives 62.5, and both the per-year rate and the resulting rate in
    // the first step must use the comma.
    const std::string salaire = "40000,50", annees = "25", un = "1", enfants = "2";
    TSaisie s = Saisie(salaire, annees, un, un, enfants);
    s.separateur = ',';
    const TAffichage a = CalculerAffichage(s, true);
    EXPECT_EQ(a.calcul->etapes.front().phrase,
              "25 années de travail à 2,5 % par année donnent 62,5%.");
}

} // namespace
} // namespace pension
