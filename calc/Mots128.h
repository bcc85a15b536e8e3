// The two 128-bit operations that the software extended format needs: the
// full product of two 64-bit words, and the division of a 128-bit word by a
// 64-bit one. Each comes in two forms: the portable one, with 64-bit integers
// only (what every C++ compiler has, MSVC included), and the native one, with
// the compiler's 128-bit integers or intrinsics where they exist. Both give
// the same results; the tests run both.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && defined(_M_X64) && !defined(__clang__)
#include <intrin.h>
#define CALCUL_PENSION_MSVC_X64 1
#endif

namespace pension::mots128 {

#if defined(__SIZEOF_INT128__)
__extension__ using Entier128 = unsigned __int128;
#endif

struct Mot128 {
    std::uint64_t haut;
    std::uint64_t bas;
};

// Portable forms.

constexpr Mot128 ProduitPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    // The middle column cannot overflow: at most 3 (2^32 - 1) + ... < 2^64.
    const std::uint64_t milieu = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (milieu >> 32), (milieu << 32) | (p00 & 0xFFFFFFFFu)};
}

// Quotient and remainder of (haut:bas) / d, for a divisor whose top bit is
// set and a high word below it, so that the quotient fits in 64 bits: long
// division in base 2^32 (two steps, each estimating a 32-bit digit from the
// top 64 bits and correcting it at most twice).
constexpr std::uint64_t QuotientPortable(std::uint64_t haut, std::uint64_t bas, std::uint64_t d,
                                         std::uint64_t& reste) {
    const std::uint64_t base = 1ull << 32;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = bas >> 32, n0 = bas & 0xFFFFFFFFu;

    std::uint64_t q1 = haut / d1;
    std::uint64_t r = haut - q1 * d1;
    while (q1 >= base || q1 * d0 > ((r << 32) | n1)) {
        --q1;
        r += d1;
        if (r >= base)
            break;
    }
    const std::uint64_t milieu = (haut << 32 | n1) - q1 * d;

    std::uint64_t q0 = milieu / d1;
    r = milieu - q0 * d1;
    while (q0 >= base || q0 * d0 > ((r << 32) | n0)) {
        --q0;
        r += d1;
        if (r >= base)
            break;
    }
    reste = (milieu << 32 | n0) - q0 * d;
    return q1 << 32 | q0;
}

// Native forms, where the compiler offers them; the portable ones elsewhere.

inline Mot128 ProduitNatif(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Entier128 p = static_cast<Entier128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#elif defined(CALCUL_PENSION_MSVC_X64)
    std::uint64_t haut;
    const std::uint64_t bas = _umul128(a, b, &haut);
    return {haut, bas};
#else
    return ProduitPortable(a, b);
#endif
}

inline std::uint64_t QuotientNatif(std::uint64_t haut, std::uint64_t bas, std::uint64_t d,
                                   std::uint64_t& reste) {
#if defined(__x86_64__) && defined(__GNUC__)
    // One hardware division: the quotient is known to fit in 64 bits.
    std::uint64_t q;
    __asm__("divq %[d]" : "=a"(q), "=d"(reste) : [d] "rm"(d), "a"(bas), "d"(haut));
    return q;
#elif defined(__SIZEOF_INT128__)
    const Entier128 n = (static_cast<Entier128>(haut) << 64) | bas;
    const std::uint64_t q = static_cast<std::uint64_t>(n / d);
    reste = bas - q * d;
    return q;
#elif defined(CALCUL_PENSION_MSVC_X64) && _MSC_VER >= 1920
    return _udiv128(haut, bas, d, &reste);
#else
    return QuotientPortable(haut, bas, d, reste);
#endif
}

template <bool Portable> constexpr Mot128 Produit(std::uint64_t a, std::uint64_t b) {
    if constexpr (Portable)
        return ProduitPortable(a, b);
    else
        return ProduitNatif(a, b);
}

template <bool Portable>
constexpr std::uint64_t Quotient(std::uint64_t haut, std::uint64_t bas, std::uint64_t d,
                                 std::uint64_t& reste) {
    if constexpr (Portable)
        return QuotientPortable(haut, bas, d, reste);
    else
        return QuotientNatif(haut, bas, d, reste);
}

} // namespace pension::mots128
