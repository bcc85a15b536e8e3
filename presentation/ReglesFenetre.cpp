/*
 * Window rules that need no window: the lists of the two combo boxes, the key filter over a whole
 * text, the exit rule that rewrites or refuses the salary, the result of leaving a control, the
 * enabling of the children box by the allowance, combo completion as characters are typed, banner
 * rotation, and UTF-8/UTF-16 conversion. Texts are held in UTF-16 and sent to the reader and
 * formatter in UTF-8, so most rules convert at their edges.
 */
#include "ReglesFenetre.h"

#include <algorithm>
#include <exception>

#include "Affichage.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// The items of a list of the window.
std::vector<std::u16string> Liste(std::string_view nom) {
    // Entries are read from the named control of the layout, in its order.
    std::vector<std::u16string> liste;
    for (const std::string_view entree : disposition::Nomme(nom).entrees)
        liste.push_back(EnUtf16(entree));
    return liste;
}

// Case folding of the letters of ASCII and Latin-1, enough for lists of
// numbers and words of French.
char16_t Minuscule(char16_t c) {
    // Upper-case ASCII and Latin-1 letters from 0xC0 to 0xDE move up by 0x20; the multiplication
    // sign 0xD7 in that range is left alone.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

bool CommencePar(std::u16string_view entree, std::u16string_view debut) {
    // The comparison ignores case; an empty start matches every entry.
    if (debut.size() > entree.size())
        return false;
    for (std::size_t i = 0; i < debut.size(); ++i)
        if (Minuscule(entree[i]) != Minuscule(debut[i]))
            return false;
    return true;
}

} // namespace

std::vector<std::u16string> ListeAnnees() {
    return Liste("NBA");
}

std::vector<std::u16string> ListeEnfants() {
    return Liste("NbrEnf");
}

bool TexteAccepte(std::u16string_view texte) {
    // An empty text is accepted.
    for (const char16_t c : texte)
        if (!CaractereAccepte(c))
            return false;
    return true;
}

std::string TexteApresSortie(std::string_view texte) {
    // The text is read as a number and written back in the fields' format.
    return pension::FormatMontant(pension::LireNombre(texte));
}

ResultatSortie RegleSortie(std::string_view texte) {
    ResultatSortie r;
    try {
        r.texte = TexteApresSortie(texte);
        // accepte is set only after the text was read and formatted without an exception.
        r.accepte = true;
    } catch (const Exception& e) {
        // The whole message, NUL characters of the text quoted included.
        r.erreur = TexteBoiteErreur(e.message());
    } catch (const std::exception& e) {
        r.erreur = TexteBoiteErreur(e.what());
    }
    return r;
}

bool SortieSurveillee(std::string_view controle) {
    return controle == "SMB5A" ||
           std::find(NomsChamps.begin(), NomsChamps.end(), controle) != NomsChamps.end();
}

Sortie QuitterControle(std::string_view quitte, std::u16string_view salaire, std::size_t selDebut,
                       std::size_t selFin, bool parAppui) {
    Sortie s;
    // Leaving a control that is not watched returns the Sortie untouched, with no rule run.
    if (!SortieSurveillee(quitte))
        return s;
    s.regle = true;
    // The rule always checks the salary text, whichever watched control was left.
    const ResultatSortie r = RegleSortie(EnUtf8(salaire));
    s.accepte = r.accepte;
    if (r.accepte) {
        s.texte = EnUtf16(r.texte);
        // Select all again only if the whole non-empty text was selected: "1000" selected from 0
        // to 4 gives true.
        s.toutSelectionner = !salaire.empty() && selDebut == 0 && selFin == salaire.size();
    } else {
        s.erreur = r.erreur;
        // A refusal that came from a key press asks for that key to be swallowed.
        s.avalerAppui = parAppui;
    }
    return s;
}

EtatEnfants RegleAllocation(int index) {
    EtatEnfants e;
    // Index 0 disables the children box and resets its text. Index 1 enables it. Any other index
    // leaves change unset.
    if (index == 0) {
        e.change = true;
        e.actif = false;
        e.remettre = true;
        e.texte = EnUtf16(TexteInitialEnfants);
    } else if (index == 1) {
        e.change = true;
        e.actif = true;
    }
    return e;
}

EtatCombo Completer(const std::vector<std::u16string>& liste, std::u16string_view texte,
                    std::size_t selDebut, std::size_t selFin, std::u16string_view caractere) {
    // Clamps the selection to the text, then its start to its end, so substr below stays in range.
    selFin = std::min(selFin, texte.size());
    selDebut = std::min(selDebut, selFin);
    const bool surligne = selDebut != selFin;
    // A highlighted part is the tail added by an earlier completion, so only the part before it
    // counts. With "10" and "0" highlighted, typing "2" searches "12".
    std::u16string cherche(surligne ? texte.substr(0, selDebut) : texte);
    cherche += caractere;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        // The first entry in list order that matches wins.
        if (CommencePar(liste[i], cherche)) {
            // The entry, its added tail highlighted, the caret after the
            // typed part.
            return {liste[i], cherche.size(), liste[i].size(), static_cast<int>(i)};
        }
    }
    // Typed normally: the character replaces the selection, or goes in at the
    // caret.
    std::u16string nouveau(texte.substr(0, selDebut));
    nouveau += caractere;
    nouveau += texte.substr(selFin);
    const std::size_t curseur = selDebut + caractere.size();
    return {nouveau, curseur, curseur, -1};
}

std::u16string TourBandeau(std::u16string_view legende) {
    // Texts of zero or one unit are returned unchanged.
    if (legende.size() <= 1)
        return std::u16string(legende);
    // Moves the first unit to the end: "abc" becomes "bca".
    std::u16string tourne(legende.substr(1));
    tourne += legende.front();
    return tourne;
}

std::string EnUtf8(std::u16string_view texte) {
    std::string sortie;
    // The reserve is only a lower bound: characters above 0x7F take two to four bytes.
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char32_t c = texte[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texte.size() && texte[i + 1] >= 0xDC00 &&
            texte[i + 1] <= 0xDFFF) {
            // A high and low surrogate combine into one code point above 0xFFFF, and the low one
            // is skipped.
            c = 0x10000 + ((c - 0xD800) << 10) + (texte[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        // Example: 0xE9 takes two bytes, 0xC0 | (0xE9 >> 6) = 0xC3 then 0x80 | (0xE9 & 0x3F) =
        // 0xA9.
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

std::u16string EnUtf16(std::string_view texte) {
    std::u16string sortie;
    sortie.reserve(texte.size());
    std::size_t i = 0;
    while (i < texte.size()) {
        const auto o = static_cast<unsigned char>(texte[i]);
        // Any lead byte outside the ranges below, such as a stray continuation byte, 0xC0, 0xC1 or
        // above 0xF4, gives U+FFFD and uses one byte.
        char32_t c = 0xFFFD;
        std::size_t suite = 0;
        char32_t minimum = 0;
        if (o < 0x80) {
            c = o;
        } else if (o >= 0xC2 && o <= 0xDF) {
            c = o & 0x1F;
            suite = 1;
            minimum = 0x80;
        } else if (o >= 0xE0 && o <= 0xEF) {
            c = o & 0x0F;
            suite = 2;
            minimum = 0x800;
        } else if (o >= 0xF0 && o <= 0xF4) {
            c = o & 0x07;
            suite = 3;
            minimum = 0x10000;
        }
        ++i;
        if (suite > 0) {
            std::size_t lus = 0;
            // Continuation bytes are read only while they have the 10xxxxxx pattern. A short
            // sequence ends at the first other byte, which is then read as a new lead.
            while (lus < suite && i < texte.size() &&
                   (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80) {
                c = (c << 6) | (static_cast<unsigned char>(texte[i]) & 0x3F);
                ++i;
                ++lus;
            }
            // Short sequences, overlong forms below the minimum, code points above 0x10FFFF and
            // surrogate values each become one U+FFFD.
            if (lus < suite || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                c = 0xFFFD;
        }
        // Code points above 0xFFFF are written as a high and low surrogate pair.
        if (c >= 0x10000) {
            sortie += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            sortie += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            sortie += static_cast<char16_t>(c);
        }
    }
    return sortie;
}

} // namespace pension
