// Number texts: the two-stage rounding (18 significant digits to nearest,
// ties to even, then half away from zero) and the layout of the texts.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TextesNombres.h"

namespace pension {
namespace {

struct CasTexte {
    const char* nom;
    double valeur;
    const char* texte;
};

std::string NomCas(const testing::TestParamInfo<CasTexte>& i) {
    return i.param.nom;
}

class Montant : public testing::TestWithParam<CasTexte> {};
TEST_P(Montant, Texte) {
    EXPECT_EQ(FormatMontant(GetParam().valeur), GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Montant,
    testing::Values(
        CasTexte{"Zero", 0.0, "0.00"}, CasTexte{"ZeroNegatif", -0.0, "0.00"},
        CasTexte{"QuatreDixMilliemes", 0.0004, ".00"}, CasTexte{"QuatreMilliemes", 0.004, ".00"},
        CasTexte{"MoinsQuatreMilliemesPerdSonSigne", -0.004, ".00"},
        CasTexte{"DemiCentime", 0.005, ".01"}, CasTexte{"MoinsDemiCentime", -0.005, "-.01"},
        CasTexte{"CinqCentimes", 0.05, ".05"}, CasTexte{"HuitiemeArrondiAuDessus", 0.125, ".13"},
        CasTexte{"Demi", 0.5, ".50"}, CasTexte{"MoinsDemi", -0.5, "-.50"},
        CasTexte{"JusteSousLeDemiCentime", 0.995, ".99"}, CasTexte{"Un", 1.0, "1.00"},
        CasTexte{"UnVirguleZeroZeroCinq", 1.005, "1.00"}, CasTexte{"UnEtUnHuitieme", 1.125, "1.13"},
        CasTexte{"DeuxSixSeptCinq", 2.675, "2.67"}, CasTexte{"RetenueJusquaDix", 9.999, "10.00"},
        CasTexte{"UneDecimale", 12.3, "12.30"}, CasTexte{"DemiCentimeAuDessus", 12.345, "12.35"},
        CasTexte{"NegatifUneDecimale", -12.3, "-12.30"}, CasTexte{"Entier", 15000.0, "15000.00"},
        CasTexte{"EntierEtDemi", 15000.5, "15000.50"},
        CasTexte{"Millions", 1234567.891, "1234567.89"},
        CasTexte{"QuinzeChiffres", 999999999999999.875, "999999999999999.88"},
        CasTexte{"DixPuissance15", 1e15, "1000000000000000.00"},
        CasTexte{"PremierArrondiSeulPair", 1000000000000000.125, "1000000000000000.12"},
        CasTexte{"PremierArrondiSeulImpair", 1000000000000000.375, "1000000000000000.38"},
        CasTexte{"DixPuissance17", 1e17, "100000000000000000.00"},
        CasTexte{"DixPuissance18", 1e18, "1E18.00"}, CasTexte{"UnEtDemiE18", 1.5e18, "1.5E18"},
        CasTexte{"DeuxPuissance60", 1152921504606846976.0, "1.15292150460685E18"},
        CasTexte{"MoinsDixPuissance19", -1e19, "-1E19.00"},
        CasTexte{"DixPuissance308", 1e308, "1E308.00"},
        CasTexte{"PresqueDixPuissance18", 999999999999999872.0, "999999999999999872.00"},
        CasTexte{"DixPuissance16EtDemi", 10000000000000002.0, "10000000000000002.00"},
        CasTexte{"PlusPetitSousNormal", 4.9406564584124654e-324, ".00"}),
    NomCas);

class Taux : public testing::TestWithParam<CasTexte> {};
TEST_P(Taux, Texte) {
    EXPECT_EQ(FormatTaux(GetParam().valeur), GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Taux,
    testing::Values(CasTexte{"Zero", 0.0, "0%"}, CasTexte{"ZeroNegatif", -0.0, "0%"},
                    CasTexte{"DeuxEtDemi", 2.5, "2.5%"}, CasTexte{"DouzeEtDemi", 12.5, "12.5%"},
                    CasTexte{"Plafond", 80.0, "80%"}, CasTexte{"Cent", 100.0, "100%"},
                    CasTexte{"Negatif", -2.5, "-2.5%"},
                    CasTexte{"AnneesMaximales", 5368709117.5, "5368709117.5%"},
                    CasTexte{"AnneesMinimales", -5368709120.0, "-5368709120%"},
                    CasTexte{"UnDixieme", 0.1, "0.1%"},
                    CasTexte{"UnTiers", 1.0 / 3, "0.333333333333333%"},
                    CasTexte{"DeuxTiers", 2.0 / 3, "0.666666666666667%"},
                    CasTexte{"DixMillieme", 0.0001, "0.0001%"},
                    CasTexte{"CentMillieme", 0.00001, "1E-5%"},
                    CasTexte{"QuinzeChiffres", 123456789012345.0, "123456789012345%"},
                    CasTexte{"DixPuissance15", 1e15, "1E15%"},
                    CasTexte{"SeizeChiffres", 1234567890123456.0, "1.23456789012346E15%"},
                    CasTexte{"TresGrand", 1.5e300, "1.5E300%"},
                    CasTexte{"QuinzeNeufsRetenue", 0.9999999999999999, "1%"},
                    CasTexte{"TresPetit", 1.5e-300, "1.5E-300%"}),
    NomCas);

TEST(Taux, VoieRapideEgaleLaVoieGenerale) {
    // Whole and half numbers take a short route; it must give the texts of
    // the general one, up to where 15 significant digits no longer suffice.
    std::mt19937_64 g(80);
    std::uniform_int_distribution<long long> entiers(0, 1LL << 62);
    auto verifier = [](double x) {
        for (const double v : {x, -x})
            EXPECT_EQ(TexteGeneral(v), detail::TexteGeneralParForme(v)) << std::hexfloat << v;
    };
    for (int i = 0; i < 100000; ++i) {
        const long long n = entiers(g) >> (i % 62);
        verifier(static_cast<double>(n));
        verifier(static_cast<double>(n) + 0.5);
        verifier(static_cast<double>(n) + 0.25);
    }
    for (const double limite : {1e14, 1e15, 1e16}) {
        for (int pas = -8; pas <= 8; ++pas)
            verifier(limite + pas * 0.5);
    }
}

TEST(FormeDecimale, RetenueJusquAUnNouveauChiffre) {
    // 0.0096 at two decimals: k = 0, the carry gives the single digit 1.
    const FormeDecimale f = VersFormeDecimale(0.0096, 18, 2);
    EXPECT_EQ(f.chiffres(), "1");
    EXPECT_EQ(f.Exposant, -1);
    // 99.996: every kept digit is a 9.
    const FormeDecimale g = VersFormeDecimale(99.996, 18, 2);
    EXPECT_EQ(g.chiffres(), "1");
    EXPECT_EQ(g.Exposant, 3);
}

TEST(FormeDecimale, ZeroEtValeursQuiDeviennentZero) {
    for (const double x : {0.0, -0.0, 0.0004, -0.0049}) {
        const FormeDecimale f = VersFormeDecimale(x, 18, 2);
        EXPECT_TRUE(f.chiffres().empty()) << x;
        EXPECT_EQ(f.Exposant, 0) << x;
        EXPECT_FALSE(f.Negatif) << x;
    }
}

TEST(FormeDecimale, DixHuitChiffresSansZeroFinal) {
    // The double nearest to 0.1 is 0.1000000000000000055511151231257827...
    const FormeDecimale f = VersFormeDecimale(0.1, 18, SansLimiteDecimales);
    EXPECT_EQ(f.chiffres(), "100000000000000006");
    EXPECT_EQ(f.Exposant, 0);
    const FormeDecimale g = VersFormeDecimale(-0.1, 15, SansLimiteDecimales);
    EXPECT_EQ(g.chiffres(), "1");
    EXPECT_TRUE(g.Negatif);
}

TEST(TexteGeneral, FormesExposantEtPositionnelle) {
    EXPECT_EQ(TexteGeneral(-0.0), "0");
    EXPECT_EQ(TexteGeneral(1e15 - 1), "999999999999999");
    EXPECT_EQ(TexteGeneral(999999999999999.9), "1E15");
    EXPECT_EQ(TexteGeneral(0.001), "0.001");
    EXPECT_EQ(TexteGeneral(-1e-4), "-0.0001");
    EXPECT_EQ(TexteGeneral(9.9999e-5), "9.9999E-5");
    EXPECT_EQ(TexteGeneral(1e100), "1E100");
    EXPECT_EQ(TexteGeneral(1234.5), "1234.5");
}

TEST(Montant, VoieRapideEgaleLaVoieGenerale) {
    // FormatMontant renders amounts below 10^16 by integer arithmetic on the
    // 18 digits; it must give the texts of the general route everywhere,
    // above all on and around the half cents.
    std::mt19937_64 g(15000);
    std::uniform_real_distribution<double> exposant(-6.0, 19.5);
    std::uniform_int_distribution<long long> centimes(0, 99999999999);
    std::uniform_int_distribution<int> voisins(-3, 3);
    std::size_t ecarts = 0;
    auto verifier = [&](double x) {
        for (const double v : {x, -x}) {
            const std::string rapide = FormatMontant(v);
            const std::string general = detail::FormatMontantParMotif(v);
            if (rapide != general && ++ecarts <= 10)
                ADD_FAILURE() << std::hexfloat << v << " : " << rapide << " / " << general;
        }
    };
    for (int i = 0; i < 300000; ++i) {
        verifier(std::pow(10.0, exposant(g)));
        // Half cents and their neighbours, one or a few units in the last
        // place away.
        double demi = (static_cast<double>(centimes(g)) + 0.5) / 100;
        for (int j = voisins(g); j != 0; j += j > 0 ? -1 : 1)
            demi = std::nextafter(demi, j > 0 ? 1e300 : 0.0);
        verifier(demi);
        verifier(static_cast<double>(centimes(g)) / 8); // exact eighths: .125, .375 ...
    }
    std::uniform_int_distribution<long long> entiers(0, 1LL << 62);
    for (int i = 0; i < 100000; ++i) {
        const long long n = entiers(g) >> (i % 62);
        verifier(static_cast<double>(n));
        verifier(static_cast<double>(n) + 0.5);
    }
    for (double p = 1e-4; p < 1e20; p *= 10) {
        verifier(p);
        verifier(std::nextafter(p, 0.0));
        verifier(std::nextafter(p, 1e300));
    }
    EXPECT_EQ(ecarts, 0u);
}

} // namespace
} // namespace pension
