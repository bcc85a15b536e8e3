// The number texts of a double taken from 8 bytes (non-finite values are
// passed over: they never reach the formatting routines).
//
// - The fast routes and the general routes give the same texts, and the rate
//   text is the general text followed by "%".
// - Both texts are those of the witness, which rounds the exact decimal value
//   of the double as the rules say (18 digits to nearest, ties to even, then
//   half away from zero).
// - The amount text below 10^18 is "0.00" for zero, otherwise an optional
//   "-", the integer part without leading zeros (none below 1), "." and two
//   digits, no sign on an amount that becomes zero; LireNombre reads it back
//   within half a cent of the double (one unit in its last place allowed for
//   the rounding of the reading). From 10^18 on it is the exponent form of the
//   general text, with ".00" after the exponent for a single digit.
// - The general text has at most 15 significant digits, in the plain form
//   for 10^-4 <= |x| < 10^15 and in the exponent form otherwise, and reads
//   back within those 15 digits.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Erreurs.h"
#include "Lecture.h"
#include "Temoin.h"
#include "TextesNombres.h"
#include "Verifier.h"

using verifier::Echec;
using verifier::Montrer;

namespace {

bool Chiffre(char c) {
    return c >= '0' && c <= '9';
}

std::size_t Chiffres(std::string_view s, std::size_t i) {
    std::size_t j = i;
    while (j < s.size() && Chiffre(s[j]))
        ++j;
    return j - i;
}

// The gap to the next double away from zero (to the one below for the
// largest double).
long double Ulp(double x) {
    const double a = std::fabs(x);
    if (a == DBL_MAX)
        return static_cast<long double>(a) - std::nextafter(a, 0.0);
    return static_cast<long double>(std::nextafter(a, INFINITY)) - a;
}

// Exponent form of the general text: d[.ddd]E[-]n, the digits without a
// trailing zero, at most 15 of them, n without leading zeros and outside
// -4..14 (the plain form covers those). Returns the exponent, or false.
bool FormeExposant(std::string_view s, long& exposant) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i >= s.size() || s[i] < '1' || s[i] > '9')
        return false;
    ++i;
    std::size_t significatifs = 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t n = Chiffres(s, i);
        if (n == 0 || s[i + n - 1] == '0')
            return false;
        significatifs += n;
        i += n;
    }
    if (significatifs > 15 || i >= s.size() || s[i] != 'E')
        return false;
    ++i;
    const bool negatif = i < s.size() && s[i] == '-';
    if (negatif)
        ++i;
    const std::size_t n = Chiffres(s, i);
    if (n == 0 || n > 4 || s[i] == '0' || i + n != s.size())
        return false;
    exposant = std::stol(std::string(s.substr(i, n)));
    if (negatif)
        exposant = -exposant;
    return exposant >= 15 || exposant <= -5;
}

// Plain form of the general text: an integer part of at most 15 digits
// without leading zeros, or "0." with at most three zeros before the first
// significant digit; fraction digits without a trailing zero; at most 15
// significant digits.
bool FormePlaine(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i >= s.size())
        return false;
    if (s[i] == '0') {
        if (s.substr(i, 2) != "0.")
            return false;
        i += 2;
        std::size_t zeros = 0;
        while (i < s.size() && s[i] == '0') {
            ++zeros;
            ++i;
        }
        const std::size_t n = Chiffres(s, i);
        return zeros <= 3 && n >= 1 && n <= 15 && i + n == s.size() && s.back() != '0';
    }
    const std::size_t entier = Chiffres(s, i);
    if (entier == 0 || entier > 15)
        return false;
    i += entier;
    if (i == s.size())
        return true;
    if (s[i] != '.')
        return false;
    ++i;
    const std::size_t fraction = Chiffres(s, i);
    return fraction >= 1 && i + fraction == s.size() && s.back() != '0' && entier + fraction <= 15;
}

// An amount below 10^18: "-"? (nonzero digit, digits)? "." two digits.
bool FormeMontant(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    const std::size_t entier = Chiffres(s, i);
    if (entier > 0 && s[i] == '0')
        return false;
    if (entier > 18)
        return false;
    i += entier;
    return i + 3 == s.size() && s[i] == '.' && Chiffre(s[i + 1]) && Chiffre(s[i + 2]) &&
           s != "-.00";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    unsigned char octets[sizeof(double)] = {};
    std::memcpy(octets, donnees, taille < sizeof octets ? taille : sizeof octets);
    double x;
    std::memcpy(&x, octets, sizeof x);
    if (!std::isfinite(x))
        return 0;
    auto cas = [&] { return "x = " + Montrer(x); };

    const std::string montant = pension::FormatMontant(x);
    const std::string general = pension::TexteGeneral(x);
    const std::string taux = pension::FormatTaux(x);

    // The two routes and the rate.
    if (const std::string motif = pension::detail::FormatMontantParMotif(x); montant != motif)
        Echec(cas() + " : FormatMontant " + Montrer(montant) + " mais FormatMontantParMotif " +
              Montrer(motif));
    if (const std::string forme = pension::detail::TexteGeneralParForme(x); general != forme)
        Echec(cas() + " : TexteGeneral " + Montrer(general) + " mais TexteGeneralParForme " +
              Montrer(forme));
    if (taux != general + "%")
        Echec(cas() + " : FormatTaux " + Montrer(taux) + " n'est pas TexteGeneral " +
              Montrer(general) + " suivi de %");

    // The witness.
    if (const std::string t = temoin::FormatMontant(x); montant != t)
        Echec(cas() + " : FormatMontant " + Montrer(montant) + " au lieu de " + Montrer(t));
    if (const std::string t = temoin::TexteGeneral(x); general != t)
        Echec(cas() + " : TexteGeneral " + Montrer(general) + " au lieu de " + Montrer(t));

    // The general text: its form, and its value within 15 digits.
    long exposant = 0;
    const bool exposantForme = FormeExposant(general, exposant);
    if (x == 0) {
        if (general != "0")
            Echec(cas() + " : TexteGeneral de zéro " + Montrer(general));
    } else {
        const double a = std::fabs(x);
        // The plain form is for the values whose 15-digit rounding D lies in
        // 10^-4 <= D < 10^15.
        const int e = temoin::VersFormeDecimale(x, 15, temoin::SansLimite).exposant;
        const bool plaine = e >= -3 && e <= 15;
        if (!(plaine ? FormePlaine(general) : exposantForme) || (general[0] == '-') != (x < 0))
            Echec(cas() + " : TexteGeneral " + Montrer(general) + " hors de sa forme");
        try {
            const double r = pension::LireNombre(general);
            const long double ecart = std::fabs(static_cast<long double>(r) - x);
            if (ecart > 5.01e-15L * a + 2 * Ulp(x))
                Echec(cas() + " : TexteGeneral " + Montrer(general) + " se relit " + Montrer(r));
        } catch (const pension::EOverflow&) {
            // 15 digits of the largest doubles round above the largest double.
            if (a < DBL_MAX * (1 - 5.01e-15))
                Echec(cas() + " : TexteGeneral " + Montrer(general) + " se relit en débordement");
        } catch (const pension::Exception& e) {
            Echec(cas() + " : TexteGeneral " + Montrer(general) +
                  " ne se relit pas : " + e.message());
        }
    }

    // The amount text.
    if (x == 0) {
        if (montant != "0.00")
            Echec(cas() + " : FormatMontant de zéro " + Montrer(montant));
    } else if (std::fabs(x) < 1e18) {
        if (!FormeMontant(montant) || (montant[0] == '-' && x > 0))
            Echec(cas() + " : FormatMontant " + Montrer(montant) + " hors de sa forme");
        try {
            const double r = pension::LireNombre(montant);
            const long double ecart = std::fabs(static_cast<long double>(r) - x);
            if (ecart > 0.005L + Ulp(x))
                Echec(cas() + " : FormatMontant " + Montrer(montant) + " se relit " + Montrer(r) +
                      ", à plus d'un demi-centime");
        } catch (const pension::Exception& e) {
            Echec(cas() + " : FormatMontant " + Montrer(montant) +
                  " ne se relit pas : " + e.message());
        }
    } else {
        const bool unChiffre = general.find('.') == std::string::npos;
        if (!exposantForme || exposant < 18 || montant != general + (unChiffre ? ".00" : ""))
            Echec(cas() + " : FormatMontant " + Montrer(montant) +
                  " n'est pas la forme exposant de TexteGeneral " + Montrer(general));
    }
    return 0;
}
