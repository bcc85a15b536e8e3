/*
 * Reads floating-point numbers and 32-bit integers from text; any text it refuses ends in an
 * EConvertError whose message quotes the text unchanged. Floating-point reading goes to
 * LireNombreAvec over Etendu, with '.' as the default separator. Integers take the blanks and sign
 * that detail::LireBlancsEtSigne reads, then hexadecimal digits after '$', 'x' or '0x', or decimal
 * digits.
 */
#include "Lecture.h"

#include <string>

#include "Erreurs.h"
#include "LectureAvec.h"

namespace pension {

namespace {

// The refusal of a text: its message quotes the whole text unchanged.
[[noreturn]] void Refuser(std::string_view texte, std::string_view suite) {
    std::string message;
    // Room for the text, the suite and the two quotes, so the message is built without growing.
    message.reserve(texte.size() + suite.size() + 2);
    message += '\'';
    message += texte;
    message += '\'';
    message += suite;
    throw EConvertError(std::move(message));
}

[[noreturn]] void RefuserEntier(std::string_view texte) {
    Refuser(texte, " n'est pas une valeur entière correcte");
}

} // namespace

void detail::RefuserNombre(std::string_view texte) {
    Refuser(texte, " n'est pas une valeur en virgule flottante correcte");
}

double LireNombre(std::string_view texte) {
    return LireNombreAvec<Etendu>(texte, '.');
}

double LireNombre(std::string_view texte, char separateur) {
    return LireNombreAvec<Etendu>(texte, separateur);
}

std::int32_t LireEntier(std::string_view texte) {
    const char* p = texte.data();
    const char* const fin = p + texte.size();

    const bool negatif = detail::LireBlancsEtSigne(p, fin);

    bool hexadecimal = false;
    if (p < fin && (*p == '$' || *p == 'x' || *p == 'X')) {
        hexadecimal = true;
        ++p;
    } else if (fin - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        hexadecimal = true;
        p += 2;
    }

    // A sign or a prefix with no digit after it is refused.
    if (p == fin)
        RefuserEntier(texte);

    if (hexadecimal) {
        std::uint32_t valeur = 0;
        int significatifs = 0;
        for (; p < fin; ++p) {
            const char c = *p;
            unsigned chiffre;
            if (detail::EstChiffre(c))
                chiffre = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                chiffre = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                chiffre = static_cast<unsigned>(c - 'a' + 10);
            else
                RefuserEntier(texte);
            // Leading zeros do not count, so at most 8 significant digits always fit 32 bits:
            // "$FFFFFFFF" gives -1.
            if (valeur != 0 || chiffre != 0)
                ++significatifs;
            if (significatifs > 8)
                RefuserEntier(texte);
            valeur = (valeur << 4) | chiffre;
        }
        // Negation wraps modulo 2^32: "-$1" gives -1.
        if (negatif)
            valeur = 0u - valeur;
        return static_cast<std::int32_t>(valeur);
    }

    std::uint64_t valeur = 0;
    for (; p < fin; ++p) {
        if (!detail::EstChiffre(*p))
            RefuserEntier(texte);
        valeur = valeur * 10 + static_cast<unsigned>(*p - '0');
        // Checking 2^31 after each digit keeps valeur from overflowing and lets "-2147483648"
        // through; the positive limit is checked at the end.
        if (valeur > 2147483648u)
            RefuserEntier(texte);
    }
    if (negatif)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(valeur));
    if (valeur > 2147483647u)
        RefuserEntier(texte);
    return static_cast<std::int32_t>(valeur);
}

} // namespace pension
