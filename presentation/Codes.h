// The coded inputs of a case, family situation and family allowance: their
// meanings, the entries of their radio groups in the window, and the refusal
// of a code that has none. The calculation takes any integer for them without
// a word; the command line and the batch mode refuse the codes outside their
// meanings with the same text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Disposition.h"

namespace pension {

// The meanings of the codes of a radio group of the window: each entry's
// index and caption, "0 Non, 1 Oui".
std::string SensCodes(std::string_view groupe);

inline const std::string SensSituation = SensCodes("SF");
inline const std::string SensAllocation = SensCodes("AllFam");
inline constexpr int SituationMaximum =
    static_cast<int>(disposition::Nomme("SF").entrees.size()) - 1;
inline constexpr int AllocationMaximum =
    static_cast<int>(disposition::Nomme("AllFam").entrees.size()) - 1;

// The refusal of a code of the group, quoting its text as given:
// "7 n'est pas une valeur possible (0 Non, 1 Oui)".
std::string RefusValeurCode(std::string_view texte, std::string_view groupe);

// The refusal of a code that reads as an integer outside 0 to `maximum`,
// quoting the text as given: "7 n'est pas une valeur possible (0 Non, 1 Oui)".
// Nothing for a code that has a meaning, nor for a text that is no integer
// at all: the calculation refuses that one itself.
std::optional<std::string> RefusCode(std::string_view texte, int maximum, std::string_view sens);

inline std::optional<std::string> RefusSituation(std::string_view texte) {
    return RefusCode(texte, SituationMaximum, SensSituation);
}
inline std::optional<std::string> RefusAllocation(std::string_view texte) {
    return RefusCode(texte, AllocationMaximum, SensAllocation);
}

} // namespace pension
