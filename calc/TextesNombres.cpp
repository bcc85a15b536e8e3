#include "TextesNombres.h"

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

std::string FormatMontant(double x, char separateur) {
    std::string texte = FormatMontant(x);
    if (separateur != '.')
        std::replace(texte.begin(), texte.end(), '.', separateur);
    return texte;
}

std::string FormatMontant(double x) {
    if (x == 0)
        return "0.00";
    if (!std::isfinite(x))
        return detail::FormatMontantParMotif(x);

    Tampon s;
    // Whole amounts below 2^53 are exact: their digits and ".00".
    const double a = std::fabs(x);
    if (a < 0x1p53 && a == std::floor(a)) {
        if (x < 0)
            s.ajouter('-');
        AjouterEntier(s, static_cast<std::uint64_t>(a));
        s.ajouter(".00");
        return std::string(s.texte());
    }

    char c[ChiffresExacts];
    const int E = DixHuitChiffres(x, c);
    // From 10^16 on, all 18 digits are kept and the cents may not fit in 64
    // bits; below 0.001 the amount always shows as ".00".
    if (E > 16)
        return detail::FormatMontantParMotif(x);
    if (E < -2)
        return ".00";

    // The same two-stage rounding in integer arithmetic: the digits down to
    // the cent, plus one when the next digit of the 18 is 5 or more.
    const int k = E + 2;
    std::uint64_t centimes = 0;
    for (int i = 0; i < k; ++i)
        centimes = centimes * 10 + static_cast<unsigned>(c[i] - '0');
    if (k < ChiffresExacts)
        centimes += c[k] >= '5';
    if (centimes == 0)
        return ".00"; // an amount that becomes zero loses its sign

    if (x < 0)
        s.ajouter('-');
    const std::uint64_t unites = centimes / 100;
    const auto reste = static_cast<unsigned>(centimes % 100);
    if (unites != 0)
        AjouterEntier(s, unites);
    s.ajouter('.');
    s.ajouter(static_cast<char>('0' + reste / 10));
    s.ajouter(static_cast<char>('0' + reste % 10));
    return std::string(s.texte());
}

} // namespace pension
