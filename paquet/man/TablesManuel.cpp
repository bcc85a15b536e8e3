// Writes the sections of the manual page of calcul-pension-cli that come from
// the program's own tables, as an include file of help2man: the input and
// result columns with their captions, the codes and their meanings, the
// encodings, the exit statuses. Run when the page is built, so that the page
// says what the program does.
//
//   calcul-pension-tables-manuel > tables.h2m
#include <iostream>
#include <string>
#include <string_view>

#include "Bareme.h"
#include "Champs.h"
#include "Codes.h"
#include "Colonnes.h"
#include "Disposition.h"
#include "Encodage.h"
#include "LigneLot.h"
#include "Lot.h"
#include "Modele.h"
#include "Options.h"
#include "TextesNombres.h"

namespace {

using namespace pension;

// A text as roff prints it: its minus signs as minus signs, a backslash as
// itself, and a line that would start with a request's dot taken as text.
std::string Roff(std::string_view texte) {
    std::string sortie;
    for (const char c : texte) {
        if (c == '\\')
            sortie += "\\e";
        else if (c == '-')
            sortie += "\\-";
        else
            sortie += c;
    }
    if (!sortie.empty() && (sortie.front() == '.' || sortie.front() == '\''))
        sortie.insert(0, "\\&");
    return sortie;
}

// An entry of a list: its name in bold, its text under it.
void Article(std::string_view nom, std::string_view texte) {
    std::cout << ".TP\n.B " << Roff(nom) << '\n' << Roff(texte) << '\n';
}

// The caption of a control, without the colon the window's captions end
// with.
std::string_view Libelle(std::string_view controle) {
    const Controle& c = disposition::Nomme(controle);
    const Controle* libelle = c.genre == Genre::ChoixRadio ? &c : disposition::Libelle(controle);
    std::string_view texte = libelle != nullptr ? libelle->texte : controle;
    while (!texte.empty() && (texte.back() == ':' || texte.back() == ' '))
        texte.remove_suffix(1);
    return texte;
}

void ColonnesEntree() {
    std::cout << "[COLONNES D'ENTRÉE]\n.PP\n"
              << Roff("La ligne d'en-tête du fichier nomme ses colonnes ; chaque entrée est lue "
                      "dans la colonne de son nom, ou sinon dans celle dont le nom s'écrit "
                      "autrement (casse, accents, espaces, ponctuation), ou dans celle que "
                      "donne --colonne. Les autres colonnes passent telles quelles.")
              << '\n';
    for (std::size_t i = 0; i < EntreesFichier.size(); ++i) {
        const std::string_view nom = NomEntree(EntreesFichier[i]);
        std::string texte(Libelle(nom));
        texte += i < EntreesObligatoires
                     ? " (obligatoire)"
                     : " (facultative : « " + std::string(TEntreesLigne{}.NbrEnf) +
                           " » si elle manque ; lue seulement avec "
                           "l'allocation)";
        Article(nom, texte);
    }
}

void ColonnesResultat() {
    std::cout << "[COLONNES DE RÉSULTAT]\n.PP\n"
              << Roff("Après les colonnes du fichier, les textes des champs de la fenêtre, "
                      "vides là où elle n'écrirait rien, puis l'erreur de la ligne :")
              << '\n';
    for (const Champ c : OrdreAffichage) {
        const auto i = static_cast<std::size_t>(c);
        std::string_view libelle = LibellesChamps[i];
        while (!libelle.empty() && (libelle.back() == ':' || libelle.back() == ' '))
            libelle.remove_suffix(1);
        Article(NomsChamps[i], libelle);
    }
    Article(ColonneErreur, "le message d'erreur de la ligne, vide quand elle est calculée sans "
                           "erreur : un texte refusé suit le nom de sa colonne");
    std::cout << ".PP\n"
              << Roff("Avec --detail, après " + std::string(ColonneErreur) + " :") << '\n';
    for (std::size_t i = 0; i < ColonnesDetail.size(); ++i) {
        std::string texte(SensColonnesDetail[i]);
        if (ColonnesDetail[i] == "Tranche") {
            texte += " (";
            for (std::size_t t = 0; t < Bareme.tranches.size(); ++t) {
                if (t > 0)
                    texte += t + 1 == Bareme.tranches.size() ? " ou " : ", ";
                texte += FormatTaux(Bareme.tranches[t].taux.pourcent());
            }
            texte += ")";
        }
        Article(ColonnesDetail[i], texte);
    }
}

void Codes() {
    std::cout << "[CODES]\n.PP\n"
              << Roff("SF et AllFam sont des codes, ceux des choix de la fenêtre ; un autre "
                      "code est refusé, et la ligne n'est pas calculée. Le modèle (commande "
                      "modele) les rappelle dans sa colonne " +
                      std::string(ColonneCodes) + ".")
              << '\n';
    for (const Entree e : {Entree::SF, Entree::AllFam}) {
        const std::string_view nom = NomEntree(e);
        std::cout << ".SS \"" << Roff(nom) << " (" << Roff(Libelle(nom)) << ")\"\n";
        const auto entrees = disposition::Nomme(nom).entrees;
        for (std::size_t i = 0; i < entrees.size(); ++i)
            std::cout << ".TP 4\n.B " << i << '\n' << Roff(entrees[i]) << '\n';
    }
}

void Encodages() {
    std::cout << "[ENCODAGES]\n.PP\n"
              << Roff("lot lit le fichier dans l'encodage que donne --encodage ; les résultats "
                      "sont écrits dans le même, erreurs comprises, et les messages de la sortie "
                      "d'erreur toujours en UTF-8. Une ligne est limitée à 1 Mio une fois lue en "
                      "UTF-8.")
              << '\n';
    Article(encodage::NomAuto, "(par défaut) " + encodage::SensAuto());
    for (const auto& e : encodage::Encodages)
        Article(e.nom, e.sens);
}

void Statuts() {
    std::cout << "[STATUT DE SORTIE]\n";
    for (const TCommande& c : Commandes()) {
        if (c.statuts.empty())
            continue;
        std::cout << ".SS " << Roff(c.nom) << '\n';
        for (const TStatut& s : c.statuts)
            Article(std::to_string(s.code), s.sens);
    }
    std::cout << ".SS " << Roff("Toutes les commandes") << '\n';
    Article(std::to_string(SortieLecteurParti), SensLecteurParti);
}

} // namespace

int main() {
    ColonnesEntree();
    ColonnesResultat();
    Codes();
    Encodages();
    Statuts();
    std::cout.flush();
    return std::cout ? 0 : 1;
}
