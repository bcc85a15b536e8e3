#include "Lecture.h"

#include <cmath>
#include <string>

#include "Erreurs.h"
#include "Etendu.h"

namespace pension {

namespace {

using Natif = Etendu::Natif;

[[noreturn]] void RefuserNombre(std::string_view texte) {
    std::string message;
    message.reserve(texte.size() + 60);
    message += '\'';
    message += texte;
    message += "' n'est pas une valeur en virgule flottante correcte";
    throw EConvertError(std::move(message));
}

[[noreturn]] void RefuserEntier(std::string_view texte) {
    std::string message;
    message.reserve(texte.size() + 50);
    message += '\'';
    message += texte;
    message += "' n'est pas une valeur entière correcte";
    throw EConvertError(std::move(message));
}

constexpr bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Powers of ten rounded to the extended format, to nearest.
constexpr Natif Puissances1[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                   1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                   1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                   1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr Natif Puissances32[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
                                    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr Natif Puissances512[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                     1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

// Passes over leading spaces (the space character only) and at most one
// sign; tells whether the sign was "-".
bool LireBlancsEtSigne(const char*& p, const char* fin) {
    while (p < fin && *p == ' ')
        ++p;
    if (p < fin && (*p == '+' || *p == '-'))
        return *p++ == '-';
    return false;
}

// An exponent is read digit by digit as long as its value is below this.
constexpr int LimiteLectureExposant = 500;

} // namespace

double LireNombre(std::string_view texte) {
    const char* p = texte.data();
    const char* const fin = p + texte.size();

    const bool negatif = LireBlancsEtSigne(p, fin);

    // Mantissa. Digits accumulate exactly in an integer as long as the value
    // stays below 2^64, where every step of the extended computation is
    // exact; beyond, each step rounds in the extended format.
    const char* const debutMantisse = p;
    std::uint64_t entier = 0;
    Natif m = 0;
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
                    m = static_cast<Natif>(entier);
                }
            }
            if (etendu) {
                m = m * 10;
                m = m + static_cast<Natif>(d);
                // Past the extended range the text is refused whatever
                // follows: every other outcome needs a finite mantissa.
                if (std::isinf(m)) [[unlikely]]
                    RefuserNombre(texte);
            }
            decimales += point;
        } else if (c == '.' && !point) {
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
        while (p < fin && EstChiffre(*p) && exposant < LimiteLectureExposant) {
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
        m = static_cast<Natif>(entier);

    const std::int64_t n = exposant - decimales;
    Natif v = m;
    if (m != 0 && n != 0) {
        const std::int64_t a = n > 0 ? n : -n;
        if (n > 0) {
            v = v * Puissances1[a % 32];
            if ((a / 32) % 16 != 0)
                v = v * Puissances32[(a / 32) % 16];
            if (a / 512 != 0)
                v = v * Puissances512[a / 512];
            if (std::isinf(v))
                RefuserNombre(texte);
        } else if (a >= 5120) {
            v = 0;
        } else {
            v = v / Puissances1[a % 32];
            if ((a / 32) % 16 != 0)
                v = v / Puissances32[(a / 32) % 16];
            if (a / 512 != 0)
                v = v / Puissances512[a / 512];
        }
    }
    if (negatif)
        v = -v;

    const double d = static_cast<double>(v);
    if (std::isinf(d))
        throw EOverflow();
    return d;
}

std::int32_t LireEntier(std::string_view texte) {
    const char* p = texte.data();
    const char* const fin = p + texte.size();

    const bool negatif = LireBlancsEtSigne(p, fin);

    bool hexadecimal = false;
    if (p < fin && (*p == '$' || *p == 'x' || *p == 'X')) {
        hexadecimal = true;
        ++p;
    } else if (fin - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        hexadecimal = true;
        p += 2;
    }

    if (p == fin)
        RefuserEntier(texte);

    if (hexadecimal) {
        std::uint32_t valeur = 0;
        int significatifs = 0;
        for (; p < fin; ++p) {
            const char c = *p;
            unsigned chiffre;
            if (EstChiffre(c))
                chiffre = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                chiffre = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                chiffre = static_cast<unsigned>(c - 'a' + 10);
            else
                RefuserEntier(texte);
            if (valeur != 0 || chiffre != 0)
                ++significatifs;
            if (significatifs > 8)
                RefuserEntier(texte);
            valeur = (valeur << 4) | chiffre;
        }
        if (negatif)
            valeur = 0u - valeur;
        return static_cast<std::int32_t>(valeur);
    }

    std::uint64_t valeur = 0;
    for (; p < fin; ++p) {
        if (!EstChiffre(*p))
            RefuserEntier(texte);
        valeur = valeur * 10 + static_cast<unsigned>(*p - '0');
        if (valeur > 2147483648u)
            RefuserEntier(texte);
    }
    if (negatif)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(valeur));
    if (valeur > 2147483647u)
        RefuserEntier(texte);
    return static_cast<std::int32_t>(valeur);
}

} // namespace pension
