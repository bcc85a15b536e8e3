// Batch mode on arbitrary bytes, read back with libcsv (strict mode, nothing
// taken as blank).
//
// - The encoding: an input that starts with the byte-order mark of UTF-8,
//   or whose first 256 KiB are strict UTF-8 (as glibc's iconv reads it), is
//   UTF-8, and its bytes are read and written as they are; any other is
//   Windows-1252, read as glibc's iconv decodes it (its five undefined bytes
//   as U+FFFD), and the output is then Windows-1252 through and through,
//   U+FFFD written as '?'. Every property below holds on the decoded texts.
// - Status 0, 1 or 2; 0 without a message, 1 and 2 with one; 2 writes no
//   row, and is not given to an input whose first non-blank line names the
//   four needed columns under one of the three separators: each by its name
//   (blanks around it aside) once, or else by its simple form (letters in
//   lower case without accents, digits, nothing else of what Windows-1252
//   holds) once.
// - Otherwise the output is well-formed CSV under the separator that stands
//   before its last header field "Erreur"; its header is the input header's
//   fields followed by the eleven result names, every line of it ends with
//   the input header line's own line end.
// - One output row per record that the project's reader finds after the
//   header, in order: the record's fields up to the header's count, the ten
//   results and the error, then the fields beyond the header's count. A
//   malformed record (a problem, or not as many fields as the header) has
//   empty results and an error; status 1 exactly when there is one. A
//   well-formed record has the results and the error of CalculerAffichage on
//   its texts, in the columns the header names: a refused
//   text named by its column, a situation outside 0-4 or an allowance
//   outside 0-1, a negative average gross or years count refused where the
//   reading finds it (no results then), a negative children count read with
//   the allowance refused after the nine first results, and a refused
//   average gross with its digits grouped by thousands followed by the text
//   without the blanks and, with a comma and no point in a file separated by
//   semicolons, by the suggestion of the decimal comma, which the messages
//   then give once too.
// - On three threads, handed rows one, two or three at a time, the output,
//   the messages and the status are those of one thread, in CSV as in JSON
//   lines. The JSON lines are valid JSON, one object for each row of the
//   CSV output, with its results and its error.
// - Independently of the project's reader: when the input (byte-order mark
//   removed) is strict CSV for libcsv with the header's count in every row,
//   the output's input columns are libcsv's rows exactly and the status is 0;
//   when it holds no quote at all, the records are its non-blank lines split
//   at every separator.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <csv.h>
#include <iconv.h>
#include <nlohmann/json.hpp>

#include "Affichage.h"
#include "Csv.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "Lot.h"
#include "Verifier.h"

using verifier::Echec;
using verifier::Montrer;

namespace {

using Rangee = std::vector<std::string>;

constexpr std::string_view Bom = "\xEF\xBB\xBF";
// The result columns in the window's order, top to bottom (the
// differential supplement above the revaluation), then the error.
constexpr std::array<std::string_view, 11> Ajoutes = {"TxReel", "TxMax",   "SalP",  "RSS",
                                                      "RIRG",   "MajC",    "CompDif", "Rev12",
                                                      "NetM",   "NetMAF", "Erreur"};
constexpr std::array<std::string_view, 5> Colonnes = {"SMB5A", "NBA", "SF", "AllFam", "NbrEnf"};
constexpr std::size_t Obligatoires = 4; // NbrEnf may be absent
// Beyond these, the reader's limits on a line and on a quoted field over
// several lines come into play.
constexpr std::size_t TailleLimite = 1 << 20;
constexpr std::size_t LignesLimite = 10000;

std::string MontrerRangee(const Rangee& r) {
    std::string s = "[";
    for (std::size_t i = 0; i < r.size(); ++i)
        s += (i ? ", " : "") + Montrer(r[i]);
    return s + "]";
}

// ---- libcsv ----------------------------------------------------------------

int AucunBlanc(unsigned char) {
    return 0;
}

struct Analyse {
    bool correcte = false;
    std::vector<Rangee> rangees;
    std::vector<std::string> fins; // line end of each row; "" at the end of the text
};

struct Contexte {
    std::string_view texte;
    std::size_t position = 0; // byte being parsed, when parsed byte by byte
    bool suivreFins = false;
    Rangee courante;
    Analyse* analyse = nullptr;
};

void FinChamp(void* champ, std::size_t n, void* donnees) {
    auto* c = static_cast<Contexte*>(donnees);
    c->courante.emplace_back(n ? std::string(static_cast<const char*>(champ), n) : std::string());
}

void FinRangee(int caractere, void* donnees) {
    auto* c = static_cast<Contexte*>(donnees);
    c->analyse->rangees.push_back(std::move(c->courante));
    c->courante.clear();
    if (!c->suivreFins)
        return;
    if (caractere == -1)
        c->analyse->fins.emplace_back();
    else if (caractere == '\n')
        c->analyse->fins.emplace_back("\n");
    else if (c->position + 1 < c->texte.size() && c->texte[c->position + 1] == '\n')
        c->analyse->fins.emplace_back("\r\n");
    else
        c->analyse->fins.emplace_back("\r");
}

// Strict CSV: a quote only opens a field, a closed quote is followed by a
// separator or a line end, every quote closes; CR, LF and CR LF end a row and
// empty lines hold none. With `suivreFins`, the text is given one byte at a
// time so that the line end of each row is known.
Analyse AnalyserCsv(std::string_view texte, char separateur, bool suivreFins) {
    Analyse a;
    Contexte c;
    c.texte = texte;
    c.suivreFins = suivreFins;
    c.analyse = &a;
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0)
        Echec("csv_init");
    csv_set_delim(&p, static_cast<unsigned char>(separateur));
    csv_set_space_func(&p, AucunBlanc);
    bool correcte = true;
    if (suivreFins) {
        for (c.position = 0; c.position < texte.size() && correcte; ++c.position)
            correcte = csv_parse(&p, texte.data() + c.position, 1, FinChamp, FinRangee, &c) == 1;
    } else {
        correcte =
            csv_parse(&p, texte.data(), texte.size(), FinChamp, FinRangee, &c) == texte.size();
    }
    if (correcte)
        correcte = csv_fini(&p, FinChamp, FinRangee, &c) == 0;
    csv_free(&p);
    a.correcte = correcte;
    return a;
}

// ---- The input's lines -----------------------------------------------------

struct Ligne {
    std::string_view texte;
    std::string_view fin; // "\n", "\r\n", "\r", or "" at the end of the input
};

std::vector<Ligne> Lignes(std::string_view s) {
    std::vector<Ligne> lignes;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t j = s.find_first_of("\r\n", i);
        if (j == std::string_view::npos) {
            lignes.push_back({s.substr(i), {}});
            break;
        }
        const std::size_t n = s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n' ? 2 : 1;
        lignes.push_back({s.substr(i, j - i), s.substr(j, n)});
        i = j + n;
    }
    return lignes;
}

bool Blanche(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view SansBlancs(std::string_view s) {
    const std::size_t debut = s.find_first_not_of(" \t");
    if (debut == std::string_view::npos)
        return {};
    return s.substr(debut, s.find_last_not_of(" \t") - debut + 1);
}

// ---- Encodings, by glibc's iconv ---------------------------------------------

constexpr std::size_t TailleExamen = 256 << 10;

// Converts `texte`; false when iconv refuses a byte (`coupe` when the text
// ends within a sequence).
bool Iconv(const char* vers, const char* depuis, std::string_view texte, std::string& sortie,
           bool* coupe = nullptr) {
    const iconv_t c = iconv_open(vers, depuis);
    if (c == reinterpret_cast<iconv_t>(-1))
        Echec(std::string("iconv_open ") + depuis + " vers " + vers);
    std::string entree(texte);
    sortie.assign(4 * entree.size() + 8, '\0');
    char* e = entree.data();
    char* d = sortie.data();
    std::size_t ne = entree.size();
    std::size_t nd = sortie.size();
    const std::size_t r = iconv(c, &e, &ne, &d, &nd);
    const int erreur = errno;
    iconv_close(c);
    sortie.resize(sortie.size() - nd);
    if (coupe != nullptr)
        *coupe = r == static_cast<std::size_t>(-1) && erreur == EINVAL;
    return r != static_cast<std::size_t>(-1);
}

// The input's encoding, chosen from its first bytes.
bool EnWindows1252(std::string_view entree) {
    if (entree.substr(0, Bom.size()) == Bom)
        return false;
    std::string utf32;
    bool coupe = false;
    const bool utf8 = Iconv("UTF-32LE", "UTF-8", entree.substr(0, TailleExamen), utf32, &coupe);
    return !utf8 && !(coupe && entree.size() > TailleExamen);
}

// Windows-1252 in UTF-8, a byte iconv refuses read as U+FFFD.
std::string DepuisWindows1252(std::string_view octets) {
    std::string utf8;
    for (const char o : octets) {
        std::string c;
        utf8 += Iconv("UTF-8", "WINDOWS-1252", std::string_view(&o, 1), c) ? c : "\xEF\xBF\xBD";
    }
    return utf8;
}

// ---- Simple forms of the names -------------------------------------------------

// The letters of Windows-1252 with the simple form of each.
struct Lettres {
    std::string_view lettres;
    std::string_view forme;
};
constexpr std::array<Lettres, 15> LettresSimples = {{
    {"àáâãäåÀÁÂÃÄÅ", "a"},
    {"æÆ", "ae"},
    {"çÇ", "c"},
    {"èéêëÈÉÊË", "e"},
    {"ìíîïÌÍÎÏ", "i"},
    {"ðÐ", "d"},
    {"ñÑ", "n"},
    {"òóôõöøÒÓÔÕÖØ", "o"},
    {"ùúûüÙÚÛÜ", "u"},
    {"ýÿÝŸ", "y"},
    {"þÞ", "th"},
    {"ß", "ss"},
    {"œŒ", "oe"},
    {"šŠ", "s"},
    {"žŽ", "z"},
}};

// One character's simple form: ASCII letters in lower case and digits; the
// other characters of Windows-1252, their letter without its accent or
// nothing; any other character (or byte that is no UTF-8), itself.
std::string FormeCaractere(std::string_view c) {
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80) {
        const char x = c[0];
        if (std::isalnum(static_cast<unsigned char>(x)))
            return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(x))));
        return {};
    }
    if (c == "ƒ")
        return "f";
    std::string octet;
    if (!Iconv("WINDOWS-1252", "UTF-8", c, octet))
        return std::string(c);
    for (const Lettres& l : LettresSimples)
        if (l.lettres.find(c) != std::string_view::npos)
            return std::string(l.forme);
    return {};
}

std::string FormeSimple(std::string_view nom) {
    std::string forme;
    std::size_t i = 0;
    while (i < nom.size()) {
        // The longest character iconv reads here, or a byte alone.
        std::size_t n = 1;
        for (std::size_t k = 4; k >= 2; --k) {
            std::string u;
            if (i + k <= nom.size() && Iconv("UTF-32LE", "UTF-8", nom.substr(i, k), u) &&
                u.size() == 4) {
                n = k;
                break;
            }
        }
        forme += FormeCaractere(nom.substr(i, n));
        i += n;
    }
    return forme;
}

// The columns a header names: each input by its name (blanks around aside)
// once, or else by its simple form once; nothing when a needed input has no
// column or one cannot be told which.
std::optional<std::array<std::optional<std::size_t>, 5>> Positions(const Rangee& enTete) {
    std::array<std::optional<std::size_t>, 5> positions;
    for (std::size_t c = 0; c < Colonnes.size(); ++c) {
        std::vector<std::size_t> exacts, simples;
        for (std::size_t i = 0; i < enTete.size(); ++i) {
            if (SansBlancs(enTete[i]) == Colonnes[c])
                exacts.push_back(i);
            else if (FormeSimple(SansBlancs(enTete[i])) == FormeSimple(Colonnes[c]))
                simples.push_back(i);
        }
        const std::vector<std::size_t>& d = exacts.empty() ? simples : exacts;
        if (d.size() > 1 || (c < Obligatoires && d.empty()))
            return std::nullopt;
        if (d.size() == 1)
            positions[c] = d[0];
    }
    return positions;
}

std::string Champ(const Rangee& r, std::size_t i) {
    return i < r.size() ? r[i] : std::string();
}

// ---- The results of a well-formed record ------------------------------------

constexpr std::string_view IndiceVirgule = "virgule décimale ? essayez --decimale virgule";
constexpr std::string_view MessageVirgule =
    "calcul-pension-cli : des montants SMB5A sont refusés pour leur virgule décimale ; essayez "
    "--decimale virgule\n";

struct Attendu {
    std::vector<std::string> textes; // the fields written, by their place in writing order
    std::size_t nbEcrits = 0;
    std::string erreur;

    // The text of a result column, empty when not written.
    std::string texte(std::string_view colonne) const {
        const auto* const nom =
            std::find(pension::NomsChamps.begin(), pension::NomsChamps.end(), colonne);
        const auto rang = static_cast<std::size_t>(nom - pension::NomsChamps.begin());
        return rang < nbEcrits ? textes[rang] : std::string();
    }
};

// The refusal of a code read as an integer outside 0 to `maximum`, if it is
// one.
std::optional<std::string> HorsSens(std::string_view texte, int maximum, std::string_view sens) {
    std::int32_t v = 0;
    try {
        v = pension::LireEntier(texte);
    } catch (const pension::Exception&) {
        return std::nullopt;
    }
    if (v >= 0 && v <= maximum)
        return std::nullopt;
    return std::string(texte) + " n'est pas une valeur possible (" + std::string(sens) + ")";
}

std::string Negatif(std::string_view colonne, std::string_view texte) {
    return std::string(colonne) + " : la valeur '" + std::string(texte) +
           "' ne peut pas être négative";
}

// The digits of an average gross grouped by thousands with a space, U+00A0
// or U+202F, written without them; nothing for any other text.
std::optional<std::string> Degroupe(std::string_view texte) {
    while (texte.starts_with(' '))
        texte.remove_prefix(1);
    while (texte.ends_with(' '))
        texte.remove_suffix(1);
    const std::string t(texte);
    std::string sans;
    std::size_t i = 0, tete = 0, groupes = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        sans += t[i++];
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++tete)
        sans += t[i];
    if (tete < 1 || tete > 3)
        return std::nullopt;
    for (;;) {
        std::size_t blanc = 0;
        for (const std::string_view b : {" ", "\xC2\xA0", "\xE2\x80\xAF"})
            if (t.compare(i, b.size(), b) == 0)
                blanc = b.size();
        if (blanc == 0)
            break;
        const std::string groupe = t.substr(i + blanc, 3);
        if (groupe.size() != 3 || !std::all_of(groupe.begin(), groupe.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            return std::nullopt;
        sans += groupe;
        i += blanc + 3;
        ++groupes;
    }
    if (groupes == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == '.' || t[i] == ','))
        for (sans += t[i++]; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
            sans += t[i];
    if (i != t.size())
        return std::nullopt;
    return sans;
}

Attendu Calcule(const pension::TSaisie& saisie, char separateur) {
    const pension::TAffichage a = pension::CalculerAffichage(saisie);
    Attendu r;
    r.textes.assign(a.textes.begin(), a.textes.end());
    r.nbEcrits = a.nbEcrits;
    using pension::Entree;
    const Entree refusee = a.entreeRefusee;
    // The window computes negative values; the batch refuses them where they
    // are read.
    if (refusee != Entree::SMB5A) {
        if (pension::LireNombre(saisie.SMB5A) < 0)
            return {{}, 0, Negatif("SMB5A", saisie.SMB5A)};
        if (refusee != Entree::NBA && pension::LireEntier(saisie.NBA) < 0)
            return {{}, 0, Negatif("NBA", saisie.NBA)};
    }
    if (refusee != Entree::SMB5A && refusee != Entree::NBA) {
        auto code = HorsSens(saisie.SF, 4,
                             "0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non "
                             "salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf");
        std::string_view colonne = "SF";
        if (!code && refusee != Entree::SF) {
            code = HorsSens(saisie.AllFam, 1, "0 Non, 1 Oui");
            colonne = "AllFam";
        }
        if (code)
            return {{}, 0, std::string(colonne) + " : " + *code};
    }
    if (refusee == Entree::Aucune && a.nbEcrits == pension::NombreChamps &&
        pension::LireEntier(saisie.AllFam) == 1 && pension::LireEntier(saisie.NbrEnf) < 0) {
        r.textes.pop_back();
        r.erreur = Negatif("NbrEnf", saisie.NbrEnf);
        return r;
    }
    constexpr std::array<std::string_view, 6> Noms = {"", "SMB5A", "NBA", "SF", "AllFam", "NbrEnf"};
    r.erreur = refusee == Entree::Aucune
                   ? a.erreur
                   : std::string(Noms[static_cast<std::size_t>(refusee)]) + " : " + a.erreur;
    if (refusee == Entree::SMB5A) {
        std::vector<std::string> indices;
        if (const auto sans = Degroupe(saisie.SMB5A))
            indices.push_back("séparateur de milliers ? écrivez " + *sans);
        if (separateur == ';' && saisie.SMB5A.find(',') != std::string_view::npos &&
            saisie.SMB5A.find('.') == std::string_view::npos)
            indices.emplace_back(IndiceVirgule);
        if (!indices.empty())
            r.erreur += " (" + indices.front() + (indices.size() > 1 ? " ; " + indices[1] : "") + ")";
    }
    return r;
}

} // namespace

namespace {

struct Issue {
    int statut = -1;
    std::string sortie;
    std::string messages;
    bool operator==(const Issue&) const = default;
};

Issue Traiter(const std::string& entree, const pension::TOptionsLot& options) {
    std::istringstream flux(entree);
    std::ostringstream sortie;
    std::ostringstream messages;
    Issue issue;
    try {
        issue.statut = pension::TraiterLot(flux, sortie, messages, options);
    } catch (...) {
        Echec("TraiterLot(" + Montrer(entree) + ") laisse passer une exception");
    }
    issue.sortie = sortie.str();
    issue.messages = messages.str();
    return issue;
}

// The JSON lines against the rows of the CSV output (its records after the
// header, read back by libcsv).
void VerifierJson(const std::string& lignes, const std::vector<Rangee>& rangees,
                  std::size_t nbEntree, const std::function<std::string()>& cas) {
    std::size_t debut = 0;
    for (std::size_t j = 1; j < rangees.size(); ++j) {
        const std::size_t fin = lignes.find('\n', debut);
        if (fin == std::string::npos)
            Echec(cas() + " : pas de ligne JSON pour la rangée " + std::to_string(j));
        const std::string ligne = lignes.substr(debut, fin - debut);
        debut = fin + 1;
        nlohmann::json objet;
        try {
            objet = nlohmann::json::parse(ligne);
            const Rangee& r = rangees[j];
            for (std::size_t i = 0; i + 1 < Ajoutes.size(); ++i) {
                const auto& texte = objet.at("resultats").at(std::string(Ajoutes[i]));
                if ((texte.is_null() ? std::string() : texte.get<std::string>()) !=
                        r.at(nbEntree + i) ||
                    texte.is_null() != objet.at("valeurs").at(std::string(Ajoutes[i])).is_null())
                    Echec(cas() + " : la ligne JSON " + Montrer(ligne) + " ne dit pas " +
                          std::string(Ajoutes[i]) + " comme la rangée " + MontrerRangee(r));
            }
            if (objet.at("erreur").is_null() != r.at(nbEntree + Ajoutes.size() - 1).empty())
                Echec(cas() + " : la ligne JSON " + Montrer(ligne) +
                      " ne dit pas l'erreur comme la rangée " + MontrerRangee(r));
        } catch (const nlohmann::json::exception& e) {
            Echec(cas() + " : ligne JSON " + Montrer(ligne) + " : " + e.what());
        }
    }
    if (debut != lignes.size())
        Echec(cas() + " : lignes JSON en trop " + Montrer(lignes.substr(debut)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    auto cas = [&] { return "TraiterLot(" + Montrer(entree) + ")"; };

    const Issue issue = Traiter(entree, {});
    const int statut = issue.statut;
    const std::string& sortieBrute = issue.sortie;
    const std::string& messages = issue.messages;
    auto resultat = [&] {
        return "\n  statut " + std::to_string(statut) + ", sortie " + Montrer(sortieBrute) +
               ", messages " + Montrer(messages);
    };

    // The input's encoding, and the texts in UTF-8. Windows-1252 lacks
    // U+FFFD, which the output gives as '?'.
    const bool windows = EnWindows1252(entree);
    const std::string decode = windows ? DepuisWindows1252(entree) : entree;
    std::string sortie = sortieBrute;
    if (windows && !Iconv("UTF-8", "WINDOWS-1252", sortieBrute, sortie))
        Echec(cas() + " : la sortie d'une entrée en Windows-1252 n'est pas du Windows-1252" +
              resultat());
    const auto V = [&](std::string_view t) {
        std::string v(t);
        if (!windows)
            return v;
        for (std::size_t p = v.find("\xEF\xBF\xBD"); p != std::string::npos;
             p = v.find("\xEF\xBF\xBD", p + 1))
            v.replace(p, 3, "?");
        return v;
    };
    const auto VR = [&](const Rangee& r) {
        Rangee v;
        for (const std::string& champ : r)
            v.push_back(V(champ));
        return v;
    };

    // Several threads write what one writes, in CSV and in JSON lines.
    pension::TOptionsLot taches;
    taches.taches = 3;
    taches.lignesParPaquet = 1 + taille % 3;
    if (!(Traiter(entree, taches) == issue))
        Echec(cas() + " : sur trois tâches, une autre sortie qu'avec une" + resultat());
    pension::TOptionsLot json;
    json.json = true;
    const Issue issueJson = Traiter(entree, json);
    taches.json = true;
    if (!(Traiter(entree, taches) == issueJson))
        Echec(cas() + " : en JSON sur trois tâches, une autre sortie qu'avec une" + resultat());
    if (issueJson.statut != statut || issueJson.messages != messages)
        Echec(cas() + " : en JSON, statut " + std::to_string(issueJson.statut) + " et messages " +
              Montrer(issueJson.messages) + resultat());

    if (statut < 0 || statut > 2)
        Echec(cas() + " : statut inconnu" + resultat());
    // Status 0 says nothing but, at most, the count of rows in error.
    if (statut != 0 && messages.empty())
        Echec(cas() + " : statut et messages ne s'accordent pas" + resultat());

    // The input as the reader sees it: its header line is the first line
    // that is not blank, one byte-order mark at the start of a line up to it
    // being the mark (so a line that holds the mark alone is blank).
    const std::string_view texte = decode;
    std::vector<Ligne> lignes = Lignes(texte);
    std::size_t ligneEnTete = 0;
    bool blancsAvant = false; // lines of blanks alone before the header
    for (; ligneEnTete < lignes.size(); ++ligneEnTete) {
        std::string_view& t = lignes[ligneEnTete].texte;
        if (t.substr(0, Bom.size()) == Bom)
            t.remove_prefix(Bom.size());
        if (!Blanche(t))
            break;
        if (!t.empty())
            blancsAvant = true;
    }

    std::string_view corps = sortie;
    if (corps.substr(0, Bom.size()) == Bom)
        corps.remove_prefix(Bom.size());
    const std::size_t finPremiere = corps.find_first_of("\r\n");
    const std::string_view premiere = corps.substr(0, finPremiere);
    const bool enTeteSortie = finPremiere != std::string_view::npos && premiere.size() > 7 &&
                              premiere.substr(premiere.size() - 6) == "Erreur";
    const char separateur = enTeteSortie ? premiere[premiere.size() - 7] : '\0';

    if (statut == 2) {
        if (!issueJson.sortie.empty())
            Echec(cas() + " : en JSON, le statut 2 écrit " + Montrer(issueJson.sortie));
        // Nothing but, at most, the header.
        if (!corps.empty()) {
            const Analyse a = AnalyserCsv(corps, separateur, false);
            if (!enTeteSortie || !a.correcte || a.rangees.size() > 1)
                Echec(cas() + " : le statut 2 écrit des rangées" + resultat());
        }
        // A header that names the columns is usable. (Whether a line of
        // blanks alone before it is blank is the reader's choice.)
        if (ligneEnTete < lignes.size() && !blancsAvant &&
            lignes[ligneEnTete].texte.size() < TailleLimite) {
            for (const char sep : {',', ';', '\t'}) {
                const Analyse a = AnalyserCsv(lignes[ligneEnTete].texte, sep, false);
                if (a.correcte && a.rangees.size() == 1 && Positions(a.rangees[0]))
                    Echec(cas() + " : statut 2 pour l'en-tête " +
                          Montrer(lignes[ligneEnTete].texte) + ", qui nomme les colonnes" +
                          resultat());
            }
        }
        return 0;
    }

    // ---- Statuses 0 and 1: the output ----------------------------------
    if (!enTeteSortie || (separateur != ',' && separateur != ';' && separateur != '\t'))
        Echec(cas() +
              " : la première ligne de la sortie ne finit pas par un séparateur et "
              "Erreur" +
              resultat());
    const Analyse s = AnalyserCsv(corps, separateur, true);
    if (!s.correcte)
        Echec(cas() + " : la sortie n'est pas du CSV strict" + resultat());
    const Rangee& enTete = s.rangees.at(0);
    if (enTete.size() < Ajoutes.size() + Obligatoires ||
        !std::equal(Ajoutes.begin(), Ajoutes.end(),
                    enTete.end() - static_cast<long>(Ajoutes.size())))
        Echec(cas() + " : en-tête de sortie " + MontrerRangee(enTete) + resultat());
    const std::size_t nbEntree = enTete.size() - Ajoutes.size();
    const Rangee enTeteEntree(enTete.begin(), enTete.begin() + static_cast<long>(nbEntree));

    // Line ends: the header line's own, on every line, the last one included.
    if (ligneEnTete >= lignes.size())
        Echec(cas() + " : statut " + std::to_string(statut) + " sans ligne d'en-tête" + resultat());
    const std::string_view finAttendue =
        lignes[ligneEnTete].fin.empty() ? std::string_view(s.fins[0]) : lignes[ligneEnTete].fin;
    for (std::size_t i = 0; i < s.fins.size(); ++i)
        if (s.fins[i] != finAttendue)
            Echec(cas() + " : la rangée " + std::to_string(i) + " de la sortie finit par " +
                  Montrer(s.fins[i]) + " au lieu de " + Montrer(finAttendue) + resultat());

    // The header's fields, and the columns it names.
    {
        const Analyse a = AnalyserCsv(lignes[ligneEnTete].texte, separateur, false);
        if (a.correcte && (a.rangees.size() != 1 || VR(a.rangees[0]) != enTeteEntree))
            Echec(cas() + " : en-tête d'entrée " + MontrerRangee(a.rangees.at(0)) +
                  " ressorti en " + MontrerRangee(enTeteEntree) + resultat());
    }

    // The input from its header line on, without the mark at its start.
    const std::string_view depuisEnTete =
        texte.substr(static_cast<std::size_t>(lignes[ligneEnTete].texte.data() - texte.data()));

    // ---- The records, as the project's reader finds them ----------------
    std::vector<Rangee> enregistrements;
    std::vector<bool> malFormes;
    Rangee enTeteLu;
    {
        std::istringstream relu{std::string(depuisEnTete)};
        pension::csv::SourceLignes source(relu);
        pension::csv::Lecteur lecteur(source, separateur, nbEntree);
        pension::csv::Enregistrement e;
        bool premier = true;
        while (lecteur.lire(e)) {
            Rangee r;
            for (std::size_t i = 0; i < e.nbChamps; ++i)
                r.emplace_back(e.champ(i));
            if (premier) {
                if (VR(r) != enTeteEntree || e.probleme != pension::csv::Probleme::Aucun)
                    Echec(cas() + " : le lecteur lit l'en-tête " + MontrerRangee(r) +
                          " mais la sortie le donne " + MontrerRangee(enTeteEntree) + resultat());
                enTeteLu = std::move(r);
                premier = false;
                continue;
            }
            malFormes.push_back(e.probleme != pension::csv::Probleme::Aucun ||
                                e.nbChamps != nbEntree);
            enregistrements.push_back(std::move(r));
        }
    }
    if (s.rangees.size() - 1 != enregistrements.size())
        Echec(cas() + " : " + std::to_string(s.rangees.size() - 1) + " rangées en sortie pour " +
              std::to_string(enregistrements.size()) + " enregistrements" + resultat());

    // The columns the header names, every needed one.
    const auto positions = Positions(enTeteLu);
    if (!positions)
        Echec(cas() + " : l'en-tête " + MontrerRangee(enTeteLu) +
              " ne nomme pas les colonnes, ou pas sans ambiguïté" + resultat());
    bool unMalForme = false;
    for (std::size_t j = 0; j < enregistrements.size(); ++j) {
        const Rangee& e = enregistrements[j];
        const Rangee& r = s.rangees[j + 1];
        auto rangee = [&] {
            return " (enregistrement " + MontrerRangee(e) + ", rangée " + MontrerRangee(r) + ")" +
                   resultat();
        };
        const std::size_t surplus = e.size() > nbEntree ? e.size() - nbEntree : 0;
        if (r.size() != nbEntree + Ajoutes.size() + surplus)
            Echec(cas() + " : rangée " + std::to_string(j + 1) + " de " + std::to_string(r.size()) +
                  " champs" + rangee());
        for (std::size_t i = 0; i < nbEntree; ++i)
            if (r[i] != V(Champ(e, i)))
                Echec(cas() + " : rangée " + std::to_string(j + 1) + ", champ " +
                      std::to_string(i) + " changé" + rangee());
        for (std::size_t i = 0; i < surplus; ++i)
            if (r[nbEntree + Ajoutes.size() + i] != V(e[nbEntree + i]))
                Echec(cas() + " : rangée " + std::to_string(j + 1) + ", champ en trop " +
                      std::to_string(i) + " changé" + rangee());
        const std::string& erreur = r[nbEntree + Ajoutes.size() - 1];
        if (malFormes[j]) {
            unMalForme = true;
            for (std::size_t i = 0; i + 1 < Ajoutes.size(); ++i)
                if (!r[nbEntree + i].empty())
                    Echec(cas() + " : résultat pour un enregistrement mal formé" + rangee());
            if (erreur.empty())
                Echec(cas() + " : enregistrement mal formé sans erreur" + rangee());
        } else if (positions) {
            pension::TSaisie saisie;
            const auto texteDe = [&](std::size_t c, std::string_view parDefaut) {
                return (*positions)[c] ? std::string_view(e[*(*positions)[c]]) : parDefaut;
            };
            saisie.SMB5A = texteDe(0, {});
            saisie.NBA = texteDe(1, {});
            saisie.SF = texteDe(2, {});
            saisie.AllFam = texteDe(3, {});
            saisie.NbrEnf = texteDe(4, "0");
            const Attendu a = Calcule(saisie, separateur);
            for (std::size_t i = 0; i < pension::NombreChamps; ++i) {
                const std::string attendu = a.texte(Ajoutes[i]);
                if (r[nbEntree + i] != attendu)
                    Echec(cas() + " : rangée " + std::to_string(j + 1) + ", " +
                          std::string(Ajoutes[i]) + " " + Montrer(r[nbEntree + i]) +
                          " au lieu de " + Montrer(attendu) + rangee());
            }
            if (erreur != V(a.erreur))
                Echec(cas() + " : rangée " + std::to_string(j + 1) + ", Erreur " + Montrer(erreur) +
                      " au lieu de " + Montrer(V(a.erreur)) + rangee());
        }
    }
    VerifierJson(issueJson.sortie, s.rangees, nbEntree, cas);
    if ((statut == 1) != unMalForme)
        Echec(cas() + " : statut " + std::to_string(statut) + (unMalForme ? " avec" : " sans") +
              " enregistrement mal formé" + resultat());
    if (statut == 0) {
        std::size_t enErreur = 0;
        bool indice = false;
        for (std::size_t j = 1; j < s.rangees.size(); ++j) {
            const std::string& e = s.rangees[j].at(nbEntree + Ajoutes.size() - 1);
            enErreur += !e.empty();
            indice = indice || (e.size() >= IndiceVirgule.size() + 1 &&
                                e.compare(e.size() - IndiceVirgule.size() - 1,
                                          IndiceVirgule.size() + 1,
                                          std::string(IndiceVirgule) + ")") == 0);
        }
        std::string attendus =
            enErreur == 0 ? std::string()
                          : "calcul-pension-cli : " + std::to_string(enErreur) +
                                (enErreur > 1 ? " lignes" : " ligne") + " sur " +
                                std::to_string(s.rangees.size() - 1) +
                                " en erreur (voir la colonne Erreur)\n";
        if (indice)
            attendus += MessageVirgule;
        if (messages != attendus)
            Echec(cas() + " : messages " + Montrer(messages) + " au lieu de " +
                  Montrer(attendus) + resultat());
    }

    // ---- Independently of the project's reader ----------------------------
    if (texte.size() >= TailleLimite ||
        static_cast<std::size_t>(std::count_if(texte.begin(), texte.end(), [](char c) {
            return c == '\r' || c == '\n';
        })) >= LignesLimite)
        return 0;

    // Strict CSV with the header's count everywhere: libcsv's rows exactly.
    const Analyse a = AnalyserCsv(depuisEnTete, separateur, false);
    if (a.correcte && std::all_of(a.rangees.begin(), a.rangees.end(),
                                  [&](const Rangee& r) { return r.size() == nbEntree; })) {
        if (a.rangees.size() != s.rangees.size())
            Echec(cas() + " : " + std::to_string(s.rangees.size()) + " rangées en sortie pour " +
                  std::to_string(a.rangees.size()) + " rangées CSV" + resultat());
        for (std::size_t j = 0; j < a.rangees.size(); ++j)
            if (const Rangee v = VR(a.rangees[j]); !std::equal(v.begin(), v.end(), s.rangees[j].begin()))
                Echec(cas() + " : la rangée CSV " + MontrerRangee(a.rangees[j]) + " ressort en " +
                      MontrerRangee(s.rangees[j]) + resultat());
        if (statut != 0)
            Echec(cas() + " : statut " + std::to_string(statut) + " pour du CSV correct" +
                  resultat());
    }

    // No quote at all: each non-blank line after the header is a record, its
    // fields split at every separator. (Lines of blanks alone are left out
    // of this check: whether they hold a record is the reader's choice.)
    if (depuisEnTete.find('"') == std::string_view::npos &&
        std::none_of(lignes.begin() + static_cast<long>(ligneEnTete), lignes.end(),
                     [](const Ligne& l) { return !l.texte.empty() && Blanche(l.texte); })) {
        std::size_t j = 0;
        for (std::size_t l = ligneEnTete + 1; l < lignes.size(); ++l) {
            if (lignes[l].texte.empty())
                continue;
            Rangee champs;
            std::string_view reste = lignes[l].texte;
            for (;;) {
                const std::size_t p = reste.find(separateur);
                champs.emplace_back(reste.substr(0, p));
                if (p == std::string_view::npos)
                    break;
                reste.remove_prefix(p + 1);
            }
            ++j;
            if (j >= s.rangees.size())
                Echec(cas() + " : la ligne " + Montrer(lignes[l].texte) + " ne ressort pas" +
                      resultat());
            const Rangee& r = s.rangees[j];
            const std::size_t surplus = champs.size() > nbEntree ? champs.size() - nbEntree : 0;
            bool pareil = r.size() == nbEntree + Ajoutes.size() + surplus;
            for (std::size_t i = 0; pareil && i < nbEntree; ++i)
                pareil = r[i] == V(Champ(champs, i));
            for (std::size_t i = 0; pareil && i < surplus; ++i)
                pareil = r[nbEntree + Ajoutes.size() + i] == V(champs[nbEntree + i]);
            if (!pareil || (champs.size() != nbEntree && r[nbEntree + Ajoutes.size() - 1].empty()))
                Echec(cas() + " : la ligne " + Montrer(lignes[l].texte) + " ressort en " +
                      MontrerRangee(r) + resultat());
        }
        if (j + 1 != s.rangees.size())
            Echec(cas() + " : " + std::to_string(s.rangees.size() - 1) +
                  " rangées en sortie pour " + std::to_string(j) + " lignes" + resultat());
    }
    return 0;
}
