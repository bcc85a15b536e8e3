// The coded inputs of a case, family situation and family allowance: their
// meanings, and the refusal of a code that has none. The calculation takes
// any integer for them without a word; the command line and the batch mode
// refuse the codes outside their meanings with the same text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pension {

inline constexpr std::string_view SensSituation =
    "0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non salarié), "
    "2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf";
inline constexpr std::string_view SensAllocation = "0 Non, 1 Oui";
inline constexpr int SituationMaximum = 4;
inline constexpr int AllocationMaximum = 1;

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
