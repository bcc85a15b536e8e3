/*
 * Builds the meaning list of a radio group's codes from its entries in the window's layout, and
 * the refusal texts that quote a code followed by that list.
 */
#include "Codes.h"

#include <cstdint>

#include "Erreurs.h"
#include "Lecture.h"

namespace pension {

std::string SensCodes(std::string_view groupe) {
    std::string sens;
    const auto entrees = disposition::Nomme(groupe).entrees;
    // An entry's index is its code: entries "Non" and "Oui" give "0 Non, 1 Oui".
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        if (i > 0)
            sens += ", ";
        sens += std::to_string(i) + " ";
        sens += entrees[i];
    }
    return sens;
}

std::string RefusValeurCode(std::string_view texte, std::string_view groupe) {
    std::string refus(texte);
    refus += " n'est pas une valeur possible (";
    refus += SensCodes(groupe);
    refus += ')';
    return refus;
}

std::optional<std::string> RefusCode(std::string_view texte, int maximum, std::string_view sens) {
    std::int32_t valeur = 0;
    try {
        valeur = LireEntier(texte);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // Codes 0 to `maximum` have a meaning; with a maximum of 1, "7" and "-1" both fall through to
    // the refusal.
    if (valeur >= 0 && valeur <= maximum)
        return std::nullopt;
    std::string refus(texte);
    refus += " n'est pas une valeur possible (";
    refus += sens;
    refus += ')';
    return refus;
}

} // namespace pension
