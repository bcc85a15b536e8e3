// The number reader, for any format of the extended arithmetic: the program
// reads with `Etendu` (Lecture.cpp); the benchmarks and the tests of the
// backends instantiate the others.
#pragma once

#include <cstdint>
#include <string_view>

#include "ConstantesEtendues.h"
#include "Etendu.h"

namespace pension {

namespace detail {

[[noreturn]] void RefuserNombre(std::string_view texte);

constexpr bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Passes over leading spaces (the space character only) and at most one
// sign; tells whether the sign was "-".
inline bool LireBlancsEtSigne(const char*& p, const char* fin) {
    while (p < fin && *p == ' ')
        ++p;
    if (p < fin && (*p == '+' || *p == '-'))
        return *p++ == '-';
    return false;
}

// An exponent is read digit by digit as long as its value is below this.
constexpr int LimiteLectureExposant = 500;

} // namespace detail

template <class E>
double LireNombreAvec(std::string_view texte, char separateur = '.') {
    using K = ConstantesEtendues<E>;
    using namespace detail;
    const char* p = texte.data();
    const char* const fin = p + texte.size();

    const bool negatif = LireBlancsEtSigne(p, fin);

    // Mantissa. Digits accumulate exactly in an integer as long as the value
    // stays below 2^64, where every step of the extended computation is
    // exact; beyond, each step rounds in the extended format.
    const char* const debutMantisse = p;
    std::uint64_t entier = 0;
    E m;
    bool etendu = false;
    std::int64_t decimales = 0;
    bool point = false;
    for (; p < fin; ++p) {
        const char c = *p;
        if (EstChiffre(c)) {
            const unsigned d = static_cast<unsigned>(c - '0');
            if (!etendu) {
                if (entier <= 1844674407370955160u) {
                    entier = entier * 10 + d;
                } else {
                    etendu = true;
                    m = E::entier(entier);
                }
            }
            if (etendu) {
                m = m * E(10);
                m = m + E(static_cast<std::int32_t>(d));
                // Past the extended range the text is refused whatever
                // follows: every other outcome needs a finite mantissa.
                if (m.estInfini()) [[unlikely]]
                    RefuserNombre(texte);
            }
            decimales += point;
        } else if (c == separateur && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (p == debutMantisse)
        RefuserNombre(texte);

    int exposant = 0;
    if (p < fin && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exposantNegatif = false;
        if (p < fin && (*p == '+' || *p == '-')) {
            exposantNegatif = *p == '-';
            ++p;
        }
        while (p < fin && EstChiffre(*p) && exposant < detail::LimiteLectureExposant) {
            exposant = exposant * 10 + (*p - '0');
            ++p;
        }
        if (exposantNegatif)
            exposant = -exposant;
    }

    while (p < fin && *p == ' ')
        ++p;
    if (p != fin)
        RefuserNombre(texte);

    if (!etendu)
        m = E::entier(entier);

    const std::int64_t n = exposant - decimales;
    E v = m;
    if (!m.estNul() && n != 0) {
        const std::int64_t a = n > 0 ? n : -n;
        if (n > 0) {
            v = v * K::Puissances1[a % 32];
            if ((a / 32) % 16 != 0)
                v = v * K::Puissances32[(a / 32) % 16];
            if (a / 512 != 0)
                v = v * K::Puissances512[a / 512];
            if (v.estInfini())
                RefuserNombre(texte);
        } else if (a >= 5120) {
            v = E();
        } else {
            v = v / K::Puissances1[a % 32];
            if ((a / 32) % 16 != 0)
                v = v / K::Puissances32[(a / 32) % 16];
            if (a / 512 != 0)
                v = v / K::Puissances512[a / 512];
        }
    }
    if (negatif)
        v = -v;

    return v.enDouble(); // EOverflow beyond the double range
}

} // namespace pension
