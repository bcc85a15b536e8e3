/*
 * Computes one batch row from its input texts and writes what the batch and the sweeps output for
 * it. CalculerLigne fills a TSaisie, runs CalculerAffichage, builds the error text through
 * ErreurLigne and, with the detail, formats the intermediate quantities through EcrireDetail. The
 * TLigneCalculee it fills is reused, so every part that a row may leave unset is cleared.
 */
#include "LigneLot.h"

#include "Bareme.h"
#include "Csv.h"
#include "Indices.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// The detail columns of a computed row.
void EcrireDetail(TLigneCalculee& ligne, char decimale) {
    const TCalculDetaille& c = *ligne.affichage.calcul;
    const TDetailCalcul& x = c.detail;
    const auto montant = [decimale](double v) {
        // The point keeps FormatMontant's default form; any other separator is passed on.
        return decimale == '.' ? FormatMontant(v) : FormatMontant(v, decimale);
    };
    ligne.detail[0] = montant(x.assiette);
    ligne.detail[1] =
        FormatTaux(Bareme.tranches[static_cast<std::size_t>(x.tranche)].taux.pourcent(), decimale);
    ligne.detail[2] = montant(x.impotBrut);
    ligne.detail[3] = montant(x.abattementGeneral);
    ligne.detail[4] = montant(x.abattementRetraite);
    ligne.detail[5] = montant(x.netAvantComplements);
    // Cleared otherwise, since the reused row may hold the previous row's allowance.
    if (c.avecAllocation)
        ligne.detail[6] = montant(c.resultat.AllocFam);
    else
        ligne.detail[6].clear();
}

} // namespace

void CalculerLigne(const TEntreesLigne& e, const TOptionsLigne& o, TLigneCalculee& ligne) {
    TSaisie saisie;
    saisie.SMB5A = e.SMB5A;
    saisie.NBA = e.NBA;
    saisie.SF = e.SF;
    saisie.AllFam = e.AllFam;
    saisie.NbrEnf = e.NbrEnf;
    saisie.separateur = o.decimale;
    // Codes without a meaning and negative values are refused here.
    saisie.codesVerifies = true;
    saisie.negatifsRefuses = true;
    CalculerAffichage(saisie, ligne.affichage, o.detail, o.explication);

    TAffichage& a = ligne.affichage;
    ligne.virguleRefusee = ErreurLigne(a, e.SMB5A, o, ligne.erreur);
    if (!o.detail)
        return;
    if (a.calcul)
        EcrireDetail(ligne, o.decimale);
    else
        ligne.detail.fill({});
}

bool ErreurLigne(const TAffichage& a, std::string_view SMB5A, const TOptionsLigne& o,
                 std::string& erreur) {
    erreur.clear();
    if (a.entreeRefusee == Entree::Aucune) {
        erreur = a.erreur; // a failure of the calculation names no column
        return false;
    }
    // A refused text is named by its column, as the header names it.
    erreur = NomEntree(a.entreeRefusee);
    erreur += " : ";
    erreur += a.erreur;
    // Only a refused average gross that is not negative gets hints; a negative one or another
    // input keeps the plain message.
    if (a.entreeRefusee != Entree::SMB5A || a.valeurNegative)
        return false;
    const TIndices indices = IndicesMontant(SMB5A, o.decimale, o.suggererVirgule);
    erreur += indices.texte;
    // True when the hints include the decimal comma's option, which the batch then tells once on
    // its messages.
    return indices.virgule;
}

void AjouterNomsResultats(std::string& out, char sep, bool detail) {
    for (const Champ c : OrdreAffichage) {
        // Each name comes after sep, so the caller writes the input columns first and no leading
        // separator appears.
        out += sep;
        out += NomsChamps[static_cast<std::size_t>(c)];
    }
    out += sep;
    out += ColonneErreur;
    if (detail) {
        for (const std::string_view nom : ColonnesDetail) {
            out += sep;
            out += nom;
        }
    }
}

void AjouterResultats(std::string& out, const TAffichage& a, char sep) {
    for (const Champ c : OrdreAffichage) {
        out += sep;
        // A field not written leaves an empty field between separators, keeping the columns in
        // place.
        if (a.ecrit(c))
            csv::EcrireChamp(out, a.texte(c), sep);
    }
}

TLigneCalculee CalculerLigne(const TEntreesLigne& entrees, const TOptionsLigne& options) {
    // A fresh row each call, for callers that keep no row to reuse.
    TLigneCalculee ligne;
    CalculerLigne(entrees, options, ligne);
    return ligne;
}

} // namespace pension
