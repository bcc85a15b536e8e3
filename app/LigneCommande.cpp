#include "LigneCommande.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr int SortieSucces = 0;
constexpr int SortieMauvaisUsage = 2;

// The toolkit's options, which it reads with one dash or two: those that take
// the next word (or the text after "=") as their value, those that stand
// alone, and those whose value only comes after "=".
constexpr std::string_view OptionsAvecValeur[] = {
    "style",         "stylesheet", "platform",        "platformpluginpath",
    "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon",
    "qwindowtitle",  "session",    "display",         "geometry"};
constexpr std::string_view OptionsSeules[] = {"reverse", "widgetcount"};
constexpr std::string_view OptionsAvecEgal[] = {"qmljsdebugger", "dialogs", "fontengine"};

template <std::size_t N> bool Parmi(const std::string_view (&liste)[N], std::string_view nom) {
    return std::find(std::begin(liste), std::end(liste), nom) != std::end(liste);
}

constexpr std::string_view Aide =
    "Utilisation : calcul-pension [OPTION]...\n"
    "Calcul de Pension Retraite : la pension mensuelle d'un retraité, champ par\n"
    "champ, dans la fenêtre du calculateur, ouverte après l'image d'accueil.\n"
    "\n"
    "Options :\n"
    "  -h, --help     Affiche cette aide et quitte\n"
    "      --version  Affiche la version et quitte\n"
    "\n"
    "Les options communes des programmes Qt sont acceptées (-style, -platform,\n"
    "-display, -reverse...).\n"
    "La fenêtre a besoin d'un écran graphique ; sans écran, le même calcul se fait\n"
    "avec calcul-pension-cli.\n"
    "Sortie : 0 à la fermeture de la fenêtre, 1 si elle ne peut s'ouvrir, 2 pour\n"
    "une commande mal formée.\n";

int ErreurUsage(std::ostream& erreurs, const std::string& message) {
    erreurs << ProgrammeFenetre << " : " << message << '\n'
            << "Pour l'aide : " << ProgrammeFenetre << " --help\n";
    return SortieMauvaisUsage;
}

} // namespace

std::optional<int> RepondreLigneCommande(int argc, const char* const* argv, std::ostream& sortie,
                                         std::ostream& erreurs) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            sortie << Aide;
            return sortie.flush() ? SortieSucces : SortieMauvaisUsage;
        }
        if (argument == "--version") {
            sortie << ProgrammeFenetre << ' ' << CALCUL_PENSION_VERSION << '\n';
            return sortie.flush() ? SortieSucces : SortieMauvaisUsage;
        }
        if (argument.size() < 2 || argument[0] != '-')
            return ErreurUsage(erreurs, "argument inattendu : " + std::string(argument));

        std::string_view nom = argument.substr(argument.substr(0, 2) == "--" ? 2 : 1);
        const std::size_t egal = nom.find('=');
        const bool valeurJointe = egal != std::string_view::npos;
        nom = nom.substr(0, egal);
        const std::string option(argument.substr(0, argument.find('=')));
        if (Parmi(OptionsAvecValeur, nom)) {
            if (!valeurJointe && ++i >= argc)
                return ErreurUsage(erreurs, "l'option " + option + " attend une valeur");
        } else if (!(Parmi(OptionsSeules, nom) && !valeurJointe) &&
                   !(Parmi(OptionsAvecEgal, nom) && valeurJointe)) {
            return ErreurUsage(erreurs, "option inconnue : " + option);
        }
    }
    return std::nullopt;
}
