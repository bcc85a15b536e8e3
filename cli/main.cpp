// calcul-pension-cli: the pension calculator on the command line, giving the
// same texts as the calculator window, for one case or a whole CSV file.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Affichage.h"
#include "Codes.h"
#include "Explication.h"
#include "Lot.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr const char* Programme = "calcul-pension-cli";

// The status of a program that found the reader of its output gone: on
// Linux, SIGPIPE ends it, and a shell reports 128 + 13. Where no signal ends
// it (on Windows, which has none, or when SIGPIPE is ignored), it ends with
// the same status, so that a script sees the same on every system.
constexpr int SortieLecteurParti = 141;

// True when the write that just failed found no reader at the other end: a
// pipe whose reader has gone, as when the output goes through "head".
bool LecteurParti() {
#ifdef _WIN32
    // ERROR_NO_DATA from Windows ("the pipe is being closed"),
    // ERROR_PIPE_NOT_CONNECTED from Wine, ERROR_BROKEN_PIPE from either.
    switch (GetLastError()) {
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BROKEN_PIPE:
        return true;
    default:
        return false;
    }
#else
    return errno == EPIPE;
#endif
}

// The standard output, written with the system's own calls, so that the
// cause of a failed write is known where it happens. A reader that has gone
// ends the program at once, quietly, as SIGPIPE does on Linux: it took what
// it wanted of the results. Any other failure (a full disk, a closed output)
// is the stream's failure, which the commands report.
class SortieStandard : public std::streambuf {
public:
    SortieStandard() { setp(tampon_, tampon_ + sizeof tampon_); }

protected:
    int_type overflow(int_type c) override {
        if (!vider())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        // Large blocks (the batch results) go out as they are.
        if (!vider() || !ecrire(s, static_cast<std::size_t>(n)))
            return 0;
        return n;
    }

    int sync() override { return vider() ? 0 : -1; }

private:
    bool vider() {
        const bool ecrit = ecrire(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(tampon_, tampon_ + sizeof tampon_);
        return ecrit;
    }

    // On Windows, through the system's handle: the C library (Wine's at
    // least) takes a write cut short by the closing of the pipe for a
    // failure, and loses its cause.
    static bool ecrire(const char* s, std::size_t n) {
#ifdef _WIN32
        const HANDLE sortie = GetStdHandle(STD_OUTPUT_HANDLE);
#endif
        while (n > 0) {
            const auto morceau = static_cast<unsigned int>(std::min<std::size_t>(n, 1u << 30));
#ifdef _WIN32
            DWORD ecrits = 0;
            const bool ok = WriteFile(sortie, s, morceau, &ecrits, nullptr);
#else
            const auto ecrits = ::write(1, s, morceau);
            const bool ok = ecrits >= 0;
            if (!ok && errno == EINTR)
                continue;
#endif
            if (!ok && LecteurParti())
                std::_Exit(SortieLecteurParti);
            if (!ok || ecrits == 0)
                return false;
            s += ecrits;
            n -= static_cast<std::size_t>(ecrits);
        }
        return true;
    }

    char tampon_[1 << 14];
};

// The bytes read and written are those of every other system: on Windows,
// the standard streams neither add a CR before each LF, nor take one away,
// nor stop at a Ctrl-Z.
void FluxBinaires() {
#ifdef _WIN32
    for (FILE* flux : {stdin, stdout, stderr}) {
        if (const int fd = _fileno(flux); fd >= 0)
            _setmode(fd, _O_BINARY);
    }
#endif
}

std::string Version() {
    return std::string(Programme) + " " + CALCUL_PENSION_VERSION +
           "\nCopyright (C) 2026 T. Varnolec"
           "\nLicence GPLv3+ : GNU GPL version 3 ou ultérieure,"
           "\n<https://www.gnu.org/licenses/gpl-3.0.html>."
           "\nCeci est un logiciel libre : vous pouvez le modifier et le redistribuer."
           "\nIl n'y a AUCUNE GARANTIE, dans la mesure permise par la loi.";
}

// Width of the help, and of its left column (option names).
constexpr std::size_t LargeurAide = 80;
constexpr std::size_t ColonneAide = 30;

// Characters of a UTF-8 text, as a terminal shows them side by side.
std::size_t Largeur(std::string_view texte) {
    std::size_t n = 0;
    for (const char c : texte)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The words of a line, each with the French punctuation that stands after a
// blank (":", ";", "»", "?", "!") kept on its line, and "«" with the word it
// opens: a break never leaves them alone at the start or the end of a line.
std::vector<std::string> Mots(std::string_view ligne) {
    std::vector<std::string> mots;
    bool collerSuivant = false;
    while (!ligne.empty()) {
        const std::size_t blanc = ligne.find(' ');
        const std::string_view mot = ligne.substr(0, blanc);
        ligne = blanc == std::string_view::npos ? std::string_view() : ligne.substr(blanc + 1);
        const bool ponctuation =
            mot == ":" || mot == ";" || mot == "\u00bb" || mot == "?" || mot == "!";
        if (!mots.empty() && (ponctuation || collerSuivant)) {
            mots.back() += ' ';
            mots.back() += mot;
        } else {
            mots.emplace_back(mot);
        }
        collerSuivant = mot == "\u00ab";
    }
    return mots;
}

// The text broken into lines of at most `largeur` characters at its blanks
// (a word longer than that stands alone on its line). Its own line breaks are
// kept, and each of its lines keeps its indentation on the lines it becomes.
std::string Replier(std::string_view texte, std::size_t largeur) {
    constexpr auto npos = std::string_view::npos;
    std::string sortie;
    std::size_t debut = 0;
    while (true) {
        const std::size_t fin = texte.find('\n', debut);
        std::string_view paragraphe = texte.substr(debut, fin == npos ? npos : fin - debut);
        const std::size_t retrait = paragraphe.find_first_not_of(' ');
        if (retrait == npos) {
            sortie += paragraphe;
        } else {
            const std::string marge(retrait, ' ');
            sortie += marge;
            std::size_t ligne = retrait;
            bool premier = true;
            for (const std::string& mot : Mots(paragraphe.substr(retrait))) {
                if (!premier && ligne + 1 + Largeur(mot) > largeur) {
                    sortie += '\n';
                    sortie += marge;
                    ligne = retrait;
                } else if (!premier) {
                    sortie += ' ';
                    ++ligne;
                }
                sortie += mot;
                ligne += Largeur(mot);
                premier = false;
            }
        }
        if (fin == npos)
            break;
        sortie += '\n';
        debut = fin + 1;
    }
    return sortie;
}

// An option's or a command's description, for the right column of the help.
std::string Aide(std::string_view texte) {
    return Replier(texte, LargeurAide - ColonneAide);
}

void FranciserAide(CLI::App& app) {
    auto f = app.get_formatter();
    f->label("Usage", "Utilisation");
    f->label("OPTIONS", "OPTIONS");
    f->label("SUBCOMMAND", "COMMANDE");
    f->label("SUBCOMMANDS", "COMMANDES");
    f->label("REQUIRED", "(obligatoire)");
    f->label("Positionals", "Arguments");
    f->column_width(ColonneAide);
}

std::string RaisonFichier(int erreur) {
    switch (erreur) {
    case ENOENT:
        return "fichier introuvable";
    case EACCES:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    default:
        return "lecture impossible (" + std::string(std::strerror(erreur)) + ")";
    }
}

// Describes a command-line mistake in French.
std::string DecrireErreurUsage(const CLI::ParseError& e) {
    const std::string nom = e.get_name();
    const std::string detail = e.what();
    if (nom == "ArgumentMismatch") {
        const auto deuxPoints = detail.find(':');
        return "l'option " + detail.substr(0, deuxPoints) + " attend une valeur";
    }
    // "--format: xml not in {texte,json}": the value and the values possible.
    if (const auto horsListe = detail.find(" not in {");
        nom == "ValidationError" && horsListe != std::string::npos && detail.back() == '}') {
        const auto deuxPoints = detail.find(": ");
        if (deuxPoints != std::string::npos && deuxPoints < horsListe) {
            std::string possibles = detail.substr(horsListe + 9, detail.size() - horsListe - 10);
            for (std::size_t p = possibles.find(','); p != std::string::npos;
                 p = possibles.find(',', p + 2))
                possibles.replace(p, 1, ", ");
            return detail.substr(0, deuxPoints) + " : '" +
                   detail.substr(deuxPoints + 2, horsListe - deuxPoints - 2) +
                   "' n'est pas une valeur possible (" + possibles + ")";
        }
    }
    if (nom == "ConversionError" || nom == "ValidationError")
        return "valeur refusée (" + detail + ")";
    return detail;
}

int ErreurUsage(const std::string& message, const std::string& aide = Programme) {
    std::cerr << Programme << " : " << message << '\n' << "Pour l'aide : " << aide << " --help\n";
    return pension::SortieMauvaisUsage;
}

// Edits (insertions, deletions, substitutions) from one word to the other.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> ligne(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        ligne[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonale = ligne[0];
        ligne[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t haut = ligne[j];
            ligne[j] = std::min({ligne[j] + 1, ligne[j - 1] + 1,
                                 diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonale = haut;
        }
    }
    return ligne[b.size()];
}

// A word given where a command is expected: the nearest command, if it is
// near enough to be a slip of the keyboard, is suggested.
int CommandeInconnue(const std::string& mot) {
    std::string proche;
    std::size_t meilleure = 3;
    for (const char* commande : {"calcul", "lot"}) {
        const std::size_t d = Distance(mot, commande);
        if (d < meilleure) {
            meilleure = d;
            proche = commande;
        }
    }
    return ErreurUsage("commande inconnue : " + mot +
                       (proche.empty() ? std::string(" (commandes : calcul, lot)")
                                       : " (vouliez-vous dire « " + proche + " » ?)"));
}

// The option a refused text came from.
const char* OptionDe(pension::Entree entree) {
    switch (entree) {
    case pension::Entree::SMB5A:
        return "--salaire";
    case pension::Entree::NBA:
        return "--annees";
    case pension::Entree::SF:
        return "--situation";
    case pension::Entree::AllFam:
        return "--allocation";
    case pension::Entree::NbrEnf:
        return "--enfants";
    default:
        return nullptr;
    }
}

bool ConsoleInteractive() {
#if defined(__EMSCRIPTEN__)
    return false; // under Node.js every standard stream passes for a terminal
#elif defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(0) != 0;
#endif
}

// One case as a JSON object: the inputs as given, the ten texts under their
// field names (null where not written), the error text or null and, with the
// detail, the steps of the explanation. Texts are kept byte for byte; bytes
// that are not UTF-8, which JSON cannot carry, become U+FFFD.
std::string Json(const pension::TSaisie& saisie, const pension::TAffichage& a, bool detail) {
    using nlohmann::ordered_json;
    ordered_json objet;
    objet["entrees"] = {{"salaire", saisie.SMB5A},
                        {"annees", saisie.NBA},
                        {"situation", saisie.SF},
                        {"allocation", saisie.AllFam},
                        {"enfants", saisie.NbrEnf}};
    ordered_json resultats = ordered_json::object();
    for (std::size_t i = 0; i < pension::NombreChamps; ++i)
        resultats[std::string(pension::NomsChamps[i])] =
            i < a.nbEcrits ? ordered_json(a.textes[i]) : ordered_json(nullptr);
    objet["resultats"] = resultats;
    objet["erreur"] = a.erreur.empty() ? ordered_json(nullptr) : ordered_json(a.erreur);
    const char* const option = OptionDe(a.entreeRefusee);
    objet["option"] = option != nullptr ? ordered_json(option) : ordered_json(nullptr);
    if (detail) {
        ordered_json etapes = ordered_json::array();
        if (a.calcul) {
            for (const pension::TEtape& e : a.calcul->etapes) {
                etapes.push_back(
                    {{"nom", e.nom},
                     {"champ", e.champ ? ordered_json(std::string(pension::NomsChamps[
                                             static_cast<std::size_t>(*e.champ)]))
                                       : ordered_json(nullptr)},
                     {"montant", e.montant},
                     {"phrase", e.phrase}});
            }
        }
        objet["etapes"] = etapes;
    }
    return objet.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

int Calcul(const pension::TSaisie& saisie, bool detail, bool json) {
    const pension::TAffichage a = pension::CalculerAffichage(saisie, detail);
    const char* const option = OptionDe(a.entreeRefusee);
    if (json) {
        std::cout << Json(saisie, a, detail) << '\n';
    } else {
        for (const pension::Champ c : pension::OrdreAffichage) {
            if (a.ecrit(c))
                std::cout << pension::LibellesChamps[static_cast<std::size_t>(c)] << ' '
                          << a.texte(c) << '\n';
        }
        if (detail && a.calcul) {
            std::cout << '\n' << pension::TexteExplication(a.calcul->etapes);
        }
    }
    if (!a.erreur.empty()) {
        // The engine's message, after the option whose text it refuses.
        if (option != nullptr)
            std::cerr << option << " : ";
        std::cerr << a.erreur << '\n';
        return pension::SortieEchec;
    }
    return pension::SortieSucces;
}

int Lot(const std::string& fichier, const pension::TOptionsLot& options) {
    if (fichier == "-") {
        // Typed by hand, the cases would otherwise be awaited without a word.
        if (ConsoleInteractive())
            std::cerr << Programme << " : lecture des cas au clavier (en-tête, puis une ligne par "
#ifdef _WIN32
                         "cas ; Ctrl+Z puis Entrée pour finir)\n";
#else
                         "cas ; Ctrl+D pour finir)\n";
#endif
        return pension::TraiterLot(std::cin, std::cout, std::cerr, options);
    }
    auto refuser = [&](int erreur) {
        std::cerr << Programme << " : « " << fichier << " » : " << RaisonFichier(erreur) << '\n';
        return pension::SortieMauvaisUsage;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(fichier, ec))
        return refuser(EISDIR);
    std::ifstream entree(fichier, std::ios::binary);
    if (!entree)
        return refuser(errno);
    return pension::TraiterLot(entree, std::cout, std::cerr, options);
}

// The words of the command line as the parser is to see them, and the words
// after "--", which end the options: those are operands whatever they look
// like ("-" or a file name that starts with "-").
struct LigneDeCommande {
    std::vector<std::string> arguments;
    std::vector<std::string> operandes;
};

// "--option=" with nothing after the sign gives the option an empty text, as
// an emptied field of the window; the parser alone would take the next word.
LigneDeCommande Arguments(int argc, char** argv) {
    LigneDeCommande ligne;
    std::vector<std::string>& arguments = ligne.arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") {
            ligne.operandes.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a.size() > 3 && a.substr(0, 2) == "--" && a.find('=') == a.size() - 1) {
            arguments.emplace_back(a.substr(0, a.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.emplace_back(a);
        }
    }
    return ligne;
}

int Executer(int argc, char** argv) {
    CLI::App app{"Calcul de Pension Retraite : la pension mensuelle d'un retraité, champ par "
                 "champ, avec les mêmes textes que la fenêtre du calculateur.",
                 Programme};
    FranciserAide(app);
    // A word that starts with "/" is a file name, never an option, on
    // Windows as elsewhere: "lot /dossier/cas.csv".
    app.allow_windows_style_options(false);
    app.set_help_flag("-h,--help", "Affiche cette aide et quitte");
    bool version = false;
    app.add_flag("--version", version, "Affiche la version et quitte");
    app.allow_extras();
    app.require_subcommand(0, 1);
    app.footer("Exemples :\n"
               "  calcul-pension-cli calcul --salaire 40000 --annees 32\n"
               "  calcul-pension-cli calcul --salaire 60000 --annees 40 --situation 2 \\\n"
               "      --allocation 1 --enfants 6\n"
               "  calcul-pension-cli lot cas.csv > resultats.csv\n"
               "Une valeur qui ressemble à une option s'écrit avec « = » : --salaire=-h");

    pension::TSaisie saisie;
    std::string salaire, annees, situation = "1", allocation = "0", enfants = "0";
    CLI::App* calcul = app.add_subcommand(
        "calcul", "Calcule un cas et affiche les dix résultats, un par ligne, avec leur libellé");
    calcul->group("Commandes");
    calcul->set_help_flag("-h,--help", "Affiche cette aide et quitte");
    calcul
        ->add_option("--salaire", salaire,
                     "Mensuel moyen des bruts des 5 années, tel qu'on le tape (point décimal)")
        ->type_name("TEXTE");
    calcul->add_option("--annees", annees, "Nombre d'années de travail, tel qu'on le tape")
        ->type_name("TEXTE");
    calcul
        ->add_option("--situation", situation,
                     "Situation familiale : " + std::string(pension::SensSituation) +
                         " (par défaut 1)")
        ->type_name("N");
    calcul
        ->add_option("--allocation", allocation,
                     "Allocation familiale : " + std::string(pension::SensAllocation) +
                         " (par défaut 0)")
        ->type_name("N");
    calcul
        ->add_option("--enfants", enfants,
                     "Nombre d'enfants, lu seulement avec l'allocation (par défaut 0)")
        ->type_name("TEXTE");
    bool detailCalcul = false;
    calcul->add_flag("--detail", detailCalcul,
                     "Explique chaque résultat, une étape par ligne, après les dix résultats");
    std::string format = "texte";
    calcul
        ->add_option("--format", format,
                     "texte (par défaut) : une ligne par résultat ; json : un objet JSON avec "
                     "les entrées, les résultats, l'erreur et, avec --detail, les étapes")
        ->type_name("texte|json")
        ->check(CLI::IsMember({"texte", "json"}).description(""));

    std::string fichier = "-";
    CLI::App* lot = app.add_subcommand(
        "lot", "Calcule un fichier CSV de cas (colonnes SMB5A, NBA, SF, AllFam et, au choix, "
               "NbrEnf) et écrit le même fichier complété des résultats et de la colonne Erreur");
    lot->group("Commandes");
    lot->set_help_flag("-h,--help", "Affiche cette aide et quitte");
    lot->add_option("FICHIER", fichier, "Fichier CSV à lire ; entrée standard si absent ou « - »")
        ->type_name("");
    bool detailLot = false;
    lot->add_flag("--detail", detailLot,
                  "Ajoute après Erreur les colonnes Assiette, Tranche, ImpotBrut, "
                  "AbattementGeneral, AbattementRetraite, NetAvantComplements et AllocFam");
    bool strict = false;
    lot->add_flag("--strict", strict,
                  "Termine avec le statut 1 si une ligne est en erreur (texte refusé compris)");
    std::string decimale = "point";
    lot->add_option("--decimale", decimale,
                    "point (par défaut) ou virgule : avec virgule, SMB5A se lit avec la virgule "
                    "décimale (40000,50) et les montants et taux s'écrivent avec elle (31824,40 ; "
                    "62,5%), comme dans un tableur français")
        ->type_name("point|virgule")
        ->check(CLI::IsMember({"point", "virgule"}).description(""));

    for (CLI::App* sous : {calcul, lot}) {
        FranciserAide(*sous);
        sous->allow_extras();
        sous->allow_windows_style_options(false);
    }
    // An option given twice is refused below, by its count.
    for (CLI::Option* o : calcul->get_options())
        o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    calcul->footer("Exemples :\n"
                   "  calcul-pension-cli calcul --salaire 40000 --annees 32\n"
                   "  calcul-pension-cli calcul --salaire 15000.50 --annees 20 --situation 0\n"
                   "  calcul-pension-cli calcul --salaire 60000 --annees 40 --situation 2 \\\n"
                   "      --allocation 1 --enfants 6\n"
                   "Une valeur qui ressemble à une option s'écrit avec « = » : --salaire=-h ; "
                   "« --enfants= » donne un texte vide.\n"
                   "Sortie : 0 si le calcul aboutit, 1 si un texte est refusé (message sur la "
                   "sortie d'erreur), 2 pour une commande mal formée.");
    lot->footer("Le séparateur (virgule, point-virgule ou tabulation) est reconnu sur la ligne "
                "d'en-tête et repris en sortie ; les autres colonnes passent telles quelles. "
                "Une ligne mal formée ressort avec ce qui a pu être lu, ses champs en trop "
                "après la colonne Erreur ; les lignes vides sont passées.\n"
                "Dans la colonne Erreur, un texte refusé suit le nom de sa colonne "
                "(« NBA : 'x' n'est pas une valeur entière correcte. ») ; SF hors de 0 à 4 et "
                "AllFam hors de 0 et 1 sont refusés de même, et la ligne n'est pas calculée.\n"
                "Les lignes en erreur sont comptées sur la sortie d'erreur.\n"
                "Sortie : 0 si toutes les lignes ont pu être lues (un texte refusé est un "
                "résultat, dans la colonne Erreur ; avec --strict, il donne 1), 1 si une "
                "ligne est mal formée, 2 pour une commande mal formée ou un fichier "
                "illisible.\n"
                "Exemple : calcul-pension-cli lot cas.csv > resultats.csv");

    // The help fits 80 columns: descriptions in the right-hand column,
    // introductions and examples across the whole width.
    app.description(Replier(app.get_description(), LargeurAide));
    for (CLI::App* a : {&app, calcul, lot}) {
        for (CLI::Option* o : a->get_options())
            o->description(Aide(o->get_description()));
        a->footer(Replier(a->get_footer(), LargeurAide));
    }
    for (CLI::App* sous : {calcul, lot})
        sous->description(Aide(sous->get_description()));

    LigneDeCommande ligne = Arguments(argc, argv);
    try {
        // The parser takes the arguments last first.
        std::vector<std::string> arguments = std::move(ligne.arguments);
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return ErreurUsage(DecrireErreurUsage(e));
    }

    if (version) {
        std::cout << Version() << '\n';
        return pension::SortieSucces;
    }
    // After "--", the one operand that can be given is the file of "lot".
    auto& operandes = ligne.operandes;
    if (lot->parsed() && lot->count("FICHIER") == 0 && !operandes.empty()) {
        fichier = operandes.front();
        operandes.erase(operandes.begin());
    }
    auto restes = app.remaining(true);
    if (!calcul->parsed() && !lot->parsed() && !restes.empty() && !restes.front().empty() &&
        restes.front()[0] != '-')
        return CommandeInconnue(restes.front());
    if (!restes.empty() && restes.front().size() > 1 && restes.front()[0] == '-')
        return ErreurUsage("option inconnue : " +
                           restes.front().substr(0, restes.front().find('=')));
    restes.insert(restes.end(), operandes.begin(), operandes.end());
    if (!restes.empty()) {
        std::string liste;
        for (const auto& r : restes)
            liste += (liste.empty() ? "" : " ") + r;
        return ErreurUsage("argument inattendu : " + liste);
    }

    if (calcul->parsed()) {
        const std::string aide = std::string(Programme) + " calcul";
        for (const CLI::Option* o : calcul->get_options()) {
            if (o->count() > 1)
                return ErreurUsage("l'option " + o->get_name() + " est donnée plus d'une fois",
                                   aide);
        }
        for (const char* option : {"--salaire", "--annees"}) {
            if (calcul->count(option) == 0)
                return ErreurUsage(std::string("l'option ") + option + " est obligatoire", aide);
        }
        // Codes outside their meanings are a misuse of the command: the
        // calculation would take them without a word. A code that is not a
        // number is refused by the calculation, as its text.
        if (const auto refus = pension::RefusSituation(situation))
            return ErreurUsage("--situation : " + *refus, aide);
        if (const auto refus = pension::RefusAllocation(allocation))
            return ErreurUsage("--allocation : " + *refus, aide);
        saisie.SMB5A = salaire;
        saisie.NBA = annees;
        saisie.SF = situation;
        saisie.AllFam = allocation;
        saisie.NbrEnf = enfants;
        return Calcul(saisie, detailCalcul, format == "json");
    }
    if (lot->parsed())
        return Lot(fichier, pension::TOptionsLot{detailLot, strict, decimale == "virgule"});

    return ErreurUsage("indiquez une commande, calcul ou lot");
}

} // namespace

int main(int argc, char** argv) {
    FluxBinaires();
    // Nothing here uses C's stdio: the C++ streams need not keep in step
    // with it, and read the input in large blocks.
    std::ios::sync_with_stdio(false);
    SortieStandard sortie;
    std::streambuf* const sortieCpp = std::cout.rdbuf(&sortie);
    int statut = Executer(argc, argv);
    // Whatever the command wrote on the standard output (results, help,
    // version) must have reached it before the status says anything.
    if (!std::cout.flush() && statut != pension::SortieMauvaisUsage) {
        std::cerr << Programme << " : erreur d'écriture des résultats\n";
        statut = pension::SortieMauvaisUsage;
    }
    // The stream outlives main; its own buffer, empty, takes over again.
    std::cout.rdbuf(sortieCpp);
    return statut;
}
