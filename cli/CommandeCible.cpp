#include "CommandeCible.h"

#include <iostream>
#include <string>
#include <string_view>

#include "CommandeCalcul.h"
#include "DemandesEtSi.h"
#include "Disposition.h"
#include "Json.h"
#include "Lot.h"
#include "Messages.h"

namespace pension {

namespace {

// The caption of the average gross in the window, before the amount found.
constexpr std::string_view LibelleSalaire =
    disposition::Controles()[disposition::IndiceLibelle(NomEntree(Entree::SMB5A))].texte;

std::string Json(const TSaisie& s, const TCible& r) {
    std::string texte;
    json::Ecrivain e(texte, 2);
    e.debutObjet();
    json::EcrireCas(e, {r.montant, s.NBA, s.SF, s.AllFam, s.NbrEnf}, r.point.affichage, false);
    e.cle("net");
    e.texte(r.texteCible);
    e.cle("sur");
    e.texte(NomsChamps[static_cast<std::size_t>(r.net)]);
    e.cle("phrase");
    e.texte(PhraseCible(r));
    e.finObjet();
    return texte;
}

} // namespace

int ExecuterCible(const TDemande& demande) {
    TSaisie saisie = SaisieDe(demande);
    // The fixed inputs refused as "calcul" refuses a negative value.
    const std::string zero = TexteCentimes(0, saisie.separateur);
    saisie.SMB5A = zero;
    if (auto refus = RefusNegatif(saisie)) {
        std::cerr << TexteMauvaisUsage(*refus, Commande::Cible);
        return SortieMauvaisUsage;
    }
    saisie.SMB5A = {};
    const Champ net = demande.valeur("--sur") == NomsChamps[static_cast<std::size_t>(Champ::NetMAF)]
                          ? Champ::NetMAF
                          : Champ::NetM;
    const TCible r = ChercherCible(saisie, net, demande.valeur("--net"));
    if (!r.erreur.empty()) {
        // The target's own text refused leaves no target; a refused input is
        // named by its option.
        std::string message;
        if (r.texteCible.empty())
            message = "--net : ";
        else if (const auto option = OptionDe(r.entreeRefusee))
            message = std::string(*option) + " : ";
        Signaler(message + r.erreur);
        return SortieEchec;
    }
    if (!r.atteignable) {
        Signaler(PhraseCible(r));
        return SortieEchec;
    }
    const TAffichage& a = r.point.affichage;
    if (demande.valeur("--format") == "json") {
        std::cout << Json(saisie, r) << '\n';
    } else {
        std::cout << LibelleSalaire << ' ' << r.montant << '\n';
        EcrireLignesResultats(a);
    }
    // The case found refused in part (the children count, for the net
    // without the allowance): its results are written, as "calcul" does.
    if (!a.erreur.empty()) {
        Signaler(MessageRefus(a, r.montant, saisie.separateur));
        return SortieEchec;
    }
    return SortieSucces;
}

} // namespace pension
