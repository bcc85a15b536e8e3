/*
 * Turns one calculated case into JSON text appended to a string. Ecrivain keeps, for each open
 * object or array, whether anything has been written in it yet, and a flag set by cle so that the
 * value after a key gets no comma or newline of its own. Commas and indentation are placed before
 * each member from that state. Texts go through AjouterTexte, which copies plain ASCII at once and
 * otherwise escapes through nlohmann in pieces cut by FinMorceau, calling the flush hook after
 * each piece. EcrireCas writes the members of a case in a fixed order, inside an object that the
 * caller opens and closes.
 */
#include "Json.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/compile.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pension {

// Only the five inputs listed here have an option; any other value gives nothing, which EcrireCas
// writes as null.
std::optional<std::string_view> OptionDe(Entree entree) {
    switch (entree) {
    case Entree::SMB5A:
        return "--salaire";
    case Entree::NBA:
        return "--annees";
    case Entree::SF:
        return "--situation";
    case Entree::AllFam:
        return "--allocation";
    case Entree::NbrEnf:
        return "--enfants";
    default:
        return std::nullopt;
    }
}

} // namespace pension

namespace pension::json {

namespace {

bool Suite(char c) {
    // A UTF-8 continuation byte has the form 10xxxxxx, that is 0x80 to 0xBF.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of printable ASCII but the quote and the backslash, written as
// they are.
constexpr std::array<bool, 256> Simples = [] {
    // Control bytes below 0x20 and every byte from 0x80 stay false, so a text holding them goes
    // through nlohmann's escaping.
    std::array<bool, 256> simples{};
    for (int c = 0x20; c < 0x80; ++c)
        simples[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return simples;
}();

bool Simple(std::string_view s) {
    for (const char c : s) {
        if (!Simples[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

} // namespace

// A cut before a byte that no character can continue (an ASCII byte or a
// first byte) changes nothing: a character left open before it is refused
// at it in the whole text as at the end of the piece, by one U+FFFD, and the
// byte is then read afresh either way. A cut after three bytes that can only
// continue a character changes nothing either: no character is open there.
// (`taille` is at least 4, so that the piece is never empty.)
std::size_t FinMorceau(std::string_view texte, std::size_t debut, std::size_t taille) {
    // The floor of 4 keeps the backward search below from reaching debut, so each piece holds at
    // least one byte and the caller's loop always advances.
    const std::size_t fin = debut + std::max<std::size_t>(taille, 4);
    if (fin >= texte.size())
        return texte.size();
    // Tries fin, fin - 1, fin - 2 and fin - 3. E.g. taille 16384, debut 0, a 20000-byte text: fin
    // is 16384; an ASCII byte there ends the piece at 16384, while a continuation byte there after
    // a first byte at 16383 ends it at 16383, so that whole character goes in the next piece.
    for (std::size_t p = fin; p + 4 > fin; --p) {
        if (!Suite(texte[p]))
            return p;
    }
    return fin;
}

void AjouterEchappe(std::string& sortie, std::string_view morceau) {
    // Plain ASCII without quote or backslash needs no escaping, which spares building a JSON
    // value.
    if (Simple(morceau)) {
        sortie.append(morceau);
        return;
    }
    // ensure_ascii false keeps UTF-8 as it is; error_handler_t::replace writes U+FFFD for bytes
    // that are not UTF-8 instead of throwing.
    const std::string t = nlohmann::json(std::string(morceau))
                              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Drops the quotes of the dumped string, since AjouterTexte writes its own around all the
    // pieces.
    sortie.append(t, 1, t.size() - 2);
}

void AjouterTexte(std::string& sortie, std::string_view texte, Vidage vidage, void* contexte,
                  std::size_t taille) {
    // A short plain text is written with its quotes in one resize and copy; the empty text gives
    // "".
    if (texte.size() <= taille && Simple(texte)) {
        const std::size_t n = sortie.size();
        sortie.resize(n + texte.size() + 2);
        char* const d = sortie.data() + n;
        d[0] = '"';
        std::memcpy(d + 1, texte.data(), texte.size());
        d[texte.size() + 1] = '"';
        return;
    }
    sortie += '"';
    // A text that fits in one piece is escaped at once, without the flush hook.
    if (texte.size() <= taille) {
        AjouterEchappe(sortie, texte);
    } else {
        // Each piece is escaped on its own, and the hook gets the chance to send out what is
        // written before the next piece is escaped.
        for (std::size_t debut = 0; debut < texte.size();) {
            const std::size_t fin = FinMorceau(texte, debut, taille);
            AjouterEchappe(sortie, texte.substr(debut, fin - debut));
            if (vidage != nullptr)
                vidage(contexte);
            debut = fin;
        }
    }
    sortie += '"';
}

void AjouterNombre(std::string& sortie, double x) {
    if (!std::isfinite(x)) {
        sortie += "null";
        return;
    }
    char chiffres[32];
    sortie.append(chiffres, fmt::format_to(chiffres, FMT_COMPILE("{}"), x));
}

// ---------------------------------------------------------------- writer

void Ecrivain::nouvelleLigne(std::size_t niveau) {
    // niveau is the number of levels open: one object deep with indentation 4 gives four spaces.
    sortie_ += '\n';
    sortie_.append(niveau * static_cast<std::size_t>(indentation_), ' ');
}

void Ecrivain::avantValeur() {
    // After a key, cle has already written the comma and the newline, and the value follows the
    // colon on the same line.
    if (apresCle_) {
        apresCle_ = false;
        return;
    }
    // An element of an array.
    if (vides_.empty())
        return;
    if (!vides_.back())
        sortie_ += ',';
    vides_.back() = false;
    if (indentation_ >= 0)
        nouvelleLigne(vides_.size());
}

void Ecrivain::cle(std::string_view nom) {
    // Must be called inside an open object, since vides_.back() needs a level; the first member
    // gets no comma.
    if (!vides_.back())
        sortie_ += ',';
    vides_.back() = false;
    if (indentation_ >= 0)
        nouvelleLigne(vides_.size());
    AjouterTexte(sortie_, nom, vidage_, contexte_);
    sortie_ += indentation_ >= 0 ? ": " : ":";
    apresCle_ = true;
}

void Ecrivain::ouvrir(char c) {
    avantValeur();
    sortie_ += c;
    // The new level starts empty so that its first member gets no comma.
    vides_.push_back(true);
}

void Ecrivain::fermer(char c) {
    const bool vide = vides_.back();
    vides_.pop_back();
    // An empty level closes on the same line, giving {} or [], while a filled one closes on a new
    // line at the parent's depth: with indentation 4, {"a":1} becomes a brace, a line of four
    // spaces and "a": 1, then a brace alone on its line.
    if (!vide && indentation_ >= 0)
        nouvelleLigne(vides_.size());
    sortie_ += c;
}

void Ecrivain::texte(std::string_view t) {
    avantValeur();
    AjouterTexte(sortie_, t, vidage_, contexte_);
}

void Ecrivain::nombre(double x) {
    avantValeur();
    AjouterNombre(sortie_, x);
}

void Ecrivain::entier(long long n) {
    avantValeur();
    // 24 bytes hold the longest long long, 20 characters with its sign.
    char chiffres[24];
    sortie_.append(chiffres, fmt::format_to(chiffres, FMT_COMPILE("{}"), n));
}

void Ecrivain::nul() {
    avantValeur();
    sortie_ += "null";
}

// ---------------------------------------------------------------- one case

void EcrireCas(Ecrivain& e, const TEntreesCas& entrees, const TAffichage& a, bool detail) {
    // The inputs under the names of their options, "--" left out.
    static constexpr std::array<Entree, 5> Entrees = {Entree::SMB5A, Entree::NBA, Entree::SF,
                                                      Entree::AllFam, Entree::NbrEnf};
    e.cle("entrees");
    e.debutObjet();
    for (std::size_t i = 0; i < Entrees.size(); ++i) {
        // Every input in Entrees has an option in OptionDe, so the optional always holds a value
        // here.
        e.cle(OptionDe(Entrees[i])->substr(2));
        e.texteOuNul(entrees[i]);
    }
    e.finObjet();
    e.cle("resultats");
    e.debutObjet();
    for (const Champ c : OrdreAffichage) {
        e.cle(NomsChamps[static_cast<std::size_t>(c)]);
        // A field not written is null in both "resultats" and "valeurs", so the two objects have
        // the same keys.
        if (a.ecrit(c))
            e.texte(a.texte(c));
        else
            e.nul();
    }
    e.finObjet();
    e.cle("valeurs");
    e.debutObjet();
    for (const Champ c : OrdreAffichage) {
        e.cle(NomsChamps[static_cast<std::size_t>(c)]);
        if (a.ecrit(c))
            e.nombre(a.valeur(c));
        else
            e.nul();
    }
    e.finObjet();
    e.cle("erreur");
    if (a.erreur.empty())
        e.nul();
    else
        e.texte(a.erreur);
    e.cle("option");
    // Entree::Aucune, or any input without an option, gives null.
    e.texteOuNul(OptionDe(a.entreeRefusee));
    if (!detail)
        return;
    e.cle("etapes");
    e.debutTableau();
    // With the detail but no calculation, "etapes" is an empty array.
    if (a.calcul) {
        for (const TEtape& etape : a.calcul->etapes) {
            e.debutObjet();
            e.cle("nom");
            e.texte(etape.nom);
            e.cle("champ");
            if (etape.champ)
                e.texte(NomsChamps[static_cast<std::size_t>(*etape.champ)]);
            else
                e.nul();
            e.cle("montant");
            e.texte(etape.montant);
            e.cle("phrase");
            e.texte(etape.phrase);
            e.finObjet();
        }
    }
    e.finTableau();
}

} // namespace pension::json
