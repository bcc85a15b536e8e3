// The 80-bit extended format in which the calculation carries out its
// operations: 64-bit significand, rounding to nearest with ties to even after
// every operation. Kept behind this one type so that another backend (a
// software implementation, for a processor without it) can take its place.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "Erreurs.h"

namespace pension {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculation needs the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "the calculation needs the 80-bit extended exponent range");
static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "the calculation stores its quantities as IEEE 754 doubles");

// Floating-point failures are recognised from the values themselves, never
// from the processor's flags: a non-finite result from finite operands is an
// overflow, a zero divisor a division by zero, a NaN from non-NaN operands an
// invalid operation. Each operation checks its result only on the rare path.
class Etendu {
public:
    using Natif = long double;

    constexpr Etendu() = default;
    constexpr Etendu(double d) : v_(d) {}
    constexpr Etendu(std::int32_t i) : v_(static_cast<Natif>(i)) {}
    constexpr Etendu(std::int64_t i) : v_(static_cast<Natif>(i)) {}

    static constexpr Etendu natif(Natif n) {
        Etendu e;
        e.v_ = n;
        return e;
    }
    constexpr Natif valeur() const { return v_; }

    friend Etendu operator+(Etendu a, Etendu b) { return verifier(a.v_ + b.v_, a, b); }
    friend Etendu operator-(Etendu a, Etendu b) { return verifier(a.v_ - b.v_, a, b); }
    friend Etendu operator*(Etendu a, Etendu b) { return verifier(a.v_ * b.v_, a, b); }
    friend Etendu operator/(Etendu a, Etendu b) {
        if (b.v_ == 0 && !std::isnan(a.v_)) [[unlikely]] {
            if (a.v_ == 0)
                throw EInvalidOp();
            throw EZeroDivide();
        }
        return verifier(a.v_ / b.v_, a, b);
    }

    // Rounding to double when a quantity is stored.
    double enDouble() const {
        const double d = static_cast<double>(v_);
        if (!std::isfinite(d)) [[unlikely]] {
            if (std::isnan(d))
                throw EInvalidOp();
            if (std::isfinite(v_))
                throw EOverflow();
        }
        return d;
    }

private:
    static Etendu verifier(Natif r, Etendu a, Etendu b) {
        if (!std::isfinite(r)) [[unlikely]] {
            if (std::isnan(r)) {
                if (!std::isnan(a.v_) && !std::isnan(b.v_))
                    throw EInvalidOp();
            } else if (std::isfinite(a.v_) && std::isfinite(b.v_)) {
                throw EOverflow();
            }
        }
        return natif(r);
    }

    Natif v_ = 0;
};

// Comparisons of stored quantities (doubles): an unordered comparison is an
// invalid operation, as the processor's ordered compare reports it.
inline void verifierComparable(double a) {
    if (std::isnan(a)) [[unlikely]]
        throw EInvalidOp();
}

} // namespace pension
