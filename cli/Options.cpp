#include "Options.h"

#include "Codes.h"
#include "Colonnes.h"
#include "Encodage.h"
#include "Lot.h"

namespace pension {

namespace {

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
const std::vector<TStatut> StatutsModele = {
    {0, "si le modèle est écrit"},
    {2, "pour une commande mal formée"},
};

// The values of --encodage: the automatic choice, then each encoding.
std::vector<std::string_view> NomsEncodages(bool avecAuto) {
    std::vector<std::string_view> noms;
    if (avecAuto)
        noms.push_back(encodage::NomAuto);
    for (const auto& e : encodage::Encodages)
        noms.push_back(e.nom);
    return noms;
}

std::optional<std::string> RefusColonnes(const std::vector<std::string>& valeurs) {
    return LireCorrespondances(valeurs, nullptr);
}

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
     .description = "Mensuel moyen des bruts des 5 années, tel qu'on le tape (point décimal, "
                    "ou virgule avec " + std::string(OptionDecimale) + " " +
                    std::string(DecimaleVirgule) + ")",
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
    {.commande = Commande::Calcul,
     .nom = OptionDecimale,
     .nature = Nature::Valeur,
     .description = "point (par défaut) ou virgule : avec virgule, --salaire se lit avec la "
                    "virgule décimale (40000,50) et les montants et taux s'écrivent avec "
                    "elle (31824,40 ; 62,5%), comme dans un tableur français",
     .defaut = DecimalePoint,
     .possibles = {DecimalePoint, DecimaleVirgule}},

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

std::string PhraseStatuts(const std::vector<TStatut>& statuts) {
    std::string phrase = "Sortie : ";
    for (std::size_t i = 0; i < statuts.size(); ++i) {
        if (i > 0)
            phrase += ", ";
        phrase += std::to_string(statuts[i].code) + " " + std::string(statuts[i].sens);
    }
    return phrase + ".";
}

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

std::vector<std::string_view> NomsCommandes() {
    std::vector<std::string_view> noms;
    for (const TCommande& c : Commandes()) {
        if (!c.nom.empty())
            noms.push_back(c.nom);
    }
    return noms;
}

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

const TCommande& DeclarationCommande(Commande commande) {
    for (const TCommande& c : Commandes()) {
        if (c.commande == commande)
            return c;
    }
    return Commandes().front();
}

} // namespace pension
