// The conversions between the fronts' UTF-16 texts and the engine's UTF-8,
// on arbitrary bytes, both ways.
//
// Read as UTF-16 units, the bytes give a text that EnUtf8 makes into valid
// UTF-8 and EnUtf16 brings back unit for unit: every unit as it was, but for
// a lone surrogate, which is U+FFFD, one for each unit, never paired with a
// neighbour; NUL and U+FEFF are characters like others.
//
// Read as UTF-8, the bytes give through EnUtf16 a text with no lone
// surrogate, which the round trip keeps; a valid UTF-8 text comes back byte
// for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ReglesFenetre.h"
#include "Verifier.h"

using verifier::Echec;
using verifier::Montrer;

namespace {

bool Haut(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool Bas(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// A strict UTF-8 check, written here apart from the program's decoder: the
// shortest form, no surrogate, nothing beyond U+10FFFF.
bool Utf8Valide(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto o = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (o < 0x80) {
            ++i;
            continue;
        } else if ((o & 0xE0) == 0xC0) {
            n = 1, c = o & 0x1F;
        } else if ((o & 0xF0) == 0xE0) {
            n = 2, c = o & 0x0F;
        } else if ((o & 0xF8) == 0xF0) {
            n = 3, c = o & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            const auto suite = static_cast<unsigned char>(s[i + k]);
            if ((suite & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (suite & 0x3F);
        }
        const char32_t minimum = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::string MontrerUnites(std::u16string_view t) {
    std::string s;
    for (const char16_t u : t) {
        char b[8];
        std::snprintf(b, sizeof b, "%04X ", static_cast<unsigned>(u));
        s += b;
    }
    return s;
}

void DepuisUtf16(const std::uint8_t* donnees, std::size_t taille) {
    std::u16string texte;
    for (std::size_t i = 0; i + 1 < taille; i += 2)
        texte += static_cast<char16_t>(donnees[i] | donnees[i + 1] << 8);
    const std::string utf8 = pension::EnUtf8(texte);
    if (!Utf8Valide(utf8))
        Echec("EnUtf8(" + MontrerUnites(texte) + ") n'est pas de l'UTF-8 : " + Montrer(utf8));
    const std::u16string retour = pension::EnUtf16(utf8);
    if (retour.size() != texte.size())
        Echec("aller-retour de " + MontrerUnites(texte) + " : " + MontrerUnites(retour));
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char16_t u = texte[i];
        // A high half pairs with the low half right after it, and only so.
        const bool paire = (Haut(u) && i + 1 < texte.size() && Bas(texte[i + 1])) ||
                           (Bas(u) && i > 0 && Haut(texte[i - 1]));
        const bool seul = (Haut(u) || Bas(u)) && !paire;
        const char16_t attendu = seul ? char16_t{0xFFFD} : u;
        if (retour[i] != attendu)
            Echec("aller-retour de " + MontrerUnites(texte) + " : " + MontrerUnites(retour));
    }
}

void DepuisUtf8(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    const std::u16string texte = pension::EnUtf16(octets);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (Haut(texte[i]) && (i + 1 >= texte.size() || !Bas(texte[i + 1])))
            Echec("EnUtf16(" + Montrer(octets) + ") laisse un demi-caractère seul");
        if (Haut(texte[i]))
            ++i;
        else if (Bas(texte[i]))
            Echec("EnUtf16(" + Montrer(octets) + ") laisse un demi-caractère seul");
    }
    const std::string utf8 = pension::EnUtf8(texte);
    if (pension::EnUtf16(utf8) != texte)
        Echec("aller-retour de EnUtf16(" + Montrer(octets) + ") change le texte");
    if (Utf8Valide(octets) && utf8 != octets)
        Echec("l'UTF-8 valide " + Montrer(octets) + " revient changé : " + Montrer(utf8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    DepuisUtf16(donnees, taille);
    DepuisUtf8(donnees, taille);
    return 0;
}
