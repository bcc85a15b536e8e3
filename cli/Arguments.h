// The command line of calcul-pension-cli: its commands and their options,
// declared once in a table from which both the reading of the words and the
// help are made, and the reading itself, which gives the command to run with
// its values, a request for the help or the version, or the misuse found.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pension {

inline constexpr std::string_view NomProgramme = "calcul-pension-cli";

// The program itself (its own options, given before any command) or one of
// its commands.
enum class Commande { Programme, Calcul, Lot };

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
    // The refusal of a value that has no meaning for the command, checked
    // once the command line has been read, on the value given or the default.
    std::optional<std::string> (*refus)(std::string_view) = nullptr;
};

struct TCommande {
    Commande commande;
    std::string_view nom; // nothing for the program
    std::string description;
    std::string pied; // the text after the lists of the help
};

// The entries, in the order of the help, which is also the order in which
// their misuses are reported.
const std::vector<TOption>& Options();
const std::vector<TCommande>& Commandes();
const TCommande& DeclarationCommande(Commande commande);

// The description of an option as the help shows it: with its default, for
// an option that has one and no list of values.
std::string DescriptionAide(const TOption& option);
// The option's name as the help shows it: "-h,--help", "--salaire TEXTE".
std::string NomAide(const TOption& option);

struct TDemande {
    enum class Genre { Commande, Aide, Version, MauvaisUsage };
    Genre genre = Genre::MauvaisUsage;
    // The command to run, the one whose help is asked or, for a misuse, the
    // one whose help the message points to.
    Commande commande = Commande::Programme;
    std::string message; // the misuse, in French
    // The values of the command's options and operand (defaults included),
    // by name, and its flags.
    std::map<std::string, std::string, std::less<>> valeurs;
    std::map<std::string, bool, std::less<>> drapeaux;

    const std::string& valeur(std::string_view nom) const;
    bool drapeau(std::string_view nom) const;
};

// Reads the words of the command line, the program's name left out.
TDemande Analyser(const std::vector<std::string>& mots);

// The boolean words taken after "=" by a flag: true, false, 1, 0, yes, no,
// on, off, enable, disable, in any case, t, f, y, n and any integer (on when
// above zero). Nothing for any other text.
std::optional<bool> LireBooleen(std::string_view texte);

} // namespace pension
