// The program's own exact decimal digits of a double against the standard
// library's std::to_chars, on a million doubles: amounts as the calculation
// stores them, doubles of every magnitude and bit pattern, and the doubles
// whose exact value lies halfway between two 18-digit numbers.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Bits.h"
#include "ChiffresDecimaux.h"

namespace pension {
namespace {

std::string Programme(double x, int n) {
    char c[40];
    const int E = ChiffresSignificatifs(x, n, c);
    return std::string(c, static_cast<std::size_t>(n)) + " E" + std::to_string(E);
}

// A million doubles, the same on every platform (the generator and ldexp are
// exact): amounts as the calculation stores them, doubles of every magnitude
// and bit pattern, the doubles halfway between two 18-digit numbers, and
// integers and powers of two.
template <typename Visiteur> void MillionDeDoubles(Visiteur&& visiter) {
    std::mt19937_64 g(1974);
    for (int i = 0; i < 1'000'000; ++i) {
        double x;
        switch (i % 4) {
        case 0: // an amount with cents, then divided as the calculation does
            x = static_cast<double>(g() % 4'000'000'000ull) / 100.0 * 0.8;
            break;
        case 1: // any finite double
            do
                x = CopieBits<double>(g());
            while (!std::isfinite(x) || x == 0);
            break;
        case 2: { // halfway between two 18-digit numbers: k / 2^j with 19
                  // significant digits, the last one 5
            const int j = 1 + static_cast<int>(g() % 20);
            const std::uint64_t k = (g() % (1ull << 52)) | 1;
            x = std::ldexp(static_cast<double>(k), -j);
            break;
        }
        default: { // integers and powers of two, small and large (one draw a
                   // statement: the order of a call's arguments varies)
            const std::uint64_t k = (g() % (1ull << 53)) | 1;
            const int e = static_cast<int>(g() % 200) - 100;
            x = std::ldexp(static_cast<double>(k), e);
            break;
        }
        }
        visiter(x);
    }
}

// FNV-1a of the 18-digit forms of the million doubles, as std::to_chars gives
// them in the native build: where the standard library lacks it (the
// WebAssembly build), the program's own digits must give the same digest.
constexpr std::uint64_t EmpreinteToChars = EMPREINTE_TO_CHARS;

std::uint64_t Empreinte(std::string (*chiffres)(double, int)) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    MillionDeDoubles([&](double x) {
        for (const char c : chiffres(x, 18) + "|") {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    });
    return h;
}

TEST(ChiffresSignificatifs, EmpreinteDuMillionCommeToChars) {
    EXPECT_EQ(Empreinte(Programme), EmpreinteToChars) << std::hex << Empreinte(Programme);
}


// Where the standard library has the floating-point std::to_chars.
#if !defined(__EMSCRIPTEN__)
// The digits and the exponent as std::to_chars gives them.
std::string Reference(double x, int n) {
    char t[64];
    const char* const fin =
        std::to_chars(t, t + sizeof t, std::fabs(x), std::chars_format::scientific, n - 1).ptr;
    std::string chiffres(1, t[0]);
    const char* const e = std::strchr(t, 'e');
    if (n > 1)
        chiffres.append(t + 2, static_cast<std::size_t>(e - (t + 2)));
    const int exposant = std::stoi(std::string(e + 1, fin)) + 1;
    return chiffres + " E" + std::to_string(exposant);
}

TEST(ChiffresSignificatifs, CommeToCharsSurUnMillionDeDoubles) {
    int egalites = 0;
    int ecarts = 0;
    MillionDeDoubles([&](double x) {
        const std::string attendu = Reference(x, 18);
        if (Programme(x, 18) != attendu && ++ecarts <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << Programme(x, 18) << " au lieu de "
                          << attendu;
        // Ties to even: the 19-digit form ends in 5 and nothing follows.
        const std::string dixNeuf = Reference(x, 19);
        egalites += dixNeuf[18] == '5' && Reference(x, 25).substr(19, 6) == "000000";
    });
    // The draws above do reach the ties.
    EXPECT_GT(egalites, 1000);
    // The digest that the builds without std::to_chars check.
    EXPECT_EQ(Empreinte(Reference), EmpreinteToChars) << std::hex << Empreinte(Reference);
}

TEST(ChiffresSignificatifs, BornesEtPrecisions) {
    for (const double x : {0x1p-1074, 0x1.fffffffffffffp1023, 0x1p-1022, 1.0, 0.1, 9.5, 999999999999999999.0,
                           123456789012.0078125, 0.5, 5e-324 * 3}) {
        for (const int n : {1, 2, 17, 18, 19, 25, 40})
            EXPECT_EQ(Programme(x, n), Reference(x, n)) << std::hexfloat << x << " " << n;
    }
}
#endif

} // namespace
} // namespace pension
