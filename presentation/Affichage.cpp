#include "Affichage.h"

#include "Codes.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// A code read when its meanings are checked: the text of its refusal when it
// has none, nothing otherwise.
std::optional<std::string> RefusSiHorsSens(const TSaisie& saisie, std::string_view texte,
                                           std::int32_t valeur, int maximum,
                                           std::string_view groupe) {
    if (!saisie.codesVerifies || (valeur >= 0 && valeur <= maximum))
        return std::nullopt;
    return RefusValeurCode(texte, groupe);
}

// The refusal of a negative value, quoting its text as given.
std::string RefusNegatif(std::string_view texte) {
    std::string refus = "la valeur '";
    refus += texte;
    refus += "' ne peut pas être négative";
    return refus;
}

// An amount as the fields show it, with the decimal separator asked for.
std::string Montant(double x, char separateur) {
    return separateur == '.' ? FormatMontant(x) : FormatMontant(x, separateur);
}

// The texts of the first nine results and the values of all ten, in writing
// order.
void EcrireNeuf(const TResultatCalcul& r, TAffichage& a, char separateur) {
    a.valeurs = {r.TxReel, r.TxMax, r.SalP,    r.RSS,  r.RIRG,
                 r.MajC,   r.Rev12, r.CompDif, r.NetM, r.NetMAF};
    a.textes[0] = FormatTaux(r.TxReel, separateur);
    a.textes[1] = FormatTaux(r.TxMax, separateur);
    a.textes[2] = Montant(r.SalP, separateur);
    a.textes[3] = Montant(r.RSS, separateur);
    a.textes[4] = Montant(r.RIRG, separateur);
    a.textes[5] = Montant(r.MajC, separateur);
    a.textes[6] = Montant(r.Rev12, separateur);
    a.textes[7] = Montant(r.CompDif, separateur);
    a.textes[8] = Montant(r.NetM, separateur);
    a.nbEcrits = 9;
}

} // namespace

void CalculerAffichage(const TSaisie& saisie, TAffichage& a, bool detail, bool explication) {
    a.nbEcrits = 0;
    a.anneesManquantes = false;
    a.erreur.clear();
    a.calcul.reset();
    a.entreeRefusee = Entree::Aucune;
    a.valeurNegative = false;
    // The input being read, for a failure to name it.
    Entree lue = Entree::SMB5A;
    const auto refuser = [&](Entree entree, std::string texte) {
        a.entreeRefusee = entree;
        a.erreur = std::move(texte);
    };
    const auto refuserNegatif = [&](Entree entree, std::string_view texte) {
        refuser(entree, RefusNegatif(texte));
        a.valeurNegative = true;
    };
    try {
        TDonneesCalcul d;
        d.SMB5A = saisie.separateur == '.' ? LireNombre(saisie.SMB5A)
                                           : LireNombre(saisie.SMB5A, saisie.separateur);
        if (saisie.negatifsRefuses && d.SMB5A < 0)
            return refuserNegatif(Entree::SMB5A, saisie.SMB5A);
        if (!saisie.NBAChoisi) {
            a.anneesManquantes = true;
            return;
        }
        lue = Entree::NBA;
        d.NBA = LireEntier(saisie.NBA);
        if (saisie.negatifsRefuses && d.NBA < 0)
            return refuserNegatif(Entree::NBA, saisie.NBA);
        lue = Entree::SF;
        d.SF = LireEntier(saisie.SF);
        if (auto refus = RefusSiHorsSens(saisie, saisie.SF, d.SF, SituationMaximum, "SF"))
            return refuser(Entree::SF, std::move(*refus));
        lue = Entree::AllFam;
        d.AllFam = LireEntier(saisie.AllFam);
        if (auto refus =
                RefusSiHorsSens(saisie, saisie.AllFam, d.AllFam, AllocationMaximum, "AllFam"))
            return refuser(Entree::AllFam, std::move(*refus));
        lue = Entree::Aucune;

        // The children count only matters to the last field. It is read
        // before the calculation, but its failure is held back until the
        // nine other fields are written, as the window reports it.
        std::string refusEnfants;
        bool enfantsNegatifs = false;
        if (d.AllFam == 1) {
            try {
                d.NbrEnf = LireEntier(saisie.NbrEnf);
                if (saisie.negatifsRefuses && d.NbrEnf < 0) {
                    refusEnfants = RefusNegatif(saisie.NbrEnf);
                    enfantsNegatifs = true;
                }
            } catch (const EConvertError& e) {
                refusEnfants = TexteBoiteErreur(e.message());
            }
        }

        TDetailCalcul trace;
        const TResultatCalcul r = detail ? CalculerPensionDetaillee(d, trace) : CalculerPension(d);
        EcrireNeuf(r, a, saisie.separateur);
        if (detail) {
            const bool avecAllocation = refusEnfants.empty();
            a.calcul = TCalculDetaille{d, r, trace, avecAllocation, {}};
            if (explication)
                a.calcul->etapes =
                    ExpliquerCalcul(d, r, trace, avecAllocation, Bareme, saisie.separateur);
        }
        if (!refusEnfants.empty()) {
            refuser(Entree::NbrEnf, std::move(refusEnfants));
            a.valeurNegative = enfantsNegatifs;
            return;
        }
        a.textes[9] = Montant(r.NetMAF, saisie.separateur);
        a.nbEcrits = NombreChamps;
    } catch (const Exception& e) {
        refuser(lue, TexteBoiteErreur(e.message()));
    }
}

TAffichage CalculerAffichage(const TSaisie& saisie, bool detail) {
    TAffichage a;
    CalculerAffichage(saisie, a, detail);
    return a;
}

} // namespace pension
