#include "TextesNombres.h"

#include "Bits.h"
#include "ChiffresDecimaux.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pension {

namespace {

constexpr int ChiffresExacts = 18;

FormeDecimale Zero() {
    return FormeDecimale{};
}

// The 18 significant digits of |x| rounded to nearest, ties to even, and the
// exponent E with 10^(E-1) <= D < 10^E.
int DixHuitChiffres(double x, char (&chiffres)[ChiffresExacts]) {
#if defined(CALCUL_PENSION_SANS_TO_CHARS_FLOTTANT)
    return ChiffresSignificatifs(x, ChiffresExacts, chiffres);
#else
    // "d.ddddddddddddddddde-ddd": at most 24 characters.
    char tampon[32];
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x),
                                   std::chars_format::scientific, ChiffresExacts - 1)
                         .ptr;
    chiffres[0] = tampon[0];
    std::memcpy(chiffres + 1, tampon + 2, ChiffresExacts - 1);
    // Exponent after the 'e': sign then at least two digits.
    const char* p = tampon + ChiffresExacts + 2;
    const bool negatif = *p++ == '-';
    int exposant = 0;
    for (; p < fin; ++p)
        exposant = exposant * 10 + (*p - '0');
    return (negatif ? -exposant : exposant) + 1;
#endif
}

} // namespace

FormeDecimale VersFormeDecimale(double x, int precision, int decimales) {
    if (x == 0)
        return Zero();
    if (!std::isfinite(x)) {
        FormeDecimale f;
        f.Exposant = std::isnan(x) ? ExposantNaN : ExposantInfini;
        f.Negatif = !std::isnan(x) && x < 0;
        return f;
    }

    char c[ChiffresExacts];
    int E = DixHuitChiffres(x, c);

    int k = E + decimales;
    if (k < 0)
        return Zero();
    if (k > precision)
        k = precision;

    int n = ChiffresExacts;
    if (k < ChiffresExacts) {
        n = k;
        if (c[k] >= '5') {
            int i = k - 1;
            while (i >= 0 && c[i] == '9')
                --i;
            if (i < 0) {
                // k = 0, or every kept digit is a 9: the carry reaches a new
                // leading digit.
                c[0] = '1';
                n = 1;
                ++E;
            } else {
                ++c[i];
                n = i + 1; // the 9s that passed the carry on are now zeros
            }
        }
    }

    while (n > 0 && c[n - 1] == '0')
        --n;
    if (n == 0)
        return Zero();

    FormeDecimale f;
    f.Exposant = static_cast<std::int16_t>(E);
    f.Negatif = x < 0;
    f.NbChiffres = static_cast<std::uint8_t>(n);
    std::memcpy(f.Chiffres, c, static_cast<std::size_t>(n));
    return f;
}

namespace {

// Texts are built in a small buffer and copied once into the result.
class Tampon {
public:
    void ajouter(char c) { t_[n_++] = c; }
    void ajouter(std::string_view s) {
        std::memcpy(t_ + n_, s.data(), s.size());
        n_ += s.size();
    }
    void zeros(std::size_t k) {
        std::memset(t_ + n_, '0', k);
        n_ += k;
    }
    std::string_view texte() const { return {t_, n_}; }
    std::size_t taille() const { return n_; }
    // The text with its decimal point written as `separateur`.
    std::string texte(char separateur) const {
        std::string s(t_, n_);
        if (separateur != '.')
            std::replace(s.begin(), s.end(), '.', separateur);
        return s;
    }

private:
    // Longest text: "-" 18 digits "." 2 digits, or "-d.ddddddddddddddE-ddd"
    // and its completion.
    char t_[48];
    std::size_t n_ = 0;
};

// Writes the integer n in decimal.
void AjouterEntier(Tampon& sortie, std::uint64_t n) {
    char t[24];
    const auto fin = std::to_chars(t, t + sizeof t, n).ptr;
    sortie.ajouter(std::string_view(t, static_cast<std::size_t>(fin - t)));
}

// Appends the digits c of a number whose decimal point comes after its first
// E digits, zeros making up the difference on either side; no zero before a
// leading point.
void AjouterPositionnel(Tampon& sortie, std::string_view c, int E) {
    const auto n = static_cast<int>(c.size());
    if (E >= n) {
        sortie.ajouter(c);
        sortie.zeros(static_cast<std::size_t>(E - n));
    } else if (E > 0) {
        sortie.ajouter(c.substr(0, static_cast<std::size_t>(E)));
        sortie.ajouter('.');
        sortie.ajouter(c.substr(static_cast<std::size_t>(E)));
    } else {
        sortie.ajouter('.');
        sortie.zeros(static_cast<std::size_t>(-E));
        sortie.ajouter(c);
    }
}

// Appends the general rendering of x, from its decimal form.
void AjouterTexteGeneralParForme(Tampon& sortie, double x) {
    const FormeDecimale f = VersFormeDecimale(x, 15, SansLimiteDecimales);
    if (f.Exposant == ExposantNaN) {
        sortie.ajouter("NAN");
        return;
    }
    if (f.Exposant == ExposantInfini) {
        sortie.ajouter(f.Negatif ? "-INF" : "INF");
        return;
    }
    const std::string_view c = f.chiffres();
    if (c.empty()) {
        sortie.ajouter('0');
        return;
    }
    if (f.Negatif)
        sortie.ajouter('-');
    const int E = f.Exposant;
    const auto n = c.size();
    if (E > 15 || E < -3) {
        sortie.ajouter(c[0]);
        if (n > 1) {
            sortie.ajouter('.');
            sortie.ajouter(c.substr(1));
        }
        sortie.ajouter('E');
        const int e = E - 1;
        if (e < 0)
            sortie.ajouter('-');
        char tampon[8];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, std::abs(e)).ptr;
        sortie.ajouter(std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
    } else {
        if (E <= 0)
            sortie.ajouter('0');
        AjouterPositionnel(sortie, c, E);
    }
}

// Appends the general rendering of x.
void AjouterTexteGeneral(Tampon& sortie, double x) {
    // Whole and half numbers of at most 15 digits, such as the rates, are
    // exact decimals: their text is their digits.
    const double a = std::fabs(x);
    if (a < 1e14 && a * 2 == std::floor(a * 2)) {
        if (x < 0)
            sortie.ajouter('-');
        AjouterEntier(sortie, static_cast<std::uint64_t>(a));
        if (a != std::floor(a))
            sortie.ajouter(".5");
        return;
    }
    AjouterTexteGeneralParForme(sortie, x);
}

} // namespace

std::string TexteGeneral(double x, char separateur) {
    Tampon t;
    AjouterTexteGeneral(t, x);
    return t.texte(separateur);
}

std::string FormatTaux(double x, char separateur) {
    Tampon t;
    AjouterTexteGeneral(t, x);
    t.ajouter('%');
    return t.texte(separateur);
}

namespace detail {

std::string TexteGeneralParForme(double x) {
    Tampon t;
    AjouterTexteGeneralParForme(t, x);
    return std::string(t.texte());
}

std::string FormatMontantParMotif(double x) {
    if (x == 0)
        return "0.00";

    // The rendering of the pattern "#.##".
    Tampon s;
    const FormeDecimale f = VersFormeDecimale(x, 18, 2);
    const int E = f.Exposant;
    const std::string_view c = f.chiffres();
    if (E > 18 || f.Exposant == ExposantNaN) {
        AjouterTexteGeneral(s, x);
    } else if (!c.empty()) {
        if (f.Negatif)
            s.ajouter('-');
        AjouterPositionnel(s, c, E);
    }

    // Completion to two decimals, on the first "." of the pattern text.
    const std::string_view t = s.texte();
    const auto point = t.find('.');
    if (point == std::string_view::npos)
        s.ajouter(".00");
    else if (t.size() - point == 2)
        s.ajouter('0');
    return std::string(s.texte());
}

} // namespace detail

namespace {

// The amounts from 0.001 to 10^18 in fixed point, from the double's exact
// value m / 2^q, with the two-stage rounding decided in 64-bit integers.
//
// Rounding the value x to 18 significant digits is rounding y = 100 x to the
// multiples of 10^-t, where t = 16 - E and 10^(E-1) <= x < 10^E. With c the
// whole part of y, the cent point c + 1/2 is one of those multiples, so:
// - from c + 1/2 on, the 18 digits stay at or above it and the amount is
//   c + 1 cents;
// - below it, the amount is c + 1 cents exactly when y lies less than
//   10^-t / 2 below c + 1/2. y is a dyadic fraction and c + 1/2 - 10^-t / 2
//   is none for t >= 1: y never falls on it, no tie to break.
// For t = 0 (from 10^15 on) the 18 digits end at the cent: the amount is y
// rounded to nearest, ties to even.

// Doubles of the powers of ten from 10^-3 to 10^15: exact from 10^0 on, and
// below 1 each the smallest double above the power, so that x >= the entry
// exactly when x >= the power.
constexpr double Dix[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                          1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int PremiereDecade = -3; // the exponent of Dix[0]

// For each binary exponent b from -10 to 49, the decade E of 2^b
// (10^(E-1) <= 2^b < 10^E): a binade holds at most one power of ten, so
// its values have the decade E or E + 1.
constexpr int PremierBinaire = -10, DernierBinaire = 49;
struct Decades {
    std::int8_t e[DernierBinaire - PremierBinaire + 1];
};
constexpr Decades DecadesDesBinades = [] {
    Decades d{};
    for (int b = PremierBinaire; b <= DernierBinaire; ++b) {
        double p = 1;
        for (int i = 0; i < b; ++i)
            p *= 2;
        for (int i = 0; i > b; --i)
            p /= 2;
        int E = PremiereDecade;
        while (p >= Dix[E - PremiereDecade])
            ++E;
        d.e[b - PremierBinaire] = static_cast<std::int8_t>(E);
    }
    return d;
}();

// The powers of five from 5^0 to 5^19.
struct PuissancesDeCinq {
    std::uint64_t p[20];
};
constexpr PuissancesDeCinq Cinq = [] {
    PuissancesDeCinq c{};
    c.p[0] = 1;
    for (int t = 1; t < 20; ++t)
        c.p[t] = c.p[t - 1] * 5;
    return c;
}();

// The pairs of digits from 00 to 99.
struct PairesDeChiffres {
    char c[200];
};
constexpr PairesDeChiffres Paires = [] {
    PairesDeChiffres p{};
    for (int i = 0; i < 100; ++i) {
        p.c[2 * i] = static_cast<char>('0' + i / 10);
        p.c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return p;
}();

// The text of an amount of `unites` and `centimes` (below 100), its integer
// part left out when it is zero.
std::string TexteMontant(bool negatif, std::uint64_t unites, unsigned centimes, char separateur) {
    char t[24]; // "-", at most 18 digits, the separator and two decimals
    char* const fin = t + sizeof t;
    char* p = fin - 3;
    std::memcpy(p + 1, Paires.c + 2 * centimes, 2);
    *p = separateur;
    while (unites >= 100) {
        p -= 2;
        std::memcpy(p, Paires.c + 2 * (unites % 100), 2);
        unites /= 100;
    }
    if (unites >= 10) {
        p -= 2;
        std::memcpy(p, Paires.c + 2 * unites, 2);
    } else if (unites != 0) {
        *--p = static_cast<char>('0' + unites);
    }
    if (negatif)
        *--p = '-';
    return std::string(p, fin);
}

// The amount x, finite with 0.001 <= |x| < 10^18.
std::string MontantEnVirguleFixe(double x, char separateur) {
    const std::uint64_t bits = CopieBits<std::uint64_t>(x);
    const bool negatif = bits >> 63 != 0;
    const int champ = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t m = (bits & ((1ull << 52) - 1)) | 1ull << 52;
    // |x| = m / 2^q, with q from -7 (below 10^18 < 2^60) to 62 (from
    // 0.001 > 2^-10 on).
    const int q = 1075 - champ;
    if (q <= 0) // a whole number: every double from 2^52 on
        return TexteMontant(negatif, m << -q, 0, separateur);

    // y = 100 |x| = P / 2^q, P below 100 x 2^53 < 2^60.
    const std::uint64_t P = 100 * m;
    const std::uint64_t c = P >> q;
    const std::uint64_t r = P & ((1ull << q) - 1);
    const std::uint64_t demi = 1ull << (q - 1);
    // y lies d / 2^q below c + 1/2; from c + 1/2 on, d - 1 wraps round to
    // at least 2^64 - 2^(q-1) - 1.
    const std::uint64_t d = demi - r;
    bool plus = r >= demi;
    if (std::fabs(x) >= 1e15) {
        plus = r > demi || (r == demi && (c & 1) != 0);
    } else if (d - 1 < demi >> 3) {
        // 0 < d <= 2^s / 8, s = q - 1: c + 1 when d 10^t < 2^s. Since
        // 10^t >= 8^t, that needs d < 2^(s - 3t); then d 5^t is below
        // 2^s (5/8)^t < 2^61, and d 10^t < 2^s is d 5^t < 2^(s - t).
        const int b = champ - 1023;
        int E = DecadesDesBinades.e[b - PremierBinaire];
        E += std::fabs(x) >= Dix[E - PremiereDecade];
        const int t = 16 - E;
        const int s = q - 1;
        plus = s >= 3 * t && (d >> (s - 3 * t)) == 0 && d * Cinq.p[t] < 1ull << (s - t);
    }
    const std::uint64_t centimes = c + plus;
    if (centimes == 0)
        return TexteMontant(false, 0, 0, separateur); // an amount that becomes zero loses its sign
    return TexteMontant(negatif, centimes / 100, static_cast<unsigned>(centimes % 100), separateur);
}

} // namespace

std::string FormatMontant(double x, char separateur) {
    if (x == 0)
        return std::string("0") + separateur + "00";
    const double a = std::fabs(x);
    // Below 0.001 the amount always shows as ".00"; from 10^18 on, and for
    // the non-finite values, the general route.
    if (a < 1e-3)
        return TexteMontant(false, 0, 0, separateur);
    if (!(a < 1e18)) {
        std::string texte = detail::FormatMontantParMotif(x);
        if (separateur != '.')
            std::replace(texte.begin(), texte.end(), '.', separateur);
        return texte;
    }
    return MontantEnVirguleFixe(x, separateur);
}

std::string FormatMontant(double x) {
    return FormatMontant(x, '.');
}

} // namespace pension
