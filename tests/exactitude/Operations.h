// Random operations of the extended format, the same on every platform: the
// operands and the operation come from a 64-bit generator of our own (never
// from the standard library's distributions, which differ between
// libraries), so that a seed gives the same sequence on x86-64, arm64 and
// Windows, and the digest of the results can be compared across them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "Bits.h"
#include "BaremeEtendu.h"
#include "ConstantesEtendues.h"
#include "Erreurs.h"
#include "Etendu.h"
#include "EtenduLogiciel.h"

namespace pension::exactitude {

// splitmix64.
class Generateur {
public:
    explicit Generateur(std::uint64_t graine) : etat_(graine) {}
    std::uint64_t operator()() {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n).
    std::uint64_t sous(std::uint64_t n) { return (*this)() % n; }

private:
    std::uint64_t etat_;
};

// The operations of the calculation and the reader; a division goes through
// Diviser, as theirs do, and `Oppose` is the reader's change of sign.
enum class Operation : std::uint8_t {
    Addition,
    Soustraction,
    Multiplication,
    Division,
    Oppose,
    Nombre
};

inline const char* NomOperation(Operation o) {
    switch (o) {
    case Operation::Addition:
        return "+";
    case Operation::Soustraction:
        return "-";
    case Operation::Multiplication:
        return "*";
    case Operation::Division:
        return "/";
    case Operation::Oppose:
        return "opposé de";
    default:
        return "?";
    }
}

// How an operand is made. Each kind aims at a part of the format where a
// backend could go wrong.
enum class Sorte : std::uint8_t {
    Montant,            // an amount with cents, as the calculation stores them
    Constante,          // a rate, a power of ten, a whole number of the calculation
    DoubleQuelconque,   // any double: subnormals, infinities, NaNs included
    EtenduQuelconque,   // any extended value of the whole exponent range
    BornesEtendu,       // next to the largest extended value and the subnormals
    BornesDouble,       // next to the largest double and the subnormal doubles
    PeuDeBits,          // short significands: products and sums land on ties
    PresDuDemi,         // next to half a unit of the other operand: ties again
    DemiDouble,         // one step from a tie when rounded to double
    Entier,             // a 32-bit or 64-bit integer
    Encodage,           // any 80 bits: those the unit does not support included
    PasUnNombre,        // a NaN, often with the other operand's significand
    Nombre
};

inline const char* NomSorte(Sorte s) {
    static const char* const noms[] = {
        "montant",       "constante",     "double quelconque", "étendu quelconque",
        "bornes étendu", "bornes double", "peu de bits",       "près du demi",
        "demi double",   "entier",        "encodage",          "pas un nombre"};
    return noms[static_cast<int>(s)];
}

inline BitsEtendu Normal(bool neg, std::uint64_t sig, std::int32_t champ) {
    return {sig | (1ull << 63), static_cast<std::uint16_t>((neg ? 0x8000 : 0) | champ)};
}

// A valid encoding of the x87 unit: normal (top bit set, exponent field 1 to
// 0x7FFE), subnormal or zero (field 0, top bit clear), infinity or NaN.
inline BitsEtendu Valide(bool neg, std::uint64_t sig, std::int32_t champ) {
    const std::uint16_t signe = neg ? 0x8000 : 0;
    if (champ <= 0)
        return {sig & ~(1ull << 63), signe};
    if (champ >= 0x7FFF)
        return {sig | (1ull << 63), static_cast<std::uint16_t>(signe | 0x7FFF)};
    return Normal(neg, sig, champ);
}

inline BitsEtendu BitsDeDouble(double d) {
    return EtenduLogiciel(d).bits();
}

inline BitsEtendu Operande(Generateur& g, Sorte sorte, const BitsEtendu& autre) {
    const bool neg = g() & 1;
    switch (sorte) {
    case Sorte::Montant: {
        const double montant = static_cast<double>(g.sous(4'000'000'000ull)) / 100.0;
        return BitsDeDouble(neg && g.sous(8) == 0 ? -montant : montant);
    }
    case Sorte::Constante: {
        using K = ConstantesEtendues<EtenduLogiciel>;
        using R = ConstantesBareme<EtenduLogiciel, Bareme>;
        const EtenduLogiciel constantes[] = {
            R::SecuriteSociale, R::TauxTranches[1], R::TauxTranches[2], R::TauxTranches[3],
            R::AbattementGeneral, R::TauxBandes[0], R::TauxBandes[1], R::TauxBandes[3],
            R::BasesTranches[3],
            K::Puissances1[g.sous(32)], K::Puissances32[g.sous(16)], K::Puissances512[g.sous(10)],
            EtenduLogiciel(100.0), EtenduLogiciel(15000.0), EtenduLogiciel(2.5),
            EtenduLogiciel(10), EtenduLogiciel(static_cast<std::int32_t>(g.sous(10)))};
        return constantes[g.sous(std::size(constantes))].bits();
    }
    case Sorte::DoubleQuelconque:
        return BitsDeDouble(CopieBits<double>(g()));
    case Sorte::EtenduQuelconque: {
        // One draw a statement: the order of a call's arguments is left to
        // the compiler, and the sequence must be the same everywhere.
        const std::uint64_t sig = g();
        return Valide(neg, sig, static_cast<std::int32_t>(g.sous(0x8000)));
    }
    case Sorte::BornesEtendu: {
        const std::int32_t champ = g() & 1 ? static_cast<std::int32_t>(g.sous(70))
                                           : 0x7FFE - static_cast<std::int32_t>(g.sous(70));
        std::uint64_t sig = g();
        if (g.sous(4) == 0) // all ones or a lone bit: the carries and the last places
            sig = g() & 1 ? ~0ull : 1ull << g.sous(64);
        return Valide(neg, sig, champ);
    }
    case Sorte::BornesDouble: {
        // Around the largest double (2^1024) and through the subnormal
        // doubles down below the smallest one (2^-1074).
        const std::int32_t champ = g() & 1 ? 16383 + 1023 - static_cast<std::int32_t>(g.sous(3))
                                           : 16383 - 1022 - static_cast<std::int32_t>(g.sous(60));
        std::uint64_t sig = g();
        if (g.sous(4) == 0)
            sig = ~0ull << g.sous(64);
        return Normal(neg, sig, champ);
    }
    case Sorte::PeuDeBits: {
        const unsigned bits = 1 + static_cast<unsigned>(g.sous(40));
        const std::uint64_t sig = (g() | 1ull << 63) & (~0ull << (64 - bits));
        return Normal(neg, sig, 16383 - 40 + static_cast<std::int32_t>(g.sous(80)));
    }
    case Sorte::PresDuDemi: {
        // An operand 63 to 66 binary places below the other: its top bit
        // falls on the rounding place of the sum, with a few bits or none
        // after it.
        const std::int32_t champAutre = autre.signeExposant & 0x7FFF;
        const std::int32_t champ = champAutre - 63 - static_cast<std::int32_t>(g.sous(4));
        std::uint64_t sig = 1ull << 63;
        if (g() & 1)
            sig |= g() >> g.sous(64);
        if (champ < 1 || champAutre == 0x7FFF)
            return Valide(neg, g(), 16383);
        return Normal(neg, sig, champ);
    }
    case Sorte::DemiDouble: {
        // The 11 bits that rounding to double drops: half, or one step from it.
        static constexpr std::uint64_t bas[] = {0x400, 0x3FF, 0x401, 0, 0x7FF, 0x001};
        std::uint64_t sig = g() & ~0x7FFull;
        sig |= bas[g.sous(std::size(bas))];
        const std::int32_t champ = g() & 1 ? 16383 - 1074 + static_cast<std::int32_t>(g.sous(80))
                                           : 16383 - 300 + static_cast<std::int32_t>(g.sous(600));
        return Normal(neg, sig, champ);
    }
    case Sorte::Encodage: {
        // The significand zero, with its top bit clear, with it set, or that
        // bit alone or with the next one; the exponent field 0, 0x7FFF, next
        // to either, or anywhere: every class of encoding, the pseudo-zeros,
        // unnormals, pseudo-denormals, pseudo-infinities and pseudo-NaNs
        // among them.
        std::uint64_t sig = g();
        switch (g.sous(4)) {
        case 0:
            sig = 0;
            break;
        case 1:
            sig >>= 1 + g.sous(63);
            break;
        case 2:
            sig |= 1ull << 63;
            break;
        default:
            sig = (1ull << 63) | (g() & 1ull << 62);
            break;
        }
        std::int32_t champ = static_cast<std::int32_t>(g.sous(0x8000));
        switch (g.sous(4)) {
        case 0:
            champ = 0;
            break;
        case 1:
            champ = 0x7FFF;
            break;
        case 2:
            champ = g() & 1 ? static_cast<std::int32_t>(g.sous(3))
                            : 0x7FFF - static_cast<std::int32_t>(g.sous(3));
            break;
        default:
            break;
        }
        return {sig, static_cast<std::uint16_t>((neg ? 0x8000 : 0) | champ)};
    }
    case Sorte::PasUnNombre: {
        // Quiet or signalling, of either sign. Half the time the other
        // operand's significand, or the same with the quiet bit turned
        // over: of two NaNs the unit keeps the larger significand, and of
        // two equal ones the positive.
        std::uint64_t sig = g() | 1ull << 63;
        if (g() & 1)
            sig = (autre.significande | 1ull << 63) ^ (g.sous(4) == 0 ? 1ull << 62 : 0);
        if ((sig << 1) == 0)
            sig |= 1; // not the infinity
        return {sig, static_cast<std::uint16_t>((neg ? 0x8000 : 0) | 0x7FFF)};
    }
    case Sorte::Entier:
    default:
        if (g() & 1)
            return EtenduLogiciel(static_cast<std::int32_t>(static_cast<std::uint32_t>(g())))
                .bits();
        return EtenduLogiciel::entier(g() >> g.sous(64)).bits();
    }
}

struct Cas {
    Operation operation;
    Sorte sorteA, sorteB;
    BitsEtendu a, b;
};

inline Cas Tirer(Generateur& g) {
    Cas c;
    c.operation = static_cast<Operation>(g.sous(static_cast<int>(Operation::Nombre)));
    c.sorteA = static_cast<Sorte>(g.sous(static_cast<int>(Sorte::Nombre)));
    c.sorteB = static_cast<Sorte>(g.sous(static_cast<int>(Sorte::Nombre)));
    if (c.sorteA == Sorte::PresDuDemi)
        c.sorteA = Sorte::PeuDeBits;
    c.a = Operande(g, c.sorteA, {});
    c.b = Operande(g, c.sorteB, c.a);
    return c;
}

// The result of one case in one backend, every way the program looks at a
// value: its bits (a NaN with its sign and payload), its rounding to double,
// its store (the double, or the failure), what the comparisons find; or the
// failure of the division.
struct Resultat {
    BitsEtendu etendu;
    std::uint64_t versDouble = 0;
    std::uint64_t enDouble = 0;
    char echec = 0;           // division: 'Z' by zero, 'I' invalid (0/0, NaN/0)
    char echecStockage = 0;   // store: 'O' overflow, 'I' invalid
    std::uint8_t classes = 0; // 1 zero, 2 infinity, 4 NaN
    friend bool operator==(const Resultat&, const Resultat&) = default;
};

// A value as the program finds it.
template <class E>
Resultat Constater(const E& r) {
    Resultat res;
    res.etendu = r.bits();
    res.versDouble = CopieBits<std::uint64_t>(r.versDouble());
    try {
        res.enDouble = CopieBits<std::uint64_t>(r.enDouble());
    } catch (const EOverflow&) {
        res.echecStockage = 'O';
    } catch (const EInvalidOp&) {
        res.echecStockage = 'I';
    }
    res.classes =
        static_cast<std::uint8_t>(r.estNul() | r.estInfini() << 1 | r.estPasUnNombre() << 2);
    return res;
}

template <class E>
Resultat Calculer(const Cas& c) {
    const E a = E::depuisBits(c.a), b = E::depuisBits(c.b);
    E r;
    switch (c.operation) {
    case Operation::Addition:
        r = a + b;
        break;
    case Operation::Soustraction:
        r = a - b;
        break;
    case Operation::Multiplication:
        r = a * b;
        break;
    case Operation::Division:
        try {
            r = Diviser(a, b);
        } catch (const EZeroDivide&) {
            Resultat z;
            z.echec = 'Z';
            return z;
        } catch (const EInvalidOp&) {
            Resultat z;
            z.echec = 'I';
            return z;
        }
        break;
    default:
        r = -a;
        break;
    }
    return Constater(r);
}

// What MPFR can witness: values, not encodings. A NaN, or an encoding that
// the unit does not support, is one NaN; a pseudo-denormal, the normal
// encoding of its value.
inline BitsEtendu Valeur(BitsEtendu b) {
    const std::int32_t champ = b.signeExposant & 0x7FFF;
    const bool haut = b.significande >> 63;
    if ((champ == 0x7FFF && (b.significande << 1) != 0) || (champ != 0 && !haut))
        return {0xC000000000000000ull, 0xFFFF};
    if (champ == 0 && haut)
        return {b.significande, static_cast<std::uint16_t>(b.signeExposant | 1)};
    return b;
}

inline std::uint64_t Valeur(std::uint64_t d) {
    if ((d & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (d & 0xFFFFFFFFFFFFFull) != 0)
        return 0xFFF8000000000000ull;
    return d;
}

inline Resultat Valeur(Resultat r) {
    r.etendu = Valeur(r.etendu);
    r.versDouble = Valeur(r.versDouble);
    return r;
}

// FNV-1a over the results.
class Empreinte {
public:
    void ajouter(const Resultat& r) {
        melanger(r.etendu.significande);
        melanger(r.etendu.signeExposant);
        melanger(r.versDouble);
        melanger(r.enDouble);
        melanger(static_cast<std::uint64_t>(r.echec) |
                 static_cast<std::uint64_t>(r.echecStockage) << 8 |
                 static_cast<std::uint64_t>(r.classes) << 16);
    }
    std::uint64_t valeur() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
    void melanger(std::uint64_t x) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (x >> (8 * i)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
    }
};

inline std::string Hex(std::uint64_t x, int chiffres = 16) {
    static const char* const c = "0123456789abcdef";
    std::string s(static_cast<std::size_t>(chiffres), '0');
    for (int i = chiffres - 1; i >= 0; --i, x >>= 4)
        s[static_cast<std::size_t>(i)] = c[x & 15];
    return s;
}

inline std::string Texte(const BitsEtendu& b) {
    return Hex(b.signeExposant, 4) + ":" + Hex(b.significande);
}

inline std::string Texte(const Resultat& r) {
    if (r.echec)
        return std::string("échec ") + r.echec;
    std::string t = Texte(r.etendu) + " double " + Hex(r.versDouble) + " stocké ";
    t += r.echecStockage ? std::string("échec ") + r.echecStockage : Hex(r.enDouble);
    return t + " classes " + std::to_string(r.classes);
}

} // namespace pension::exactitude
