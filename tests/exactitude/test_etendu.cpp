// The extended format under each backend: the hard places of the format
// worked out by hand, the constants against their exact definitions, the
// 128-bit helpers against each other, and the whole calculation and reader
// giving the same doubles under every backend.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "BaremeEtendu.h"
#include "Bits.h"
#include "ConstantesEtendues.h"
#include "Erreurs.h"
#include "Etendu.h"
#include "LectureAvec.h"
#include "Mots128.h"
#include "Operations.h"
#include "PensionAvec.h"
#include "TextesNombres.h"

#if defined(CALCUL_PENSION_AVEC_MPFR)
#include <mpfr.h>
#endif

namespace pension {
namespace {

using exactitude::Texte;

#if defined(CALCUL_PENSION_X87_DISPONIBLE)
using Formats = ::testing::Types<EtenduLogiciel, EtenduPortable, EtenduX87>;
#else
using Formats = ::testing::Types<EtenduLogiciel, EtenduPortable>;
#endif

template <class E>
class FormatEtendu : public ::testing::Test {};
TYPED_TEST_SUITE(FormatEtendu, Formats);

// x87 layouts: field 0x3FFF is 2^0.
constexpr BitsEtendu B(std::uint64_t sig, std::uint16_t champ) {
    return {sig, champ};
}
constexpr std::uint64_t H = 1ull << 63;
constexpr BitsEtendu Un = B(H, 0x3FFF);
constexpr BitsEtendu Max = B(~0ull, 0x7FFE);
constexpr BitsEtendu MinSousNormal = B(1, 0);
constexpr BitsEtendu MinNormal = B(H, 1);
constexpr BitsEtendu Infini = B(H, 0x7FFF);
constexpr BitsEtendu Indefini = B(0xC000000000000000u, 0xFFFF); // the invalid operation's NaN
constexpr BitsEtendu PseudoZero = B(0, 0x3FFF);
constexpr BitsEtendu Pow2(int k) {
    return B(H, static_cast<std::uint16_t>(0x3FFF + k));
}
constexpr BitsEtendu Neg(BitsEtendu b) {
    return {b.significande, static_cast<std::uint16_t>(b.signeExposant ^ 0x8000)};
}

struct CasOperation {
    const char* nom;
    char op;
    BitsEtendu a, b, attendu;
};

const CasOperation OperationsDifficiles[] = {
    // Ties to even at the 64th bit, in sums and differences.
    {"1 + 2^-64 : demi, reste pair", '+', Un, Pow2(-64), Un},
    {"(1 + 2^-63) + 2^-64 : demi, vers le pair au-dessus", '+', B(H | 1, 0x3FFF), Pow2(-64),
     B(H | 2, 0x3FFF)},
    {"(1 + 2^-63) - 2^-64 : demi, vers le pair au-dessous", '-', B(H | 1, 0x3FFF), Pow2(-64), Un},
    {"1 - 2^-65 : demi sous une puissance de deux", '-', Un, Pow2(-65), Un},
    {"1 - (2^-65 + 2^-128) : un rien sous le demi", '-', Un, B(H | 1, 0x3FFF - 65),
     B(~0ull, 0x3FFE)},
    {"1 + (2^-64 + 2^-127) : un rien au-dessus du demi", '+', Un, B(H | 1, 0x3FFF - 64),
     B(H | 1, 0x3FFF)},
    {"1 - 2^-200 : loin sous le dernier chiffre", '-', Un, Pow2(-200), Un},
    {"x - x : zéro positif", '-', B(0xC90FDAA22168C235u, 0x4000), B(0xC90FDAA22168C235u, 0x4000),
     B(0, 0)},
    {"-x + x : zéro positif", '+', Neg(Un), Un, B(0, 0)},
    {"-0 + -0 : zéro négatif", '+', Neg(B(0, 0)), Neg(B(0, 0)), Neg(B(0, 0))},
    {"0 - 0 : zéro positif", '-', B(0, 0), B(0, 0), B(0, 0)},
    {"retenue : (2 - 2^-63) + 2^-63", '+', B(~0ull, 0x3FFF), Pow2(-63), Pow2(1)},
    // Products and quotients.
    {"1 / 3", '/', Un, B(0xC000000000000000u, 0x4000), B(0xAAAAAAAAAAAAAAABu, 0x3FFD)},
    {"2 / 3", '/', Pow2(1), B(0xC000000000000000u, 0x4000), B(0xAAAAAAAAAAAAAAABu, 0x3FFE)},
    {"1 / 10", '/', Un, B(0xA000000000000000u, 0x4002), B(0xCCCCCCCCCCCCCCCDu, 0x3FFB)},
    {"(2^64 - 1)^2 : un rien au-dessus, vers le bas", '*', B(~0ull, 0x403E), B(~0ull, 0x403E),
     B(0xFFFFFFFFFFFFFFFEu, 0x407E)},
    // Both ends of the range.
    {"max x 2 : infini", '*', Max, Pow2(1), Infini},
    {"max + demi-ulp : le pair est au-delà, infini", '+', Max, B(H, 0x7FFE - 64), Infini},
    {"max + un rien sous le demi-ulp : max", '+', Max, B(~0ull, 0x7FFE - 65), Max},
    {"plus petit sous-normal x 0,5 : demi, zéro", '*', MinSousNormal, Pow2(-1), B(0, 0)},
    {"plus petit sous-normal x 1,5 : demi, deux unités", '*', MinSousNormal,
     B(0xC000000000000000u, 0x3FFF), B(2, 0)},
    {"plus petit sous-normal x 0,75 : une unité", '*', MinSousNormal,
     B(0xC000000000000000u, 0x3FFE), MinSousNormal},
    {"plus petit normal - plus petit sous-normal", '-', MinNormal, MinSousNormal,
     B(0x7FFFFFFFFFFFFFFFu, 0)},
    {"sous-normaux dont la somme est normale", '+', B(0x4000000000000000u, 0),
     B(0x4000000000000000u, 0), MinNormal},
    {"plus petit normal / 2^63 : sous-normal exact", '/', MinNormal, Pow2(63), B(1, 0)},
    {"plus petit normal / 3 : sous-normal arrondi", '/', MinNormal, B(0xC000000000000000u, 0x4000),
     B(0x2AAAAAAAAAAAAAABu, 0)},
    {"1 / max : sous-normal", '/', Un, Max, B(0x2000000000000000u, 0)},
    {"infini - infini : pas un nombre", '-', Infini, Infini, Indefini},
    {"0 x infini : pas un nombre", '*', B(0, 0), Infini, Indefini},
    {"infini + 1", '+', Infini, Un, Infini},
    {"1 / infini", '/', Un, Infini, B(0, 0)},
    // NaN operands: the NaN, quieted; of two, the larger significand, the
    // positive one of two equal significands.
    {"NaN signalant + 1 : rendu silencieux", '+', B(0xA000000000000001u, 0xFFFF), Un,
     B(0xE000000000000001u, 0xFFFF)},
    {"1 - NaN : le NaN avec son signe", '-', Un, B(0xC000000000000001u, 0xFFFF),
     B(0xC000000000000001u, 0xFFFF)},
    {"deux NaN : le plus grand significande", '+', B(0xC000000000000001u, 0xFFFF),
     B(0xE000000000000000u, 0x7FFF), B(0xE000000000000000u, 0x7FFF)},
    {"deux NaN de même significande : le positif", '*', B(0xC000000000000001u, 0xFFFF),
     B(0xC000000000000001u, 0x7FFF), B(0xC000000000000001u, 0x7FFF)},
    {"deux NaN signalants de même significande : le positif, silencieux", '/',
     B(0xA000000000000000u, 0x7FFF), B(0xA000000000000000u, 0xFFFF),
     B(0xE000000000000000u, 0x7FFF)},
    {"NaN signalant et silencieux de même charge : le silencieux", '-',
     B(0xA000000000000000u, 0x7FFF), B(0xE000000000000000u, 0xFFFF),
     B(0xE000000000000000u, 0xFFFF)},
    // Encodings the unit does not support: every operation is invalid, even
    // with a NaN.
    {"1 / pseudo-zéro", '/', Un, PseudoZero, Indefini},
    {"pseudo-zéro du plus petit champ x 1", '*', B(0, 1), Un, Indefini},
    {"non normalisé + 1", '+', B(0x4000000000000000u, 0x3FFF), Un, Indefini},
    {"pseudo-infini - 1", '-', B(0, 0x7FFF), Un, Indefini},
    {"pseudo-NaN + 1", '+', B(0x4000000000000001u, 0x7FFF), Un, Indefini},
    {"pseudo-zéro + NaN : invalide, pas le NaN", '+', PseudoZero, B(0xC000000000000001u, 0x7FFF),
     Indefini},
    // A pseudo-denormal (field 0, top bit set) counts for its value.
    {"pseudo-dénormal x 1 : sa valeur, normale", '*', B(H | 1, 0), Un, B(H | 1, 1)},
    {"pseudo-dénormal - sous-normal", '-', B(H | 1, 0), B(1, 0), MinNormal},
    {"pseudo-dénormal + NaN : le NaN", '+', B(H | 1, 0), B(0xC000000000000001u, 0xFFFF),
     B(0xC000000000000001u, 0xFFFF)},
};

TYPED_TEST(FormatEtendu, OperationsAuxEndroitsDifficiles) {
    using E = TypeParam;
    for (const CasOperation& c : OperationsDifficiles) {
        const E a = E::depuisBits(c.a), b = E::depuisBits(c.b);
        E r;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        default:
            r = a / b;
            break;
        }
        EXPECT_EQ(Texte(r.bits()), Texte(c.attendu)) << c.nom;
    }
}

struct CasDouble {
    const char* nom;
    BitsEtendu x;
    double attendu;
};

constexpr double DoubleDeBits(std::uint64_t b) {
    return CopieBits<double>(b);
}

// The rounding to double of an extended value: a second rounding, of the
// value that the extended format holds.
const CasDouble VersDouble[] = {
    {"1 + 2^-53 : demi, reste pair", B(H | 0x400, 0x3FFF), 1.0},
    {"1 + 2^-53 + 2^-63 : au-dessus du demi", B(H | 0x401, 0x3FFF), 1.0 + 0x1p-52},
    {"1 + 3 x 2^-53 : demi, vers le pair au-dessus", B(H | 0xC00, 0x3FFF), 1.0 + 0x1p-51},
    {"juste sous le plus grand double + demi-ulp", B(0xFFFFFFFFFFFFFBFFu, 0x3FFF + 1023),
     0x1.fffffffffffffp1023},
    {"plus grand double + demi-ulp : infini", B(0xFFFFFFFFFFFFFC00u, 0x3FFF + 1023), INFINITY},
    {"2^-1075 : demi, zéro", Pow2(-1075), 0.0},
    {"1,5 x 2^-1075 : plus petit sous-normal", B(0xC000000000000000u, 0x3FFF - 1075), 0x1p-1074},
    {"3 x 2^-1075 : demi, deux unités", B(0xC000000000000000u, 0x3FFF - 1074), 0x1p-1073},
    {"sous-normal étendu : zéro", MinSousNormal, 0.0},
    {"moins 2^-1074", Neg(Pow2(-1074)), -0x1p-1074},
    {"plus grand sous-normal double, arrondi au plus petit normal",
     B(0xFFFFFFFFFFFFFFFFu, 0x3FFF - 1023), 0x1p-1022},
    // A NaN keeps its sign and the 52 bits below the explicit one,
    // truncated, not rounded; quieted.
    {"NaN : le haut de la charge", B(0xC000000000000800u, 0xFFFF),
     DoubleDeBits(0xFFF8000000000001u)},
    {"NaN : le bas de la charge perdu, sans arrondi", B(0xC0000000000007FFu, 0x7FFF),
     DoubleDeBits(0x7FF8000000000000u)},
    {"NaN signalant : rendu silencieux", B(0xA000000000000800u, 0x7FFF),
     DoubleDeBits(0x7FFC000000000001u)},
    // The encodings the unit does not support give the default NaN.
    {"pseudo-zéro", PseudoZero, DoubleDeBits(0xFFF8000000000000u)},
    {"pseudo-infini positif", B(0, 0x7FFF), DoubleDeBits(0xFFF8000000000000u)},
    {"non normalisé", B(0x4000000000000000u, 0x3FFF), DoubleDeBits(0xFFF8000000000000u)},
    {"pseudo-dénormal négatif : zéro négatif", Neg(B(H | 1, 0)), -0.0},
};

TYPED_TEST(FormatEtendu, ArrondiEnDouble) {
    using E = TypeParam;
    for (const CasDouble& c : VersDouble) {
        const double d = E::depuisBits(c.x).versDouble();
        EXPECT_EQ(CopieBits<std::uint64_t>(d), CopieBits<std::uint64_t>(c.attendu)) << c.nom;
    }
    // The sum is rounded to 64 bits first (2^-70 is lost), then to double:
    // the tie goes to 1, where one rounding of the exact sum gives 1 + 2^-52.
    const E somme = (E(1.0) + E(0x1p-53)) + E(0x1p-70);
    EXPECT_EQ(somme.versDouble(), 1.0);
}

TYPED_TEST(FormatEtendu, ConversionsExactes) {
    using E = TypeParam;
    for (const double d : {0.0, -0.0, 1.0, -2.5, 0x1p-1074, -0x1p-1022, 0x1.fffffffffffffp1023,
                           18750.02, 0.1}) {
        const E e(d);
        EXPECT_EQ(CopieBits<std::uint64_t>(e.versDouble()), CopieBits<std::uint64_t>(d))
            << d;
        EXPECT_EQ(Texte(e.bits()), Texte(EtenduLogiciel(d).bits())) << d;
    }
    EXPECT_EQ(Texte(E(static_cast<std::int32_t>(-2147483647 - 1)).bits()),
              Texte(Neg(Pow2(31))));
    EXPECT_EQ(Texte(E::entier(~0ull).bits()), Texte(B(~0ull, 0x3FFF + 63)));
    EXPECT_TRUE(E(INFINITY).estInfini());
    EXPECT_TRUE(E(NAN).estPasUnNombre());
    // A NaN double: its payload on top of the extended significand, quieted,
    // and back to the same double once quiet.
    // (Through the bits: the compiler takes a double widened and narrowed
    // back for the same double, and drops both conversions.)
    for (const auto& [d, etendu, retour] :
         {std::tuple{0x7FF8000000000001u, B(0xC000000000000800u, 0x7FFF), 0x7FF8000000000001u},
          std::tuple{0xFFF4000000000000u, B(0xE000000000000000u, 0xFFFF), 0xFFFC000000000000u},
          std::tuple{0x7FF0000000000001u, B(0xC000000000000800u, 0x7FFF), 0x7FF8000000000001u}}) {
        EXPECT_EQ(Texte(E(DoubleDeBits(d)).bits()), Texte(etendu)) << std::hex << d;
        EXPECT_EQ(CopieBits<std::uint64_t>(E::depuisBits(etendu).versDouble()), retour)
            << std::hex << d;
    }
}

TYPED_TEST(FormatEtendu, EchecsAuStockageEtALaDivision) {
    using E = TypeParam;
    EXPECT_THROW(E::depuisBits(Max).enDouble(), EOverflow);
    EXPECT_THROW((E(0x1p1023) * E(2.0)).enDouble(), EOverflow);
    EXPECT_THROW((E(INFINITY) - E(INFINITY)).enDouble(), EInvalidOp);
    EXPECT_THROW(Diviser(E(1.0), E(0.0)), EZeroDivide);
    EXPECT_THROW(Diviser(E(0.0), E(-0.0)), EInvalidOp);
    EXPECT_EQ((E(0x1p-1000) * E(0x1p-100)).enDouble(), 0.0); // underflow is silent
    // An encoding the unit does not support: a NaN to the comparisons, an
    // invalid operation when divided, divided by or stored.
    const E pseudoZero = E::depuisBits(PseudoZero);
    EXPECT_TRUE(pseudoZero.estPasUnNombre());
    EXPECT_FALSE(pseudoZero.estNul());
    EXPECT_FALSE(E::depuisBits(B(0, 0x7FFF)).estInfini());
    EXPECT_EQ(Texte(Diviser(E(1.0), pseudoZero).bits()), Texte(Indefini));
    EXPECT_THROW(Diviser(pseudoZero, E(0.0)), EInvalidOp);
    EXPECT_THROW(pseudoZero.enDouble(), EInvalidOp);
    EXPECT_THROW((-pseudoZero).enDouble(), EInvalidOp);
    EXPECT_EQ(CopieBits<std::uint64_t>((-E::depuisBits(B(H | 1, 0))).enDouble()),
              CopieBits<std::uint64_t>(-0.0));
}

// Every encoding reads back as it was written, and a change of sign turns
// over its sign bit alone, as the unit keeps an encoding in its registers
// until an operation meets it.
TYPED_TEST(FormatEtendu, EncodagesGardesTelsQuels) {
    using E = TypeParam;
    for (const BitsEtendu b :
         {Un, MinSousNormal, B(H | 1, 0), PseudoZero, B(0, 1), B(0x4000000000000000u, 0x3FFF),
          B(0, 0x7FFF), B(0x4000000000000001u, 0x7FFF), B(0xA000000000000001u, 0xFFFF),
          B(0xC000000000000001u, 0x7FFF), Neg(Infini)}) {
        EXPECT_EQ(Texte(E::depuisBits(b).bits()), Texte(b));
        EXPECT_EQ(Texte((-E::depuisBits(b)).bits()), Texte(Neg(b)));
    }
}

// Every sign and exponent field, with a significand zero, with its top bit
// clear and with it set: each encoding goes through the operations, the
// comparisons and the store as through the x87 unit (as through the other
// software form where there is no x87 unit), with no undefined behaviour on
// any path (the asan build runs this under UBSan).
TEST(EncodagesEtendus, ChaqueChampDExposant) {
    using exactitude::Operation;
    struct Partenaire {
        Operation operation;
        BitsEtendu autre;
        bool devant; // the other operand first
    };
    const Partenaire partenaires[] = {
        {Operation::Oppose, Un, false},
        {Operation::Addition, Un, false},
        {Operation::Multiplication, B(0xC000000000000000u, 0x3FFE), false}, // x 0.75
        {Operation::Division, Un, true},                                    // 1 / x
        {Operation::Soustraction, B(0xC000000000000001u, 0xFFFF), true},    // a NaN - x
    };
    const std::uint64_t significandes[] = {0, 0x4000000000000001u, H, 0xC000000000000001u};
    for (std::uint32_t signeExposant = 0; signeExposant <= 0xFFFF; ++signeExposant) {
        for (const std::uint64_t significande : significandes) {
            const BitsEtendu x = B(significande, static_cast<std::uint16_t>(signeExposant));
            for (const Partenaire& p : partenaires) {
                const exactitude::Cas c{p.operation, exactitude::Sorte::Encodage,
                                        exactitude::Sorte::Encodage, p.devant ? p.autre : x,
                                        p.devant ? x : p.autre};
                const exactitude::Resultat logiciel = exactitude::Calculer<EtenduLogiciel>(c);
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
                const exactitude::Resultat attendu = exactitude::Calculer<EtenduX87>(c);
#else
                const exactitude::Resultat attendu = logiciel;
#endif
                const exactitude::Resultat portable = exactitude::Calculer<EtenduPortable>(c);
                ASSERT_TRUE(logiciel == attendu && portable == attendu)
                    << Texte(c.a) << " " << exactitude::NomOperation(c.operation) << " "
                    << Texte(c.b) << " : attendu " << exactitude::Texte(attendu) << ", logiciel "
                    << exactitude::Texte(logiciel) << ", portable " << exactitude::Texte(portable);
            }
        }
    }
}

// The constants the calculation draws from its table of rules: each rate the
// extended value nearest to its exact definition, the tax at the floor of
// each bracket the extended result of the brackets below; pinned to their
// bits, the values the calculation has always been computed with.
struct Constante {
    const char* nom;
    std::uint64_t significande;
    std::int32_t exposant;
    std::int64_t numerateur, denominateur; // a rate: the quotient of two integers
};

const Constante Taux[] = {
    {"0,02", 0xA3D70A3D70A3D70Au, -6, 2, 100},  {"0,20", 0xCCCCCCCCCCCCCCCDu, -3, 20, 100},
    {"0,30", 0x999999999999999Au, -2, 30, 100}, {"0,35", 0xB333333333333333u, -2, 35, 100},
    {"0,40", 0xCCCCCCCCCCCCCCCDu, -2, 40, 100}, {"0,80", 0xCCCCCCCCCCCCCCCDu, -1, 80, 100},
    {"0,60", 0x999999999999999Au, -1, 60, 100}, {"0,10", 0xCCCCCCCCCCCCCCCDu, -4, 10, 100},
};

TYPED_TEST(FormatEtendu, TauxDeLeurDefinition) {
    using E = TypeParam;
    using K = ConstantesBareme<E, Bareme>;
    const E duBareme[] = {K::SecuriteSociale, K::TauxTranches[1], K::TauxTranches[2],
                          K::TauxTranches[3],  K::AbattementGeneral, K::TauxBandes[0],
                          K::TauxBandes[1],    K::TauxBandes[3]};
    for (std::size_t i = 0; i < std::size(Taux); ++i) {
        const Constante& c = Taux[i];
        // One correctly rounded division of two exact integers.
        const E defini = E(static_cast<std::int32_t>(c.numerateur)) /
                         E(static_cast<std::int32_t>(c.denominateur));
        EXPECT_EQ(Texte(Construire<E>({c.significande, c.exposant}).bits()), Texte(defini.bits()))
            << c.nom;
        EXPECT_EQ(Texte(duBareme[i].bits()), Texte(defini.bits())) << c.nom;
    }
    EXPECT_EQ(Texte(K::TauxBandes[2].bits()), Texte(K::TauxTranches[2].bits()));
    // The tax at the floor of each bracket: none, 4000 exactly, and the
    // extended result of 90000 x 0.30 + 4000, one unit in the last place
    // above 31000 (2^-49).
    EXPECT_FALSE(K::AvecBase(0));
    EXPECT_FALSE(K::AvecBase(1));
    EXPECT_EQ(Texte(K::BasesTranches[2].bits()), Texte(E(4000.0).bits()));
    const E haut = E(90000) * K::TauxTranches[2] + E(4000);
    EXPECT_EQ(Texte(K::BasesTranches[3].bits()), Texte(haut.bits()));
    EXPECT_EQ(Texte(K::BasesTranches[3].bits()), Texte(B(0xF230000000000001u, 0x3FFF + 14)));
}

TYPED_TEST(FormatEtendu, PuissancesDeDixExactesJusquA27) {
    using E = TypeParam;
    using K = ConstantesEtendues<E>;
    // Up to 10^27 = 2^27 x 5^27 the power fits 64 bits: each product is exact.
    E p(1);
    for (int k = 0; k <= 27; ++k) {
        EXPECT_EQ(Texte(K::Puissances1[static_cast<std::size_t>(k)].bits()), Texte(p.bits()))
            << "10^" << k;
        p = p * E(10);
    }
    EXPECT_EQ(Texte(K::Puissances32[0].bits()), Texte(Un));
    EXPECT_EQ(Texte(K::Puissances512[0].bits()), Texte(Un));
}

// Every power of ten of the tables is the nearest extended value, as MPFR
// rounds the exact power, and, on x86-64, as the compiler rounds the literal.
TEST(ConstantesEtendues, PuissancesLesPlusProches) {
    std::vector<std::pair<int, PartiesEtendu>> puissances;
    for (int k = 0; k < 32; ++k)
        puissances.push_back({k, parties::Puissances1[k]});
    for (int k = 0; k < 16; ++k)
        puissances.push_back({32 * k, parties::Puissances32[k]});
    for (int k = 0; k < 10; ++k)
        puissances.push_back({512 * k, parties::Puissances512[k]});
#if defined(CALCUL_PENSION_AVEC_MPFR)
    mpfr_t p, z;
    mpfr_inits2(64, p, z, static_cast<mpfr_ptr>(nullptr));
    for (const auto& [k, bits] : puissances) {
        mpfr_ui_pow_ui(p, 10, static_cast<unsigned long>(k), MPFR_RNDN);
        mpfr_set_ui(z, bits.significande >> 1, MPFR_RNDN); // 63 bits: exact
        mpfr_mul_2ui(z, z, 1, MPFR_RNDN);
        mpfr_add_ui(z, z, bits.significande & 1, MPFR_RNDN);
        mpfr_mul_2si(z, z, bits.exposant - 63, MPFR_RNDN);
        EXPECT_EQ(mpfr_cmp(p, z), 0) << "10^" << k;
    }
    mpfr_clears(p, z, static_cast<mpfr_ptr>(nullptr));
#endif
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
    for (const auto& [k, bits] : puissances) {
        const long double litteral = std::stold("1e" + std::to_string(k));
        EXPECT_EQ(Texte(EtenduX87::natif(litteral).bits()),
                  Texte(Construire<EtenduLogiciel>(bits).bits()))
            << "10^" << k;
    }
    const long double taux[] = {0.02L, 0.20L, 0.30L, 0.35L, 0.40L, 0.80L, 0.60L, 0.10L};
    for (std::size_t i = 0; i < std::size(Taux); ++i)
        EXPECT_EQ(Texte(EtenduX87::natif(taux[i]).bits()),
                  Texte(Construire<EtenduLogiciel>({Taux[i].significande, Taux[i].exposant}).bits()))
            << Taux[i].nom;
#endif
}

// The 128-bit helpers: portable and native agree, and the product and the
// quotient undo each other.
TEST(Mots128, PortableEtNatifSAccordent) {
    using namespace mots128;
    exactitude::Generateur g(42);
    std::vector<std::uint64_t> valeurs = {0, 1, 2, 0xFFFFFFFFu, 0x100000000u, ~0ull, ~0ull - 1,
                                          1ull << 63, (1ull << 63) + 1, 0x8000000100000000u};
    for (int i = 0; i < 2000; ++i)
        valeurs.push_back(g() >> g.sous(64));
    for (const std::uint64_t a : valeurs) {
        for (std::size_t j = 0; j < 40; ++j) {
            const std::uint64_t b = valeurs[(a + j * 7919) % valeurs.size()];
            const Mot128 p = ProduitPortable(a, b), n = ProduitNatif(a, b);
            ASSERT_EQ(p.haut, n.haut) << a << " * " << b;
            ASSERT_EQ(p.bas, n.bas) << a << " * " << b;
            // (haut:bas) / d with d normalised and haut below it.
            const std::uint64_t d = b | 1ull << 63;
            const std::uint64_t haut = a % d, bas = g();
            std::uint64_t rp = 0, rn = 0;
            const std::uint64_t qp = QuotientPortable(haut, bas, d, rp);
            const std::uint64_t qn = QuotientNatif(haut, bas, d, rn);
            ASSERT_EQ(qp, qn) << haut << ":" << bas << " / " << d;
            ASSERT_EQ(rp, rn) << haut << ":" << bas << " / " << d;
            ASSERT_LT(rp, d);
            // q d + r gives the dividend back.
            const Mot128 qd = ProduitPortable(qp, d);
            const std::uint64_t bas2 = qd.bas + rp;
            ASSERT_EQ(bas2, bas);
            ASSERT_EQ(qd.haut + (bas2 < qd.bas), haut);
        }
    }
}

// The calculation and the reader give the same doubles whatever the format
// computes them: plain amounts with cents, amounts on the band limits, and
// the two texts that the quad and double formats get wrong.
template <class E>
std::vector<std::uint64_t> Champs(const TDonneesCalcul& d) {
    const TResultatCalcul r = CalculerPensionAvec<E>(d);
    std::vector<std::uint64_t> v;
    for (const double x : {r.TxReel, r.TxMax, r.SalP, r.RSS, r.RIRG, r.MajC, r.Rev12, r.CompDif,
                           r.NetM, r.AllocFam, r.NetMAF})
        v.push_back(CopieBits<std::uint64_t>(x));
    return v;
}

TEST(CalculSelonLeFormat, MemesDoublesSousChaqueFormat) {
    exactitude::Generateur g(2012);
    for (int i = 0; i < 100000; ++i) {
        const std::string texte = std::to_string(g.sous(40'000'000)) + "." +
                                  std::to_string(10 + g.sous(90)) +
                                  (g.sous(4) == 0 ? std::to_string(g.sous(1000000)) : "");
        const double lu = LireNombreAvec<EtenduLogiciel>(texte);
        ASSERT_EQ(CopieBits<std::uint64_t>(LireNombreAvec<EtenduPortable>(texte)),
                  CopieBits<std::uint64_t>(lu))
            << texte;
        TDonneesCalcul d;
        d.SMB5A = lu;
        d.NBA = static_cast<std::int32_t>(5 + g.sous(36));
        d.SF = static_cast<std::int32_t>(g.sous(5));
        d.AllFam = static_cast<std::int32_t>(g.sous(2));
        d.NbrEnf = static_cast<std::int32_t>(g.sous(16));
        const auto logiciel = Champs<EtenduLogiciel>(d);
        ASSERT_EQ(Champs<EtenduPortable>(d), logiciel) << texte;
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
        ASSERT_EQ(CopieBits<std::uint64_t>(LireNombreAvec<EtenduX87>(texte)),
                  CopieBits<std::uint64_t>(lu))
            << texte;
        ASSERT_EQ(Champs<EtenduX87>(d), logiciel) << texte;
#endif
    }
}

TYPED_TEST(FormatEtendu, CasQueDAutresFormatsManquent) {
    using E = TypeParam;
    struct Cas {
        const char* salaire;
        std::int32_t annees, situation;
        double TResultatCalcul::*champ;
        const char* attendu;
    };
    const Cas cas[] = {
        // The quad format gives 67609.37, the double format 3577.80.
        {"291943.75", 36, 0, &TResultatCalcul::RIRG, "67609.36"},
        {"6505.10", 22, 0, &TResultatCalcul::SalP, "3577.81"},
        {"0.74", 30, 0, &TResultatCalcul::SalP, ".55"},
        {"0.74", 30, 0, &TResultatCalcul::CompDif, "13499.44"},
        {"35999.97", 15, 0, &TResultatCalcul::CompDif, ".01"},
        {"153061.24", 32, 0, &TResultatCalcul::NetM, "90500.01"},
        {"18750.02", 32, 0, &TResultatCalcul::Rev12, "299.98"},
    };
    for (const Cas& c : cas) {
        TDonneesCalcul d;
        d.SMB5A = LireNombreAvec<E>(c.salaire);
        d.NBA = c.annees;
        d.SF = c.situation;
        const TResultatCalcul r = CalculerPensionAvec<E>(d);
        EXPECT_EQ(FormatMontant(r.*c.champ), c.attendu) << c.salaire << " " << c.annees;
    }
    // 787.327337 gives the double just below the nearest one.
    EXPECT_EQ(LireNombreAvec<E>("787.327337"), std::nextafter(787.327337, 0.0));
    EXPECT_THROW(LireNombreAvec<E>("1e400"), EOverflow);
    EXPECT_THROW(LireNombreAvec<E>("2e4932"), EConvertError);
    EXPECT_EQ(CopieBits<std::uint64_t>(LireNombreAvec<E>("-.")),
              CopieBits<std::uint64_t>(-0.0));
}

} // namespace
} // namespace pension
