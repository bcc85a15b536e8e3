// Independent witness of the computation, written from its rules alone and
// sharing no code with calc/: the two readers, the pension calculation, the
// number texts and the road from the five typed texts to the results.
//
// The 80-bit extended format is emulated with MPFR: 64-bit significand,
// exponents of the extended format (emin -16444, emax 16384), subnormals by
// mpfr_subnormalize after every operation, rounding to nearest with ties to
// even; a quantity is stored as a double by one correct rounding of the
// extended value (mpfr_get_d). This gives the x87 results bit for bit. The
// exact decimal value of a double, from which the number texts round, is
// computed with GMP integers.
//
// Nothing here depends on the program, so other tests can take it as their
// reference. The functions are not reentrant across threads (MPFR's exponent
// range is set on entry and restored on exit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace temoin {

// ---- Readers ---------------------------------------------------------------

enum class Issue {
    Valeur,      // a number
    Refus,       // the text is refused (EConvertError)
    Debordement, // the value lies beyond the double range (EOverflow)
};

struct LectureNombre {
    Issue issue = Issue::Refus;
    double valeur = 0;
};

// Decimal text to double through the extended format, digit by digit.
LectureNombre LireNombre(std::string_view texte);

struct LectureEntier {
    bool accepte = false;
    std::int32_t valeur = 0;
};

// Decimal or hexadecimal text to a 32-bit signed integer.
LectureEntier LireEntier(std::string_view texte);

// Messages of the failures, quoting the whole text unchanged.
std::string MessageRefusNombre(std::string_view texte);
std::string MessageRefusEntier(std::string_view texte);
inline constexpr std::string_view MessageDebordement = "Débordement en virgule flottante";

// Text of the default error box: the message, with a "." appended when its
// last character has a code above that of ".".
std::string TexteBoite(std::string_view message);

// ---- Calculation -----------------------------------------------------------

struct Donnees {
    double SMB5A = 0;
    std::int32_t NBA = 0;
    std::int32_t SF = 0;
    std::int32_t AllFam = 0;
    std::int32_t NbrEnf = 0;
};

struct Resultat {
    bool debordement = false; // a stored quantity left the double range
    double TxReel = 0, TxMax = 0, SalP = 0, RSS = 0, RIRG = 0, MajC = 0, Rev12 = 0, CompDif = 0,
           NetM = 0, AllocFam = 0, NetMAF = 0;
};

// The monthly pension and its components, every operation in the extended
// format and every named quantity stored as a double. `SMB5A` must be finite.
Resultat CalculerPension(const Donnees& d);

// ---- Number texts ----------------------------------------------------------

struct Forme {
    int exposant = 0; // value = 0.c1c2c3... x 10^exposant
    bool negatif = false;
    std::string chiffres; // no trailing "0"; empty for zero
};

inline constexpr int SansLimite = -1;

// The decimal form: |x| rounded to 18 significant digits from its exact
// value (to nearest, ties to even), then half away from zero at `precision`
// digits or at `decimales` decimals (SansLimite: none), whichever comes
// first. x finite.
Forme VersFormeDecimale(double x, int precision, int decimales);

std::string TexteGeneral(double x);
std::string FormatMontant(double x);
std::string FormatTaux(double x);

// ---- The road of one calculation -------------------------------------------

// Where the Calculate command stops and what it writes, from the five texts.
struct Deroulement {
    bool anneesManquantes = false;
    std::size_t nbEcrits = 0; // 0, 9 or 10 result fields written
    std::string erreur;       // text of the error box, empty without failure
    bool calcule = false;     // the calculation ran: `donnees` and `resultat` hold
    Donnees donnees;
    Resultat resultat;
};

Deroulement Derouler(std::string_view smb5a, std::string_view nba, std::string_view sf,
                     std::string_view allFam, std::string_view nbrEnf, bool nbaChoisi);

} // namespace temoin
