/*
 * Reads the window program's arguments from left to right before the toolkit starts. Help or
 * version is written at once and ends the reading. A word without a leading dash is refused. For
 * any other argument, its dashes and any "=value" are stripped, and the name is checked against
 * the toolkit's three option lists. Each refusal goes through ErreurUsage with status 2, and no
 * status means every argument was accepted.
 */
#include "LigneCommande.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

#include "Detail.h"
#include "Disposition.h"

namespace {

constexpr int SortieSucces = 0;
// Status 2 also covers a help or version text that could not be written.
constexpr int SortieMauvaisUsage = 2;

// The toolkit's options, which it reads with one dash or two: those that take
// the next word (or the text after "=") as their value, those that stand
// alone, and those whose value only comes after "=".
constexpr std::string_view OptionsAvecValeur[] = {
    "style",         "stylesheet", "platform",        "platformpluginpath",
    "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon",
    "qwindowtitle",  "session",    "display",         "geometry"};
// These are accepted only without "=", so "-reverse=1" is refused.
constexpr std::string_view OptionsSeules[] = {"reverse", "widgetcount"};
// These are accepted only with "=", so "-dialogs" alone is refused.
constexpr std::string_view OptionsAvecEgal[] = {"qmljsdebugger", "dialogs", "fontengine"};

template <std::size_t N> bool Parmi(const std::string_view (&liste)[N], std::string_view nom) {
    return std::find(std::begin(liste), std::end(liste), nom) != std::end(liste);
}

// The help: the options, then how the window is worked from the keyboard
// and where it explains its results, with the commands' own captions.
std::string Aide() {
    using pension::disposition::Nomme;
    // The commands' captions come from the layout, so the help names them exactly as the window
    // shows them.
    const std::string calculer(Nomme("Calculer").texte), effacer(Nomme("Effacer").texte),
        fermer(Nomme("Fermer").texte), detail(pension::CommandeDetail);
    const std::string raccourci = std::string("Ctrl+") + pension::RaccourciDetail;
    return "Utilisation : calcul-pension [OPTION]...\n"
           "Calcul de Pension Retraite : la pension mensuelle d'un retraité, champ par\n"
           "champ, dans la fenêtre du calculateur, ouverte après l'image d'accueil.\n"
           "\n"
           "Options :\n"
           "  -h, --help     Affiche cette aide et quitte\n"
           "      --version  Affiche la version et quitte\n"
           "\n"
           "Les options communes des programmes Qt sont acceptées (-style, -platform,\n"
           "-display, -reverse...).\n"
           "\n"
           "Explications :\n"
           "  bulle d'aide        après « " + calculer + " », le pointeur posé sur un champ\n"
           "                      de résultat montre comment son montant est obtenu\n"
           "  " + detail + "   le menu contextuel d'un champ de résultat (clic\n"
           "                      droit ou touche Menu) et " + raccourci + " l'ouvrent : les\n"
           "                      données, les résultats, l'explication de chaque\n"
           "                      champ et le passage du salaire principal au net, à\n"
           "                      copier, imprimer ou enregistrer en PDF\n"
           "\n"
           "Touches :\n"
           "  Tab, Maj+Tab   passent au champ suivant, au champ précédent\n"
           "  Espace         appuie sur le bouton qui a le focus (" + calculer + ", " + effacer + ",\n"
           "                 " + fermer + ")\n"
           "  flèches        choisissent dans une liste ou une série de boutons radio\n"
           "  " + raccourci + "         ouvre le « " + detail + " » depuis un champ de\n"
           "                 résultat\n"
           "  Entrée, Échap  ferment une boîte de message\n"
           "  Échap          ferme la fenêtre du détail\n"
           "\n"
           "La fenêtre a besoin d'un écran graphique ; sans écran, le même calcul se fait\n"
           "avec calcul-pension-cli.\n"
           "Sortie : 0 à la fermeture de la fenêtre, 1 si elle ne peut s'ouvrir, 2 pour\n"
           "une commande mal formée.\n";
}

// Returns status 2 so that each caller can return the call's result directly.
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
            sortie << Aide();
            // If the output could not take the help, for example because it was closed, the status
            // is 2 instead of 0.
            return sortie.flush() ? SortieSucces : SortieMauvaisUsage;
        }
        if (argument == "--version") {
            sortie << ProgrammeFenetre << ' ' << CALCUL_PENSION_VERSION << '\n';
            return sortie.flush() ? SortieSucces : SortieMauvaisUsage;
        }
        // Because the reading goes left to right, "x --help" is refused at "x" before the help is
        // reached; "-" alone is refused too.
        if (argument.size() < 2 || argument[0] != '-')
            return ErreurUsage(erreurs, "argument inattendu : " + std::string(argument));

        // Example: with "--style=fusion", both dashes are stripped to give "style=fusion"; egal is
        // 5, so nom becomes "style" and valeurJointe is true.
        std::string_view nom = argument.substr(argument.substr(0, 2) == "--" ? 2 : 1);
        const std::size_t egal = nom.find('=');
        const bool valeurJointe = egal != std::string_view::npos;
        nom = nom.substr(0, egal);
        // The option keeps its dashes but loses its value, so messages quote "--style" and not the
        // value.
        const std::string option(argument.substr(0, argument.find('=')));
        if (Parmi(OptionsAvecValeur, nom)) {
            // Without "=", the next word is the value and is skipped by advancing i. "-display" as
            // the last argument is refused.
            if (!valeurJointe && ++i >= argc)
                return ErreurUsage(erreurs, "l'option " + option + " attend une valeur");
        } else if (!(Parmi(OptionsSeules, nom) && !valeurJointe) &&
                   !(Parmi(OptionsAvecEgal, nom) && valeurJointe)) {
            // Reached for a name in no list, or a list option used with the wrong "=" form:
            // "-reverse=1" gives "option inconnue : -reverse".
            return ErreurUsage(erreurs, "option inconnue : " + option);
        }
    }
    // Every argument was accepted; the toolkit reads its own options later, when the application
    // is constructed.
    return std::nullopt;
}
