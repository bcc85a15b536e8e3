#include "Indices.h"

#include <array>

#include "Options.h"

namespace pension {

namespace {

bool Chiffre(char c) {
    return c >= '0' && c <= '9';
}

// The blanks that group the digits of an amount by thousands: the space, as
// typed, and the no-break spaces that French settings of spreadsheets and
// word processors put there.
constexpr std::array<std::string_view, 3> BlancsDeMilliers = {" ", "\u00A0", "\u202F"};

// The length of the blank of thousands at the start of `texte`, 0 for none.
std::size_t BlancDeMilliers(std::string_view texte) {
    for (const std::string_view blanc : BlancsDeMilliers) {
        if (texte.starts_with(blanc))
            return blanc.size();
    }
    return 0;
}

// The text without its blanks of thousands, if its digits are grouped by
// them: blanks around, a sign, one to three digits, then at least one group
// of a blank and three digits, then perhaps a decimal separator and digits.
// Nothing otherwise.
std::string SansBlancsDeMilliers(std::string_view texte) {
    while (texte.starts_with(' '))
        texte.remove_prefix(1);
    while (texte.ends_with(' '))
        texte.remove_suffix(1);
    std::string sans;
    std::size_t i = 0;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-'))
        sans += texte[i++];
    std::size_t tete = 0;
    while (i < texte.size() && Chiffre(texte[i]) && tete < 4) {
        sans += texte[i++];
        ++tete;
    }
    if (tete == 0 || tete > 3)
        return {};
    std::size_t groupes = 0;
    while (const std::size_t blanc = BlancDeMilliers(texte.substr(i))) {
        const std::string_view groupe = texte.substr(i + blanc, 3);
        if (groupe.size() < 3 || !Chiffre(groupe[0]) || !Chiffre(groupe[1]) || !Chiffre(groupe[2]))
            return {};
        sans += groupe;
        i += blanc + 3;
        ++groupes;
    }
    if (groupes == 0)
        return {};
    if (i < texte.size() && (texte[i] == '.' || texte[i] == ',')) {
        sans += texte[i++];
        while (i < texte.size() && Chiffre(texte[i]))
            sans += texte[i++];
    }
    return i == texte.size() ? sans : std::string();
}

} // namespace

TIndices IndicesMontant(std::string_view texte, char separateur, bool virgulePossible) {
    TIndices indices;
    std::string contenu;
    if (const std::string sans = SansBlancsDeMilliers(texte); !sans.empty())
        contenu = "séparateur de milliers ? écrivez " + sans;
    if (separateur == '.' && virgulePossible && texte.find(',') != std::string_view::npos &&
        texte.find('.') == std::string_view::npos) {
        if (!contenu.empty())
            contenu += " ; ";
        contenu += "virgule décimale ? essayez ";
        contenu += OptionDecimale;
        contenu += ' ';
        contenu += DecimaleVirgule;
        indices.virgule = true;
    }
    if (!contenu.empty())
        indices.texte = " (" + contenu + ")";
    return indices;
}

} // namespace pension
