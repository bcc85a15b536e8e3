/*
 * Emulates 80-bit extended arithmetic with MPFR to recompute, independently, what the program
 * reads from its five input texts, the pension it derives and how it prints the results. Ext
 * values hold 64-bit significands, and every operation rounds through Arrondir, which depends on
 * MPFR's global exponent range. Each computing entry point (LireNombre, CalculerPension, the power
 * table) therefore first creates a PlageEtendue, which narrows that range to the extended one and
 * restores the caller's range on exit. Quantities leave the extended format through one rounding
 * to double. The number texts start from the double's exact decimal expansion, built with GMP
 * integers, and Derouler chains the readers and the calculation in the order the command follows.
 */
#include "Temoin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <gmp.h>
#include <mpfr.h>

namespace temoin {

namespace {

// ---- The extended format, emulated -----------------------------------------

constexpr mpfr_prec_t BitsEtendu = 64;

// The extended format's exponent range for the time of one witness call:
// the largest finite value is (1 - 2^-64) x 2^16384, the smallest subnormal
// 2^-16445.
class PlageEtendue {
public:
    // MPFR writes a value as 0.1b… x 2^e, so the smallest subnormal 2^-16445 has e = -16444 and
    // the largest finite value (1 - 2^-64) x 2^16384 has e = 16384; these are the bounds set here.
    PlageEtendue() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    // Runs on every exit, including when DebordementDouble unwinds CalculerPension, so the
    // caller's range is always put back.
    ~PlageEtendue() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    PlageEtendue(const PlageEtendue&) = delete;
    PlageEtendue& operator=(const PlageEtendue&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// One rounding to the extended format, subnormals included.
void Arrondir(mpfr_ptr v, int ternaire) {
    // The ternary value from the preceding 64-bit rounding tells mpfr_subnormalize which way that
    // rounding went, so the second rounding to the subnormal grid does not round a tie twice; it
    // reads the current emin, so it must run while a PlageEtendue is alive.
    mpfr_subnormalize(v, ternaire, MPFR_RNDN);
}

// An extended value. Every operation rounds once to 64 bits, to nearest with
// ties to even, and to the subnormal grid below 2^-16382.
class Ext {
public:
    Ext() {
        mpfr_init2(v_, BitsEtendu);
        mpfr_set_zero(v_, 1);
    }
    explicit Ext(double d) : Ext() { mpfr_set_d(v_, d, MPFR_RNDN); } // exact
    // Delegating first gives v_ its 64 bits before the copy; assignment reuses the existing v_.
    Ext(const Ext& o) : Ext() { mpfr_set(v_, o.v_, MPFR_RNDN); }
    Ext& operator=(const Ext& o) {
        mpfr_set(v_, o.v_, MPFR_RNDN);
        return *this;
    }
    ~Ext() { mpfr_clear(v_); }

    // The extended value nearest to a decimal constant.
    static Ext Decimal(const char* texte) {
        Ext e;
        // Decimal fractions such as 0.02 have no finite binary form, so the constant is the
        // nearest 64-bit value, not the nearest double; this is what lets the rates below match
        // extended results.
        Arrondir(e.v_, mpfr_set_str(e.v_, texte, 10, MPFR_RNDN));
        return e;
    }

    mpfr_ptr p() { return v_; }
    mpfr_srcptr p() const { return v_; }

    // Each operator writes into a fresh 64-bit result, so MPFR rounds the exact result once to 64
    // bits; with emax set, an overflow becomes an infinity rather than an error.
    friend Ext operator+(const Ext& a, const Ext& b) {
        Ext r;
        Arrondir(r.v_, mpfr_add(r.v_, a.v_, b.v_, MPFR_RNDN));
        return r;
    }
    friend Ext operator-(const Ext& a, const Ext& b) {
        Ext r;
        Arrondir(r.v_, mpfr_sub(r.v_, a.v_, b.v_, MPFR_RNDN));
        return r;
    }
    friend Ext operator*(const Ext& a, const Ext& b) {
        Ext r;
        Arrondir(r.v_, mpfr_mul(r.v_, a.v_, b.v_, MPFR_RNDN));
        return r;
    }
    friend Ext operator/(const Ext& a, const Ext& b) {
        Ext r;
        Arrondir(r.v_, mpfr_div(r.v_, a.v_, b.v_, MPFR_RNDN));
        return r;
    }

private:
    mpfr_t v_;
};

// Storing a quantity: one rounding of the extended value to double (to
// nearest, ties to even, subnormal doubles included).
struct DebordementDouble {};

// An infinite double means the extended value exceeded the double maximum (2^1024 is finite in the
// extended range, for instance); the throw abandons the whole calculation to CalculerPension's
// handler.
double EnDouble(const Ext& e) {
    const double d = mpfr_get_d(e.p(), MPFR_RNDN);
    if (std::isinf(d))
        throw DebordementDouble{};
    return d;
}

// ---- Powers of ten for the reader ------------------------------------------

// 10^k rounded to the extended format, for the k the reader uses: 0 to 31,
// 32 x (1 to 15) and 512 x (1 to 9).
class PuissancesDix {
public:
    // The three tables combine to any k from 0 to 31 + 32 x 15 + 512 x 9 = 5119, the bound
    // LireNombre checks before scaling.
    PuissancesDix() {
        for (int k = 0; k < 32; ++k)
            Calculer(unites_[k], k);
        for (int j = 1; j < 16; ++j)
            Calculer(trente_deux_[j], 32 * j);
        for (int j = 1; j < 10; ++j)
            Calculer(cinq_cent_douze_[j], 512 * j);
    }
    mpfr_srcptr unite(int k) const { return unites_[k]; }
    mpfr_srcptr trenteDeux(int j) const { return trente_deux_[j]; }
    mpfr_srcptr cinqCentDouze(int j) const { return cinq_cent_douze_[j]; }

private:
    static void Calculer(mpfr_t v, int k) {
        mpfr_init2(v, BitsEtendu);
        // 10^k = 2^k x 5^k is exact in 64 bits while 5^k fits, that is up to k = 27 (5^27 < 2^64 <
        // 5^28); above that, the ternary makes each entry the correctly rounded value.
        Arrondir(v, mpfr_ui_pow_ui(v, 10, static_cast<unsigned long>(k), MPFR_RNDN));
    }
    // Kept for the life of the process.
    mpfr_t unites_[32];
    mpfr_t trente_deux_[16];
    mpfr_t cinq_cent_douze_[10];
};

const PuissancesDix& Puissances() {
    // Built once, on the first call, inside its own extended range so that 10^4608 is rounded with
    // the extended exponent bounds; the object is never deleted.
    static const PuissancesDix* p = [] {
        PlageEtendue plage;
        return new PuissancesDix;
    }();
    return *p;
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Passes over leading spaces (the space character only) and at most one
// sign; tells whether the sign was "-".
bool BlancsEtSigne(std::string_view t, std::size_t& i) {
    // Only ' ' is skipped; a tab or other blank is left in place, and the callers then refuse the
    // text.
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        return t[i++] == '-';
    return false;
}

} // namespace

// ---- Readers ---------------------------------------------------------------

std::string MessageRefusNombre(std::string_view texte) {
    std::string m = "'";
    m += texte;
    m += "' n'est pas une valeur en virgule flottante correcte";
    return m;
}

std::string MessageRefusEntier(std::string_view texte) {
    std::string m = "'";
    m += texte;
    m += "' n'est pas une valeur entière correcte";
    return m;
}

std::string TexteBoite(std::string_view message) {
    std::string t(message);
    // The comparison is on unsigned bytes, so letters and UTF-8 bytes (0x80 and up) get a period,
    // while a message ending in '.', '!' or ')' (0x2E, 0x21, 0x29) does not.
    if (!t.empty() && static_cast<unsigned char>(t.back()) > static_cast<unsigned char>('.'))
        t += '.';
    return t;
}

LectureNombre LireNombre(std::string_view t) {
    const LectureNombre refus{Issue::Refus, 0};
    const std::size_t n = t.size();
    std::size_t i = 0;

    // Syntax: spaces, a sign, digits with at most one ".", an exponent
    // whose digits are taken while its value is below 500, spaces, the end.
    const bool negatif = BlancsEtSigne(t, i);
    const std::size_t debutMantisse = i;
    while (i < n && EstChiffre(t[i]))
        ++i;
    const std::size_t finEntier = i;
    std::size_t debutFraction = i;
    std::size_t finFraction = i;
    if (i < n && t[i] == '.') {
        ++i;
        debutFraction = i;
        while (i < n && EstChiffre(t[i]))
            ++i;
        finFraction = i;
    }
    // Refuses only when neither a digit nor a point follows the sign.
    if (i == debutMantisse)
        return refus;
    long long exposant = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool exposantNegatif = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            exposantNegatif = t[i] == '-';
            ++i;
        }
        // A digit is taken only while the value so far is below 500, so |exposant| stays at most
        // 4999; a digit left over fails the end check below, so "1e5000" is refused while "1e499"
        // and "1e0000005" are read.
        while (i < n && EstChiffre(t[i]) && exposant < 500) {
            exposant = exposant * 10 + (t[i] - '0');
            ++i;
        }
        if (exposantNegatif)
            exposant = -exposant;
    }
    while (i < n && t[i] == ' ')
        ++i;
    if (i != n)
        return refus;

    // Value: the digits accumulated in the extended format, then scaled by
    // the power of ten in at most three factors.
    const PuissancesDix& p10 = Puissances();
    PlageEtendue plage;
    Ext m;
    // Multiplies by 10 and adds the digit, rounding after each step; an infinity (past about
    // 1.19e4932) makes the text refused rather than an overflow. Leading zeros leave m at zero.
    auto chiffre = [&](char c) {
        Arrondir(m.p(), mpfr_mul_ui(m.p(), m.p(), 10, MPFR_RNDN));
        if (mpfr_inf_p(m.p()))
            return false;
        Arrondir(m.p(), mpfr_add_ui(m.p(), m.p(), static_cast<unsigned long>(c - '0'), MPFR_RNDN));
        return !mpfr_inf_p(m.p());
    };
    for (std::size_t j = debutMantisse; j < finEntier; ++j)
        if (!chiffre(t[j]))
            return refus;
    for (std::size_t j = debutFraction; j < finFraction; ++j)
        if (!chiffre(t[j]))
            return refus;

    // Every fraction digit went into the integer m, so the scale drops by their count: "12.345e2"
    // gives m = 12345 and e = 2 - 3 = -1.
    const long long e = exposant - static_cast<long long>(finFraction - debutFraction);
    auto facteur = [&](mpfr_srcptr f, bool diviser) {
        if (diviser)
            Arrondir(m.p(), mpfr_div(m.p(), m.p(), f, MPFR_RNDN));
        else
            Arrondir(m.p(), mpfr_mul(m.p(), m.p(), f, MPFR_RNDN));
        return !mpfr_inf_p(m.p());
    };
    // A positive e is at most 4999, so the tables always reach it; an e of -5120 or below,
    // possible only with many fraction digits, makes the value zero; e = 0 leaves m untouched. k
    // splits as k % 32, 32 x ((k / 32) % 16) and 512 x (k / 512): 1234 = 18 + 192 + 1024.
    if (e > 0 || (e < 0 && -e < 5120)) {
        const bool diviser = e < 0;
        const long long k = diviser ? -e : e;
        // Applied even when k % 32 is 0, where 10^0 = 1 changes nothing; the factors are applied
        // in this order, each with its own rounding, and an infinity from any of them is a
        // refusal.
        if (!facteur(p10.unite(static_cast<int>(k % 32)), diviser))
            return refus;
        if ((k / 32) % 16 != 0 &&
            !facteur(p10.trenteDeux(static_cast<int>((k / 32) % 16)), diviser))
            return refus;
        if (k / 512 != 0 && !facteur(p10.cinqCentDouze(static_cast<int>(k / 512)), diviser))
            return refus;
    } else if (e < 0) {
        // The sign is still applied below, so a negative text gives -0.
        mpfr_set_zero(m.p(), 1);
    }
    if (negatif)
        mpfr_neg(m.p(), m.p(), MPFR_RNDN);

    // A value beyond the double range but inside the extended one, such as 1e400, becomes infinity
    // here and is reported as Debordement, not Refus; values below the double range round to a
    // subnormal or zero without failure.
    const double d = mpfr_get_d(m.p(), MPFR_RNDN);
    if (std::isinf(d))
        return {Issue::Debordement, 0};
    return {Issue::Valeur, d};
}

LectureEntier LireEntier(std::string_view t) {
    const LectureEntier refus{};
    const std::size_t n = t.size();
    std::size_t i = 0;
    const bool negatif = BlancsEtSigne(t, i);

    // The sign comes before any prefix; '$', 'x' or 'X' alone, or "0x"/"0X", start hexadecimal
    // digits.
    std::size_t debutHexa = std::string_view::npos;
    if (i < n && (t[i] == '$' || t[i] == 'x' || t[i] == 'X'))
        debutHexa = i + 1;
    else if (i + 1 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X'))
        debutHexa = i + 2;

    if (debutHexa != std::string_view::npos) {
        // A prefix with no digits after it is refused.
        if (debutHexa == n)
            return refus;
        std::uint64_t v = 0;
        for (std::size_t j = debutHexa; j < n; ++j) {
            const char c = t[j];
            int h;
            if (c >= '0' && c <= '9')
                h = c - '0';
            else if (c >= 'A' && c <= 'F')
                h = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                h = c - 'a' + 10;
            else
                return refus;
            v = v * 16 + static_cast<std::uint64_t>(h);
            // Checking after each digit keeps v below 2^36, so the 64-bit accumulator never wraps,
            // while any number of leading zeros passes.
            if (v > 0xFFFFFFFFu)
                return refus;
        }
        // The 32-bit pattern, negated modulo 2^32 for "-", as two's complement.
        std::uint32_t u = static_cast<std::uint32_t>(v);
        // "$FFFFFFFF" gives -1, "$80000000" gives -2147483648, and "-$1" gives 0xFFFFFFFF, also
        // -1.
        if (negatif)
            u = 0u - u;
        return {true, static_cast<std::int32_t>(u)};
    }

    // A sign with nothing after it is refused; trailing spaces are not skipped, so "12 " is
    // refused by the digit loop.
    if (i == n)
        return refus;
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        if (!EstChiffre(t[i]))
            return refus;
        v = v * 10 + static_cast<std::uint64_t>(t[i] - '0');
        // The limit 2^31 admits "-2147483648", whose negation modulo 2^32 is 0x80000000, the int32
        // minimum; the next check refuses 2^31 without a minus sign.
        if (v > 2147483648u)
            return refus;
    }
    if (!negatif && v > 2147483647u)
        return refus;
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    return {true, static_cast<std::int32_t>(negatif ? 0u - u : u)};
}

// ---- Calculation -----------------------------------------------------------

Resultat CalculerPension(const Donnees& d) {
    // The whole calculation runs in the extended range; a DebordementDouble from any EnDouble is
    // caught below.
    PlageEtendue plage;
    Resultat r;
    try {
        const Ext taux002 = Ext::Decimal("0.02");
        const Ext taux020 = Ext::Decimal("0.20");
        const Ext taux030 = Ext::Decimal("0.30");
        const Ext taux035 = Ext::Decimal("0.35");
        const Ext taux040 = Ext::Decimal("0.40");
        const Ext taux080 = Ext::Decimal("0.80");
        const Ext taux060 = Ext::Decimal("0.60");
        const Ext taux010 = Ext::Decimal("0.10");
        // 31000 + 2^-49: the tax at the top of the middle bracket as the
        // extended format holds it.
        Ext haut;
        // 31000 lies in [2^14, 2^15), where one unit in the last of 64 bits is 2^(15-64) = 2^-49,
        // so haut is 31000 plus one unit.
        mpfr_set_ui_2exp(haut.p(), 1, -49, MPFR_RNDN);
        Arrondir(haut.p(), mpfr_add_ui(haut.p(), haut.p(), 31000, MPFR_RNDN));
        // E wraps a double exactly; all roundings happen in the Ext operators and in EnDouble.
        auto E = [](double x) { return Ext(x); };

        // Each named quantity is stored through EnDouble, so later steps and comparisons start
        // from the double, not the extended value: NBA = 40 gives 100, which TxMax clamps to 80.
        r.TxReel = EnDouble(E(static_cast<double>(d.NBA)) * E(2.5));
        r.TxMax = r.TxReel > 80 ? 80 : r.TxReel;
        // Two extended roundings (product, quotient), then one to double: SMB5A = 30000 at 80
        // gives 24000.
        r.SalP = EnDouble(E(d.SMB5A) * E(r.TxMax) / E(100));
        r.RSS = r.SalP > 15000 ? EnDouble(taux002 * E(r.SalP)) : 0;
        const double B = EnDouble(E(r.SalP) - E(r.RSS));

        double T;
        // Each bracket of B has its own formula: B = 50000 gives (50000 - 30000) x 0.30 + 4000 =
        // 10000, up to the rounding of the extended 0.30.
        if (B <= 10000)
            T = 0;
        else if (B <= 30000)
            T = EnDouble((E(B) - E(10000)) * taux020);
        else if (B <= 120000)
            T = EnDouble((E(B) - E(30000)) * taux030 + E(4000));
        else
            T = EnDouble((E(B) - E(120000)) * taux035 + haut);

        // The allowance is 40% of the tax, bounded to [1000, 1500] in this order, then cancelled
        // when there is no tax: T = 5000 gives 2000, capped to 1500, leaving 3500.
        double A = EnDouble(taux040 * E(T));
        if (A < 1000)
            A = 1000;
        if (A > 1500)
            A = 1500;
        if (T == 0)
            A = 0;
        T = EnDouble(E(T) - E(A));

        // After the allowance, any tax for B up to 20000 is dropped.
        if (B <= 20000)
            T = 0;

        // The reduction rate depends on the bracket of B; above 40000 there is none and R stays 0,
        // and R is capped at 1000 before being taken off.
        const Ext* f = nullptr;
        if (B > 20000 && B <= 25000)
            f = &taux080;
        else if (B > 25000 && B <= 30000)
            f = &taux060;
        else if (B > 30000 && B <= 35000)
            f = &taux030;
        else if (B > 35000 && B <= 40000)
            f = &taux010;
        double R = f ? EnDouble(*f * E(T)) : 0;
        if (R > 1000)
            R = 1000;
        T = EnDouble(E(T) - E(R));
        r.RIRG = T;

        // The supplement applies only for SF exactly 1; any other value gives 0.
        r.MajC = d.SF == 1 ? 2500 : 0;
        // One chain in the extended format with one store at the end, so N0 can differ from the
        // same sum done on doubles.
        const double N0 = EnDouble(E(r.SalP) - E(r.RSS) - E(r.RIRG) + E(r.MajC));
        // The top-up to 15000 applies from 15 years on, at most 1500, with the remainder going to
        // CompDif: N0 = 13000 gives Rev12 = 1500 and CompDif = 500.
        if (d.NBA >= 15 && N0 < 15000) {
            r.Rev12 = EnDouble(E(15000) - E(N0));
            if (r.Rev12 > 1500) {
                r.Rev12 = 1500;
                r.CompDif = EnDouble(E(15000) - E(N0) - E(1500));
            }
        }
        // Same single-chain rule as N0; Rev12 and CompDif are still 0 when the top-up did not
        // apply.
        r.NetM = EnDouble(E(r.SalP) - E(r.RSS) - E(r.RIRG) + E(r.MajC) + E(r.Rev12) + E(r.CompDif));

        if (d.AllFam == 1) {
            // The true value, which 32-bit arithmetic would wrap around for
            // counts of several million children.
            const long long n = d.NbrEnf;
            // n = 7 gives (7 - 5) x 300 + 3000 = 3600; n = 3 gives 1800.
            r.AllocFam = static_cast<double>(n <= 5 ? n * 600 : (n - 5) * 300 + 3000);
        }
        r.NetMAF = EnDouble(E(r.NetM) + E(r.AllocFam));
    } catch (const DebordementDouble&) {
        // On overflow the caller gets only the flag; quantities computed before it are discarded.
        r = Resultat{};
        r.debordement = true;
    }
    return r;
}

// ---- Number texts ----------------------------------------------------------

namespace {

// The exact decimal value of |x| (finite, non-zero): |x| = 0.chiffres x
// 10^exposant, without trailing zeros.
void DecimalExact(double x, std::string& chiffres, int& exposant) {
    int e2 = 0;
    const double f = std::frexp(std::fabs(x), &e2); // |x| = f x 2^e2, 1/2 <= f < 1
    // The product by 2^53 is an integer, subnormals included, since a double carries at most 53
    // significant bits.
    const auto mantisse = static_cast<unsigned long>(std::ldexp(f, 53));
    const int e = e2 - 53; // |x| = mantisse x 2^e exactly
    mpz_t z;
    mpz_init_set_ui(z, mantisse);
    int puissanceDix = 0;
    if (e >= 0) {
        mpz_mul_2exp(z, z, static_cast<mp_bitcnt_t>(e));
    } else {
        // mantisse x 2^e = mantisse x 5^-e x 10^e
        mpz_t cinq;
        mpz_init(cinq);
        mpz_ui_pow_ui(cinq, 5, static_cast<unsigned long>(-e));
        mpz_mul(z, z, cinq);
        mpz_clear(cinq);
        puissanceDix = e;
    }
    // mpz_sizeinbase may exceed the true digit count by one; the +2 leaves room for that and the
    // terminator, and the next resize trims to what mpz_get_str wrote.
    chiffres.resize(mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(chiffres.data(), 10, z);
    chiffres.resize(std::char_traits<char>::length(chiffres.c_str()));
    mpz_clear(z);
    // x = 0.5: mantisse = 2^52, e = -53, z = 2^52 x 5^53 = 5 x 10^52 with 53 digits, so exposant =
    // 53 - 53 = 0 and chiffres = "5", that is 0.5 x 10^0.
    exposant = static_cast<int>(chiffres.size()) + puissanceDix;
    while (!chiffres.empty() && chiffres.back() == '0')
        chiffres.pop_back();
}

// Adds one unit to the last digit, carrying to the left. False when every
// digit was 9 (the digits are then all 0).
bool AjouterUnite(std::string& c) {
    // "199" becomes "200"; "99" becomes "00" and returns false, which the callers turn into "1"
    // with a higher exponent.
    for (std::size_t i = c.size(); i-- > 0;) {
        if (c[i] != '9') {
            ++c[i];
            return true;
        }
        c[i] = '0';
    }
    return false;
}

} // namespace

Forme VersFormeDecimale(double x, int precision, int decimales) {
    Forme zero;
    // Both zeros give the empty form, so -0 loses its sign.
    if (x == 0)
        return zero;
    std::string c;
    int E = 0;
    DecimalExact(x, c, E);

    // First stage: 18 significant digits, to nearest, ties to even.
    if (c.size() > 18) {
        // c[18] is the 19th digit; only a "5" with nothing after it is a tie (trailing zeros were
        // stripped), and the tie goes to an even 18th digit.
        bool monter;
        if (c[18] > '5')
            monter = true;
        else if (c[18] < '5')
            monter = false;
        else
            monter = c.find_first_not_of('0', 19) != std::string::npos || (c[17] - '0') % 2 == 1;
        c.resize(18);
        if (monter && !AjouterUnite(c)) {
            // All 18 digits were 9: 0.99…9 x 10^E rounds to 0.1 x 10^(E+1).
            c = "1";
            ++E;
        }
    }
    // Padding to 18 digits lets the second stage index c[k] for any k below 18.
    c.resize(18, '0');

    // Second stage: half away from zero at k digits.
    long k = decimales == SansLimite ? std::numeric_limits<long>::max()
                                     : static_cast<long>(E) + decimales;
    if (k < 0)
        return zero;
    if (k > precision)
        k = precision;
    if (k < 18) {
        // Only the digit after the cut decides, the 18 digits being already fixed: 0.006 at two
        // decimals has E = -2 and k = 0, and the empty string rounds up to "1" with E = -1, that
        // is 0.01, while 0.004 gives the empty form.
        const bool monter = c[static_cast<std::size_t>(k)] >= '5';
        c.resize(static_cast<std::size_t>(k));
        if (monter && !AjouterUnite(c)) {
            c = "1";
            ++E;
        }
    }
    while (!c.empty() && c.back() == '0')
        c.pop_back();
    // When rounding drops every digit, the result is zero whatever the sign.
    if (c.empty())
        return zero;
    Forme f;
    f.exposant = E;
    f.negatif = x < 0;
    f.chiffres = std::move(c);
    return f;
}

std::string TexteGeneral(double x) {
    const Forme f = VersFormeDecimale(x, 15, SansLimite);
    if (f.chiffres.empty())
        return "0";
    const std::string& c = f.chiffres;
    const int E = f.exposant;
    const auto nc = static_cast<int>(c.size());
    std::string s = f.negatif ? "-" : "";
    // The form 0.c x 10^E prints as c0.c1c2…E(E-1): 1.5e20 has c = "15", E = 21 and prints 1.5E20;
    // 0.0001 (E = -3) stays positional while 0.00001 (E = -4) prints 1E-5.
    if (E > 15 || E < -3) {
        s += c[0];
        if (nc > 1) {
            s += '.';
            s.append(c, 1);
        }
        s += 'E';
        if (E - 1 < 0)
            s += '-';
        s += std::to_string(std::abs(E - 1));
    } else if (E > 0) {
        // 1200 has c = "12" and E = 4, so two zeros fill the missing places.
        if (nc <= E) {
            s += c;
            s.append(static_cast<std::size_t>(E - nc), '0');
        } else {
            s.append(c, 0, static_cast<std::size_t>(E));
            s += '.';
            s.append(c, static_cast<std::size_t>(E));
        }
    } else {
        // 0.05 has c = "5" and E = -1: "0.", one zero, then the digits.
        s += "0.";
        s.append(static_cast<std::size_t>(-E), '0');
        s += c;
    }
    return s;
}

std::string FormatMontant(double x) {
    if (x == 0)
        return "0.00";
    // Rounded to two decimals within 18 significant digits; more than 18 integer digits fall back
    // to TexteGeneral.
    const Forme f = VersFormeDecimale(x, 18, 2);
    std::string s;
    if (f.exposant > 18) {
        s = TexteGeneral(x);
    } else if (!f.chiffres.empty()) {
        const std::string& c = f.chiffres;
        const int E = f.exposant;
        const auto nc = static_cast<int>(c.size());
        if (f.negatif)
            s += '-';
        const int avant = std::max(E, 0); // digits before the point
        // 1234.5 (c = "12345", E = 4) gives "1234.5"; 0.05 (E = -1) gives ".05", with no digit
        // before the point.
        if (E > 0) {
            s.append(c, 0, static_cast<std::size_t>(std::min(E, nc)));
            if (nc < E)
                s.append(static_cast<std::size_t>(E - nc), '0');
        }
        if (nc > avant) {
            s += '.';
            if (E < 0)
                s.append(static_cast<std::size_t>(-E), '0');
            s.append(c, static_cast<std::size_t>(avant));
        }
    }
    // Completion to two decimals, on the first ".".
    const std::size_t point = s.find('.');
    if (point == std::string::npos)
        s += ".00";
    else if (s.size() - point - 1 == 1)
        s += '0';
    return s;
}

std::string FormatTaux(double x) {
    return TexteGeneral(x) + "%";
}

// ---- The road of one calculation -------------------------------------------

Deroulement Derouler(std::string_view smb5a, std::string_view nba, std::string_view sf,
                     std::string_view allFam, std::string_view nbrEnf, bool nbaChoisi) {
    Deroulement r;
    // The salary is read first; its refusal or overflow stops before the years check and writes no
    // field.
    const LectureNombre salaire = LireNombre(smb5a);
    if (salaire.issue == Issue::Refus) {
        r.erreur = TexteBoite(MessageRefusNombre(smb5a));
        return r;
    }
    if (salaire.issue == Issue::Debordement) {
        r.erreur = TexteBoite(MessageDebordement);
        return r;
    }
    // Missing years stop without an error text, before any integer field is read.
    if (!nbaChoisi) {
        r.anneesManquantes = true;
        return r;
    }
    Donnees d;
    d.SMB5A = salaire.valeur;
    // NBA, SF and AllFam are read in this order; the first refused text is quoted in the error,
    // and the later ones are not read.
    for (const auto& [texte, champ] :
         {std::pair{nba, &d.NBA}, std::pair{sf, &d.SF}, std::pair{allFam, &d.AllFam}}) {
        const LectureEntier e = LireEntier(texte);
        if (!e.accepte) {
            r.erreur = TexteBoite(MessageRefusEntier(texte));
            return r;
        }
        *champ = e.valeur;
    }
    // The children count is read only with the allowance; its refusal shows
    // after the nine other fields.
    bool enfantsRefuses = false;
    // With AllFam other than 1, the children text is ignored and NbrEnf stays 0; a refused count
    // enters the calculation as 0.
    if (d.AllFam == 1) {
        const LectureEntier e = LireEntier(nbrEnf);
        enfantsRefuses = !e.accepte;
        d.NbrEnf = e.accepte ? e.valeur : 0;
    }
    r.donnees = d;
    r.resultat = CalculerPension(d);
    r.calcule = true;
    // An overflow is reported before a refused children count and leaves nbEcrits at 0, even
    // though calcule is set.
    if (r.resultat.debordement) {
        r.erreur = TexteBoite(MessageDebordement);
        return r;
    }
    // Here the calculation has run in full with a count of 0, yet only nine fields are reported as
    // written.
    if (enfantsRefuses) {
        r.nbEcrits = 9;
        r.erreur = TexteBoite(MessageRefusEntier(nbrEnf));
        return r;
    }
    r.nbEcrits = 10;
    return r;
}

} // namespace temoin
