// The table of rules is the one place the rules stand: a table with other
// thresholds, rates and caps changes the calculation, the trace and every
// sentence of the explanation that quotes them.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bareme.h"
#include "BaremeEtendu.h"
#include "Explication.h"
#include "PensionAvec.h"
#include "TextesNombres.h"

namespace pension {
namespace {

// Every rule moved a little.
constexpr TBareme BaremeModifie = [] {
    TBareme b;
    b.tauxParAnnee = 2;
    b.tauxMaximum = 75;
    b.seuilSecuriteSociale = 16000;
    b.tauxSecuriteSociale = {250};
    b.tranches[0].plafond = 11000;
    b.tranches[1] = {32000, {2200}};
    b.tranches[2] = {110000, {3200}};
    b.tranches[3].taux = {3700};
    b.tauxAbattementGeneral = {4500};
    b.abattementGeneralMinimum = 900;
    b.abattementGeneralMaximum = 1600;
    b.plafondExoneration = 21000;
    b.bandes[0] = {21000, 26000, {7000}};
    b.bandes[1] = {26000, 31000, {5000}};
    b.bandes[2] = {31000, 36000, {2500}};
    b.bandes[3] = {36000, 42000, {1500}};
    b.abattementRetraiteMaximum = 1100;
    b.situationMajoree = 2;
    b.majorationConjoint = 2600;
    b.anneesMinimumComplement = 16;
    b.plancherNet = 16000;
    b.revalorisationMaximum = 1700;
    b.enfantsPleinTaux = 4;
    b.allocationParEnfant = 650;
    b.allocationParEnfantSuivant = 320;
    return b;
}();

struct Calcul {
    TResultatCalcul resultat;
    TDetailCalcul trace;
    std::string explication;
};

template <const TBareme& B>
Calcul Calculer(double salaire, std::int32_t annees, std::int32_t sf, std::int32_t allfam,
                std::int32_t enfants) {
    const TDonneesCalcul d{salaire, annees, sf, allfam, enfants};
    Calcul c;
    c.resultat = CalculerPensionAvec<Etendu, true, B>(d, &c.trace);
    c.explication = TexteExplication(ExpliquerCalcul(d, c.resultat, c.trace, true, B));
    return c;
}

bool Contient(const std::string& texte, const std::string& morceau) {
    return texte.find(morceau) != std::string::npos;
}

// One case through both tables: the results worked out by hand from each,
// and the sentences quoting each table's own figures.
struct CasTable {
    const char* nom;
    double salaire;
    std::int32_t annees, sf, allfam, enfants;
    const TBareme* bareme;
    std::vector<std::string> champs; // SalP, RSS, RIRG, MajC, Rev12, CompDif, NetM, NetMAF
    std::vector<std::string> phrases;
};

class DeuxTables : public ::testing::TestWithParam<CasTable> {};

TEST_P(DeuxTables, CalculEtPhrasesSuiventLaTable) {
    const CasTable& c = GetParam();
    const Calcul x = c.bareme == &Bareme
                         ? Calculer<Bareme>(c.salaire, c.annees, c.sf, c.allfam, c.enfants)
                         : Calculer<BaremeModifie>(c.salaire, c.annees, c.sf, c.allfam, c.enfants);
    const TResultatCalcul& r = x.resultat;
    const std::vector<std::string> champs = {FormatMontant(r.SalP),  FormatMontant(r.RSS),
                                             FormatMontant(r.RIRG),  FormatMontant(r.MajC),
                                             FormatMontant(r.Rev12), FormatMontant(r.CompDif),
                                             FormatMontant(r.NetM),  FormatMontant(r.NetMAF)};
    EXPECT_EQ(champs, c.champs);
    for (const std::string& phrase : c.phrases)
        EXPECT_TRUE(Contient(x.explication, phrase)) << "« " << phrase << " » absent de :\n"
                                                     << x.explication;
}

const TBareme* const EnVigueur = &Bareme;
const TBareme* const Modifie = &BaremeModifie;

INSTANTIATE_TEST_SUITE_P(
    Cas, DeuxTables,
    ::testing::Values(
        // 40000 over 32 years: under the rules in force, 80 % and the 30 %
        // bracket; under the modified ones, 64 % and the 22 % bracket, whose
        // ceiling moved to 32000.
        CasTable{
            "en_vigueur_tranche_30",
            40000,
            32,
            1,
            1,
            2,
            EnVigueur,
            {"32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40", "33024.40"},
            {"32 années de travail à 2.5 % par année donnent 80%.",
             "2 % du salaire principal, car il dépasse 15000.00 : 640.00.",
             "Tranche de 30 % au-delà de 30000.00, plus 4000.00 pour la tranche inférieure"}},
        CasTable{"modifie_tranche_22",
                 40000,
                 32,
                 1,
                 1,
                 2,
                 Modifie,
                 // SalP 25600; RSS 2.5 % = 640; base 24960; tax (24960 - 11000)
                 // x 22 % = 3071.20; 45 % = 1382.04, under the 1600 cap; 1689.16
                 // left; band 21000-26000 at 70 %: 1182.412, capped at 1100;
                 // 589.16. No supplement for situation 1 any more. Allowance 2 x
                 // 650.
                 {"25600.00", "640.00", "589.16", "0.00", "0.00", "0.00", "24370.84", "25670.84"},
                 {"32 années de travail à 2 % par année donnent 64%.",
                  "Le taux de 64% ne dépasse pas le maximum de 75 %",
                  "2.5 % du salaire principal, car il dépasse 16000.00 : 640.00.",
                  "Tranche de 22 % au-delà de 11000.00 : impôt brut 3071.20.",
                  "45 % de l'impôt brut : 1382.04, entre 900.00 et 1600.00.",
                  "L'assiette de 24960.00 dépasse 21000.00 : pas d'exonération.",
                  "70 % de l'impôt pour une assiette au-delà de 21000.00 et jusqu'à 26000.00 : "
                  "1182.41, plafonné à 1100.00.",
                  "Pas de majoration", "2 enfants à 650.00 : 1300.00."}},
        // The 32 % bracket: the tax at its floor is that of the 22 % bracket
        // at 32000, (32000 - 11000) x 22 % = 4620; the top bracket's, 4620 +
        // (110000 - 32000) x 32 % = 29580.
        CasTable{
            "modifie_tranche_32",
            60000,
            40,
            2,
            1,
            6,
            Modifie,
            // SalP 45000 (80 % capped at 75 %); RSS 1125; base 43875; tax 4620 +
            // 11875 x 32 % = 8420; 45 % = 3789 capped at 1600; 6820; no
            // band above 42000. Spouse supplement for situation 2 now.
            // Allowance 4 x 650 + 2 x 320.
            {"45000.00", "1125.00", "6820.00", "2600.00", "0.00", "0.00", "39655.00", "42895.00"},
            {"Le taux est limité à 75 % : 80% devient 75%.",
             "Tranche de 32 % au-delà de 32000.00, plus 4620.00 pour la tranche inférieure : "
             "impôt brut 8420.00.",
             "45 % de l'impôt brut font 3789.00, borné à 1600.00.",
             "il ne s'applique qu'à une assiette au-delà de 21000.00 et jusqu'à 42000.00.",
             "Conjoint à charge non salarié : majoration de 2600.00.",
             "650.00 pour chacun des 4 premiers enfants et 320.00 pour chacun des 2 suivants : "
             "3240.00."}},
        CasTable{
            "modifie_tranche_haute",
            200000,
            40,
            0,
            0,
            0,
            Modifie,
            // SalP 150000; RSS 3750; base 146250; tax 29580 + 36250 x 37 %
            // = 42992.50; abatement 1600.
            {"150000.00", "3750.00", "41392.50", "0.00", "0.00", "0.00", "104857.50", "104857.50"},
            {"Tranche de 37 % au-delà de 110000.00, plus 29580.00 pour les tranches "
             "inférieures : impôt brut 42992.50."}},
        // The floor of the net moved to 16000, its years to 16 and the
        // revaluation's cap to 1700.
        CasTable{"modifie_plancher",
                 20000,
                 20,
                 0,
                 0,
                 0,
                 Modifie,
                 // SalP 8000, no tax: 8000 short of 16000.
                 {"8000.00", "0.00", "0.00", "0.00", "1700.00", "6300.00", "16000.00", "16000.00"},
                 {"Aucun impôt : l'assiette ne dépasse pas 11000.00.",
                  "Il manque 8000.00 pour atteindre 16000.00 ; la revalorisation en couvre 1700.00 "
                  "au plus.",
                  "Le reste du manque au-delà des 1700.00 de la revalorisation : 6300.00."}},
        CasTable{"modifie_annees_insuffisantes",
                 20000,
                 15,
                 0,
                 0,
                 0,
                 Modifie,
                 {"6000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "6000.00", "6000.00"},
                 {"il faut au moins 16 années de travail (ici 15 années)."}},
        CasTable{"modifie_bande_70",
                 30000,
                 40,
                 0,
                 0,
                 0,
                 Modifie,
                 // SalP 22500; RSS 562.50; base 21937.50, above 21000: tax
                 // 2406.25, less 45 % (1082.81), less 70 % of the rest.
                 {"22500.00", "562.50", "397.03", "0.00", "0.00", "0.00", "21540.47", "21540.47"},
                 {"L'assiette de 21937.50 dépasse 21000.00 : pas d'exonération.",
                  "70 % de l'impôt pour une assiette au-delà de 21000.00 et jusqu'à 26000.00 : "
                  "926.41."}},
        CasTable{"modifie_minimum_et_exoneration",
                 20000,
                 40,
                 0,
                 0,
                 0,
                 Modifie,
                 // SalP 15000, under the 16000 of social security: base 15000,
                 // tax 880, whose 45 % is raised to 900; exempt all the same.
                 {"15000.00", "0.00", "0.00", "0.00", "1000.00", "0.00", "16000.00", "16000.00"},
                 {"Pas de retenue : le salaire principal de 15000.00 ne dépasse pas 16000.00.",
                  "45 % de l'impôt brut font 396.00, porté au minimum de 900.00.",
                  "L'assiette de 15000.00 ne dépasse pas 21000.00 : la pension est exonérée "
                  "d'impôt.",
                  "Ce qui manque pour atteindre 16000.00 : 1000.00."}}),
    [](const ::testing::TestParamInfo<CasTable>& info) { return std::string(info.param.nom); });

// The trace names the bracket and the band the base fell in: the first
// bracket whose ceiling the base does not exceed, the band that holds it, under
// either table.
template <const TBareme& B> void VerifierTrace(std::uint64_t graine) {
    std::mt19937_64 g(graine);
    for (int i = 0; i < 20000; ++i) {
        const double salaire = static_cast<double>(g() % 40'000'000) / 100.0;
        const auto annees = static_cast<std::int32_t>(5 + g() % 36);
        TDetailCalcul x;
        CalculerPensionAvec<Etendu, true, B>({salaire, annees, 0, 0, 0}, &x);
        const double base = x.assiette;
        const auto t = static_cast<std::size_t>(x.tranche);
        ASSERT_LT(t, B.tranches.size());
        EXPECT_TRUE(base <= B.tranches[t].plafond) << base;
        if (t > 0) {
            EXPECT_GT(base, B.plancherTranche(t)) << base;
        }
        if (x.bandeRetraite < 0) {
            for (const BandeBareme& bande : B.bandes)
                EXPECT_FALSE(base > bande.plancher && base <= bande.plafond) << base;
        } else {
            const BandeBareme& bande = B.bandes[static_cast<std::size_t>(x.bandeRetraite)];
            EXPECT_TRUE(base > bande.plancher && base <= bande.plafond) << base;
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(Bareme, LaTraceNommeLaTrancheEtLaBande) {
    VerifierTrace<Bareme>(7);
    VerifierTrace<BaremeModifie>(8);
}

// The tax at the floor of each bracket runs on from the bracket below: the
// tax of the bracket below at its ceiling.
TEST(Bareme, ImpotContinuAuxPlafonds) {
    for (const TBareme* b : {&Bareme, &BaremeModifie}) {
        EXPECT_EQ(ImpotAuPlancher(*b, 0), 0.0);
        for (std::size_t i = 1; i < b->tranches.size(); ++i) {
            const TrancheBareme& dessous = b->tranches[i - 1];
            const double attendu =
                ImpotAuPlancher(*b, i - 1) +
                (dessous.plafond - b->plancherTranche(i - 1)) * dessous.taux.pourcent() / 100;
            EXPECT_NEAR(ImpotAuPlancher(*b, i), attendu, 1e-6) << i;
        }
    }
    EXPECT_EQ(ImpotAuPlancher(Bareme, 2), 4000.0);
    EXPECT_EQ(ImpotAuPlancher(Bareme, 3), 31000.0);
    EXPECT_EQ(ImpotAuPlancher(BaremeModifie, 2), 4620.0);
    EXPECT_EQ(ImpotAuPlancher(BaremeModifie, 3), 29580.0);
}

} // namespace
} // namespace pension
