// Typed texts to numbers: every acceptance rule and every message.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Erreurs.h"
#include "Lecture.h"
#include "TextesNombres.h"

namespace pension {
namespace {

// Returns the double's raw bit pattern, so that a comparison tells -0.0 from 0.0, which compare
// equal as doubles.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Builds the EConvertError message expected for a floating-point text; the text is quoted exactly
// as given, with no trimming, so blanks around it stay visible.
std::string MessageNombre(const std::string& t) {
    return "'" + t + "' n'est pas une valeur en virgule flottante correcte";
}
// Builds the integer counterpart of the message above; it quotes the text the same way.
std::string MessageEntier(const std::string& t) {
    return "'" + t + "' n'est pas une valeur entière correcte";
}

// ------------------------------------------------------------ LireNombre

struct CasNombre {
    // Becomes the generated test's name through the name generator of the instantiation, so it
    // must be a valid test name.
    const char* nom;
    std::string texte;
    // Compared bit for bit with the result, so the sign of a zero matters.
    double valeur;
    const char* montant; // FormatMontant of the result
};

class LectureNombre : public testing::TestWithParam<CasNombre> {};

// Checks each accepted text twice: the value LireNombre reads, and how FormatMontant then prints
// it.
TEST_P(LectureNombre, ValeurEtMontant) {
    const CasNombre& c = GetParam();
    const double v = LireNombre(c.texte);
    EXPECT_EQ(Bits(v), Bits(c.valeur)) << "lu " << v;
    EXPECT_EQ(FormatMontant(v), c.montant);
}

// Besides plain numbers, the accepted forms include "-." giving -0.0, "1e" and "1e+" giving 1, and
// "1e-400" giving 0. FormatMontant writes 0.5 as ".50" and writes large values such as 1e308 in E
// notation. For ArrondiEnDeuxTemps, the expected value is one step toward zero from the compiler's
// own reading of 787.327337.
INSTANTIATE_TEST_SUITE_P(
    Acceptes, LectureNombre,
    testing::Values(
        CasNombre{"Entier", "15000", 15000, "15000.00"},
        CasNombre{"EspacesAutour", "  15000  ", 15000, "15000.00"},
        CasNombre{"Decimales", "15000.50", 15000.5, "15000.50"},
        CasNombre{"Plus", "+15000", 15000, "15000.00"},
        CasNombre{"Moins", "-15000", -15000, "-15000.00"},
        CasNombre{"PointDevant", ".5", 0.5, ".50"}, CasNombre{"PointDerriere", "5.", 5, "5.00"},
        CasNombre{"PointSeul", ".", 0, "0.00"}, CasNombre{"MoinsPoint", "-.", -0.0, "0.00"},
        CasNombre{"MoinsZero", "-0", -0.0, "0.00"}, CasNombre{"ZerosDevant", "007.50", 7.5, "7.50"},
        CasNombre{"Exposant", "1e3", 1000, "1000.00"},
        CasNombre{"ExposantSigne", "1E+3", 1000, "1000.00"},
        CasNombre{"ExposantNegatif", "2.5e-3", 0.0025, ".00"},
        CasNombre{"ExposantSansChiffre", "1e", 1, "1.00"},
        CasNombre{"ExposantSigneSansChiffre", "1e+", 1, "1.00"},
        CasNombre{"PointEtExposant", ".e5", 0, "0.00"},
        CasNombre{"EspacesApresExposant", "1e2  ", 100, "100.00"},
        CasNombre{"DixPuissance308", "1e308", 1e308, "1E308.00"},
        CasNombre{"SousDepassementSilencieux", "1e-400", 0, "0.00"},
        CasNombre{"SousNormal", "5e-324", 4.9406564584124654e-324, ".00"},
        CasNombre{"ArrondiEnDeuxTemps", "787.327337", std::nextafter(787.327337, 0.0), "787.33"},
        CasNombre{"PlusGrandDouble", "1.7976931348623157e308", std::numeric_limits<double>::max(),
                  "1.79769313486232E308"},
        CasNombre{"ZeroAvecGrandExposant", "0e4999", 0, "0.00"},
        CasNombre{"ZerosInfinis", std::string(6000, '0'), 0, "0.00"},
        CasNombre{"FractionInfime", "0." + std::string(5200, '0') + "1", 0, "0.00"},
        CasNombre{"TroisCentsZeros", "1" + std::string(300, '0'), 1e300, "1E300.00"},
        // A mantissa of thousands of digits, brought back by its exponent.
        CasNombre{"MantisseGeanteRameneeParExposant", "1" + std::string(4900, '0') + "e-4900", 1.0,
                  "1.00"},
        CasNombre{"MilliersDeChiffresEtDecimales", "12345" + std::string(4920, '6') + ".75e-4920",
                  0x1.81cd555555555p+13, "12345.67"},
        CasNombre{"VingtChiffres", "12345678901234567890", 12345678901234567890.0,
                  "1.23456789012346E19"}),
    [](const testing::TestParamInfo<CasNombre>& i) { return i.param.nom; });

// Describes one refused floating-point text and the kind of exception it must raise.
struct CasRefus {
    const char* nom;
    std::string texte;
    bool debordement; // EOverflow rather than EConvertError
};

class RefusNombre : public testing::TestWithParam<CasRefus> {};

// FAIL() records a fatal failure and returns from the test body rather than throwing, so a text
// that is accepted is reported here and never reaches the catch blocks below.
TEST_P(RefusNombre, EchecEtMessage) {
    const CasRefus& c = GetParam();
    try {
        LireNombre(c.texte);
        FAIL() << "refus attendu pour '" << c.texte << "'";
    } catch (const EOverflow& e) {
        EXPECT_TRUE(c.debordement);
        EXPECT_EQ(e.message(), "Débordement en virgule flottante");
    } catch (const EConvertError& e) {
        EXPECT_FALSE(c.debordement);
        EXPECT_EQ(e.message(), MessageNombre(c.texte));
    }
}

// The exception type depends on how far out the value lies. "1e400" and "1e4932" raise EOverflow,
// while "2e4932", "1e4999" and "1e5000" raise EConvertError. Texts that are simply malformed,
// including a leading tab or a sign followed by a blank, also raise EConvertError.
INSTANTIATE_TEST_SUITE_P(
    Refuses, RefusNombre,
    testing::Values(
        CasRefus{"HorsDouble", "1e400", true}, CasRefus{"ExposantAZeroDevant", "1e0500", true},
        CasRefus{"JusteDansLEtendu", "1e4932", true},
        CasRefus{"AuDelaDuPlusGrandDouble", "1.7976931348623159e308", true},
        CasRefus{"MilliersDeChiffresHorsDouble", "1" + std::string(4000, '0'), true},
        CasRefus{"HorsEtendu", "2e4932", false}, CasRefus{"ExposantMaximal", "1e4999", false},
        CasRefus{"ExposantArreteA500", "1e5000", false},
        CasRefus{"MilliersDeChiffresHorsEtendu", std::string(5000, '9'), false},
        // Once the mantissa leaves the extended range nothing after it
        // changes the outcome: the same refusal, quoting the whole text.
        CasRefus{"HorsEtenduPuisLettre", std::string(5000, '9') + "x", false},
        CasRefus{"HorsEtenduPuisExposantNegatif", std::string(5000, '9') + "e-4999", false},
        CasRefus{"HorsEtenduEntreEspaces", "  -" + std::string(5000, '9') + "  ", false},
        CasRefus{"HorsEtenduApresLePoint", "0." + std::string(6000, '7'), false},
        CasRefus{"Vide", "", false}, CasRefus{"Espaces", "   ", false},
        CasRefus{"Lettres", "abc", false}, CasRefus{"Virgule", "1,5", false},
        CasRefus{"EspaceInterne", "1 000", false}, CasRefus{"Tabulation", "\t5", false},
        CasRefus{"TabulationFinale", "5\t", false}, CasRefus{"Hexadecimal", "0x10", false},
        CasRefus{"DeuxPoints", "1.2.3", false}, CasRefus{"DeuxSignes", "--5", false},
        CasRefus{"SigneEspace", "+ 5", false}, CasRefus{"SigneSeul", "-", false},
        CasRefus{"ExposantSeul", "e5", false}, CasRefus{"ExposantDouble", "1e5e5", false},
        CasRefus{"ExposantDeuxSignes", "1e+-5", false}, CasRefus{"Accents", "é", false}),
    [](const testing::TestParamInfo<CasRefus>& i) { return i.param.nom; });

// Leading blanks, trailing blanks and a trailing tab all appear in the quoted message.
TEST(LectureNombre, MessageCiteLeTexteEntierSansLeRogner) {
    const std::string t = "  12,50 \t";
    try {
        LireNombre(t);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'  12,50 \t' n'est pas une valeur en virgule flottante correcte");
    }
}

// ------------------------------------------------------------ LireEntier

struct CasEntier {
    const char* nom;
    const char* texte;
    // LireEntier returns a 32-bit signed value, so every case below fits in that range.
    std::int32_t valeur;
};

class LectureEntier : public testing::TestWithParam<CasEntier> {};
// Compares the value LireEntier reads from the text with the one expected.
TEST_P(LectureEntier, Valeur) {
    EXPECT_EQ(LireEntier(GetParam().texte), GetParam().valeur);
}

// Hexadecimal values may start with $, x, X, 0x or 0X, so "$14" reads as 20. Hexadecimal values
// above 7FFFFFFF wrap into the signed range: "$FFFFFFFF" gives -1 and "$80000000" gives the
// minimum. A minus sign negates the wrapped value, so "-$FFFFFFFF" gives 1. Leading zeros never
// count toward the hexadecimal length.
INSTANTIATE_TEST_SUITE_P(
    Acceptes, LectureEntier,
    testing::Values(CasEntier{"Simple", "20", 20}, CasEntier{"EspacesDevant", "  20", 20},
                    CasEntier{"Plus", "+20", 20}, CasEntier{"ZerosDevant", "007", 7},
                    CasEntier{"Moins", "-20", -20}, CasEntier{"Zero", "0", 0},
                    CasEntier{"MoinsZero", "-0", 0}, CasEntier{"Dollar", "$14", 20},
                    CasEntier{"x", "x14", 20}, CasEntier{"X", "X14", 20},
                    CasEntier{"ZeroX", "0x14", 20}, CasEntier{"ZeroXMajuscule", "0X14", 20},
                    CasEntier{"MinusculesHex", "$ff", 255}, CasEntier{"x1A", "x1A", 26},
                    CasEntier{"ZeroX1a", "0x1a", 26},
                    CasEntier{"ZerosHexNonComptes", "$000000000001", 1},
                    CasEntier{"FFFFFFFF", "$FFFFFFFF", -1},
                    CasEntier{"HexMinimal", "$80000000", -2147483647 - 1},
                    CasEntier{"MoinsHex", "-$1", -1}, CasEntier{"MoinsFFFFFFFF", "-$FFFFFFFF", 1},
                    CasEntier{"MoinsHexMinimal", "-$80000000", -2147483647 - 1},
                    CasEntier{"EspacesSigneHex", "  +x7fffffff", 2147483647},
                    CasEntier{"Maximal", "2147483647", 2147483647},
                    CasEntier{"Minimal", "-2147483648", -2147483647 - 1},
                    CasEntier{"MaximalZerosDevant", "0002147483647", 2147483647}),
    [](const testing::TestParamInfo<CasEntier>& i) { return i.param.nom; });

// Each parameter is a text that LireEntier must refuse.
class RefusEntier : public testing::TestWithParam<const char*> {};

// Only EConvertError is caught, so any other exception escapes and fails the test.
TEST_P(RefusEntier, EchecEtMessage) {
    const std::string t = GetParam();
    try {
        LireEntier(t);
        FAIL() << "refus attendu pour '" << t << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), MessageEntier(t));
    }
}

// A trailing blank is refused even though leading blanks are accepted. "2147483648" and
// "$100000000" lie one past the 32-bit range and are refused. Decimals and exponents ("1.5",
// "1e3") are refused, as are prefixes with no digits ("$", "0x").
INSTANTIATE_TEST_SUITE_P(Refuses, RefusEntier,
                         testing::Values("20 ", "2147483648", "-2147483649", "$100000000",
                                         "99999999999999999999", "", "   ", "Années", "1.5", "1e3",
                                         "$", "0x", "x", "X", "- 5", "+-5", "12abc", "\t5", "$fg",
                                         "0x-5", "$ 1", "--1", "+", "-"));

} // namespace
} // namespace pension
