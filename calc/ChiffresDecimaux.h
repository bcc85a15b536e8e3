// The significant decimal digits of a double, exactly rounded: the double's
// exact decimal value (every double is a finite decimal) rounded to the
// number of digits asked for, to nearest with ties to even. The same digits
// as std::to_chars in scientific form, for the libraries that lack the
// floating-point std::to_chars (emscripten's among them).
#pragma once

namespace pension {

// Writes the first `n` (1 to 40) significant digits of |x|, a finite non-zero
// double, into `chiffres` and returns the exponent E with
// 10^(E-1) <= rounded value < 10^E.
int ChiffresSignificatifs(double x, int n, char* chiffres);

} // namespace pension
