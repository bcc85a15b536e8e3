// The 80-bit extended format computed in software with 64-bit integers, for
// the processors whose long double is something else (the 128-bit quad
// format of arm64 and WebAssembly, the plain double of MSVC). Same values as
// the x87 unit, bit for bit: sign, 64-bit significand, exponents from -16382
// to 16383 with the subnormals below, every operation rounded to nearest with
// ties to even; rounding to double rounds that extended value once more, to
// the double's 53 bits (or fewer among the subnormal doubles).
//
// The value is kept unpacked: a significand whose top bit is set and the
// exponent of that top bit, also for the extended subnormals, which are told
// apart by their exponent alone.
//
// Every 80-bit encoding reads as the unit reads it (depuisBits). Two kinds
// are kept as they were read until an operation or a store meets them, as the
// unit keeps them in its registers: a pseudo-denormal (exponent field 0, top
// bit set), which counts for its value; and an encoding the unit does not
// support (a non-zero exponent field with the top bit clear: pseudo-zeros,
// unnormals, pseudo-infinities, pseudo-NaNs), with which every operation and
// every store is invalid. A NaN keeps its payload: an operation gives its NaN
// operand quieted, of two NaNs the one with the larger significand (the
// positive one when both have the same); the rounding to double keeps the
// top of the payload and quiets it.
#pragma once

#include <bit>
#include <cstdint>

#include "Bits.h"
#include "Erreurs.h"
#include "Mots128.h"

// The operations are small and on the calculation's path: always inlined.
#if defined(__GNUC__)
#define CALCUL_PENSION_EN_LIGNE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define CALCUL_PENSION_EN_LIGNE __forceinline
#else
#define CALCUL_PENSION_EN_LIGNE inline
#endif

// The rare cases, out of the way of the common ones: never inlined.
#if defined(__GNUC__)
#define CALCUL_PENSION_HORS_LIGNE [[gnu::noinline, gnu::cold]]
#elif defined(_MSC_VER)
#define CALCUL_PENSION_HORS_LIGNE __declspec(noinline)
#else
#define CALCUL_PENSION_HORS_LIGNE
#endif

namespace pension {

// The bits of an extended value in the x87 layout: the explicit 64-bit
// significand, then the sign and the 15-bit biased exponent.
struct BitsEtendu {
    std::uint64_t significande = 0;
    std::uint16_t signeExposant = 0;
    friend constexpr bool operator==(const BitsEtendu&, const BitsEtendu&) = default;
};

template <bool Portable>
class EtenduLogicielT {
public:
    static constexpr std::int32_t ExposantMin = -16382;    // smallest normal
    static constexpr std::int32_t ExposantMax = 16383;
    static constexpr std::int32_t ExposantQuantum = -16445; // smallest subnormal

    constexpr EtenduLogicielT() = default;

    CALCUL_PENSION_EN_LIGNE constexpr EtenduLogicielT(double d) {
        const std::uint64_t b = CopieBits<std::uint64_t>(d);
        const std::uint32_t champ = static_cast<std::uint32_t>(b >> 52) & 0x7FF;
        if (champ - 1 < 0x7FE) [[likely]] { // a normal double: its 53 bits, on top
            sig_ = (b << 11) | Bit63;
            exp_ = static_cast<std::int32_t>(champ) - 1023;
            neg_ = b >> 63;
            classe_ = Fini;
        } else {
            *this = depuisDoubleHorsNormes(b);
        }
    }

    constexpr EtenduLogicielT(std::int32_t i) {
        if (i != 0) {
            const std::uint64_t m = i < 0 ? 0ull - static_cast<std::uint64_t>(i)
                                          : static_cast<std::uint64_t>(i);
            *this = depuisEntier(i < 0, m, 0);
        }
    }

    // An unsigned 64-bit integer, exactly: it fits the significand.
    static constexpr EtenduLogicielT entier(std::uint64_t n) {
        return n == 0 ? EtenduLogicielT() : depuisEntier(false, n, 0);
    }

    // significande x 2^(exposant - 63), for a significand whose top bit is
    // set and an exponent of the normal range: how the constants are given.
    static constexpr EtenduLogicielT parties(std::uint64_t significande, std::int32_t exposant) {
        EtenduLogicielT e;
        e.classe_ = Fini;
        e.sig_ = significande;
        e.exp_ = exposant;
        return e;
    }

    friend constexpr EtenduLogicielT operator-(EtenduLogicielT a) {
        a.neg_ = !a.neg_;
        return a;
    }

    CALCUL_PENSION_EN_LIGNE friend constexpr EtenduLogicielT operator+(const EtenduLogicielT& a, const EtenduLogicielT& b) {
        return somme(a, b, b.neg_);
    }
    CALCUL_PENSION_EN_LIGNE friend constexpr EtenduLogicielT operator-(const EtenduLogicielT& a, const EtenduLogicielT& b) {
        return somme(a, b, !b.neg_);
    }

    CALCUL_PENSION_EN_LIGNE friend constexpr EtenduLogicielT operator*(const EtenduLogicielT& a, const EtenduLogicielT& b) {
        const bool neg = a.neg_ != b.neg_;
        if ((a.classe_ | b.classe_) != Fini) [[unlikely]] {
            if ((a.classe_ | b.classe_) != Zero) // not just zeros and finite values
                return produitSpecial(a, b);
            return zero(neg);
        }
        const mots128::Mot128 p = mots128::Produit<Portable>(a.sig_, b.sig_);
        // The product of two significands in [2^63, 2^64) has its top bit
        // at place 127 or 126: in the second case, one place left.
        const std::uint32_t n = static_cast<std::uint32_t>(p.haut >> 63) ^ 1;
        const std::uint64_t haut = p.haut << n | ((p.bas >> 63) & n);
        const std::uint64_t bas = p.bas << n;
        return arrondir(neg, a.exp_ + b.exp_ + 1 - static_cast<std::int32_t>(n), haut, bas);
    }

    // The caller has made sure the divisor is not zero.
    CALCUL_PENSION_EN_LIGNE friend constexpr EtenduLogicielT operator/(const EtenduLogicielT& a, const EtenduLogicielT& b) {
        const bool neg = a.neg_ != b.neg_;
        if ((a.classe_ | b.classe_) != Fini) [[unlikely]] {
            if ((a.classe_ | b.classe_) & TelsQueLus)
                return telsQueLus<'/'>(a, b, false);
            if (a.classe_ == PasUnNombre || b.classe_ == PasUnNombre)
                return pasUnNombre(a, b);
            if (a.classe_ == Infini)
                return b.classe_ == Infini ? indefini() : infini(neg);
            if (b.classe_ == Infini || a.classe_ == Zero)
                return b.classe_ == Zero ? indefini() : zero(neg);
            return infini(neg); // finite / 0
        }
        // The quotient of the significands, 64 bits with its top bit set:
        // (a << 63) / b when a >= b, (a << 64) / b otherwise.
        std::int32_t e = a.exp_ - b.exp_;
        std::uint64_t haut = a.sig_, bas = 0;
        if (a.sig_ >= b.sig_) {
            bas = haut << 63;
            haut >>= 1;
        } else {
            --e;
        }
        std::uint64_t reste = 0;
        const std::uint64_t q = mots128::Quotient<Portable>(haut, bas, b.sig_, reste);
        // Below the quotient, only where the remainder stands against half
        // the divisor matters: more than half, half, less, or nothing.
        std::uint64_t fraction = 0;
        if (reste != 0) {
            const std::uint64_t complement = b.sig_ - reste;
            fraction = reste > complement ? Bit63 | 1 : reste == complement ? Bit63 : 1;
        }
        return arrondir(neg, e, q, fraction);
    }

    // Rounding to double, to nearest with ties to even; an infinity beyond
    // the double range. A NaN keeps its sign and the top 52 bits of its
    // significand after the explicit one (the quiet bit and the payload's
    // top 51), quieted; an encoding the unit does not support gives the
    // default NaN.
    constexpr double versDouble() const {
        const std::uint64_t signe = static_cast<std::uint64_t>(neg_) << 63;
        switch (classe_) {
        case Zero:
            return CopieBits<double>(signe);
        case Infini:
            return CopieBits<double>(signe | 0x7FF0000000000000ull);
        case PasUnNombre:
            return CopieBits<double>(signe | 0x7FF8000000000000ull | ((sig_ << 1) >> 12));
        case Invalide:
            return CopieBits<double>(0xFFF8000000000000ull);
        default: // finite, pseudo-denormal included
            break;
        }
        std::int32_t e = exp_;
        if (e >= -1022) {
            std::uint64_t q = sig_ >> 11;
            const std::uint64_t reste = sig_ & 0x7FF;
            if (reste > 0x400 || (reste == 0x400 && (q & 1)))
                ++q;
            if (q >> 53) {
                q >>= 1;
                ++e;
            }
            if (e > 1023)
                return CopieBits<double>(signe | 0x7FF0000000000000ull);
            return CopieBits<double>(signe | static_cast<std::uint64_t>(e + 1023) << 52 |
                                         (q & ((1ull << 52) - 1)));
        }
        // Subnormal double: a whole number of 2^-1074, at most 2^52 (which
        // is the smallest normal double, encoded the same way).
        return CopieBits<double>(signe | arrondirEntier(sig_, 0, 11 + (-1022 - e)));
    }

    // The rounding to double of a quantity that is stored: an infinity is
    // the overflow failure, a NaN an invalid operation.
    CALCUL_PENSION_EN_LIGNE double enDouble() const {
        if (classe_ == Fini && exp_ >= -1022 && exp_ <= 1023) [[likely]] {
            // A normal double: 53 bits kept, rounded on the 11 dropped. The
            // significand's top bit adds one to the exponent field, and so
            // does a carry out of the significand: (e + 1022) << 52 + q.
            const std::uint64_t q = sig_ >> 11;
            const std::uint64_t haut = q + (((sig_ & 0x7FF) + (q & 1)) > 0x400);
            const std::uint64_t b = (static_cast<std::uint64_t>(neg_) << 63) +
                                    (static_cast<std::uint64_t>(exp_ + 1022) << 52) + haut;
            if ((b & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) [[unlikely]]
                echecStockage(Infini);
            return CopieBits<double>(b);
        }
        return enDoubleHorsNormes();
    }

    // As the unit's comparisons find them: an encoding the unit does not
    // support is unordered, like a NaN.
    constexpr bool estNul() const { return classe_ == Zero; }
    constexpr bool estInfini() const { return classe_ == Infini; }
    constexpr bool estPasUnNombre() const { return classe_ >= PasUnNombre; }

    // The x87 layout of the value, as the unit stores it: a NaN with its
    // sign and payload, an encoding kept as it was read just as it was.
    constexpr BitsEtendu bits() const {
        const std::uint16_t signe = neg_ ? 0x8000 : 0;
        switch (classe_) {
        case Zero:
            return {0, signe};
        case Infini:
        case PasUnNombre:
            return {sig_, static_cast<std::uint16_t>(signe | 0x7FFF)};
        case Invalide:
            return {sig_, static_cast<std::uint16_t>(signe | exp_)};
        case PseudoSousNormal:
            return {sig_, signe};
        default:
            break;
        }
        if (exp_ >= ExposantMin)
            return {sig_, static_cast<std::uint16_t>(signe | (exp_ + 16383))};
        return {sig_ >> (ExposantMin - exp_), signe};
    }

    // Any encoding, as the unit loads it.
    static constexpr EtenduLogicielT depuisBits(BitsEtendu b) {
        const bool neg = b.signeExposant >> 15;
        const std::int32_t champ = b.signeExposant & 0x7FFF;
        const std::uint64_t sig = b.significande;
        EtenduLogicielT e = zero(neg);
        if (champ == 0) {
            if (sig == 0)
                return e;
            if (!(sig & Bit63))
                return depuisEntier(neg, sig, ExposantQuantum); // subnormal
            // Pseudo-denormal: sig x 2^-16445, as the smallest normals.
            e.classe_ = PseudoSousNormal;
            e.sig_ = sig;
            e.exp_ = ExposantMin;
            return e;
        }
        e.sig_ = sig;
        if (!(sig & Bit63)) {
            e.classe_ = Invalide;
            e.exp_ = champ;
        } else if (champ == 0x7FFF) {
            e.classe_ = (sig << 1) == 0 ? Infini : PasUnNombre;
        } else {
            e.classe_ = Fini;
            e.exp_ = champ - 16383;
        }
        return e;
    }

private:
    [[noreturn]] static void echecStockage(std::uint8_t classe) {
        if (classe == Infini)
            throw EOverflow();
        throw EInvalidOp();
    }

    // Zeros, subnormal doubles, infinities and NaNs.
    static constexpr EtenduLogicielT depuisDoubleHorsNormes(std::uint64_t b) {
        const bool neg = b >> 63;
        const std::uint64_t fraction = b & ((1ull << 52) - 1);
        if (((b >> 52) & 0x7FF) == 0x7FF) {
            EtenduLogicielT e = infini(neg);
            if (fraction != 0) {
                e.classe_ = PasUnNombre;
                e.sig_ = Bit63 | (1ull << 62) | (fraction << 11);
            }
            return e;
        }
        return fraction == 0 ? zero(neg) : depuisEntier(neg, fraction, -1074);
    }

    // Zeros, subnormal doubles, values beyond the double range, infinities,
    // NaNs and encodings kept as they were read.
    double enDoubleHorsNormes() const {
        if (classe_ >= Infini)
            echecStockage(classe_);
        const double d = versDouble();
        if (((CopieBits<std::uint64_t>(d) >> 52) & 0x7FF) == 0x7FF)
            echecStockage(Infini);
        return d;
    }

    // Flags, so that one test on the two operands finds the common case.
    // Two classes are encodings kept as they were read: a pseudo-denormal
    // holds its value normalised in sig_ and exp_; an encoding the unit does
    // not support (Invalide) holds its significand in sig_ and its exponent
    // field in exp_. From PasUnNombre on, the class is a NaN to the
    // comparisons; from Infini on, a failure when stored.
    enum Classe : std::uint8_t {
        Fini = 0,
        Zero = 1,
        PseudoSousNormal = 2,
        Infini = 4,
        PasUnNombre = 8,
        Invalide = 16
    };
    static constexpr std::uint8_t TelsQueLus = PseudoSousNormal | Invalide;
    static constexpr std::uint64_t Bit63 = 1ull << 63;

    std::uint64_t sig_ = 0;
    std::int32_t exp_ = 0;
    bool neg_ = false;
    Classe classe_ = Zero;

    static constexpr EtenduLogicielT zero(bool neg) {
        EtenduLogicielT e;
        e.neg_ = neg;
        return e;
    }
    static constexpr EtenduLogicielT infini(bool neg) {
        EtenduLogicielT e;
        e.classe_ = Infini;
        e.sig_ = Bit63;
        e.neg_ = neg;
        return e;
    }
    // The result of an invalid operation: the processor's default NaN.
    static constexpr EtenduLogicielT indefini() {
        EtenduLogicielT e;
        e.classe_ = PasUnNombre;
        e.sig_ = 0xC000000000000000ull;
        e.neg_ = true;
        return e;
    }
    // The NaN that an operation with a NaN operand gives: that operand, or
    // of two the one with the larger significand, the positive one when the
    // significands are the same; quieted.
    static constexpr EtenduLogicielT pasUnNombre(const EtenduLogicielT& a,
                                                 const EtenduLogicielT& b) {
        EtenduLogicielT e = b;
        if (a.classe_ == PasUnNombre) {
            if (b.classe_ != PasUnNombre || a.sig_ > b.sig_)
                e = a;
            else if (a.sig_ == b.sig_)
                e.neg_ = a.neg_ && b.neg_;
        }
        e.sig_ |= 1ull << 62;
        return e;
    }

    // An operation with an operand kept as it was read: invalid with an
    // encoding the unit does not support, else the operation on the values
    // that the pseudo-denormals stand for. `Op` is '+' (b's sign taken as
    // negB), '*' or '/'.
    template <char Op>
    CALCUL_PENSION_HORS_LIGNE static constexpr EtenduLogicielT
    telsQueLus(EtenduLogicielT a, EtenduLogicielT b, bool negB) {
        if ((a.classe_ | b.classe_) & Invalide)
            return indefini();
        if (a.classe_ == PseudoSousNormal)
            a.classe_ = Fini;
        if (b.classe_ == PseudoSousNormal)
            b.classe_ = Fini;
        if constexpr (Op == '+')
            return somme(a, b, negB);
        else if constexpr (Op == '*')
            return a * b;
        else
            return a / b;
    }

    // n x 2^(quantum), n not zero, exactly representable (n < 2^64 and a
    // result in range): normalised. A zero n would shift by 64.
    static constexpr EtenduLogicielT depuisEntier(bool neg, std::uint64_t n, std::int32_t quantum) {
        const int z = std::countl_zero(n);
        EtenduLogicielT e;
        e.classe_ = Fini;
        e.neg_ = neg;
        e.sig_ = n << z;
        e.exp_ = quantum + 63 - z;
        return e;
    }

    // (haut:bas) shifted right by `decalage` bits (at least 1), rounded to
    // nearest, ties to even. `bas` only counts as bits below haut.
    static constexpr std::uint64_t arrondirEntier(std::uint64_t haut, std::uint64_t bas,
                                                  std::int32_t decalage) {
        std::uint64_t q, moitie, reste;
        if (decalage < 64) {
            q = haut >> decalage;
            moitie = (haut >> (decalage - 1)) & 1;
            reste = (haut & ((1ull << (decalage - 1)) - 1)) | bas;
        } else if (decalage == 64) {
            q = 0;
            moitie = haut >> 63;
            reste = (haut & ~Bit63) | bas;
        } else {
            return 0; // below half the unit: haut is not zero, bas anything
        }
        return q + (moitie & ((reste != 0) | (q & 1)));
    }

    // The value (haut + bas / 2^64) x 2^(e - 63), haut with its top bit set,
    // rounded to the extended format.
    CALCUL_PENSION_EN_LIGNE static constexpr EtenduLogicielT arrondir(bool neg, std::int32_t e,
                                                                      std::uint64_t haut,
                                                                      std::uint64_t bas) {
        if (e >= ExposantMin) [[likely]] {
            const std::uint64_t plus = (bas > Bit63) | ((bas == Bit63) & haut);
            haut += plus;
            if (haut < plus) [[unlikely]] { // carried out of the significand
                haut = Bit63;
                ++e;
            }
            if (e > ExposantMax) [[unlikely]]
                return infini(neg);
            EtenduLogicielT r;
            r.classe_ = Fini;
            r.neg_ = neg;
            r.sig_ = haut;
            r.exp_ = e;
            return r;
        }
        return arrondirSousNormal(neg, e, haut, bas);
    }

    // Extended subnormal: a whole number of 2^-16445.
    static constexpr EtenduLogicielT arrondirSousNormal(bool neg, std::int32_t e,
                                                        std::uint64_t haut, std::uint64_t bas) {
        const std::uint64_t n = arrondirEntier(haut, bas, ExposantMin - e);
        return n == 0 ? zero(neg) : depuisEntier(neg, n, ExposantQuantum);
    }

    // Infinities, NaNs and encodings kept as they were read in a product.
    CALCUL_PENSION_HORS_LIGNE static constexpr EtenduLogicielT produitSpecial(EtenduLogicielT a,
                                                                              EtenduLogicielT b) {
        if ((a.classe_ | b.classe_) & TelsQueLus)
            return telsQueLus<'*'>(a, b, false);
        const bool neg = a.neg_ != b.neg_;
        if (a.classe_ == PasUnNombre || b.classe_ == PasUnNombre)
            return pasUnNombre(a, b);
        if (a.classe_ == Infini || b.classe_ == Infini)
            return a.classe_ == Zero || b.classe_ == Zero ? indefini() : infini(neg);
        return zero(neg);
    }

    // Infinities, NaNs and encodings kept as they were read in a sum.
    CALCUL_PENSION_HORS_LIGNE static constexpr EtenduLogicielT
    sommeHorsZeros(EtenduLogicielT a, EtenduLogicielT b, bool negB) {
        if ((a.classe_ | b.classe_) & TelsQueLus)
            return telsQueLus<'+'>(a, b, negB);
        if (a.classe_ == PasUnNombre || b.classe_ == PasUnNombre)
            return pasUnNombre(a, b);
        if (a.classe_ == Infini) {
            if (b.classe_ == Infini && a.neg_ != negB)
                return indefini();
            return a;
        }
        if (b.classe_ == Infini)
            return infini(negB);
        return sommeAvecZero(a, b, negB);
    }

    // Zeros, infinities, NaNs and encodings kept as they were read in a sum.
    // A zero with a finite value or another zero is the common case, on the
    // calculation's path; the rest is out of the way, its operands passed by
    // value (in registers) so that the common path keeps them in registers.
    static constexpr EtenduLogicielT sommeSpeciale(const EtenduLogicielT& a,
                                                   const EtenduLogicielT& b, bool negB) {
        if ((a.classe_ | b.classe_) != Zero) [[unlikely]]
            return sommeHorsZeros(a, b, negB);
        return sommeAvecZero(a, b, negB);
    }

    // A zero with a finite value or another zero.
    static constexpr EtenduLogicielT sommeAvecZero(const EtenduLogicielT& a,
                                                   const EtenduLogicielT& b, bool negB) {
        if (b.classe_ == Zero) {
            if (a.classe_ == Zero)
                return zero(a.neg_ && negB);
            return a;
        }
        EtenduLogicielT r = b;
        r.neg_ = negB;
        return r;
    }

    // y shifted right by d >= 64 places into 128 bits, the bits shifted out
    // beyond kept as one sticky bit.
    static constexpr std::uint64_t alignerLoin(std::uint64_t y, std::uint32_t d) {
        if (d >= 128)
            return 1;
        std::uint64_t bas = y >> (d - 64);
        if (d > 64 && (y << (128 - d)) != 0)
            bas |= 1;
        return bas;
    }

    // a + b with b's sign taken as `negB`.
    CALCUL_PENSION_EN_LIGNE static constexpr EtenduLogicielT somme(const EtenduLogicielT& a,
                                                                   const EtenduLogicielT& b,
                                                                   bool negB) {
        if ((a.classe_ | b.classe_) != Fini) [[unlikely]]
            return sommeSpeciale(a, b, negB);

        // x = the larger magnitude, y = the smaller.
        const bool aPlusGrand = a.exp_ > b.exp_ || (a.exp_ == b.exp_ && a.sig_ >= b.sig_);
        const std::uint64_t xs = aPlusGrand ? a.sig_ : b.sig_;
        const std::uint64_t ys = aPlusGrand ? b.sig_ : a.sig_;
        const std::int32_t xe = aPlusGrand ? a.exp_ : b.exp_;
        const std::int32_t ye = aPlusGrand ? b.exp_ : a.exp_;
        const bool negX = aPlusGrand ? a.neg_ : negB;
        const bool soustraction = a.neg_ != negB;

        // y aligned on x in 128 bits; the bits shifted out beyond are kept
        // as one sticky bit, which can never be a rounding bit: it lies at
        // least 63 places below the last bit of the result.
        const std::uint32_t d = static_cast<std::uint32_t>(xe - ye);
        std::uint64_t yh = 0, yl;
        if (d < 64) [[likely]] {
            yh = ys >> d;
            yl = (ys << 1) << (63 - d); // 0 when d is 0
        } else {
            yl = alignerLoin(ys, d);
        }

        std::int32_t e = xe;
        std::uint64_t haut, bas;
        if (!soustraction) {
            bas = yl;
            haut = xs + yh;
            if (haut < xs) { // carry out of the top: one place right
                bas = (bas >> 1) | (haut << 63) | (bas & 1);
                haut = (haut >> 1) | Bit63;
                ++e;
            }
        } else {
            bas = 0 - yl;
            haut = xs - yh - (yl != 0);
            if (!(haut >> 63)) {
                if (haut == 0 && bas == 0)
                    return zero(false); // x - x is +0 when rounding to nearest
                // Cancellation: renormalise. Exact when d <= 1 (no bit was
                // shifted out); otherwise the shift is one place at most.
                const int z = haut != 0 ? std::countl_zero(haut) : 64 + std::countl_zero(bas);
                if (z >= 64) {
                    haut = bas << (z - 64);
                    bas = 0;
                } else {
                    haut = haut << z | (z ? bas >> (64 - z) : 0);
                    bas <<= z;
                }
                e -= z;
            }
        }
        return arrondir(negX, e, haut, bas);
    }
};

using EtenduLogiciel = EtenduLogicielT<false>;
using EtenduPortable = EtenduLogicielT<true>;

} // namespace pension
