// The 80-bit extended format in which the calculation carries out its
// operations: 64-bit significand, rounding to nearest with ties to even after
// every operation, the x87 exponent range with its subnormals. Two backends
// give it, bit for bit: the x87 unit through long double where the compiler
// has that format (EtenduX87.h), and a software implementation with 64-bit
// integers everywhere else (EtenduLogiciel.h). The build chooses one;
// `Etendu` is the one the program computes with.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "Erreurs.h"
#include "EtenduLogiciel.h"
#include "EtenduX87.h"

static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "the calculation stores its quantities as IEEE 754 doubles");

namespace pension {

#if defined(CALCUL_PENSION_ETENDU_LOGICIEL) || !defined(CALCUL_PENSION_X87_DISPONIBLE)
#if defined(CALCUL_PENSION_ETENDU_PORTABLE)
using Etendu = EtenduPortable;
#else
using Etendu = EtenduLogiciel;
#endif
#else
using Etendu = EtenduX87;
#endif

// The backend's name, as the version and the benchmarks show it.
template <class E>
constexpr const char* NomEtendu() {
    if constexpr (std::is_same_v<E, EtenduLogiciel>)
        return "logiciel";
    else if constexpr (std::is_same_v<E, EtenduPortable>)
        return "logiciel portable";
    else
        return "x87";
}

// Floating-point failures are recognised from the values themselves, never
// from the processor's flags. The operands of every step are finite doubles
// (the inputs are checked on entry, and every stored quantity is checked when
// it is stored), and the extended range is far wider than the double range,
// so a step cannot leave the extended range: a failure can only show at the
// store, as an infinity (overflow: the result is too large for a double) or
// a NaN (invalid operation). A zero divisor is caught at the division.
template <class E>
E Diviser(const E& a, const E& b) {
    if (b.estNul()) [[unlikely]] {
        if (a.estNul() || a.estPasUnNombre())
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return a / b;
}

// An input that enters the calculation: a NaN or an infinity can only lead to
// an invalid operation (infinity minus infinity, or an unordered comparison).
inline double verifierEntree(double x) {
    if (!std::isfinite(x)) [[unlikely]]
        throw EInvalidOp();
    return x;
}

} // namespace pension
