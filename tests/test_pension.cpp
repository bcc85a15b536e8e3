// The calculation, checked through the texts the window shows: each case
// gives the inputs as typed and the fields whose texts matter.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Affichage.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {
namespace {

// One table row: the inputs as the window takes them and the texts expected for some result
// fields. Fields not listed in attendus are not checked.
struct Cas {
    const char* nom;
    const char* salaire; // as typed
    // Per the rate rows, TxReel is 2.5 % per unit of NBA: 32 gives 80 %, 33 gives 82.5 %, and -3
    // gives -7.5 %.
    std::int32_t NBA;
    // In the rows, only SF = 1 gives MajC = 2500. SF = 0 and SF = 2 give 0.
    std::int32_t SF;
    // The allowance is added only when AllFam is 1. Rows with AllFam at 0 or 2 keep NetMAF equal
    // to NetM.
    std::int32_t AllFam;
    // Each child counts 600 up to five, then 300. Six children give 3000 + 300 = 3300. A negative
    // count counts 600 each: -3 lowers NetMAF by 1800.
    std::int32_t NbrEnf;
    // Pairs of field and expected text, checked in the order listed. The same field may appear
    // more than once.
    std::vector<std::pair<Champ, const char*>> attendus;
};

// Gives a field's text as the window shows it. The two rates go through FormatTaux and every
// amount through FormatMontant, so a case compares displayed texts, not doubles.
std::string Texte(const TResultatCalcul& r, Champ c) {
    switch (c) {
    case Champ::TxReel:
        return FormatTaux(r.TxReel);
    case Champ::TxMax:
        return FormatTaux(r.TxMax);
    case Champ::SalP:
        return FormatMontant(r.SalP);
    case Champ::RSS:
        return FormatMontant(r.RSS);
    case Champ::RIRG:
        return FormatMontant(r.RIRG);
    case Champ::MajC:
        return FormatMontant(r.MajC);
    case Champ::Rev12:
        return FormatMontant(r.Rev12);
    case Champ::CompDif:
        return FormatMontant(r.CompDif);
    case Champ::NetM:
        return FormatMontant(r.NetM);
    case Champ::NetMAF:
        return FormatMontant(r.NetMAF);
    }
    // Reached only for a value outside the listed Champ cases. The empty text then matches no
    // expected text in the table.
    return {};
}

class CalculPension : public testing::TestWithParam<Cas> {};

// The salary goes through LireNombre, so each case also covers the reading of the typed text, such
// as "25510.20408163265".
TEST_P(CalculPension, TextesDesChamps) {
    const Cas& cas = GetParam();
    // Aggregate initialisation by position: salary, NBA, SF, AllFam, NbrEnf. Reordering the
    // members of TDonneesCalcul would silently swap the inputs.
    const TDonneesCalcul d{LireNombre(cas.salaire), cas.NBA, cas.SF, cas.AllFam, cas.NbrEnf};
    const TResultatCalcul r = CalculerPension(d);
    // The failure message names the field by indexing NomsChamps with the enum value. That array's
    // order must follow Champ.
    for (const auto& [champ, attendu] : cas.attendus)
        EXPECT_EQ(Texte(r, champ), attendu) << NomsChamps[static_cast<std::size_t>(champ)];
}

using C = Champ;

// Worked row TrancheHaute: 35 units give 87.5 %, capped at 80 %, so SalP = 160000. RSS = 2 % =
// 3200. NetM = 160000 - 3200 - 42380 = 114420. The allowance rows near 2^31 expect 3000 + 300 × (n
// - 5): for n = 7158278 that is 2147484900, beyond the int32 maximum 2147483647.
const Cas TableCas[] = {
    // Rates and their 80 % ceiling.
    {"Taux32Ans", "1000", 32, 0, 0, 0, {{C::TxReel, "80%"}, {C::TxMax, "80%"}}},
    {"Taux33Ans", "1000", 33, 0, 0, 0, {{C::TxReel, "82.5%"}, {C::TxMax, "80%"}}},
    {"Taux40Ans", "1000", 40, 0, 0, 0, {{C::TxReel, "100%"}, {C::TxMax, "80%"}}},
    {"TauxNegatifInchange", "1000", -3, 0, 0, 0, {{C::TxReel, "-7.5%"}, {C::TxMax, "-7.5%"}}},

    // Social security: strictly above 15000 of main pension.
    {"SalaireExactement15000SansSecu",
     "18750",
     32,
     1,
     0,
     0,
     {{C::SalP, "15000.00"},
      {C::RSS, "0.00"},
      {C::RIRG, "0.00"},
      {C::MajC, "2500.00"},
      {C::Rev12, "0.00"},
      {C::NetM, "17500.00"}}},
    {"SecuSurSalPImpotSurB",
     "18750.02",
     32,
     0,
     0,
     0,
     {{C::SalP, "15000.02"},
      {C::RSS, "300.00"},
      {C::RIRG, "0.00"},
      {C::Rev12, "299.98"},
      {C::CompDif, "0.00"},
      {C::NetM, "15000.00"}}},
    {"Net15000ExactNeRevaloriseRien",
     "18750",
     32,
     0,
     0,
     0,
     {{C::NetM, "15000.00"}, {C::Rev12, "0.00"}, {C::CompDif, "0.00"}}},

    // Tax brackets and abatements, on each band limit and just above.
    {"B10000",
     "40000",
     10,
     0,
     0,
     0,
     {{C::TxReel, "25%"},
      {C::SalP, "10000.00"},
      {C::RIRG, "0.00"},
      {C::Rev12, "0.00"},
      {C::NetM, "10000.00"}}},
    {"B20000",
     "25510.20408163265",
     32,
     0,
     0,
     0,
     {{C::SalP, "20408.16"}, {C::RSS, "408.16"}, {C::RIRG, "0.00"}, {C::NetM, "20000.00"}}},
    {"AuDessusDeB20000", "25510.22", 32, 0, 0, 0, {{C::RIRG, "200.00"}, {C::NetM, "19800.01"}}},
    {"B30000", "38265.30612244898", 32, 0, 0, 0, {{C::RIRG, "1500.00"}, {C::NetM, "28500.00"}}},
    {"AuDessusDeB30000", "38265.32", 32, 0, 0, 0, {{C::RIRG, "1750.00"}, {C::NetM, "28250.01"}}},
    {"B35000", "44642.857142857145", 32, 0, 0, 0, {{C::RIRG, "3000.00"}}},
    {"AuDessusDeB35000", "44642.87", 32, 0, 0, 0, {{C::RIRG, "3600.00"}}},
    {"B40000", "51020.4081632653", 32, 0, 0, 0, {{C::RIRG, "4950.00"}}},
    {"AuDessusDeB40000", "51020.42", 32, 0, 0, 0, {{C::RIRG, "5500.00"}}},
    {"B120000", "153061.22448979592", 32, 0, 0, 0, {{C::RIRG, "29500.00"}, {C::NetM, "90500.00"}}},
    {"AuDessusDeB120000", "153061.24", 32, 0, 0, 0, {{C::RIRG, "29500.00"}, {C::NetM, "90500.01"}}},
    {"TrancheHaute",
     "200000",
     35,
     0,
     0,
     0,
     {{C::TxReel, "87.5%"},
      {C::TxMax, "80%"},
      {C::SalP, "160000.00"},
      {C::RSS, "3200.00"},
      {C::RIRG, "42380.00"},
      {C::NetM, "114420.00"}}},

    // Spouse supplement: entry 1 only.
    {"Situation2SansMajoration",
     "60000",
     40,
     2,
     1,
     6,
     {{C::SalP, "48000.00"},
      {C::RSS, "960.00"},
      {C::RIRG, "7612.00"},
      {C::MajC, "0.00"},
      {C::NetM, "39428.00"},
      {C::NetMAF, "42728.00"}}},
    {"Situation1AvecMajoration",
     "40000",
     32,
     1,
     1,
     2,
     {{C::SalP, "32000.00"},
      {C::RSS, "640.00"},
      {C::RIRG, "2035.60"},
      {C::MajC, "2500.00"},
      {C::NetM, "31824.40"},
      {C::NetMAF, "33024.40"}}},

    // Revaluation and differential supplement up to the 15000 floor.
    {"Plancher",
     "20000",
     20,
     0,
     0,
     0,
     {{C::SalP, "10000.00"},
      {C::Rev12, "1500.00"},
      {C::CompDif, "3500.00"},
      {C::NetM, "15000.00"}}},
    {"MajorationAuDessusDuPlancher",
     "26000",
     20,
     1,
     0,
     0,
     {{C::MajC, "2500.00"}, {C::Rev12, "0.00"}, {C::CompDif, "0.00"}, {C::NetM, "15500.00"}}},
    {"SansMajorationSousLePlancher",
     "26000",
     20,
     0,
     0,
     0,
     {{C::Rev12, "1500.00"}, {C::CompDif, "500.00"}, {C::NetM, "15000.00"}}},
    {"RevalorisationExactement1500",
     "18000",
     30,
     0,
     0,
     0,
     {{C::SalP, "13500.00"}, {C::Rev12, "1500.00"}, {C::CompDif, "0.00"}, {C::NetM, "15000.00"}}},
    {"Zero15Ans",
     "0",
     15,
     0,
     0,
     0,
     {{C::Rev12, "1500.00"}, {C::CompDif, "13500.00"}, {C::NetM, "15000.00"}}},
    {"Zero14AnsRienDuTout",
     "0",
     14,
     0,
     0,
     0,
     {{C::SalP, "0.00"},
      {C::RSS, "0.00"},
      {C::RIRG, "0.00"},
      {C::MajC, "0.00"},
      {C::Rev12, "0.00"},
      {C::CompDif, "0.00"},
      {C::NetM, "0.00"},
      {C::NetMAF, "0.00"}}},
    {"ComplementD1Centime",
     "35999.97",
     15,
     0,
     0,
     0,
     {{C::Rev12, "1500.00"}, {C::CompDif, ".01"}, {C::NetM, "15000.00"}}},
    {"ChaineEtendueSousLeDemiCentime",
     "0.74",
     30,
     0,
     0,
     0,
     {{C::SalP, ".55"}, {C::CompDif, "13499.44"}}},

    // Family allowance: 600 for each of the first five children, 300 after.
    {"Alloc5Enfants", "50000", 32, 0, 1, 5, {{C::NetM, "34466.00"}, {C::NetMAF, "37466.00"}}},
    {"Alloc6Enfants", "50000", 32, 0, 1, 6, {{C::NetM, "34466.00"}, {C::NetMAF, "37766.00"}}},
    {"Alloc15Enfants", "50000", 32, 0, 1, 15, {{C::NetM, "34466.00"}, {C::NetMAF, "40466.00"}}},
    {"SansAllocation15Enfants", "50000", 32, 0, 0, 15, {{C::NetMAF, "34466.00"}}},
    {"AllocationNegative", "50000", 32, 0, 1, -3, {{C::NetMAF, "32666.00"}}},
    {"AllocationAutreQueOui", "50000", 32, 0, 2, 15, {{C::NetMAF, "34466.00"}}},

    // Allowance in exact arithmetic: the same as 32-bit arithmetic up to the
    // largest count that does not wrap, the true value beyond.
    {"AllocSansDebordement32Bits", "0", 14, 0, 1, 7158273, {{C::NetMAF, "2147483400.00"}}},
    {"AllocQuiDebordait32Bits", "0", 14, 0, 1, 7158278, {{C::NetMAF, "2147484900.00"}}},
    {"AllocNombreMaximal", "0", 14, 0, 1, 2147483647, {{C::NetMAF, "644245095600.00"}}},
    {"AllocNombreMinimal", "0", 14, 0, 1, -2147483647 - 1, {{C::NetMAF, "-1288490188800.00"}}},
};

// Each test is named from nom, so every nom must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cas, CalculPension, testing::ValuesIn(TableCas),
                         [](const testing::TestParamInfo<Cas>& i) { return i.param.nom; });

// Two calls on the same input must give byte-identical results, memcmp comparing the whole object
// including AllocFam, which no row of the table reads.
TEST(CalculPension, ToutChampEstRempliEtLeCalculEstPur) {
    const TDonneesCalcul d{60000, 40, 2, 1, 6};
    const TResultatCalcul a = CalculerPension(d);
    const TResultatCalcul b = CalculerPension(d);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
    // Six children with AllFam = 1: 5 × 600 + 1 × 300 = 3300.
    EXPECT_EQ(a.AllocFam, 3300.0);
}

TEST(CalculPension, DebordementAuStockageDuSalairePrincipal) {
    // A rate of -5368709120 % on 1e308 leaves the double range.
    const TDonneesCalcul d{1e308, std::numeric_limits<std::int32_t>::min(), 0, 0, 0};
    // FAIL reports a call that returns normally. An exception other than EOverflow is not caught
    // here, and the test fails on it.
    try {
        CalculerPension(d);
        FAIL() << "EOverflow attendu";
    } catch (const EOverflow& e) {
        // The message text must match exactly, accented letter included.
        EXPECT_EQ(e.message(), "Débordement en virgule flottante");
    }
}

// With 40 units the rate is capped at 80 %, so SalP = 0.8 × DBL_MAX ≈ 1.438e308, which stays
// finite. Later subtractions and additions must not push NetMAF past the range either.
TEST(CalculPension, PlusGrandSalaireDuDoubleNeDebordePas) {
    const TDonneesCalcul d{std::numeric_limits<double>::max(), 40, 1, 1, 15};
    const TResultatCalcul r = CalculerPension(d);
    EXPECT_TRUE(std::isfinite(r.NetMAF));
    // Beyond 10^18 the amount text switches to exponent form with 15 significant digits. Here that
    // gives 1.43815450788985E308, with no cents appended since the mantissa has decimals.
    EXPECT_EQ(FormatMontant(r.SalP), "1.43815450788985E308");
}

// Each of NaN, +∞ and -∞ as salary must raise EInvalidOp. Streaming v names the failing value.
TEST(CalculPension, ValeursNonFiniesSontDesOperationsIncorrectes) {
    for (const double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        const TDonneesCalcul d{v, 32, 0, 0, 0};
        EXPECT_THROW(CalculerPension(d), EInvalidOp) << v;
    }
}

} // namespace
} // namespace pension
