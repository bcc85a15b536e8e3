#include "Options.h"

#include "Codes.h"
#include "Lot.h"

namespace pension {

namespace {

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
             "Sortie : 0 si le calcul aboutit, 1 si un texte est refusé (message sur la "
             "sortie d'erreur), 2 pour une commande mal formée."},
    {.commande = Commande::Lot,
     .nom = "lot",
     .description = "Calcule un fichier CSV de cas (colonnes SMB5A, NBA, SF, AllFam et, au "
                    "choix, NbrEnf) et écrit le même fichier complété des résultats et de la "
                    "colonne Erreur",
     .pied = "Le séparateur (virgule, point-virgule ou tabulation) est reconnu sur la ligne "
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
             "Exemple : calcul-pension-cli lot cas.csv > resultats.csv"},
};

// The number of threads of "lot": "auto", or 1 to TachesMaximum.
std::optional<std::string> RefusTaches(std::string_view texte) {
    if (texte == "auto" || LireTaches(texte))
        return std::nullopt;
    return "'" + std::string(texte) + "' n'est pas un nombre de tâches possible (de 1 à " +
           std::to_string(TachesMaximum) + ", ou auto)";
}

TOption OptionAide(Commande commande) {
    return {.commande = commande,
            .nom = "--help",
            .court = "-h",
            .nature = Nature::Aide,
            .description = "Affiche cette aide et quitte"};
}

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
     .description = "Mensuel moyen des bruts des 5 années, tel qu'on le tape (point décimal)",
     .obligatoire = true},
    {.commande = Commande::Calcul,
     .nom = "--annees",
     .nature = Nature::Valeur,
     .nomValeur = "TEXTE",
     .description = "Nombre d'années de travail, tel qu'on le tape",
     .obligatoire = true},
    {.commande = Commande::Calcul,
     .nom = "--situation",
     .nature = Nature::Valeur,
     .nomValeur = "N",
     .description = "Situation familiale : " + std::string(SensSituation),
     .defaut = "1",
     .refus = RefusSituation},
    {.commande = Commande::Calcul,
     .nom = "--allocation",
     .nature = Nature::Valeur,
     .nomValeur = "N",
     .description = "Allocation familiale : " + std::string(SensAllocation),
     .defaut = "0",
     .refus = RefusAllocation},
    {.commande = Commande::Calcul,
     .nom = "--enfants",
     .nature = Nature::Valeur,
     .nomValeur = "TEXTE",
     .description = "Nombre d'enfants, lu seulement avec l'allocation",
     .defaut = "0"},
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
     .nom = "--decimale",
     .nature = Nature::Valeur,
     .description = "point (par défaut) ou virgule : avec virgule, SMB5A se lit avec la "
                    "virgule décimale (40000,50) et les montants et taux s'écrivent avec "
                    "elle (31824,40 ; 62,5%), comme dans un tableur français",
     .defaut = "point",
     .possibles = {"point", "virgule"}},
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
};

} // namespace

std::optional<unsigned> LireTaches(std::string_view texte) {
    unsigned n = 0;
    if (texte.empty() || texte.size() > 2)
        return std::nullopt;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n < 1 || n > TachesMaximum)
        return std::nullopt;
    return n;
}

const std::vector<TCommande>& Commandes() {
    return TableCommandes;
}

const std::vector<TOption>& Options() {
    return TableOptions;
}

const TCommande& DeclarationCommande(Commande commande) {
    for (const TCommande& c : Commandes()) {
        if (c.commande == commande)
            return c;
    }
    return Commandes().front();
}

} // namespace pension
