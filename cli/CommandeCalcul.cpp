#include "CommandeCalcul.h"

#include <iostream>
#include <string>

#include "Affichage.h"
#include "Explication.h"
#include "Json.h"
#include "Lot.h"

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

int ExecuterCalcul(const TDemande& demande) {
    TSaisie saisie;
    saisie.SMB5A = demande.valeur("--salaire");
    saisie.NBA = demande.valeur("--annees");
    saisie.SF = demande.valeur("--situation");
    saisie.AllFam = demande.valeur("--allocation");
    saisie.NbrEnf = demande.valeur("--enfants");
    const bool detail = demande.drapeau("--detail");

    const TAffichage a = CalculerAffichage(saisie, detail);
    if (demande.valeur("--format") == "json") {
        std::cout << Json(saisie, a, detail) << '\n';
    } else {
        for (const Champ c : OrdreAffichage) {
            if (a.ecrit(c))
                std::cout << LibellesChamps[static_cast<std::size_t>(c)] << ' ' << a.texte(c)
                          << '\n';
        }
        if (detail && a.calcul)
            std::cout << '\n' << TexteExplication(a.calcul->etapes);
    }
    if (!a.erreur.empty()) {
        // The engine's message, after the option whose text it refuses.
        if (const auto option = OptionDe(a.entreeRefusee))
            std::cerr << *option << " : ";
        std::cerr << a.erreur << '\n';
        return SortieEchec;
    }
    return SortieSucces;
}

} // namespace pension
