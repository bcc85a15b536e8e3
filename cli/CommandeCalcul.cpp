#include "CommandeCalcul.h"

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "Affichage.h"
#include "Explication.h"
#include "Indices.h"
#include "Lot.h"
#include "Messages.h"

namespace pension {

namespace {

// The option a refused text came from.
const char* OptionDe(Entree entree) {
    switch (entree) {
    case Entree::SMB5A:
        return "--salaire";
    case Entree::NBA:
        return "--annees";
    case Entree::SF:
        return "--situation";
    case Entree::AllFam:
        return "--allocation";
    case Entree::NbrEnf:
        return "--enfants";
    default:
        return nullptr;
    }
}

// One case as a JSON object: the inputs as given, the ten texts under their
// field names (null where not written), the error text or null and, with the
// detail, the steps of the explanation. Texts are kept byte for byte; bytes
// that are not UTF-8, which JSON cannot carry, become U+FFFD.
std::string Json(const TSaisie& saisie, const TAffichage& a, bool detail) {
    using nlohmann::ordered_json;
    ordered_json objet;
    objet["entrees"] = {{"salaire", saisie.SMB5A},
                        {"annees", saisie.NBA},
                        {"situation", saisie.SF},
                        {"allocation", saisie.AllFam},
                        {"enfants", saisie.NbrEnf}};
    ordered_json resultats = ordered_json::object();
    for (std::size_t i = 0; i < NombreChamps; ++i)
        resultats[std::string(NomsChamps[i])] =
            i < a.nbEcrits ? ordered_json(a.textes[i]) : ordered_json(nullptr);
    objet["resultats"] = resultats;
    objet["erreur"] = a.erreur.empty() ? ordered_json(nullptr) : ordered_json(a.erreur);
    const char* const option = OptionDe(a.entreeRefusee);
    objet["option"] = option != nullptr ? ordered_json(option) : ordered_json(nullptr);
    if (detail) {
        ordered_json etapes = ordered_json::array();
        if (a.calcul) {
            for (const TEtape& e : a.calcul->etapes) {
                etapes.push_back(
                    {{"nom", e.nom},
                     {"champ", e.champ ? ordered_json(std::string(
                                             NomsChamps[static_cast<std::size_t>(*e.champ)]))
                                       : ordered_json(nullptr)},
                     {"montant", e.montant},
                     {"phrase", e.phrase}});
            }
        }
        objet["etapes"] = etapes;
    }
    return objet.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

} // namespace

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
        std::cerr << TexteMauvaisUsage(std::string(OptionDe(a.entreeRefusee)) + " : " + a.erreur,
                                       Commande::Calcul);
        return SortieMauvaisUsage;
    }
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
        // The engine's message, after the option whose text it refuses, with
        // the hints for a refused average gross.
        std::string message;
        if (const char* const option = OptionDe(a.entreeRefusee)) {
            message = option;
            message += " : ";
        }
        message += a.erreur;
        if (a.entreeRefusee == Entree::SMB5A)
            message += IndicesMontant(saisie.SMB5A, saisie.separateur, true).texte;
        Signaler(message);
        return SortieEchec;
    }
    return SortieSucces;
}

} // namespace pension
