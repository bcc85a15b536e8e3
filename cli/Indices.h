// The hints told after a refused average gross, by "calcul" on the standard
// error and by "lot" in the row's error column, so that both say the same of
// the same text: what the text most likely meant, as a spreadsheet or French
// habits write amounts.
#pragma once

#include <string>
#include <string_view>

namespace pension {

struct TIndices {
    // " (séparateur de milliers ? écrivez 40000,50 ; virgule décimale ?
    // essayez --decimale virgule)", one of them alone, or nothing.
    std::string texte;
    bool virgule = false; // the decimal comma is among them
};

// The hints for the refused text of an average gross read with the decimal
// separator `separateur`:
// - digits grouped by thousands with a space, U+00A0 or U+202F ("40 000,50",
//   sign and blanks around allowed, groups of three digits after the first,
//   a decimal part after them): the text without those blanks;
// - read with the decimal point, when `virgulePossible`, a comma and no
//   point ("40000,50"): the decimal comma's option.
TIndices IndicesMontant(std::string_view texte, char separateur, bool virgulePossible);

} // namespace pension
