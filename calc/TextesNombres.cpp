#include "TextesNombres.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pension {

namespace {

constexpr int ChiffresExacts = 18;

FormeDecimale Zero() { return FormeDecimale{}; }

// The 18 significant digits of |x| rounded to nearest, ties to even, and the
// exponent E with 10^(E-1) <= D < 10^E.
int DixHuitChiffres(double x, char (&chiffres)[ChiffresExacts]) {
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

// Appends the general rendering of x to `sortie`.
void AjouterTexteGeneral(std::string& sortie, double x) {
    const FormeDecimale f = VersFormeDecimale(x, 15, SansLimiteDecimales);
    if (f.Exposant == ExposantNaN) {
        sortie += "NAN";
        return;
    }
    if (f.Exposant == ExposantInfini) {
        sortie += f.Negatif ? "-INF" : "INF";
        return;
    }
    const std::string_view c = f.chiffres();
    if (c.empty()) {
        sortie += '0';
        return;
    }
    if (f.Negatif)
        sortie += '-';
    const int E = f.Exposant;
    const int n = static_cast<int>(c.size());
    if (E > 15 || E < -3) {
        sortie += c[0];
        if (n > 1) {
            sortie += '.';
            sortie.append(c.substr(1));
        }
        sortie += 'E';
        const int e = E - 1;
        if (e < 0)
            sortie += '-';
        char tampon[8];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, std::abs(e)).ptr;
        sortie.append(tampon, fin);
    } else if (E > 0) {
        if (n <= E) {
            sortie.append(c);
            sortie.append(static_cast<std::size_t>(E - n), '0');
        } else {
            sortie.append(c.substr(0, static_cast<std::size_t>(E)));
            sortie += '.';
            sortie.append(c.substr(static_cast<std::size_t>(E)));
        }
    } else {
        sortie += "0.";
        sortie.append(static_cast<std::size_t>(-E), '0');
        sortie.append(c);
    }
}

} // namespace

std::string TexteGeneral(double x) {
    std::string s;
    AjouterTexteGeneral(s, x);
    return s;
}

std::string FormatTaux(double x) {
    std::string s;
    AjouterTexteGeneral(s, x);
    s += '%';
    return s;
}

std::string FormatMontant(double x) {
    if (x == 0)
        return "0.00";

    // The rendering of the pattern "#.##".
    std::string s;
    const FormeDecimale f = VersFormeDecimale(x, 18, 2);
    const int E = f.Exposant;
    const std::string_view c = f.chiffres();
    if (E > 18 || f.Exposant == ExposantNaN) {
        AjouterTexteGeneral(s, x);
    } else if (!c.empty()) {
        if (f.Negatif)
            s += '-';
        const int n = static_cast<int>(c.size());
        if (E > 0) {
            if (n <= E) {
                s.append(c);
                s.append(static_cast<std::size_t>(E - n), '0');
            } else {
                s.append(c.substr(0, static_cast<std::size_t>(E)));
            }
        }
        if (n > E) {
            s += '.';
            if (E < 0)
                s.append(static_cast<std::size_t>(-E), '0');
            s.append(c.substr(static_cast<std::size_t>(E > 0 ? E : 0)));
        }
    }

    // Completion to two decimals, on the first "." of the pattern text.
    const auto point = s.find('.');
    if (point == std::string::npos)
        s += ".00";
    else if (s.size() - point == 2)
        s += '0';
    return s;
}

} // namespace pension
