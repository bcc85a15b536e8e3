/*
 * Writes and reads the part of a page address after "#" that holds the five inputs, and applies a
 * read link to the window's controls. Writing percent-encodes each value and joins name=value
 * pairs with '&'. Reading splits, decodes and keeps the first value of each known name.
 * AppliquerLien then sends each value through the same rules as typing: the key filter and exit
 * rule for the salary, combo completion for years and children, and a range check against the
 * radio group for the two codes. Only the first refusal met, in input order, is recorded.
 */
#include "Lien.h"

#include <algorithm>

#include "Codes.h"
#include "Disposition.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "LectureAvec.h"

namespace pension {

namespace {

// Letters, digits and "-._~" pass as they are; every other byte is escaped.
bool NonReserve(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

// Works byte by byte on the UTF-8 text, in upper-case hexadecimal. A blank becomes "%20" and a '+'
// becomes "%2B", so Decoder's '+' rule never meets an encoded value.
std::string Encoder(std::string_view texte) {
    static constexpr char Hexa[] = "0123456789ABCDEF";
    std::string s;
    for (const char c : texte) {
        const auto o = static_cast<unsigned char>(c);
        if (NonReserve(o)) {
            s += c;
        } else {
            s += '%';
            s += Hexa[o >> 4];
            s += Hexa[o & 15];
        }
    }
    return s;
}

int ValeurHexa(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Both cases of hexadecimal digit are accepted; a '%' without two valid digits after it is copied
// as is.
std::string Decoder(std::string_view texte) {
    std::string s;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '+') {
            s += ' ';
        } else if (c == '%' && i + 2 < texte.size() && ValeurHexa(texte[i + 1]) >= 0 && ValeurHexa(texte[i + 2]) >= 0) {
            s += static_cast<char>(ValeurHexa(texte[i + 1]) * 16 + ValeurHexa(texte[i + 2]));
            i += 2;
        } else {
            s += c;
        }
    }
    return s;
}

// A value as a field holds it: cut to the longest text a field takes.
std::u16string TexteDeChamp(std::string_view valeur) {
    // The cut counts UTF-16 code units, the unit of LongueurMaximaleTexte.
    std::u16string texte = EnUtf16(valeur);
    if (texte.size() > LongueurMaximaleTexte)
        texte.resize(LongueurMaximaleTexte);
    return texte;
}

// The text typed, character after character, into an editable combo box
// entered with its whole start text selected.
EtatCombo Taper(const std::vector<std::u16string>& liste, std::u16string_view depart,
                std::u16string_view texte) {
    // The combo starts with its start text wholly selected, so the first character typed replaces
    // it or completes from it; index -1 means no entry is chosen.
    EtatCombo e{std::u16string(depart), 0, depart.size(), -1};
    std::size_t plusLongue = 0;
    for (const std::u16string& entree : liste)
        plusLongue = std::max(plusLongue, entree.size());
    for (std::size_t i = 0; i < texte.size();) {
        // Past the longest entry, with the caret at the end, no entry can
        // begin with the text: the rest is typed as it comes.
        if (e.texte.size() > plusLongue && e.selDebut == e.texte.size() &&
            e.selFin == e.texte.size()) {
            e.texte += texte.substr(i);
            e.selDebut = e.selFin = e.texte.size();
            e.index = -1;
            break;
        }
        // A surrogate pair is typed as one character, so Completer never gets half of one.
        const bool paire = i + 1 < texte.size() && texte[i] >= 0xD800 && texte[i] <= 0xDBFF &&
                           texte[i + 1] >= 0xDC00 && texte[i + 1] <= 0xDFFF;
        const std::size_t n = paire ? 2 : 1;
        // Each character goes through the same completion as a key press, taking the text and
        // selection the last one left.
        e = Completer(liste, e.texte, e.selDebut, e.selFin, texte.substr(i, n));
        i += n;
    }
    return e;
}

// The reader's refusal of a text, as its error box shows it.
std::string RefusLecture(void (*lire)(std::string_view), std::string_view texte) {
    try {
        // An empty result means the reader accepted the text.
        lire(texte);
    } catch (const Exception& e) {
        return TexteBoiteErreur(e.message());
    }
    return {};
}

// A radio group's code: the index of an entry, or the box that refuses it.
std::optional<int> Code(std::string_view texte, std::string_view groupe, std::string& erreur) {
    try {
        // LireEntier may throw for text that is not an integer; that message becomes the error
        // box.
        const std::int32_t i = LireEntier(texte);
        // The code must be an index of the group's entries: for a group of 2 entries only 0 and 1
        // pass.
        if (i >= 0 && static_cast<std::size_t>(i) < disposition::Nomme(groupe).entrees.size())
            return i;
        erreur = TexteBoiteErreur(RefusValeurCode(texte, groupe));
    } catch (const Exception& e) {
        erreur = TexteBoiteErreur(e.message());
    }
    return std::nullopt;
}

} // namespace

std::string EcrireLien(const TEntreesLien& e) {
    // The values follow the order of ParametresLien. The two codes are written in decimal, so an
    // unset -1 is written as "-1".
    const std::array<std::string, ParametresLien.size()> valeurs = {
        e.salaire, e.annees, std::to_string(e.situation), std::to_string(e.allocation), e.enfants};
    std::string lien;
    for (std::size_t i = 0; i < ParametresLien.size(); ++i)
        lien += (i > 0 ? "&" : "") + std::string(ParametresLien[i].nom) + '=' + Encoder(valeurs[i]);
    return lien;
}

std::array<std::optional<std::string>, ParametresLien.size()> LireParametres(
    std::string_view fragment) {
    // Only one leading '#' is removed.
    if (!fragment.empty() && fragment.front() == '#')
        fragment.remove_prefix(1);
    std::array<std::optional<std::string>, ParametresLien.size()> valeurs;
    while (!fragment.empty()) {
        const std::size_t fin = fragment.find('&');
        const std::string_view paire = fragment.substr(0, fin);
        // After the last pair the rest becomes empty, which ends the loop.
        fragment = fin == std::string_view::npos ? std::string_view() : fragment.substr(fin + 1);
        const std::size_t egal = paire.find('=');
        const std::string nom = Decoder(paire.substr(0, egal));
        // A pair without '=' gives its name an empty value.
        const std::string valeur =
            egal == std::string_view::npos ? std::string() : Decoder(paire.substr(egal + 1));
        for (std::size_t i = 0; i < ParametresLien.size(); ++i)
            if (nom == ParametresLien[i].nom && !valeurs[i])
                valeurs[i] = valeur;
    }
    return valeurs;
}

EtatLien AppliquerLien(std::string_view fragment) {
    const auto valeurs = LireParametres(fragment);
    EtatLien e;
    // Only the first non-empty error is kept, with its input, so the checks below must run in
    // input order.
    const auto refuser = [&](Entree entree, std::string erreur) {
        if (e.erreur.empty() && !erreur.empty()) {
            e.erreur = std::move(erreur);
            e.refusee = entree;
        }
    };
    for (const auto& v : valeurs)
        e.present = e.present || v.has_value();

    // The average gross: typed through the key filter, then left, which
    // runs the exit rule.
    if (const auto& v = valeurs[0]) {
        const std::u16string texte = TexteDeChamp(*v);
        const std::string utf8 = EnUtf8(texte);
        // A character the key filter would block gets the reader's number refusal. Otherwise the
        // exit rule reformats the text, or refuses it while the field keeps the text as typed.
        if (!TexteAccepte(texte)) {
            refuser(Entree::SMB5A, RefusLecture(&detail::RefuserNombre, utf8));
        } else {
            const ResultatSortie sortie = RegleSortie(utf8);
            e.salaire = sortie.accepte ? EnUtf16(sortie.texte) : texte;
            if (!sortie.accepte)
                refuser(Entree::SMB5A, sortie.erreur);
        }
    }
    if (const auto& v = valeurs[1])
        e.annees = Taper(ListeAnnees(), EnUtf16(disposition::Nomme("NBA").texte), TexteDeChamp(*v));
    if (const auto& v = valeurs[2]) {
        std::string erreur;
        e.situation = Code(*v, "SF", erreur);
        refuser(Entree::SF, erreur);
    }
    if (const auto& v = valeurs[3]) {
        std::string erreur;
        e.allocation = Code(*v, "AllFam", erreur);
        refuser(Entree::AllFam, erreur);
    }
    // The children only where the allowance leaves their box enabled.
    const int allocation = e.allocation.value_or(disposition::Nomme("AllFam").choisi);
    // Under RegleAllocation, index 1 enables the children box and 0 disables it; otherwise the
    // children value is ignored.
    if (const auto& v = valeurs[4]; v && RegleAllocation(allocation).actif)
        e.enfants = Taper(ListeEnfants(), EnUtf16(TexteInitialEnfants), TexteDeChamp(*v));
    return e;
}

} // namespace pension
