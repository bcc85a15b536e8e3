// The 80-bit extended format of the x87 unit, through the compiler's long
// double where it is that format (x86-64 Linux, MinGW-w64): every operation
// is one instruction, rounded to 64 significant bits, to nearest with ties to
// even. Same interface as the software format (EtenduLogiciel.h).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Erreurs.h"
#include "EtenduLogiciel.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define CALCUL_PENSION_X87_DISPONIBLE 1

namespace pension {

class EtenduX87 {
public:
    using Natif = long double;

    constexpr EtenduX87() = default;
    constexpr EtenduX87(double d) : v_(d) {}
    constexpr EtenduX87(std::int32_t i) : v_(static_cast<Natif>(i)) {}

    static constexpr EtenduX87 entier(std::uint64_t n) { return natif(static_cast<Natif>(n)); }

    // significande x 2^(exposant - 63), in the normal range.
    static constexpr EtenduX87 parties(std::uint64_t significande, std::int32_t exposant) {
        return natif(static_cast<Natif>(significande) * puissanceDeDeux(exposant - 63));
    }

    static constexpr EtenduX87 natif(Natif n) {
        EtenduX87 e;
        e.v_ = n;
        return e;
    }

    friend constexpr EtenduX87 operator-(EtenduX87 a) { return natif(-a.v_); }
    friend constexpr EtenduX87 operator+(EtenduX87 a, EtenduX87 b) { return natif(a.v_ + b.v_); }
    friend constexpr EtenduX87 operator-(EtenduX87 a, EtenduX87 b) { return natif(a.v_ - b.v_); }
    friend constexpr EtenduX87 operator*(EtenduX87 a, EtenduX87 b) { return natif(a.v_ * b.v_); }
    // The caller has made sure the divisor is not zero.
    friend constexpr EtenduX87 operator/(EtenduX87 a, EtenduX87 b) { return natif(a.v_ / b.v_); }

    constexpr double versDouble() const { return static_cast<double>(v_); }

    double enDouble() const {
        const double d = static_cast<double>(v_);
        if (!std::isfinite(d)) [[unlikely]] {
            if (std::isnan(d))
                throw EInvalidOp();
            throw EOverflow();
        }
        return d;
    }

    bool estNul() const { return v_ == 0; }
    bool estInfini() const { return std::isinf(v_); }
    bool estPasUnNombre() const { return std::isnan(v_); }

    // The value as the unit stores it, a NaN with its sign and payload.
    BitsEtendu bits() const {
        BitsEtendu b;
        std::memcpy(&b.significande, &v_, 8);
        std::memcpy(&b.signeExposant, reinterpret_cast<const char*>(&v_) + 8, 2);
        return b;
    }

    // Any encoding, kept as it is until an operation meets it.
    static EtenduX87 depuisBits(BitsEtendu b) {
        Natif n = 0;
        std::memcpy(&n, &b.significande, 8);
        std::memcpy(reinterpret_cast<char*>(&n) + 8, &b.signeExposant, 2);
        return natif(n);
    }

    Natif valeur() const { return v_; }

private:
    Natif v_ = 0;

    static constexpr Natif puissanceDeDeux(std::int32_t k) {
        Natif r = 1, facteur = k < 0 ? 0.5L : 2.0L;
        for (std::uint32_t n = static_cast<std::uint32_t>(k < 0 ? -k : k); n != 0; n >>= 1) {
            if (n & 1)
                r *= facteur;
            if (n > 1)
                facteur *= facteur;
        }
        return r;
    }
};

} // namespace pension

#endif
