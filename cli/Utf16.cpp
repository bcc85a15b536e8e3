#include "Utf16.h"

namespace pension {

namespace {

constexpr char16_t Remplacement = 0xFFFD;

bool Suite(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

void AjouterPoint(std::u16string& sortie, char32_t c) {
    if (c < 0x10000) {
        sortie += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    sortie += static_cast<char16_t>(0xD800 + (c >> 10));
    sortie += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

} // namespace

std::string Utf8SansPerte(std::u16string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char32_t c = texte[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texte.size() && texte[i + 1] >= 0xDC00 &&
            texte[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (texte[i + 1] - 0xDC00);
            ++i;
        }
        // A half standing alone takes the three bytes of its code.
        if (c < 0x80) {
            sortie += static_cast<char>(c);
        } else if (c < 0x800) {
            sortie += static_cast<char>(0xC0 | (c >> 6));
            sortie += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            sortie += static_cast<char>(0xE0 | (c >> 12));
            sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            sortie += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            sortie += static_cast<char>(0xF0 | (c >> 18));
            sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            sortie += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return sortie;
}

std::size_t AjouterUtf16(std::string_view texte, std::u16string& sortie, bool complet) {
    std::size_t i = 0;
    while (i < texte.size()) {
        const auto c = static_cast<unsigned char>(texte[i]);
        if (c < 0x80) {
            sortie += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        // The length of the sequence, and the range of its second byte,
        // narrower than that of the others after some first bytes: no
        // overlong form, nothing past U+10FFFF. After ED, the whole range is
        // taken: A0 to BF are the halves of pairs written alone.
        std::size_t longueur = 0;
        unsigned char bas = 0x80;
        unsigned char haut = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            longueur = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            longueur = 3;
            bas = c == 0xE0 ? 0xA0 : 0x80;
        } else if (c >= 0xF0 && c <= 0xF4) {
            longueur = 4;
            bas = c == 0xF0 ? 0x90 : 0x80;
            haut = c == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t lus = 1;
        while (longueur != 0 && lus < longueur && i + lus < texte.size()) {
            const auto s = static_cast<unsigned char>(texte[i + lus]);
            if (!Suite(s) || (lus == 1 && (s < bas || s > haut)))
                break;
            ++lus;
        }
        if (longueur != 0 && lus < longueur && i + lus == texte.size() && !complet)
            return i; // cut short: the rest comes with the next call
        if (longueur == 0 || lus < longueur) {
            sortie += Remplacement;
            i += lus;
            continue;
        }
        char32_t point = c & (0xFF >> (longueur + 1));
        for (std::size_t k = 1; k < longueur; ++k)
            point = (point << 6) | (static_cast<unsigned char>(texte[i + k]) & 0x3F);
        AjouterPoint(sortie, point);
        i += longueur;
    }
    return i;
}

std::u16string Utf16SansPerte(std::string_view texte) {
    std::u16string sortie;
    sortie.reserve(texte.size());
    AjouterUtf16(texte, sortie, true);
    return sortie;
}

} // namespace pension
