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
// from the processor's flags. The operands of every step are finite doubles
// (the inputs are checked on entry, and every stored quantity is checked when
// it is stored), and the extended range is far wider than the double range,
// so a step cannot leave the extended range: a failure can only show at the
// store, as an infinity (overflow: the result is too large for a double) or
// a NaN (invalid operation). A zero divisor is caught at the division.
class Etendu {
public:
    using Natif = long double;

    constexpr Etendu() = default;
    constexpr Etendu(double d) : v_(d) {}
    constexpr Etendu(std::int32_t i) : v_(static_cast<Natif>(i)) {}

    static constexpr Etendu natif(Natif n) {
        Etendu e;
        e.v_ = n;
        return e;
    }

    friend Etendu operator+(Etendu a, Etendu b) { return natif(a.v_ + b.v_); }
    friend Etendu operator-(Etendu a, Etendu b) { return natif(a.v_ - b.v_); }
    friend Etendu operator*(Etendu a, Etendu b) { return natif(a.v_ * b.v_); }
    friend Etendu operator/(Etendu a, Etendu b) {
        if (b.v_ == 0) [[unlikely]] {
            if (a.v_ == 0 || std::isnan(a.v_))
                throw EInvalidOp();
            throw EZeroDivide();
        }
        return natif(a.v_ / b.v_);
    }

    // Rounding to double when a quantity is stored.
    double enDouble() const {
        const double d = static_cast<double>(v_);
        if (!std::isfinite(d)) [[unlikely]] {
            if (std::isnan(d))
                throw EInvalidOp();
            throw EOverflow();
        }
        return d;
    }

private:
    Natif v_ = 0;
};

// An input that enters the calculation: a NaN or an infinity can only lead to
// an invalid operation (infinity minus infinity, or an unordered comparison).
inline double verifierEntree(double x) {
    if (!std::isfinite(x)) [[unlikely]]
        throw EInvalidOp();
    return x;
}

} // namespace pension
