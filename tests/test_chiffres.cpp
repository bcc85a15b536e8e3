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

std::string Programme(double x, int n) {
    char c[40];
    const int E = ChiffresSignificatifs(x, n, c);
    return std::string(c, static_cast<std::size_t>(n)) + " E" + std::to_string(E);
}

TEST(ChiffresSignificatifs, CommeToCharsSurUnMillionDeDoubles) {
    std::mt19937_64 g(1974);
    int egalites = 0;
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
        default: // integers and powers of two, small and large
            x = std::ldexp(static_cast<double>((g() % (1ull << 53)) | 1),
                           static_cast<int>(g() % 200) - 100);
            break;
        }
        const std::string attendu = Reference(x, 18);
        ASSERT_EQ(Programme(x, 18), attendu) << std::hexfloat << x;
        // Ties to even: the 19-digit form ends in 5 and nothing follows.
        const std::string dixNeuf = Reference(x, 19);
        egalites += dixNeuf[18] == '5' && Reference(x, 25).substr(19, 6) == "000000";
    }
    // The draws above do reach the ties.
    EXPECT_GT(egalites, 1000);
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
