/*
 * Declares the command line of calcul-pension-cli as data: a table of the commands with their help
 * texts and, for most, their exit statuses, and a table of the options and operands, each tagged
 * with its command, nature, default, allowed values and refusal check. Small builders keep the
 * options that several commands share identical. The tables sit in an anonymous namespace and are
 * reached through Commandes and Options, and the free functions turn them into help sentences.
 * Within this unit the tables are initialised from top to bottom, and the later ones read the
 * earlier ones, so their order matters.
 */
#include "Options.h"

#include "Codes.h"
#include "Colonnes.h"
#include "Encodage.h"
#include "EtSi.h"
#include "Lot.h"

namespace pension {

namespace {

// Each command's exit codes with their meanings, in rising order. Each list serves twice in its
// TableCommandes entry: PhraseStatuts turns it into the footer's closing sentence, and it is also
// kept as .statuts. The lists are defined above TableCommandes, so within this unit they are
// already built when that table's initialiser reads them.
const std::vector<TStatut> StatutsCalcul = {
    {0, "si le calcul aboutit"},
    {1, "si un texte est refusé (message sur la sortie d'erreur)"},
    {2, "pour une commande mal formée ou une valeur négative"},
};
const std::vector<TStatut> StatutsLot = {
    {0, "si toutes les lignes ont pu être lues (un texte refusé est un résultat, dans la "
        "colonne Erreur ; avec --strict, il donne 1)"},
    {1, "si une ligne est mal formée"},
    {2, "pour une commande mal formée, un fichier illisible ou un en-tête inutilisable "
        "(colonnes manquantes, ou qu'on ne peut départager)"},
};
const std::vector<TStatut> StatutsBareme = {
    {0, "si le barème est écrit"},
    {1, "si un texte est refusé (message sur la sortie d'erreur ; les lignes sont écrites, "
        "avec l'erreur dans la colonne Erreur)"},
    {2, "pour une commande mal formée, des bornes ou un pas refusés, ou une valeur négative"},
};
const std::vector<TStatut> StatutsCible = {
    {0, "si le net visé est atteint"},
    {1, "si un texte est refusé ou si aucun mensuel moyen ne donne le net visé (message sur la "
        "sortie d'erreur, rien sur la sortie standard)"},
    {2, "pour une commande mal formée ou une valeur négative"},
};
const std::vector<TStatut> StatutsModele = {
    {0, "si le modèle est écrit"},
    {2, "pour une commande mal formée"},
};

// The values of --encodage: the automatic choice, then each encoding.
std::vector<std::string_view> NomsEncodages(bool avecAuto) {
    // The automatic choice comes first, so it leads the allowed values. Lot's --encodage asks for
    // it, and it is that option's default; modele's option does not ask for it and defaults to
    // utf-8.
    std::vector<std::string_view> noms;
    if (avecAuto)
        noms.push_back(encodage::NomAuto);
    for (const auto& e : encodage::Encodages)
        noms.push_back(e.nom);
    return noms;
}

// Checks the whole list of --colonne values at once, as the .refusListe of that cumulative option.
// LireCorrespondances is called with a null second argument, and its result, a message or nothing,
// is returned unchanged.
std::optional<std::string> RefusColonnes(const std::vector<std::string>& valeurs) {
    return LireCorrespondances(valeurs, nullptr);
}

// One entry per command. The program itself comes first, with an empty name: NomsCommandes skips
// it and DeclarationCommande falls back to it, so it must stay at the front. Each footer ends with
// PhraseStatuts of the matching list, built during initialisation; help has no statuses.
// TableOptions reads this table through NomsCommandes, so this table must stay above it.
const std::vector<TCommande> TableCommandes = {
    {.commande = Commande::Programme,
     .nom = "",
     .description = "Calcul de Pension Retraite : la pension mensuelle d'un retraité, champ par "
                    "champ, avec les mêmes textes que la fenêtre du calculateur.",
     .pied = "Exemples :\n"
             "  calcul-pension-cli calcul --salaire 40000 --annees 32\n"
             "  calcul-pension-cli calcul --salaire 60000 --annees 40 --situation 2 \\\n"
             "      --allocation 1 --enfants 6\n"
             "  calcul-pension-cli lot cas.csv > resultats.csv\n"
             "  calcul-pension-cli bareme --salaire-de 20000 --salaire-a 60000 --pas 500 \\\n"
             "      --annees 32 > bareme.csv\n"
             "  calcul-pension-cli cible --net 30000 --annees 32\n"
             "  calcul-pension-cli modele > cas.csv\n"
             "Une valeur qui ressemble à une option s'écrit avec « = » : --salaire=-h"},
    {.commande = Commande::Calcul,
     .nom = "calcul",
     .description = "Calcule un cas et affiche les dix résultats, un par ligne, avec leur libellé",
     .pied = "Exemples :\n"
             "  calcul-pension-cli calcul --salaire 40000 --annees 32\n"
             "  calcul-pension-cli calcul --salaire 15000.50 --annees 20 --situation 0\n"
             "  calcul-pension-cli calcul --salaire 60000 --annees 40 --situation 2 \\\n"
             "      --allocation 1 --enfants 6\n"
             "Une valeur qui ressemble à une option s'écrit avec « = » : --salaire=-h ; "
             "« --enfants= » donne un texte vide.\n"
             "Un mensuel moyen, un nombre d'années ou (avec l'allocation) un nombre "
             "d'enfants négatif est refusé : « --annees : la valeur '-5' ne peut pas être "
             "négative ».\n" +
             PhraseStatuts(StatutsCalcul),
     .statuts = StatutsCalcul},
    {.commande = Commande::Lot,
     .nom = "lot",
     .description = "Calcule un fichier CSV de cas (colonnes SMB5A, NBA, SF, AllFam et, au "
                    "choix, NbrEnf) et écrit le même fichier complété des résultats et de la "
                    "colonne Erreur",
     .pied = "Le séparateur (virgule, point-virgule ou tabulation) est reconnu sur la ligne "
             "d'en-tête et repris en sortie ; les autres colonnes passent telles quelles. "
             "Les noms des colonnes se lisent aussi sans égard à la casse, aux accents, aux "
             "espaces ni à la ponctuation (« smb5a », « Nbr Enf ») ; --colonne en donne "
             "d'autres. Le fichier est lu en UTF-8 ou en Windows-1252, et les résultats "
             "écrits dans le même encodage. "
             "Une ligne mal formée ressort avec ce qui a pu être lu, ses champs en trop "
             "après la colonne Erreur ; les lignes vides sont passées.\n"
             "Dans la colonne Erreur, un texte refusé suit le nom de sa colonne "
             "(« NBA : 'x' n'est pas une valeur entière correcte. ») ; SF hors de 0 à 4, "
             "AllFam hors de 0 et 1, un SMB5A ou un NBA négatif sont refusés de même, et la "
             "ligne n'est pas calculée ; un NbrEnf négatif, lu avec l'allocation, laisse les "
             "neuf premiers résultats.\n"
             "Les lignes en erreur sont comptées sur la sortie d'erreur.\n" +
             PhraseStatuts(StatutsLot) +
             "\n"
             "Exemples :\n"
             "  calcul-pension-cli lot cas.csv > resultats.csv\n"
             "  calcul-pension-cli lot --colonne SMB5A=\"Salaire moyen\" cas.csv",
     .statuts = StatutsLot},
    {.commande = Commande::Bareme,
     .nom = "bareme",
     .description = "Calcule une suite de cas où varie le mensuel moyen (ou le nombre "
                    "d'années), les autres entrées fixes, et écrit une ligne CSV par cas, "
                    "avec les colonnes de lot et le taux marginal",
     .pied = "Les points vont de --salaire-de à --salaire-a de --pas en --pas (la borne de fin "
             "seulement si elle tombe sur un pas), ou de --annees-de à --annees-a. Les colonnes "
             "sont celles d'une sortie de lot : SMB5A, NBA, SF, AllFam, NbrEnf, les dix "
             "résultats, Erreur, puis TauxMarginal : la part de chaque unité de mensuel moyen "
             "en plus qui passe dans le Mensuel Retraite Net depuis le point d'avant (vide au "
             "premier point et pour un barème des années). Celui du net avec l'allocation "
             "serait le même : l'allocation ne dépend pas du mensuel moyen. Les champs sont "
             "séparés par des virgules, par des points-virgules avec --decimale virgule, comme "
             "le lit un tableur français.\n"
             "Avec --seuils, au lieu des points : les seuils où une règle du calcul change "
             "(montant, genre, libellé), les zones où le net est constant ou baisse, et les "
             "chutes du net avec leur baisse, entre --salaire-de et --salaire-a.\n" +
             PhraseStatuts(StatutsBareme) +
             "\n"
             "Exemples :\n"
             "  calcul-pension-cli bareme --salaire-de 20000 --salaire-a 60000 --pas 500 \\\n"
             "      --annees 32 > bareme.csv\n"
             "  calcul-pension-cli bareme --annees-de 5 --annees-a 40 --salaire 40000\n"
             "  calcul-pension-cli bareme --salaire-de 0 --salaire-a 100000 --annees 32 \\\n"
             "      --seuils",
     .statuts = StatutsBareme},
    {.commande = Commande::Cible,
     .nom = "cible",
     .description = "Cherche le mensuel moyen le plus bas, au centime près, dont le net atteint "
                    "un montant donné, et affiche les dix résultats de ce cas",
     .pied = "La première ligne donne le mensuel moyen trouvé, les dix suivantes les résultats "
             "comme calcul les affiche ; avec --format json, l'objet de « calcul --format "
             "json » de ce cas, complété du net visé et de la phrase du résultat. Le net ne monte "
             "pas partout avec le mensuel moyen (il "
             "baisse à certains seuils) : le montant trouvé est le plus bas de tous ceux qui "
             "l'atteignent, et le centime d'en dessous ne l'atteint pas.\n" +
             PhraseStatuts(StatutsCible) +
             "\n"
             "Exemples :\n"
             "  calcul-pension-cli cible --net 30000 --annees 32\n"
             "  calcul-pension-cli cible --net 35000 --sur NetMAF --annees 40 --situation 2 \\\n"
             "      --allocation 1 --enfants 3 --format json",
     .statuts = StatutsCible},
    {.commande = Commande::Modele,
     .nom = "modele",
     .description = "Écrit un modèle de fichier de cas : l'en-tête, deux exemples et le sens "
                    "des codes SF et AllFam, que lot calcule tel quel",
     .pied = "Le modèle s'ouvre dans un tableur ; on y met ses cas à la place des exemples, "
             "puis on le donne à lot (avec --decimale virgule pour un modèle écrit avec "
             "elle). La colonne Codes passe dans lot comme toute autre colonne.\n" +
             PhraseStatuts(StatutsModele) +
             "\n"
             "Exemple :\n"
             "  calcul-pension-cli modele --separateur \";\" --decimale virgule > cas.csv",
     .statuts = StatutsModele},
    {.commande = Commande::Aide,
     .nom = "help",
     .description = "Affiche l'aide du programme, ou celle d'une commande comme le fait "
                    "COMMANDE --help",
     .pied = "Exemples :\n"
             "  calcul-pension-cli help\n"
             "  calcul-pension-cli help lot"},
};

// The number of threads of "lot": "auto", or 1 to TachesMaximum.
std::optional<std::string> RefusTaches(std::string_view texte) {
    // The literal "auto" passes as it is. Anything else must parse through LireTaches, so "8"
    // passes, while "0", " 8", "auto " or a value above TachesMaximum get the message, which
    // quotes the text and states the range from TachesMaximum.
    if (texte == "auto" || LireTaches(texte))
        return std::nullopt;
    return "'" + std::string(texte) + "' n'est pas un nombre de tâches possible (de 1 à " +
           std::to_string(TachesMaximum) + ", ou auto)";
}

// The same --help and -h is declared once per command, each copy tagged with its command, so every
// command's group of options holds it.
TOption OptionAide(Commande commande) {
    return {.commande = commande,
            .nom = "--help",
            .court = "-h",
            .nature = Nature::Aide,
            .description = "Affiche cette aide et quitte"};
}

// The inputs of a case other than the average gross and the years, the same
// for every command that calculates.
TOption OptionSituation(Commande commande) {
    // Defaults to "1" and is checked by RefusSituation. Its description is completed with
    // SensSituation.
    return {.commande = commande,
            .nom = "--situation",
            .nature = Nature::Valeur,
            .nomValeur = "N",
            .description = "Situation familiale : " + std::string(SensSituation),
            .defaut = "1",
            .refus = RefusSituation};
}
// Defaults to "0", is checked by RefusAllocation and is described through SensAllocation, as the
// situation is.
TOption OptionAllocation(Commande commande) {
    return {.commande = commande,
            .nom = "--allocation",
            .nature = Nature::Valeur,
            .nomValeur = "N",
            .description = "Allocation familiale : " + std::string(SensAllocation),
            .defaut = "0",
            .refus = RefusAllocation};
}
// Unlike the situation and the allowance, it has no refusal function: the text, "0" by default, is
// taken as typed, and the description says it is read only with the allowance.
TOption OptionEnfants(Commande commande) {
    return {.commande = commande,
            .nom = "--enfants",
            .nature = Nature::Valeur,
            .nomValeur = "TEXTE",
            .description = "Nombre d'enfants, lu seulement avec l'allocation",
            .defaut = "0"};
}

// The decimal separator of a command that reads amounts (`lus`: what is read
// with it) and writes them.
TOption OptionVirgule(Commande commande, std::string_view lus) {
    // Shared by calcul, bareme and cible, with `lus` completing the sentence: "--salaire se lit"
    // gives "avec virgule, --salaire se lit avec la virgule décimale (40000,50)". Lot declares its
    // own --decimale with "SMB5A se lit" written out, and modele has another whose text speaks of
    // the examples.
    return {.commande = commande,
            .nom = OptionDecimale,
            .nature = Nature::Valeur,
            .description = "point (par défaut) ou virgule : avec virgule, " + std::string(lus) +
                           " avec la virgule décimale (40000,50) et les montants et taux "
                           "s'écrivent avec elle (31824,40 ; 62,5%), comme dans un tableur "
                           "français",
            .defaut = DecimalePoint,
            .possibles = {DecimalePoint, DecimaleVirgule}};
}

// An option of "bareme" or "cible" that takes a text.
TOption OptionTexte(Commande commande, std::string_view nom, std::string description,
                    bool obligatoire = false) {
    // A TEXTE value with no default and no check here. Obligatoire is false unless it is passed,
    // as cible does for --net and --annees.
    return {.commande = commande,
            .nom = nom,
            .nature = Nature::Valeur,
            .nomValeur = "TEXTE",
            .description = std::move(description),
            .obligatoire = obligatoire};
}

// Options and operands grouped by command, each group opening with its help option. The last entry
// calls Enumerer on NomsCommandes, which reads TableCommandes. Because that table is defined above
// in this unit, it is built first; moving it below this one would make the list read an unbuilt
// vector. The cumulative --colonne is checked through refusListe, the threads through refus.
const std::vector<TOption> TableOptions = {
    OptionAide(Commande::Programme),
    {.commande = Commande::Programme,
     .nom = "--version",
     .nature = Nature::Version,
     .description = "Affiche la version et quitte"},

    OptionAide(Commande::Calcul),
    {.commande = Commande::Calcul,
     .nom = "--salaire",
     .nature = Nature::Valeur,
     .nomValeur = "TEXTE",
     .description = "Mensuel moyen des bruts des 5 années, tel qu'on le tape (point décimal, "
                    "ou virgule avec " +
                    std::string(OptionDecimale) + " " + std::string(DecimaleVirgule) + ")",
     .obligatoire = true},
    {.commande = Commande::Calcul,
     .nom = "--annees",
     .nature = Nature::Valeur,
     .nomValeur = "TEXTE",
     .description = "Nombre d'années de travail, tel qu'on le tape",
     .obligatoire = true},
    OptionSituation(Commande::Calcul),
    OptionAllocation(Commande::Calcul),
    OptionEnfants(Commande::Calcul),
    {.commande = Commande::Calcul,
     .nom = "--detail",
     .nature = Nature::Drapeau,
     .description = "Explique chaque résultat, une étape par ligne, après les dix résultats"},
    {.commande = Commande::Calcul,
     .nom = "--format",
     .nature = Nature::Valeur,
     .description = "texte (par défaut) : une ligne par résultat ; json : un objet JSON avec "
                    "les entrées, les résultats, l'erreur et, avec --detail, les étapes",
     .defaut = "texte",
     .possibles = {"texte", "json"}},
    OptionVirgule(Commande::Calcul, "--salaire se lit"),

    OptionAide(Commande::Lot),
    {.commande = Commande::Lot,
     .nom = "FICHIER",
     .nature = Nature::Operande,
     .description = "Fichier CSV à lire ; entrée standard si absent ou « - »",
     .defaut = "-"},
    {.commande = Commande::Lot,
     .nom = "--detail",
     .nature = Nature::Drapeau,
     .description = "Ajoute après Erreur les colonnes Assiette, Tranche, ImpotBrut, "
                    "AbattementGeneral, AbattementRetraite, NetAvantComplements et AllocFam",
     .repetable = true},
    {.commande = Commande::Lot,
     .nom = "--strict",
     .nature = Nature::Drapeau,
     .description = "Termine avec le statut 1 si une ligne est en erreur (texte refusé compris)",
     .repetable = true},
    {.commande = Commande::Lot,
     .nom = OptionDecimale,
     .nature = Nature::Valeur,
     .description = "point (par défaut) ou virgule : avec virgule, SMB5A se lit avec la "
                    "virgule décimale (40000,50) et les montants et taux s'écrivent avec "
                    "elle (31824,40 ; 62,5%), comme dans un tableur français",
     .defaut = DecimalePoint,
     .possibles = {DecimalePoint, DecimaleVirgule}},

    {.commande = Commande::Lot,
     .nom = "--encodage",
     .nature = Nature::Valeur,
     .description = "auto (par défaut) : " + encodage::SensAuto() +
                    " ; utf-8 ou windows-1252 l'imposent. Les résultats sont écrits dans "
                    "l'encodage du fichier (sa marque gardée), les messages toujours en UTF-8",
     .defaut = encodage::NomAuto,
     .possibles = NomsEncodages(true)},
    {.commande = Commande::Lot,
     .nom = "--colonne",
     .nature = Nature::Valeur,
     .nomValeur = "ENTRÉE=EN-TÊTE",
     .description = "Lit l'entrée ENTRÉE (SMB5A, NBA, SF, AllFam ou NbrEnf) dans la colonne "
                    "EN-TÊTE (--colonne SMB5A=\"Salaire moyen\") ; se répète, une fois par "
                    "entrée",
     .cumule = true,
     .refusListe = RefusColonnes},

    {.commande = Commande::Lot,
     .nom = "--format",
     .nature = Nature::Valeur,
     .description = "csv (par défaut) : le fichier complété ; json : une ligne JSON par ligne "
                    "du fichier (JSON Lines), l'objet de « calcul --format json » avec le "
                    "numéro de la ligne et les autres colonnes",
     .defaut = "csv",
     .possibles = {"csv", "json"}},
    {.commande = Commande::Lot,
     .nom = "--taches",
     .nature = Nature::Valeur,
     .nomValeur = "N",
     .description = "Calcule les lignes sur N fils d'exécution (de 1 à 64, ou auto : un par "
                    "cœur), dans l'ordre du fichier ; la sortie est la même qu'avec un seul",
     .defaut = "auto",
     .refus = RefusTaches},
    {.commande = Commande::Lot,
     .nom = "--silencieux",
     .nature = Nature::Drapeau,
     .description = "N'affiche pas l'avancement (sur un terminal, passée une seconde)",
     .repetable = true},

    OptionAide(Commande::Bareme),
    OptionTexte(Commande::Bareme, "--salaire-de",
                "Premier mensuel moyen du barème, au centime près"),
    OptionTexte(Commande::Bareme, "--salaire-a",
                "Dernier mensuel moyen du barème, s'il tombe sur un pas"),
    OptionTexte(Commande::Bareme, "--pas",
                "L'écart entre deux points : un montant au centime près avec --salaire-de, un "
                "nombre entier d'années avec --annees-de (par défaut 1)"),
    OptionTexte(Commande::Bareme, "--annees",
                "Nombre d'années de travail, tel qu'on le tape, avec --salaire-de"),
    OptionTexte(Commande::Bareme, "--annees-de",
                "Premier nombre d'années d'un barème des années (de " +
                    std::to_string(AnneesMinimumBalayage) + " à " +
                    std::to_string(AnneesMaximumBalayage) + ")"),
    OptionTexte(Commande::Bareme, "--annees-a", "Dernier nombre d'années du barème"),
    OptionTexte(Commande::Bareme, "--salaire",
                "Mensuel moyen, tel qu'on le tape, avec --annees-de"),
    OptionSituation(Commande::Bareme),
    OptionAllocation(Commande::Bareme),
    OptionEnfants(Commande::Bareme),
    OptionVirgule(Commande::Bareme, "les montants se lisent"),
    {.commande = Commande::Bareme,
     .nom = "--format",
     .nature = Nature::Valeur,
     .description = "csv (par défaut) : une ligne par point ; json : un tableau des objets de "
                    "« calcul --format json », chacun avec son taux marginal",
     .defaut = "csv",
     .possibles = {"csv", "json"}},
    {.commande = Commande::Bareme,
     .nom = "--seuils",
     .nature = Nature::Drapeau,
     .description = "Donne les seuils, les zones où le net est constant ou baisse, et les "
                    "chutes du net, au lieu des points (barème du mensuel moyen seulement)"},

    OptionAide(Commande::Cible),
    OptionTexte(Commande::Cible, "--net", "Le net visé, tel qu'on le tape", true),
    {.commande = Commande::Cible,
     .nom = "--sur",
     .nature = Nature::Valeur,
     .description = "Le net qui doit atteindre le montant : NetM (par défaut), le Mensuel "
                    "Retraite Net, ou NetMAF, le net avec l'allocation familiale",
     .defaut = NomsChamps[static_cast<std::size_t>(Champ::NetM)],
     .possibles = {NomsChamps[static_cast<std::size_t>(Champ::NetM)],
                   NomsChamps[static_cast<std::size_t>(Champ::NetMAF)]}},
    OptionTexte(Commande::Cible, "--annees", "Nombre d'années de travail, tel qu'on le tape", true),
    OptionSituation(Commande::Cible),
    OptionAllocation(Commande::Cible),
    OptionEnfants(Commande::Cible),
    OptionVirgule(Commande::Cible, "--net se lit"),
    {.commande = Commande::Cible,
     .nom = "--format",
     .nature = Nature::Valeur,
     .description = "texte (par défaut) : le mensuel moyen trouvé puis une ligne par résultat ; "
                    "json : l'objet de « calcul --format json » de ce cas, avec le net visé et "
                    "la phrase du résultat",
     .defaut = "texte",
     .possibles = {"texte", "json"}},

    OptionAide(Commande::Modele),
    {.commande = Commande::Modele,
     .nom = "--separateur",
     .nature = Nature::Valeur,
     .description = "Le séparateur des champs : virgule (par défaut), point-virgule ou "
                    "tabulation",
     .defaut = ",",
     .possibles = {",", ";", "tab"}},
    {.commande = Commande::Modele,
     .nom = "--decimale",
     .nature = Nature::Valeur,
     .description = "point (par défaut) ou virgule : le séparateur décimal des exemples, "
                    "celui de lot --decimale",
     .defaut = DecimalePoint,
     .possibles = {DecimalePoint, DecimaleVirgule}},
    {.commande = Commande::Modele,
     .nom = "--encodage",
     .nature = Nature::Valeur,
     .description = "utf-8 (par défaut) ou windows-1252 : l'encodage du modèle",
     .defaut = "utf-8",
     .possibles = NomsEncodages(false)},

    OptionAide(Commande::Aide),
    {.commande = Commande::Aide,
     .nom = "COMMANDE",
     .nature = Nature::Operande,
     .description = "La commande dont l'aide est affichée : " + Enumerer(NomsCommandes(), "ou") +
                    " ; sans elle, l'aide du programme"},
};

} // namespace

// Joins the numbered meanings with commas after "Sortie : " and ends with a full stop. For
// StatutsModele this gives "Sortie : 0 si le modèle est écrit, 2 pour une commande mal formée." An
// empty list gives "Sortie : .". It is called while TableCommandes is being built, so it must not
// read the tables.
std::string PhraseStatuts(const std::vector<TStatut>& statuts) {
    std::string phrase = "Sortie : ";
    for (std::size_t i = 0; i < statuts.size(); ++i) {
        if (i > 0)
            phrase += ", ";
        phrase += std::to_string(statuts[i].code) + " " + std::string(statuts[i].sens);
    }
    return phrase + ".";
}

// Reads only one or two ASCII digits, so n stays at most 99 and cannot overflow before the range
// check. Signs, spaces and "auto" are refused. "07" gives 7, "0" fails the lower bound, and "99"
// passes only if TachesMaximum allows it.
std::optional<unsigned> LireTaches(std::string_view texte) {
    unsigned n = 0;
    if (texte.empty() || texte.size() > 2)
        return std::nullopt;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    // The bounds are applied only after the loop, so "00" reaches this check as 0 and is refused
    // here.
    if (n < 1 || n > TachesMaximum)
        return std::nullopt;
    return n;
}

// The tables are static objects of this unit, so the references returned stay valid for the whole
// run once initialisation is done.
const std::vector<TCommande>& Commandes() {
    return TableCommandes;
}

const std::vector<TOption>& Options() {
    return TableOptions;
}

// The names in table order, without the program's empty one: calcul, lot, bareme, cible, modele,
// help. TableOptions joins them with "ou" through Enumerer for the description of help's operand.
std::vector<std::string_view> NomsCommandes() {
    std::vector<std::string_view> noms;
    for (const TCommande& c : Commandes()) {
        if (!c.nom.empty())
            noms.push_back(c.nom);
    }
    return noms;
}

// Puts commas between the words and the link word before the last one, with no comma before it.
// {"calcul","lot","help"} with "ou" gives "calcul, lot ou help"; two words give "calcul ou lot",
// one word gives it alone, and none gives an empty text.
std::string Enumerer(const std::vector<std::string_view>& mots, std::string_view lien) {
    std::string texte;
    for (std::size_t i = 0; i < mots.size(); ++i) {
        if (i > 0) {
            if (i + 1 < mots.size()) {
                texte += ", ";
            } else {
                texte += ' ';
                texte += lien;
                texte += ' ';
            }
        }
        texte += mots[i];
    }
    return texte;
}

// A linear search of the table. A value with no entry returns the first one, the program's own, so
// the caller always gets a declaration; TexteMauvaisUsage reads its name from it.
const TCommande& DeclarationCommande(Commande commande) {
    for (const TCommande& c : Commandes()) {
        if (c.commande == commande)
            return c;
    }
    return Commandes().front();
}

} // namespace pension
