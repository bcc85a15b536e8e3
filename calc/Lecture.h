// Typed text to number. Both readers refuse a text with EConvertError, whose
// message quotes the whole text unchanged.
#pragma once

#include <cstdint>
#include <string_view>

namespace pension {

// Reads a decimal number: spaces, a sign, digits with at most one decimal
// separator ("." unless another is asked for, the comma of a French
// spreadsheet's file), an optional exponent, spaces. Computes in the
// extended format, digit by digit, then rounds to double. EConvertError for
// a text that is not a number or whose value leaves the extended range,
// quoting the text as given; EOverflow for a value beyond the double range.
double LireNombre(std::string_view texte);
double LireNombre(std::string_view texte, char separateur);

// Reads a 32-bit signed integer: leading spaces, a sign, then decimal digits
// or a hexadecimal number ("$", "x", "X", "0x" or "0X" and hex digits).
// Nothing may follow. EConvertError otherwise.
std::int32_t LireEntier(std::string_view texte);

} // namespace pension
