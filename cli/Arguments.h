// The reading of the command line of calcul-pension-cli, after the table of
// its options (Options.h): the command to run with its values, a request for
// the help or the version, or the misuse found.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"

namespace pension {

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
    // The values of the options that count every time they are given.
    std::map<std::string, std::vector<std::string>, std::less<>> listes;

    const std::string& valeur(std::string_view nom) const;
    bool drapeau(std::string_view nom) const;
    const std::vector<std::string>& liste(std::string_view nom) const;
};

// Reads the words of the command line, the program's name left out.
TDemande Analyser(const std::vector<std::string>& mots);

// The boolean words taken after "=" by a flag: true, false, 1, 0, yes, no,
// on, off, enable, disable, in any case, t, f, y, n and any integer (on when
// above zero). Nothing for any other text.
std::optional<bool> LireBooleen(std::string_view texte);

} // namespace pension
