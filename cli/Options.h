// The commands of calcul-pension-cli and their options, declared once in a
// table from which both the reading of the command line (Arguments.h) and
// the help (Aide.h) are made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pension {

inline constexpr std::string_view NomProgramme = "calcul-pension-cli";

// The option of the decimal separator and its values, which the hints after
// a refused amount name too.
inline constexpr std::string_view OptionDecimale = "--decimale";
inline constexpr std::string_view DecimalePoint = "point";
inline constexpr std::string_view DecimaleVirgule = "virgule";

// The program itself (its own options, given before any command) or one of
// its commands.
enum class Commande { Programme, Calcul, Lot, Bareme, Cible, Modele, Aide };

// What an entry of the table is.
enum class Nature {
    Aide,     // asks for the help, whatever follows "=" ("--help=1")
    Version,  // asks for the version; read as a flag
    Drapeau,  // a flag: on when given, or as the boolean word after "="
    Valeur,   // takes the next word as its value, or the text after "="
    Operande, // the word of the command that is no option (the file of "lot")
};

struct TOption {
    Commande commande = Commande::Programme;
    std::string_view nom;        // "--salaire"; for the operand, its name in the help
    std::string_view court = {}; // "-h", or nothing
    Nature nature = Nature::Drapeau;
    // The value's name in the help ("TEXTE"); an option with a list of
    // values shows the list instead ("texte|json").
    std::string_view nomValeur = {};
    std::string description = {};
    std::optional<std::string_view> defaut = {};  // the value when the option is not given
    std::vector<std::string_view> possibles = {}; // the only values allowed, if any
    bool obligatoire = false;
    bool repetable = false; // may be given again, the last one counting
    // May be given again, every value counting, in order (TDemande::liste);
    // `refusListe` is then the refusal of the values together.
    bool cumule = false;
    std::optional<std::string> (*refusListe)(const std::vector<std::string>&) = nullptr;
    // The refusal of a value that has no meaning for the command, checked
    // once the command line has been read, on the value given or the default.
    std::optional<std::string> (*refus)(std::string_view) = nullptr;
};

// An exit status of a command, and when it is given ("si le calcul
// aboutit").
struct TStatut {
    int code = 0;
    std::string_view sens;
};

struct TCommande {
    Commande commande;
    std::string_view nom; // nothing for the program
    std::string description;
    std::string pied; // the text after the lists of the help
    std::vector<TStatut> statuts = {};
};

// The sentence of the help that gives the statuses: "Sortie : 0 si ..., 1 si
// ..., 2 pour ...".
std::string PhraseStatuts(const std::vector<TStatut>& statuts);

// The entries, in the order of the help, which is also the order in which
// their misuses are reported.
const std::vector<TOption>& Options();
const std::vector<TCommande>& Commandes();
const TCommande& DeclarationCommande(Commande commande);

// The names of the commands, in the table's order.
std::vector<std::string_view> NomsCommandes();

// The words as a French list: "calcul, lot ou help" (`lien` "ou").
std::string Enumerer(const std::vector<std::string_view>& mots, std::string_view lien);

// The value of "lot --taches" that is a number, 1 to TachesMaximum, written
// in decimal digits; nothing for any other text ("auto" among them).
std::optional<unsigned> LireTaches(std::string_view texte);

} // namespace pension
