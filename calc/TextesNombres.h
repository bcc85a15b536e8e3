// Number to text: amounts with two decimals and rates with a percent sign.
// The decimal separator is "." (or the one asked for, the comma for a French
// spreadsheet's file) and no grouping separator is ever produced, whatever
// the regional settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pension {

// The decimal form 0.c1c2c3... x 10^Exposant of a number.
struct FormeDecimale {
    std::int16_t Exposant = 0;
    bool Negatif = false;
    std::uint8_t NbChiffres = 0;
    char Chiffres[18] = {}; // ASCII digits, never ending in '0'; none for zero

    std::string_view chiffres() const { return {Chiffres, NbChiffres}; }
};

// Decimals argument of VersFormeDecimale meaning "no limit".
inline constexpr int SansLimiteDecimales = 9999;

// Exposant values given to the non-finite values, which the formatting
// routines never receive from the calculation.
inline constexpr std::int16_t ExposantInfini = 32767;
inline constexpr std::int16_t ExposantNaN = -32768;

// |x| rounded to 18 significant digits (to nearest, ties to even, from the
// exact value of the double), then half away from zero at `precision`
// significant digits (15 or 18) or at `decimales` decimals, whichever comes
// first.
FormeDecimale VersFormeDecimale(double x, int precision, int decimales);

// General rendering with at most 15 significant digits: 1234.5, 0.0001,
// 1E-5, 1.5E300.
std::string TexteGeneral(double x, char separateur = '.');

// An amount with exactly two decimals: 15000.00, .50, -12.30, 1E18.00.
std::string FormatMontant(double x);
std::string FormatMontant(double x, char separateur);

// A rate followed by a percent sign: 80%, 82.5%.
std::string FormatTaux(double x, char separateur = '.');

namespace detail {
// FormatMontant by the general route: the decimal form at two decimals laid
// out as the pattern "#.##" and completed to two decimals. FormatMontant
// gives the same texts, in fixed point below 10^18.
std::string FormatMontantParMotif(double x);
// TexteGeneral by the general route, from the decimal form at 15 digits.
// TexteGeneral gives the same texts, faster for whole and half numbers.
std::string TexteGeneralParForme(double x);
} // namespace detail

} // namespace pension
