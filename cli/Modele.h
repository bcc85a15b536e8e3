// The template of a file of cases: its header, two example cases (a simple
// one; one with the family allowance and children) and the meanings of the
// coded inputs in a column of its own, which the batch passes through as it
// does any other column.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Encodage.h"

namespace pension {

// The column of the meanings, after the inputs.
inline constexpr std::string_view ColonneCodes = "Codes";

// The example cases, their average gross with the decimal point.
struct TExemple {
    std::string_view SMB5A, NBA, SF, AllFam, NbrEnf;
};
inline constexpr std::array<TExemple, 2> ExemplesModele = {{
    {"25000.50", "25", "0", "0", "0"},
    {"40000", "32", "1", "1", "2"},
}};

struct TOptionsModele {
    char separateur = ',';
    bool virgule = false; // the decimal comma in the examples' amounts
    encodage::Encodage encodage = encodage::Encodage::Utf8;
};

// The template file, in its encoding, each line ended by CR LF.
std::string EcrireModele(const TOptionsModele& options);

} // namespace pension
