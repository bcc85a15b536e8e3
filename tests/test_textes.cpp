// Number texts: the two-stage rounding (18 significant digits to nearest,
// ties to even, then half away from zero) and the layout of the texts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bits.h"
#include "ChiffresDecimaux.h"
#include "Pension.h"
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
        // Below the half cent, yet its 18 digits reach it: 1000.005 is the
        // double 1000.00499999999999545..., whose 18 digits are 1000.00500000000000.
        CasTexte{"SousLeDemiCentimeLesDixHuitChiffresLAtteignent", 1000.005, "1000.01"},
        CasTexte{"SousLeDemiCentimeLesDixHuitChiffresRestentDessous", 1000.0049999999999,
                 "1000.00"},
        CasTexte{"MilliardSousLeDemiCentimeAtteint", 1015492380.255, "1015492380.26"},
        CasTexte{"MilliardSousLeDemiCentimeResteDessous", 1015492380.2549999, "1015492380.25"},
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

constexpr double Infini = std::numeric_limits<double>::infinity();

// The fixed-point route of FormatMontant against the general route, text for
// text, for x and -x and with both separators. Counts the doubles on which
// the first rounding, to 18 digits, decides the cent: those whose exact value
// lies below the cent's half but whose 18 digits reach it.
class MontantContreMotif : public testing::Test {
protected:
    void verifier(double x) {
        for (const double v : {x, -x}) {
            std::string general = detail::FormatMontantParMotif(v);
            comparer(v, FormatMontant(v), general);
            std::replace(general.begin(), general.end(), '.', ',');
            comparer(v, FormatMontant(v, ','), general);
        }
        decisifs_ += PremierArrondiDecide(x);
    }

    // x and its n nearest doubles on either side.
    void verifierAutour(double x, int n) {
        verifier(x);
        double bas = x, haut = x;
        for (int i = 0; i < n; ++i) {
            bas = std::nextafter(bas, -Infini);
            haut = std::nextafter(haut, Infini);
            verifier(bas);
            verifier(haut);
        }
    }

    void TearDown() override { EXPECT_EQ(ecarts_, 0u); }

    std::size_t decisifs_ = 0;

private:
    void comparer(double v, const std::string& fixe, const std::string& general) {
        if (fixe != general && ++ecarts_ <= 10)
            ADD_FAILURE() << std::hexfloat << v << " : " << fixe << " au lieu de " << general;
    }

    static bool PremierArrondiDecide(double x) {
        if (!std::isfinite(x) || x == 0)
            return false;
        char exacts[40], dixHuit[18];
        const int E = ChiffresSignificatifs(x, 40, exacts);
        const int k = E + 2; // the digit after the cent's
        return ChiffresSignificatifs(x, 18, dixHuit) == E && k >= 0 && k < 18 && exacts[k] < '5' &&
               dixHuit[k] >= '5';
    }

    std::size_t ecarts_ = 0;
};

TEST_F(MontantContreMotif, ToutesGrandeurs) {
    std::mt19937_64 g(15000);
    std::uniform_real_distribution<double> exposant(-6.0, 19.5);
    std::uniform_int_distribution<long long> centimes(0, 99999999999);
    for (int i = 0; i < 300000; ++i) {
        verifier(std::pow(10.0, exposant(g)));
        verifier(static_cast<double>(centimes(g)) / 8); // exact eighths: .125, .375 ...
    }
    // Any bit pattern: every magnitude, the subnormals, the non-finite values.
    for (int i = 0; i < 200000; ++i)
        verifier(CopieBits<double>(g()));
    std::uniform_int_distribution<long long> entiers(0, 1LL << 62);
    for (int i = 0; i < 100000; ++i) {
        const long long n = entiers(g) >> (i % 62);
        verifier(static_cast<double>(n));
        verifier(static_cast<double>(n) + 0.5);
    }
}

TEST_F(MontantContreMotif, MontantsDuCalcul) {
    // Every amount the calculation shows, on cases of every kind.
    std::mt19937_64 g(2012);
    std::uniform_int_distribution<long> centimes(0, 40000000);
    std::uniform_int_distribution<int> annees(0, 45), situation(0, 4), alloc(0, 1), enfants(0, 15);
    for (int i = 0; i < 50000; ++i) {
        const TDonneesCalcul d{static_cast<double>(centimes(g)) / 100, annees(g), situation(g),
                               alloc(g), enfants(g)};
        const TResultatCalcul r = CalculerPension(d);
        for (const double v : {d.SMB5A, r.SalP, r.RSS, r.RIRG, r.MajC, r.Rev12, r.CompDif, r.NetM,
                               r.AllocFam, r.NetMAF})
            verifier(v);
    }
}

TEST_F(MontantContreMotif, DemiCentimesEtLeursVoisins) {
    // The doubles nearest to the half cents, with 1 to 17 digits of cents,
    // and their three neighbours on either side.
    std::mt19937_64 g(5);
    for (int chiffres = 1; chiffres <= 17; ++chiffres) {
        long long bas = 1;
        for (int i = 1; i < chiffres; ++i)
            bas *= 10;
        std::uniform_int_distribution<long long> centimes(bas - 1, bas * 10 - 1);
        for (int i = 0; i < 10000; ++i)
            verifierAutour((static_cast<double>(centimes(g)) + 0.5) / 100, 3);
    }
}

// 1/25 modulo 2^64: each step of Newton's iteration doubles the bits found.
constexpr std::uint64_t InverseDe25 = [] {
    std::uint64_t i = 25;
    for (int k = 0; k < 6; ++k)
        i *= 2 - 25 * i;
    return i;
}();
static_assert(InverseDe25 * 25 == 1);

// The double m / 2^q, m taking its high bits from `haut` (2^52 <= haut <
// 2^53, 3 <= q <= 54), whose y = 100 m / 2^q lies d / 2^q below the half of
// its units (above it for a negative d): 100 m = 2^(q-1) - d modulo 2^q. d
// is a multiple of 4, as 100 m is.
double SousLeDemi(std::uint64_t haut, int q, std::int64_t d) {
    const std::uint64_t masque = (1ull << (q - 2)) - 1;
    const std::uint64_t reste =
        ((1ull << (q - 1)) - static_cast<std::uint64_t>(d)) & ((1ull << q) - 1);
    const std::uint64_t m = (haut & ~masque) | (((reste >> 2) * InverseDe25) & masque);
    return std::ldexp(static_cast<double>(m), -q);
}

TEST_F(MontantContreMotif, SeuilDuPremierArrondi) {
    // Below the half of a cent by less than half a unit of the 18th digit,
    // the amount takes the next cent; that unit is 10^-t cent, t = 16 - E.
    // On each side of that bound, for every t and every binary exponent of
    // the amounts from 0.25 to 2^50, at a cent's half and just above it.
    std::mt19937_64 g(1618);
    for (int q = 3; q <= 54; ++q) {
        const std::uint64_t demi = 1ull << (q - 1);
        std::vector<std::int64_t> ecarts = {-8, -4, 0, 4, 8};
        std::uint64_t p = 1;
        for (int t = 0; t <= 19; ++t, p *= 10) {
            const auto seuil = static_cast<std::int64_t>((demi / p) & ~3ull);
            for (const std::int64_t pas : {-8, -4, 0, 4, 8})
                if (seuil + pas > 0)
                    ecarts.push_back(seuil + pas);
        }
        for (int i = 0; i < 100; ++i) {
            const std::uint64_t haut = (1ull << 52) | (g() >> 12);
            for (const std::int64_t d : ecarts)
                verifier(SousLeDemi(haut, q, d));
        }
    }
    // The draws do reach the amounts that the first rounding decides.
    EXPECT_GT(decisifs_, 500u);
}

TEST_F(MontantContreMotif, Bornes) {
    // The powers of ten and of two, among them the bounds of the route
    // (0.001, 10^15 where the 18 digits end at the cent, 2^52 from which
    // every double is whole, 10^18), with their neighbours; zero, the
    // smallest and largest doubles, the non-finite values.
    for (double p = 1e-6; p < 1e21; p *= 10)
        verifierAutour(p, 4);
    for (const double p : {1e-3, 1e15, 1e16, 1e17, 1e18})
        verifierAutour(p, 4);
    for (int b = -14; b <= 64; ++b)
        verifierAutour(std::ldexp(1.0, b), 4);
    for (const double x : {0.0, 0x1p-1074, 0x1p-1022, 1e-300, 0.005, 1e300, 0x1.fffffffffffffp1023,
                           Infini, std::numeric_limits<double>::quiet_NaN()})
        verifierAutour(x, 2);
}

} // namespace
} // namespace pension
