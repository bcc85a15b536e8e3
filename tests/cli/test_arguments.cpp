// The reading of the command line of calcul-pension-cli: the command and its
// values, the help and the version asked for, and the misuses, each with its
// message and the help it points to.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Aide.h"
#include "Arguments.h"
#include "DemandesEtSi.h"
#include "Messages.h"

namespace {

using pension::Analyser;
using pension::Commande;
using pension::TDemande;
using Genre = TDemande::Genre;

// ---------------------------------------------------------------------------
// A command read, with every value it runs with.

struct CasCommande {
    // Test name, printed by PrintTo and turned into the gtest name by the lambda that closes the
    // suite, so it must hold only letters, digits or underscores.
    const char* nom;
    // The words after the program's name, given to Analyser as they stand.
    std::vector<std::string> mots;
    // The command Analyser must find; it is checked only after the genre is Commande.
    Commande commande;
    // Every value the command runs with, defaults included, keyed by the option as written with
    // its dashes, or by an operand's name such as FICHIER; std::less<> lets the map be searched
    // with a string_view.
    std::map<std::string, std::string, std::less<>> valeurs;
    // Every flag of the command with the boolean it ends with, given or not.
    std::map<std::string, bool, std::less<>> drapeaux;
    // The options counted every time: for "lot", its --colonne.
    std::map<std::string, std::vector<std::string>, std::less<>> listes = {};
};

// gtest prints a parameter with this when a case fails; printing only the name keeps a failure
// line short instead of a dump of the struct's bytes.
void PrintTo(const CasCommande& cas, std::ostream* os) {
    *os << cas.nom;
}

// Fixture of the accepted commands, fed the cases of the instantiation below.
class CommandeLue : public ::testing::TestWithParam<CasCommande> {};

// Compares the whole maps, so a default value missing or one too many fails the case as surely as
// a wrong value.
TEST_P(CommandeLue, DonneSesValeurs) {
    const CasCommande& cas = GetParam();
    // Analyser reads only the words; the program's name is not among them.
    const TDemande demande = Analyser(cas.mots);
    // ASSERT stops the case on a misuse and shows the message Analyser gave, since comparing
    // values after a refusal would only add noise.
    ASSERT_EQ(demande.genre, Genre::Commande) << demande.message;
    EXPECT_EQ(demande.commande, cas.commande);
    EXPECT_EQ(demande.valeurs, cas.valeurs);
    EXPECT_EQ(demande.drapeaux, cas.drapeaux);
    // A copy, because the case is const and the expected lists may need an entry added.
    auto listes = cas.listes;
    // For "lot" the demand always holds a --colonne list, empty when none is given, so a case that
    // names none gets an empty one here: for {"lot"}, listes {} becomes {"--colonne": {}}.
    if (cas.commande == Commande::Lot && !listes.contains("--colonne"))
        listes["--colonne"] = {};
    // The lists keep their order, so two --colonne given in a swapped order would not match.
    EXPECT_EQ(demande.listes, listes);
}

// The full values of "calcul" with the two required inputs given, and the defaults situation 1,
// allocation 0, enfants 0, format texte and decimale point; Calcul("40000", "32") is what
// {"calcul", "--salaire", "40000", "--annees", "32"} runs with.
std::map<std::string, std::string, std::less<>> Calcul(std::string salaire, std::string annees) {
    return {{"--salaire", salaire},  {"--annees", annees}, {"--situation", "1"},
            {"--allocation", "0"},   {"--enfants", "0"},   {"--format", "texte"},
            {"--decimale", "point"}};
}

// Takes the map by value and returns it with one entry set, so a shared set of defaults such as
// Lot(...) is never changed by a case.
std::map<std::string, std::string, std::less<>>
Avec(std::map<std::string, std::string, std::less<>> v, const std::string& nom,
     std::string valeur) {
    // operator[] adds the entry when it is absent and overwrites it when present, so Avec both
    // adds and replaces.
    v[nom] = std::move(valeur);
    return v;
}

// "calcul" has a single flag; when it is not given, the demand still holds it as false.
const std::map<std::string, bool, std::less<>> SansDetail = {{"--detail", false}};
// The values of "lot", with the file given.
std::map<std::string, std::string, std::less<>> Lot(std::string fichier,
                                                    std::string decimale = "point") {
    // "lot" defaults to encodage auto, format csv and taches auto, and the file and decimale given
    // here.
    return {{"FICHIER", fichier},
            {"--decimale", decimale},
            {"--encodage", "auto"},
            {"--format", "csv"},
            {"--taches", "auto"}};
}
// "-" is the FICHIER recorded when no file is given, and an explicit "-" after "--" gives the same
// values, so the two cannot be told apart here.
const std::map<std::string, std::string, std::less<>> LotParDefaut = Lot("-");
// Each of the three flags of "lot", none given.
const std::map<std::string, bool, std::less<>> LotSansDrapeau = {
    {"--detail", false}, {"--strict", false}, {"--silencieux", false}};

// The accepted commands. An "=" splits at its first sign only, so "--enfants==3" gives "=3". A
// flag takes an "=" value read as a boolean, so "--detail=0" gives false. For the repeated flags
// of "lot", "--detail=abc" is never read because "--detail=off" comes last and gives false. The
// third lambda names each case after its nom.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandeLue,
    ::testing::Values(
        CasCommande{"CalculParDefaut",
                    {"calcul", "--salaire", "40000", "--annees", "32"},
                    Commande::Calcul,
                    Calcul("40000", "32"),
                    SansDetail},
        CasCommande{"CalculComplet",
                    {"calcul", "--format", "json", "--annees", "40", "--situation", "2",
                     "--allocation", "1", "--enfants", "6", "--detail", "--salaire", "60000",
                     "--decimale=virgule"},
                    Commande::Calcul,
                    {{"--salaire", "60000"},
                     {"--annees", "40"},
                     {"--situation", "2"},
                     {"--allocation", "1"},
                     {"--enfants", "6"},
                     {"--format", "json"},
                     {"--decimale", "virgule"}},
                    {{"--detail", true}}},
        // A value that starts with a single "-" is taken as it is.
        CasCommande{"ValeurNegative",
                    {"calcul", "--salaire", "-5", "--annees", "-h"},
                    Commande::Calcul,
                    Calcul("-5", "-h"),
                    SansDetail},
        // "=" gives the text after it, even empty, even one that looks like
        // an option.
        CasCommande{"ValeurApresEgal",
                    {"calcul", "--salaire=--annees", "--annees=", "--enfants==3"},
                    Commande::Calcul,
                    Avec(Calcul("--annees", ""), "--enfants", "=3"),
                    SansDetail},
        CasCommande{"DrapeauApresEgal",
                    {"calcul", "--salaire", "1", "--annees", "2", "--detail=0"},
                    Commande::Calcul,
                    Calcul("1", "2"),
                    SansDetail},
        CasCommande{"LotParDefaut", {"lot"}, Commande::Lot, LotParDefaut, LotSansDrapeau},
        CasCommande{"LotComplet",
                    {"lot", "--strict", "cas.csv", "--decimale=virgule", "--detail"},
                    Commande::Lot,
                    Lot("cas.csv", "virgule"),
                    {{"--detail", true}, {"--strict", true}, {"--silencieux", false}}},
        // The flags of "lot" may be given again; the last one counts, the
        // earlier ones are not read.
        CasCommande{"LotDrapeauxRepetes",
                    {"lot", "--strict", "--strict", "--detail=abc", "--detail=yes", "--detail=off"},
                    Commande::Lot,
                    LotParDefaut,
                    {{"--detail", false}, {"--strict", true}, {"--silencieux", false}}},
        // After "--", the file, whatever it looks like.
        CasCommande{"LotFichierApresFinDesOptions",
                    {"lot", "--detail", "--", "-x"},
                    Commande::Lot,
                    Lot("-x"),
                    {{"--detail", true}, {"--strict", false}, {"--silencieux", false}}},
        CasCommande{"LotTiretApresFinDesOptions",
                    {"lot", "--", "-"},
                    Commande::Lot,
                    LotParDefaut,
                    LotSansDrapeau},
        // A word that starts with "/", or with "-" then a digit, is a file.
        CasCommande{"LotBarre", {"lot", "/h"}, Commande::Lot, Lot("/h"), LotSansDrapeau},
        CasCommande{"LotNombreNegatif", {"lot", "-5"}, Commande::Lot, Lot("-5"), LotSansDrapeau},
        // A command's name after the command is a word like any other.
        CasCommande{
            "LotFichierCalcul", {"lot", "calcul"}, Commande::Lot, Lot("calcul"), LotSansDrapeau},
        // The encoding named, and the headers given to inputs, every one in
        // its order; the input by its name or its simple form.
        CasCommande{"LotEncodageEtColonnes",
                    {"lot", "--colonne", "SMB5A=Salaire moyen", "--encodage=windows-1252",
                     "--colonne=nbr enf=Enfants", "cas.csv"},
                    Commande::Lot,
                    Avec(Lot("cas.csv"), "--encodage", "windows-1252"),
                    LotSansDrapeau,
                    {{"--colonne", {"SMB5A=Salaire moyen", "nbr enf=Enfants"}}}},
        CasCommande{"ModeleParDefaut",
                    {"modele"},
                    Commande::Modele,
                    {{"--separateur", ","}, {"--decimale", "point"}, {"--encodage", "utf-8"}},
                    {}},
        CasCommande{
            "ModeleComplet",
            {"modele", "--encodage", "windows-1252", "--separateur=tab", "--decimale", "virgule"},
            Commande::Modele,
            {{"--separateur", "tab"}, {"--decimale", "virgule"}, {"--encodage", "windows-1252"}},
            {}}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------
// The help, the version and the misuses.

struct CasDemande {
    // Test name, as in CasCommande.
    const char* nom;
    // The words after the program's name.
    std::vector<std::string> mots;
    // Aide, Version or MauvaisUsage, the genre Analyser must return.
    Genre genre;
    Commande commande; // the command whose help is given or pointed to
    // Empty by default, and the test compares it as it is, so a help or version case passes only
    // if Analyser gives no message.
    std::string message = {};
};

// Prints only the name on failure, as for CasCommande.
void PrintTo(const CasDemande& cas, std::ostream* os) {
    *os << cas.nom;
}

// One fixture for the three instantiations that follow: help, version and misuse.
class Demande : public ::testing::TestWithParam<CasDemande> {};

// Each field is checked with EXPECT, so a case that is wrong in genre, command and message reports
// all three.
TEST_P(Demande, EstReconnue) {
    const CasDemande& cas = GetParam();
    const TDemande demande = Analyser(cas.mots);
    EXPECT_EQ(demande.genre, cas.genre);
    // For a misuse this is the command whose help the message points to: Programme for a word or
    // option the reading refuses, the command itself for its own rules.
    EXPECT_EQ(demande.commande, cas.commande);
    EXPECT_EQ(demande.message, cas.message);
}

// Short aliases that keep each case on few lines.
constexpr auto Aide = Genre::Aide;
constexpr auto Version = Genre::Version;
// Usage stands for the genre of a misuse, not for the usage line of the help.
constexpr auto Usage = Genre::MauvaisUsage;
// Programme is the command of the program itself: the help asked for with no command, and the help
// a reading error points to.
constexpr auto Programme = Commande::Programme;

// Help wins over unknown words, repeated options and unknown options found later, and "--help=0"
// still asks for help. A missing value or a value outside a list is reported all the same and
// points to the program's help. "-hx" asks for help because "h" comes first among the short
// letters. "help help" gives the help of "help", and "help calcul --help" does too. In
// ValeurDUneOption, "-h" is taken as the value of --salaire, so no help is asked for and the
// missing --annees is reported.
INSTANTIATE_TEST_SUITE_P(
    AideDemandee, Demande,
    ::testing::Values(
        CasDemande{"Programme", {"--help"}, Aide, Programme},
        CasDemande{"ProgrammeCourte", {"-h"}, Aide, Programme},
        CasDemande{"ProgrammeAvecValeur", {"--help=0"}, Aide, Programme},
        CasDemande{"ProgrammeMalgreMotInconnu", {"pension", "--help"}, Aide, Programme},
        CasDemande{"Commande", {"calcul", "--help"}, Aide, Commande::Calcul},
        CasDemande{"CommandeApres", {"--help", "calcul"}, Aide, Commande::Calcul},
        CasDemande{"CourteCollee", {"lot", "-hx"}, Aide, Commande::Lot},
        // Anywhere in the command, over the misuses found after the reading.
        CasDemande{"ApresOptions",
                   {"calcul", "--salaire", "1", "--salaire", "2", "--foo", "x", "--help"},
                   Aide,
                   Commande::Calcul},
        CasDemande{"AvantOptions", {"lot", "--help", "--salaire", "x", "-"}, Aide, Commande::Lot},
        CasDemande{"PlutotQueVersion", {"--version", "--help"}, Aide, Programme},
        // "help COMMANDE" asks for the help of the command, "help" alone for
        // the program's; "help" has its own.
        CasDemande{"CommandeHelp", {"help"}, Aide, Programme},
        CasDemande{"CommandeHelpNommee", {"help", "lot"}, Aide, Commande::Lot},
        CasDemande{"CommandeHelpDeHelp", {"help", "help"}, Aide, Commande::Aide},
        CasDemande{"CommandeHelpAvecAide", {"help", "calcul", "--help"}, Aide, Commande::Aide},
        CasDemande{"CommandeHelpApresFinDesOptions", {"help", "--", "calcul"}, Aide,
                   Commande::Calcul},
        CasDemande{"CommandeHelpInconnue",
                   {"help", "calc"},
                   Usage,
                   Programme,
                   "commande inconnue : calc (vouliez-vous dire « calcul » ?)"},
        CasDemande{"CommandeHelpLointaine",
                   {"help", "pension"},
                   Usage,
                   Programme,
                   "commande inconnue : pension (commandes : calcul, lot, bareme, cible, modele, help)"},
        CasDemande{"CommandeHelpDeuxCommandes",
                   {"help", "calcul", "lot"},
                   Usage,
                   Programme,
                   "argument inattendu : lot"},
        CasDemande{"CommandeHelpOptionDUneCommande",
                   {"help", "calcul", "--salaire", "1"},
                   Usage,
                   Programme,
                   "option inconnue : --salaire"},
        // A value missing or refused is reported all the same.
        CasDemande{"ValeurManquante",
                   {"calcul", "--help", "--salaire"},
                   Usage,
                   Programme,
                   "l'option --salaire attend une valeur"},
        CasDemande{"ValeurRefusee",
                   {"calcul", "--format", "xml", "--help"},
                   Usage,
                   Programme,
                   "--format : 'xml' n'est pas une valeur possible (texte, json)"},
        // A value option takes "-h" as its value.
        CasDemande{"ValeurDUneOption",
                   {"calcul", "--salaire", "-h"},
                   Usage,
                   Commande::Calcul,
                   "l'option --annees est obligatoire"}),
    [](const auto& info) { return std::string(info.param.nom); });

// --version is a flag, and the last occurrence counts: "--version=0 --version=yes" asks for the
// version, and "--version=1 --version=0" turns it off, leaving no command. The words after it,
// even unknown, are not read. Within a command it is not an option at all.
INSTANTIATE_TEST_SUITE_P(
    VersionDemandee, Demande,
    ::testing::Values(CasDemande{"Seule", {"--version"}, Version, Programme},
                      CasDemande{
                          "AvantCommande", {"--version", "lot", "x", "y"}, Version, Programme},
                      CasDemande{"MalgreMotInconnu", {"pension", "--version"}, Version, Programme},
                      CasDemande{"Derniere", {"--version=0", "--version=yes"}, Version, Programme},
                      CasDemande{"Eteinte",
                                 {"--version=1", "--version=0"},
                                 Usage,
                                 Programme,
                                 "indiquez une commande, calcul, lot, bareme, cible, modele ou help"},
                      CasDemande{"DansUneCommande",
                                 {"calcul", "--salaire", "1", "--annees", "20", "--version"},
                                 Usage,
                                 Programme,
                                 "option inconnue : --version"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The misuses. In OptionTropLoin, "--dtl" needs three insertions to become "--detail", one more
// than the two allowed, so it gets no suggestion, while "--frmat" needs one insertion to become
// "--format". HorsListeSurUneAutreOccurrence shows that a value outside the list is reported
// before the repeated option, and points to the program's help. Unlike the flags of "lot", a flag
// of "calcul" given twice is refused. A case whose expected command is the command itself ends on
// one of that command's own rules.
INSTANTIATE_TEST_SUITE_P(
    MauvaisUsage, Demande,
    ::testing::Values(
        CasDemande{"SansCommande", {}, Usage, Programme, "indiquez une commande, calcul, lot, bareme, cible, modele ou help"},
        CasDemande{"CommandeProche",
                   {"calc", "--salaire", "1"},
                   Usage,
                   Programme,
                   "commande inconnue : calc (vouliez-vous dire « calcul » ?)"},
        CasDemande{"CommandeLointaine",
                   {"pension"},
                   Usage,
                   Programme,
                   "commande inconnue : pension (commandes : calcul, lot, bareme, cible, modele, help)"},
        CasDemande{"CommandeBarre",
                   {"/version"},
                   Usage,
                   Programme,
                   "commande inconnue : /version (commandes : calcul, lot, bareme, cible, modele, help)"},
        // A word before the command is not one.
        CasDemande{"MotAvantCommande",
                   {"foo", "calcul", "--salaire", "1", "--annees", "2"},
                   Usage,
                   Programme,
                   "argument inattendu : foo"},
        CasDemande{"OptionInconnue",
                   {"calcul", "--salaire", "1", "--annees", "20", "--foo=3", "x"},
                   Usage,
                   Programme,
                   "option inconnue : --foo"},
        CasDemande{"OptionInconnueCourte", {"-x"}, Usage, Programme, "option inconnue : -x"},
        // A mistyped option gets the nearest long option of its command (or
        // of the program), within two characters, the first in the table at
        // equal distance; a short one, or one too far, gets none.
        CasDemande{"OptionProche",
                   {"calcul", "--frmat", "json"},
                   Usage,
                   Programme,
                   "option inconnue : --frmat (vouliez-vous dire « --format » ?)"},
        CasDemande{"OptionProcheAvecValeur",
                   {"calcul", "--salaire", "1", "--annes=20"},
                   Usage,
                   Programme,
                   "option inconnue : --annes (vouliez-vous dire « --annees » ?)"},
        CasDemande{"OptionProcheAccentuee",
                   {"calcul", "--années", "20"},
                   Usage,
                   Programme,
                   "option inconnue : --années (vouliez-vous dire « --annees » ?)"},
        CasDemande{"OptionProcheUnTiret",
                   {"calcul", "-salaire", "1"},
                   Usage,
                   Programme,
                   "option inconnue : -salaire (vouliez-vous dire « --salaire » ?)"},
        CasDemande{"OptionProcheDuProgramme",
                   {"--verison"},
                   Usage,
                   Programme,
                   "option inconnue : --verison (vouliez-vous dire « --version » ?)"},
        CasDemande{"OptionProcheAide",
                   {"lot", "--hepl"},
                   Usage,
                   Programme,
                   "option inconnue : --hepl (vouliez-vous dire « --help » ?)"},
        CasDemande{"OptionProcheDeLaCommande",
                   {"lot", "--decimal", "virgule"},
                   Usage,
                   Programme,
                   "option inconnue : --decimal (vouliez-vous dire « --decimale » ?)"},
        CasDemande{"OptionTropLoin",
                   {"calcul", "--salaire", "1", "--annees", "2", "--dtl"},
                   Usage,
                   Programme,
                   "option inconnue : --dtl"},
        CasDemande{"OptionCourteSansSuggestion",
                   {"calcul", "-s", "1"},
                   Usage,
                   Programme,
                   "option inconnue : -s"},
        CasDemande{"OptionDUneAutreCommande",
                   {"calcul", "--strict"},
                   Usage,
                   Programme,
                   "option inconnue : --strict"},
        CasDemande{"NombreNegatifEnTrop",
                   {"calcul", "--salaire", "1", "--annees", "2", "-5"},
                   Usage,
                   Programme,
                   "option inconnue : -5"},
        // Every word too many is quoted, the first one not looking like an
        // option.
        CasDemande{"MotsEnTrop",
                   {"calcul", "--salaire", "1", "--annees", "20", "x", "--foo"},
                   Usage,
                   Programme,
                   "argument inattendu : x --foo"},
        CasDemande{"EgalVidePuisMot",
                   {"calcul", "--salaire=", "abc", "--annees", "20"},
                   Usage,
                   Programme,
                   "argument inattendu : abc"},
        CasDemande{"MotVide", {""}, Usage, Programme, "argument inattendu : "},
        // An empty word adds no blank before the next one.
        CasDemande{"MotVidePuisMot", {"", "calc"}, Usage, Programme, "argument inattendu : calc"},
        CasDemande{"TiretSeul",
                   {"calcul", "--salaire", "1", "--annees", "2", "-"},
                   Usage,
                   Programme,
                   "argument inattendu : -"},
        CasDemande{"BarreDansCalcul",
                   {"calcul", "--annees", "32", "/salaire:40000"},
                   Usage,
                   Programme,
                   "argument inattendu : /salaire:40000"},
        CasDemande{"ApresFinDesOptions",
                   {"calcul", "--", "--salaire", "1"},
                   Usage,
                   Programme,
                   "argument inattendu : --salaire 1"},
        CasDemande{"CommandeApresFinDesOptions",
                   {"--", "calcul"},
                   Usage,
                   Programme,
                   "argument inattendu : calcul"},
        CasDemande{"DeuxFichiers",
                   {"lot", "a.csv", "--", "-b.csv"},
                   Usage,
                   Programme,
                   "argument inattendu : -b.csv"},
        CasDemande{"ValeurEnFin",
                   {"calcul", "--annees", "20", "--salaire"},
                   Usage,
                   Programme,
                   "l'option --salaire attend une valeur"},
        // A word that starts with "--" is an option, never a value.
        CasDemande{"ValeurOption",
                   {"calcul", "--salaire", "--annees", "20"},
                   Usage,
                   Programme,
                   "l'option --salaire attend une valeur"},
        CasDemande{"ValeurFinDesOptions",
                   {"lot", "--decimale", "--", "virgule"},
                   Usage,
                   Programme,
                   "l'option --decimale attend une valeur"},
        CasDemande{"HorsListe",
                   {"lot", "--decimale=", "-"},
                   Usage,
                   Programme,
                   "--decimale : '' n'est pas une valeur possible (point, virgule)"},
        CasDemande{"HorsListeSurUneAutreOccurrence",
                   {"calcul", "--format", "xml", "--format", "json"},
                   Usage,
                   Programme,
                   "--format : 'xml' n'est pas une valeur possible (texte, json)"},
        CasDemande{"DrapeauNonBooleen",
                   {"calcul", "--salaire", "1", "--annees", "20", "--detail=abc"},
                   Usage,
                   Programme,
                   "--detail : 'abc' n'est pas une valeur possible (true, false, 1, 0, yes, no, "
                   "on, off, enable, disable)"},
        CasDemande{"DrapeauVide",
                   {"--version="},
                   Usage,
                   Programme,
                   "--version : '' n'est pas une valeur possible (true, false, 1, 0, yes, no, "
                   "on, off, enable, disable)"},
        // The command's own rules point to its help.
        CasDemande{"DonneeDeuxFois",
                   {"calcul", "--salaire", "1", "--annees", "20", "--salaire=2"},
                   Usage,
                   Commande::Calcul,
                   "l'option --salaire est donnée plus d'une fois"},
        CasDemande{"DrapeauDonneDeuxFois",
                   {"calcul", "--salaire", "1", "--annees", "20", "--detail", "--detail"},
                   Usage,
                   Commande::Calcul,
                   "l'option --detail est donnée plus d'une fois"},
        CasDemande{"DecimaleDonneeDeuxFois",
                   {"lot", "--decimale", "virgule", "--decimale", "point", "-"},
                   Usage,
                   Commande::Lot,
                   "l'option --decimale est donnée plus d'une fois"},
        CasDemande{"Obligatoire",
                   {"calcul", "--annees", "20"},
                   Usage,
                   Commande::Calcul,
                   "l'option --salaire est obligatoire"},
        CasDemande{"SituationSansSens",
                   {"calcul", "--salaire", "1", "--annees", "20", "--situation", "5"},
                   Usage,
                   Commande::Calcul,
                   "--situation : 5 n'est pas une valeur possible (0 Célibataire, 1 Marié avec "
                   "Conjoint à Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 "
                   "Divorcé, 4 Veuf)"},
        // The values of --encodage and --colonne, each checked.
        CasDemande{"EncodageInconnu",
                   {"lot", "--encodage", "latin1"},
                   Usage,
                   Programme,
                   "--encodage : 'latin1' n'est pas une valeur possible (auto, utf-8, "
                   "windows-1252)"},
        CasDemande{"ModeleSansChoixAutomatique",
                   {"modele", "--encodage", "auto"},
                   Usage,
                   Programme,
                   "--encodage : 'auto' n'est pas une valeur possible (utf-8, windows-1252)"},
        CasDemande{"SeparateurInconnu",
                   {"modele", "--separateur", "|"},
                   Usage,
                   Programme,
                   "--separateur : '|' n'est pas une valeur possible (,, ;, tab)"},
        CasDemande{"ColonneSansEgal",
                   {"lot", "--colonne", "SMB5A"},
                   Usage,
                   Commande::Lot,
                   "--colonne : 'SMB5A' n'est pas de la forme ENTRÉE=EN-TÊTE (ENTRÉE : SMB5A, "
                   "NBA, SF, AllFam ou NbrEnf)"},
        CasDemande{"ColonneEntreeInconnue",
                   {"lot", "--colonne", "SMB5A=Salaire", "--colonne", "Salaire=SMB5A"},
                   Usage,
                   Commande::Lot,
                   "--colonne : 'Salaire' n'est pas une entrée possible (SMB5A, NBA, SF, "
                   "AllFam, NbrEnf)"},
        CasDemande{"ColonneEnTeteVide",
                   {"lot", "--colonne=NBA= "},
                   Usage,
                   Commande::Lot,
                   "--colonne : 'NBA= ' ne nomme aucun en-tête"},
        CasDemande{"ColonneEntreeDonneeDeuxFois",
                   {"lot", "--colonne", "SMB5A=Salaire", "--colonne", "S.M.B.5.A.=Brut"},
                   Usage,
                   Commande::Lot,
                   "--colonne : l'entrée SMB5A est donnée deux fois"},
        CasDemande{"AllocationSansSens",
                   {"calcul", "--salaire", "1", "--annees", "20", "--allocation=2"},
                   Usage,
                   Commande::Calcul,
                   "--allocation : 2 n'est pas une valeur possible (0 Non, 1 Oui)"}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------

TEST(Booleen, MotsUsuelsEtEntiers) {
    // A positive integer reads as true, with a sign or without, even one far wider than 64 bits;
    // the words are read in any case and by their first letter too.
    for (const char* oui : {"true", "TRUE", "1", "yes", "Y", "on", "enable", "t", "2", "+7",
                            "99999999999999999999999"})
        EXPECT_EQ(pension::LireBooleen(oui), true) << oui;
    // Zero, in any writing, and a negative integer such as "-1" read as false.
    for (const char* non : {"false", "0", "No", "n", "off", "disable", "F", "-1", "00", "-0"})
        EXPECT_EQ(pension::LireBooleen(non), false) << non;
    // Refused with nullopt: the empty word, a leading blank, a sign with no digit, trailing
    // characters after a number, and words outside the list, the French ones included.
    for (const char* refuse : {"", "abc", "1x", " 1", "+", "-", "oui", "vrai"})
        EXPECT_EQ(pension::LireBooleen(refuse), std::nullopt) << refuse;
}

// "help COMMANDE" is "COMMANDE --help", for every command of the table.
TEST(Aide, CommandeHelpCommeOptionHelp) {
    // NomsCommandes lists the names a user types, "help" included, so "help help" is compared with
    // "help --help" as well.
    for (const std::string_view nom : pension::NomsCommandes()) {
        // "help NAME" must give the help genre and the same command as "NAME --help".
        const TDemande help = Analyser({"help", std::string(nom)});
        const TDemande option = Analyser({std::string(nom), "--help"});
        EXPECT_EQ(help.genre, Genre::Aide) << nom;
        EXPECT_EQ(help.commande, option.commande) << nom;
        EXPECT_EQ(option.genre, Genre::Aide) << nom;
    }
}

// Splits at each '\n' and keeps only the lines that end with one; text after the last newline is
// dropped, so "a\nb" gives {"a"}, and a help that does not end with a newline has its last line
// left unchecked.
std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    // Each turn finds the next newline from debut, keeps what lies before it, then moves debut
    // past it.
    for (std::size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
        lignes.push_back(texte.substr(debut, fin - debut));
    return lignes;
}

// Counts UTF-8 code points: a byte whose top two bits are 10 continues a character and is not
// counted, so "été", five bytes, gives 3. Each code point counts as one column, whatever its width
// on screen.
std::size_t Colonnes(const std::string& ligne) {
    return static_cast<std::size_t>(std::count_if(ligne.begin(), ligne.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The help of the program and of each command: within 80 columns and using
// them, its head too; the French headings; every option of the table under
// its command, the long names under one another; every command in the
// program's help.
TEST(Aide, ChaqueAideTientEnQuatreVingtsColonnes) {
    // Commandes holds the program as well as each command; the program's entry has an empty nom
    // and the command Programme.
    for (const pension::TCommande& c : pension::Commandes()) {
        const std::string aide = pension::TexteAide(c.commande);
        // Prints the whole help with every failure in this turn, so a faulty line can be seen in
        // its place.
        SCOPED_TRACE(aide);
        const std::vector<std::string> lignes = Lignes(aide);
        // An empty result means the help has no newline at all; the checks below would then test
        // nothing.
        ASSERT_FALSE(lignes.empty());
        // LargeurAide is the width every line must keep to.
        for (const std::string& ligne : lignes)
            EXPECT_LE(Colonnes(ligne), pension::LargeurAide) << ligne;
        // A description wider than the line must fill its first line past LargeurAide -
        // ColonneAide, so it is not broken early as though the head were indented.
        if (c.description.size() > pension::LargeurAide) {
            EXPECT_GT(Colonnes(lignes.front()), pension::LargeurAide - pension::ColonneAide);
        }
        // The program's own usage line has no command name after calcul-pension-cli.
        const std::string utilisation =
            "Utilisation : calcul-pension-cli" + (c.nom.empty() ? "" : " " + std::string(c.nom));
        // The leading "\n" requires the usage line to start a line, and not be the first one.
        EXPECT_NE(aide.find("\n" + utilisation + " [OPTIONS]"), std::string::npos);
        // --help, with its short form, opens the options of each help.
        EXPECT_NE(aide.find("\nOptions :\n  -h, --help  "), std::string::npos);
        // Options is one table for every command; only the rows of the command whose help is read
        // are checked.
        for (const pension::TOption& o : pension::Options()) {
            if (o.commande != c.commande)
                continue;
            // An operand is shown by its name at two spaces; a long name with no short form at six
            // spaces, the width of two spaces and a short form such as "-h, ", so that every long
            // name lines up.
            const std::string nom =
                o.nature == pension::Nature::Operande ? "\n  " + std::string(o.nom) + " "
                : o.court.empty()                     ? "\n      " + std::string(o.nom)
                                                      : "\n  " + std::string(o.court) + ", " +
                                                            std::string(o.nom);
            EXPECT_NE(aide.find(nom), std::string::npos) << o.nom;
            // A help that shows an operand must also have an Arguments heading.
            if (o.nature == pension::Nature::Operande) {
                EXPECT_NE(aide.find("\nArguments :\n"), std::string::npos);
            }
        }
        // Only the program's help lists the commands, each at two spaces and followed by a blank.
        if (c.commande == Programme) {
            EXPECT_NE(aide.find("\nCommandes :\n"), std::string::npos);
            for (const std::string_view nom : pension::NomsCommandes())
                EXPECT_NE(aide.find("\n  " + std::string(nom) + " "), std::string::npos) << nom;
        }
    }
}

// A message is one line after the program's name, whatever it quotes.
TEST(Messages, UneLigneApresLeNomDuProgramme) {
    // Each text with the one line it must become.
    const struct {
        std::string texte, ligne;
    } cas[] = {
        {"fichier introuvable", "calcul-pension-cli : fichier introuvable\n"},
        {"« a\nb » : x", "calcul-pension-cli : « a\\nb » : x\n"},
        {"a\r\nb", "calcul-pension-cli : a\\r\\nb\n"},
        {std::string("\x1b[31m\x7f\0", 7), "calcul-pension-cli : \\x1B[31m\\x7F\\x00\n"},
        {"tab\tété\u2028", "calcul-pension-cli : tab\tété\u2028\n"},
        {"", "calcul-pension-cli : \n"},
    };
    // LigneMessage is checked on its own here, apart from TexteMauvaisUsage.
    for (const auto& c : cas)
        EXPECT_EQ(pension::LigneMessage(c.texte), c.ligne);
    // A misuse adds a second line pointing to the help of the command it names.
    EXPECT_EQ(pension::TexteMauvaisUsage("x", Commande::Lot),
              "calcul-pension-cli : x\nPour l'aide : calcul-pension-cli lot --help\n");
    // Or, for Programme, to the program's help, with no command name.
    EXPECT_EQ(pension::TexteMauvaisUsage("x", Programme),
              "calcul-pension-cli : x\nPour l'aide : calcul-pension-cli --help\n");
}

// Lines of at most the width, broken at blanks, French punctuation kept with
// the word before it and "«" with the word after it, indentation kept, and a
// word wider than the line alone on its own.
TEST(Replier, CoupeAuxBlancsSansIsolerLaPonctuation) {
    // "un deux" takes 7 columns; adding " trois" would make 13, more than 9, so the line breaks
    // there.
    EXPECT_EQ(pension::Replier("un deux trois quatre", 9), "un deux\ntrois\nquatre");
    // " :" stays with "suite", so "voici la suite :" would take 16 columns, more than 14, and the
    // break comes before "suite".
    EXPECT_EQ(pension::Replier("voici la suite : fin", 14), "voici la\nsuite : fin");
    // "« oui »" moves as one word: "il dit « oui »" would take 14 columns against 13.
    EXPECT_EQ(pension::Replier("il dit « oui » puis « non » ici", 13),
              "il dit\n« oui » puis\n« non » ici");
    // A continued line repeats the indentation of its line: "  ef gh" is exactly 7, and "ij" goes
    // on a new line indented alike.
    EXPECT_EQ(pension::Replier("ab cd\n  ef gh ij", 7), "ab cd\n  ef gh\n  ij");
    // The long word is never cut, even though it is wider than 10.
    EXPECT_EQ(pension::Replier("a anticonstitutionnellement b", 10),
              "a\nanticonstitutionnellement\nb");
    // Width in characters, not bytes.
    EXPECT_EQ(pension::Replier("été été", 7), "été été");
}

} // namespace

// ---------------------------------------------------------------------------
// The requests of "bareme" and "cible": the sweep read from the command line,
// or its misuse, with the help of the command it points to.

namespace {

using pension::LireBareme;
using pension::TDemandeBareme;
using pension::Variable;

// Puts "bareme" in front, so the cases list only their options; the vector is taken by value and
// the copy is returned.
std::vector<std::string> Bareme(std::vector<std::string> mots) {
    mots.insert(mots.begin(), "bareme");
    return mots;
}

// An accepted "bareme" and the sweep it must yield.
struct CasBareme {
    // Test name, as in the other cases.
    const char* nom;
    // The options only; Bareme adds the command.
    std::vector<std::string> mots;
    // The input the sweep makes vary.
    Variable variable;
    std::int64_t de, a, pas; // cents of average gross, or years
    // True when --seuils is given.
    bool seuils = false;
    // True when --format is json.
    bool json = false;
};

// Prints only the name on failure.
void PrintTo(const CasBareme& cas, std::ostream* os) {
    *os << cas.nom;
}

// Fixture of the accepted sweeps.
class BaremeLu : public ::testing::TestWithParam<CasBareme> {};

// Two stages: Analyser reads the words, then LireBareme turns the demand into a sweep, or into the
// message of a refusal.
TEST_P(BaremeLu, DonneSonBalayage) {
    const CasBareme& cas = GetParam();
    const TDemande demande = Analyser(Bareme(cas.mots));
    ASSERT_EQ(demande.genre, Genre::Commande) << demande.message;
    ASSERT_EQ(demande.commande, Commande::Bareme);
    // A variant that holds either a TDemandeBareme or a message string.
    const auto lue = LireBareme(demande);
    // The streamed text of a gtest assertion is built only when the check fails, which is when the
    // variant holds the message, so std::get<std::string> reads the alternative held.
    ASSERT_TRUE(std::holds_alternative<TDemandeBareme>(lue)) << std::get<std::string>(lue);
    const TDemandeBareme& d = std::get<TDemandeBareme>(lue);
    EXPECT_EQ(d.balayage.variable, cas.variable);
    EXPECT_EQ(d.balayage.de, cas.de);
    EXPECT_EQ(d.balayage.a, cas.a);
    EXPECT_EQ(d.balayage.pas, cas.pas);
    EXPECT_EQ(d.seuils, cas.seuils);
    EXPECT_EQ(d.json, cas.json);
}

// Salary bounds and step are in cents: "20000" gives 2'000'000, "0.01" gives 1, and ".01" is read
// like "0.01". With --decimale virgule, "20000,5" gives 2'000'050 and "0,25" gives 25. A years
// sweep with no --pas steps by 1. With --seuils no --pas is given, and the step reads 1.
// "1000000000" gives 100'000'000'000 cents.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BaremeLu,
    ::testing::Values(
        CasBareme{
            "Salaire",
            {"--salaire-de", "20000", "--salaire-a", "60000", "--pas", "500", "--annees", "32"},
            Variable::Salaire,
            2'000'000,
            6'000'000,
            50'000},
        CasBareme{"SalaireAuCentime",
                  {"--salaire-de", "0.01", "--salaire-a", "1.5", "--pas", ".01", "--annees", "1"},
                  Variable::Salaire,
                  1,
                  150,
                  1},
        CasBareme{"SalaireVirgule",
                  {"--salaire-de", "20000,5", "--salaire-a", "20001", "--pas", "0,25", "--annees",
                   "32", "--decimale", "virgule", "--format", "json"},
                  Variable::Salaire,
                  2'000'050,
                  2'000'100,
                  25,
                  false,
                  true},
        // The years sweep steps by one year unless told otherwise.
        CasBareme{"Annees",
                  {"--annees-de", "5", "--annees-a", "40", "--salaire", "40000"},
                  Variable::Annees,
                  5,
                  40,
                  1},
        CasBareme{"AnneesPas",
                  {"--annees-de", "5", "--annees-a", "40", "--pas", "5", "--salaire", "x"},
                  Variable::Annees,
                  5,
                  40,
                  5},
        // The thresholds read the bounds alone.
        CasBareme{"Seuils",
                  {"--salaire-de", "0", "--salaire-a", "1000000000", "--annees", "32", "--seuils"},
                  Variable::Salaire,
                  0,
                  100'000'000'000,
                  1,
                  true}));

// A "bareme" that is refused, at the reading or at the sweep.
struct CasRefusBareme {
    // Test name.
    const char* nom;
    // The options only; Bareme adds the command.
    std::vector<std::string> mots;
    // The message expected, from Analyser or from LireBareme.
    std::string message;
    // The help the message points to: a value outside an option's list is
    // found before the command's own rules, and points to the program's.
    Commande aide = Commande::Bareme;
};

// Prints only the name on failure.
void PrintTo(const CasRefusBareme& cas, std::ostream* os) {
    *os << cas.nom;
}

// Fixture of the refused sweeps.
class BaremeRefuse : public ::testing::TestWithParam<CasRefusBareme> {};

// A misuse of "bareme", whether the reading of the command line or the
// sweep's own rules find it: its message, and the help of "bareme".
TEST_P(BaremeRefuse, DonneSonMessage) {
    // The case in use.
    const CasRefusBareme& cas = GetParam();
    const TDemande demande = Analyser(Bareme(cas.mots));
    // Starts from Analyser's message; if the reading accepts the words, the sweep must refuse
    // them, and its message replaces this one.
    std::string message = demande.message;
    if (demande.genre == Genre::Commande) {
        const auto lue = LireBareme(demande);
        // An accepted sweep here fails the case, named by its nom.
        ASSERT_TRUE(std::holds_alternative<std::string>(lue)) << cas.nom;
        message = std::get<std::string>(lue);
    } else {
        // Anything but a command must be a misuse, not a help or a version.
        ASSERT_EQ(demande.genre, Genre::MauvaisUsage);
    }
    EXPECT_EQ(message, cas.message);
    // An accepted reading keeps Commande::Bareme as its command, so the sweep's own refusals all
    // point to the help of "bareme".
    EXPECT_EQ(demande.commande, cas.aide);
}

// The salary bounds shared by several cases.
const std::vector<std::string> Sal = {"--salaire-de", "20000", "--salaire-a", "60000"};
// Returns a copy of a with b appended.
std::vector<std::string> Et(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// TropDePoints: 0 to 1'000'000.00 by 0.01 is 100'000'000 steps of one cent, hence 100000001
// points, over the limit of 100000. AnneesHorsListe starts at 4, below 5. "-5" is read as a value,
// since it starts with a single dash, then refused by the range. "texte" is outside the formats of
// "bareme", csv and json, and points to the program's help, while a situation code outside the
// list is a rule of the command.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BaremeRefuse,
    ::testing::Values(
        CasRefusBareme{"Aucun",
                       {"--annees", "32"},
                       "indiquez --salaire-de et --salaire-a (avec --annees), ou --annees-de et "
                       "--annees-a (avec --salaire)"},
        CasRefusBareme{"LesDeux", Et(Sal, {"--annees-de", "5", "--pas", "1", "--annees", "3"}),
                       "un barème fait varier le mensuel moyen (--salaire-de, --salaire-a) ou "
                       "le nombre d'années (--annees-de, --annees-a), pas les deux"},
        CasRefusBareme{"FinManquante",
                       {"--salaire-de", "1", "--pas", "1", "--annees", "3"},
                       "l'option --salaire-a est obligatoire avec --salaire-de"},
        CasRefusBareme{"DebutManquant",
                       {"--annees-a", "10", "--salaire", "3"},
                       "l'option --annees-de est obligatoire avec --annees-a"},
        CasRefusBareme{"AnneesManquantes", Et(Sal, {"--pas", "1"}),
                       "l'option --annees est obligatoire avec --salaire-de"},
        CasRefusBareme{"PasManquant", Et(Sal, {"--annees", "32"}),
                       "l'option --pas est obligatoire avec --salaire-de"},
        CasRefusBareme{"EntreeBalayeeDonnee",
                       Et(Sal, {"--pas", "1", "--annees", "3", "--salaire", "5"}),
                       "l'option --salaire ne va pas avec --salaire-de : c'est l'entrée que le "
                       "barème fait varier"},
        CasRefusBareme{"SeuilsDesAnnees",
                       {"--annees-de", "5", "--annees-a", "9", "--salaire", "5", "--seuils"},
                       "--seuils va avec un barème du mensuel moyen (--salaire-de)"},
        // The bounds and the step, refused by the model's own words.
        CasRefusBareme{"PasSousLeCentime", Et(Sal, {"--pas", "0.005", "--annees", "32"}),
                       "--pas : '0.005' n'est pas un montant au centime près"},
        CasRefusBareme{"BorneNonNumerique",
                       {"--salaire-de", "abc", "--salaire-a", "1", "--pas", "1", "--annees", "1"},
                       "--salaire-de : 'abc' n'est pas une valeur en virgule flottante correcte"},
        CasRefusBareme{
            "BorneNegative",
            Et({"--salaire-de", "-5", "--salaire-a", "1"}, {"--pas", "1", "--annees", "1"}),
            "--salaire-de : '-5' n'est pas compris entre 0.00 et 1000000000.00"},
        CasRefusBareme{"PasNul", Et(Sal, {"--pas", "0", "--annees", "32"}),
                       "Le pas du balayage doit être supérieur à zéro."},
        CasRefusBareme{"DebutApresFin",
                       {"--salaire-de", "2", "--salaire-a", "1", "--pas", "1", "--annees", "1"},
                       "Le début du balayage dépasse sa fin."},
        CasRefusBareme{
            "TropDePoints",
            {"--salaire-de", "0", "--salaire-a", "1000000", "--pas", "0.01", "--annees", "1"},
            "Le balayage compterait 100000001 points ; il en compte au plus 100000."},
        CasRefusBareme{"AnneesHorsListe",
                       {"--annees-de", "4", "--annees-a", "9", "--salaire", "5"},
                       "Le nombre d'années balayé doit être compris entre 5 et 40."},
        CasRefusBareme{"AnneesNonEntieres",
                       {"--annees-de", "5.5", "--annees-a", "9", "--salaire", "5"},
                       "--annees-de : '5.5' n'est pas une valeur entière correcte"},
        CasRefusBareme{
            "VirguleSansOption",
            Et({"--salaire-de", "1,5", "--salaire-a", "2"}, {"--pas", "1", "--annees", "1"}),
            "--salaire-de : '1,5' n'est pas une valeur en virgule flottante correcte"},
        // A negative value of the fixed inputs, as "calcul" refuses it.
        CasRefusBareme{"AnneesNegatives", Et(Sal, {"--pas", "1", "--annees", "-3"}),
                       "--annees : la valeur '-3' ne peut pas être négative"},
        CasRefusBareme{"SalaireNegatif",
                       {"--annees-de", "5", "--annees-a", "9", "--salaire", "-1"},
                       "--salaire : la valeur '-1' ne peut pas être négative"},
        CasRefusBareme{
            "EnfantsNegatifs",
            Et(Sal, {"--pas", "1", "--annees", "3", "--allocation", "1", "--enfants", "-2"}),
            "--enfants : la valeur '-2' ne peut pas être négative"},
        // The reading of the command line's own rules, for the command.
        CasRefusBareme{"FormatInconnu", Et(Sal, {"--format", "texte"}),
                       "--format : 'texte' n'est pas une valeur possible (csv, json)",
                       Commande::Programme},
        CasRefusBareme{"SituationHorsCodes", Et(Sal, {"--situation", "7"}),
                       "--situation : 7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec "
                       "Conjoint à Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, "
                       "3 Divorcé, 4 Veuf)"}));

// "cible" with its required --net and --annees, and the defaults it fills in.
TEST(Cible, LitSesOptions) {
    // Only the two required options are given; the values read below are defaults.
    const TDemande d = Analyser({"cible", "--net", "30000", "--annees", "32"});
    ASSERT_EQ(d.genre, Genre::Commande) << d.message;
    EXPECT_EQ(d.commande, Commande::Cible);
    // valeur gives the text recorded for an option, default or given.
    EXPECT_EQ(d.valeur("--net"), "30000");
    // --sur defaults to NetM.
    EXPECT_EQ(d.valeur("--sur"), "NetM");
    EXPECT_EQ(d.valeur("--format"), "texte");
    EXPECT_EQ(d.valeur("--decimale"), "point");
    // The other value of --sur is accepted and kept.
    const TDemande maf = Analyser({"cible", "--net", "1", "--annees", "1", "--sur", "NetMAF"});
    EXPECT_EQ(maf.valeur("--sur"), "NetMAF");
    // Each pair is the words and the message of one refusal.
    for (const auto& [mots, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"cible", "--annees", "32"}, "l'option --net est obligatoire"},
             {{"cible", "--net", "1"}, "l'option --annees est obligatoire"},
             {{"cible", "--net", "1", "--annees", "1", "--sur", "SalP"},
              "--sur : 'SalP' n'est pas une valeur possible (NetM, NetMAF)"},
             {{"cible", "--net", "1", "--annees", "1", "--salaire", "2"},
              "option inconnue : --salaire"}}) {
        // Analyser alone finds each of these refusals.
        const TDemande refus = Analyser(mots);
        EXPECT_EQ(refus.genre, Genre::MauvaisUsage) << message;
        EXPECT_EQ(refus.message, message);
        // The command's rules point to its help; an unknown option or a value
        // outside a list, found before them, to the program's.
        EXPECT_EQ(refus.commande, message.find("obligatoire") != std::string::npos
                                      ? Commande::Cible
                                      : Commande::Programme);
    }
}

} // namespace
