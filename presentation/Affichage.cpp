#include "Affichage.h"

#include "Erreurs.h"
#include "Lecture.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {

void CalculerAffichage(const TSaisie& saisie, TAffichage& a, bool detail, bool explication) {
    a.nbEcrits = 0;
    a.anneesManquantes = false;
    a.erreur.clear();
    a.calcul.reset();
    a.entreeRefusee = Entree::Aucune;
    // The input being read, for a failure to name it.
    Entree lue = Entree::SMB5A;
    try {
        TDonneesCalcul d;
        d.SMB5A = LireNombre(saisie.SMB5A);
        if (!saisie.NBAChoisi) {
            a.anneesManquantes = true;
            return;
        }
        lue = Entree::NBA;
        d.NBA = LireEntier(saisie.NBA);
        lue = Entree::SF;
        d.SF = LireEntier(saisie.SF);
        lue = Entree::AllFam;
        d.AllFam = LireEntier(saisie.AllFam);
        lue = Entree::Aucune;

        // The children count only matters to the last field. It is read
        // before the calculation, but its failure is held back until the
        // nine other fields are written, as the window reports it.
        std::string refusEnfants;
        if (d.AllFam == 1) {
            try {
                d.NbrEnf = LireEntier(saisie.NbrEnf);
            } catch (const EConvertError& e) {
                refusEnfants = e.message();
            }
        }

        TDetailCalcul trace;
        const TResultatCalcul r = detail ? CalculerPensionDetaillee(d, trace) : CalculerPension(d);
        a.textes[0] = FormatTaux(r.TxReel);
        a.textes[1] = FormatTaux(r.TxMax);
        a.textes[2] = FormatMontant(r.SalP);
        a.textes[3] = FormatMontant(r.RSS);
        a.textes[4] = FormatMontant(r.RIRG);
        a.textes[5] = FormatMontant(r.MajC);
        a.textes[6] = FormatMontant(r.Rev12);
        a.textes[7] = FormatMontant(r.CompDif);
        a.textes[8] = FormatMontant(r.NetM);
        a.nbEcrits = 9;
        if (detail) {
            const bool avecAllocation = refusEnfants.empty();
            a.calcul = TCalculDetaille{d, r, trace, avecAllocation, {}};
            if (explication)
                a.calcul->etapes = ExpliquerCalcul(d, r, trace, avecAllocation);
        }

        if (!refusEnfants.empty()) {
            a.entreeRefusee = Entree::NbrEnf;
            a.erreur = TexteBoiteErreur(refusEnfants);
            return;
        }
        a.textes[9] = FormatMontant(r.NetMAF);
        a.nbEcrits = 10;
    } catch (const Exception& e) {
        a.entreeRefusee = lue;
        a.erreur = TexteBoiteErreur(e.message());
    }
}

TAffichage CalculerAffichage(const TSaisie& saisie, bool detail) {
    TAffichage a;
    CalculerAffichage(saisie, a, detail);
    return a;
}

} // namespace pension
