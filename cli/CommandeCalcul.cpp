#include "CommandeCalcul.h"

#include <iostream>
#include <string>

#include "Affichage.h"
#include "DemandesEtSi.h"
#include "Explication.h"
#include "Indices.h"
#include "Json.h"
#include "Lot.h"
#include "Messages.h"

namespace pension {

namespace {

// One case as a JSON object, pretty-printed (Json.h).
std::string Json(const TSaisie& saisie, const TAffichage& a, bool detail) {
    std::string texte;
    json::Ecrivain e(texte, 2);
    e.debutObjet();
    json::EcrireCas(e, {saisie.SMB5A, saisie.NBA, saisie.SF, saisie.AllFam, saisie.NbrEnf}, a,
                    detail);
    e.finObjet();
    return texte;
}

} // namespace

void EcrireLignesResultats(const TAffichage& a) {
    for (const Champ c : OrdreAffichage) {
        if (a.ecrit(c))
            std::cout << LibellesChamps[static_cast<std::size_t>(c)] << ' ' << a.texte(c) << '\n';
    }
}

int ExecuterCalcul(const TDemande& demande) {
    TSaisie saisie;
    saisie.SMB5A = demande.valeur("--salaire");
    saisie.NBA = demande.valeur("--annees");
    saisie.SF = demande.valeur("--situation");
    saisie.AllFam = demande.valeur("--allocation");
    saisie.NbrEnf = demande.valeur("--enfants");
    saisie.separateur = demande.valeur(OptionDecimale) == DecimaleVirgule ? ',' : '.';
    saisie.negatifsRefuses = true;
    const bool detail = demande.drapeau("--detail");

    const TAffichage a = CalculerAffichage(saisie, detail);
    // A negative value is a misuse of the command: nothing is written.
    if (a.valeurNegative) {
        std::cerr << TexteMauvaisUsage(std::string(*OptionDe(a.entreeRefusee)) + " : " + a.erreur,
                                       Commande::Calcul);
        return SortieMauvaisUsage;
    }
    if (demande.valeur("--format") == "json") {
        std::cout << Json(saisie, a, detail) << '\n';
    } else {
        EcrireLignesResultats(a);
        if (detail && a.calcul)
            std::cout << '\n' << TexteExplication(a.calcul->etapes);
    }
    if (!a.erreur.empty()) {
        // The engine's message, after the option whose text it refuses, with
        // the hints for a refused average gross.
        Signaler(MessageRefus(a, saisie.SMB5A, saisie.separateur));
        return SortieEchec;
    }
    return SortieSucces;
}

} // namespace pension
