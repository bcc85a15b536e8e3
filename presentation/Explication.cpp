#include "Explication.h"

#include <cstdint>

#include "TextesNombres.h"

namespace pension {

namespace {

std::string M(double x) {
    return FormatMontant(x);
}

const char* TexteBande(int bande) {
    switch (bande) {
    case 1:
        return "au-delà de 20000.00 et jusqu'à 25000.00";
    case 2:
        return "au-delà de 25000.00 et jusqu'à 30000.00";
    case 3:
        return "au-delà de 30000.00 et jusqu'à 35000.00";
    default:
        return "au-delà de 35000.00 et jusqu'à 40000.00";
    }
}

const char* FacteurBande(int bande) {
    switch (bande) {
    case 1:
        return "80 %";
    case 2:
        return "60 %";
    case 3:
        return "30 %";
    default:
        return "10 %";
    }
}

std::string Annees(std::int32_t n) {
    return std::to_string(n) + (n == 1 || n == -1 ? " année" : " années");
}

std::string Enfants(std::int64_t n) {
    return std::to_string(n) + (n == 1 || n == -1 ? " enfant" : " enfants");
}

} // namespace

std::vector<TEtape> ExpliquerCalcul(const TDonneesCalcul& d, const TResultatCalcul& r,
                                    const TDetailCalcul& x, bool avecAllocation) {
    std::vector<TEtape> e;
    const auto ajouter = [&e](std::string nom, std::string montant, std::string phrase,
                              std::optional<Champ> champ) {
        e.push_back({std::move(nom), std::move(montant), std::move(phrase), champ});
    };

    ajouter("Taux Années de Travail", FormatTaux(r.TxReel),
            Annees(d.NBA) + " de travail à 2.5 % par année donnent " + FormatTaux(r.TxReel) + ".",
            Champ::TxReel);

    ajouter("Taux de Calcul", FormatTaux(r.TxMax),
            x.tauxPlafonne ? "Le taux est limité à 80 % : " + FormatTaux(r.TxReel) + " devient " +
                                 FormatTaux(r.TxMax) + "."
                           : "Le taux de " + FormatTaux(r.TxReel) +
                                 " ne dépasse pas le maximum de 80 % : il est retenu tel quel.",
            Champ::TxMax);

    ajouter("Salaire Principal", M(r.SalP),
            FormatTaux(r.TxMax) + " du mensuel moyen des bruts de " + M(d.SMB5A) + " : " +
                M(r.SalP) + ".",
            Champ::SalP);

    ajouter("Retenue Sécurité Sociale", M(r.RSS),
            x.retenueSecuriteSociale
                ? "2 % du salaire principal, car il dépasse 15000.00 : " + M(r.RSS) + "."
                : "Pas de retenue : le salaire principal de " + M(r.SalP) +
                      " ne dépasse pas 15000.00.",
            Champ::RSS);

    // The income tax, from its base to the deduction.
    ajouter("Assiette de l'impôt", M(x.assiette),
            "Salaire principal moins retenue sécurité sociale : " + M(x.assiette) + ".",
            Champ::RIRG);

    std::string brut;
    switch (x.tranche) {
    case TrancheImpot::Exoneree:
        brut = "Aucun impôt : l'assiette ne dépasse pas 10000.00.";
        break;
    case TrancheImpot::Vingt:
        brut = "Tranche de 20 % au-delà de 10000.00 : impôt brut " + M(x.impotBrut) + ".";
        break;
    case TrancheImpot::Trente:
        brut = "Tranche de 30 % au-delà de 30000.00, plus 4000.00 pour la tranche inférieure : "
               "impôt brut " +
               M(x.impotBrut) + ".";
        break;
    case TrancheImpot::TrenteCinq:
        brut = "Tranche de 35 % au-delà de 120000.00, plus 31000.00 pour les tranches "
               "inférieures : impôt brut " +
               M(x.impotBrut) + ".";
        break;
    }
    ajouter("Impôt brut", M(x.impotBrut), brut, Champ::RIRG);

    std::string general;
    switch (x.borne) {
    case BorneAbattement::ImpotNul:
        general = "Pas d'abattement général : l'impôt brut est nul.";
        break;
    case BorneAbattement::Aucune:
        general = "40 % de l'impôt brut : " + M(x.abattementGeneral) + ", entre 1000.00 et 1500.00.";
        break;
    case BorneAbattement::Plancher:
        general = "40 % de l'impôt brut font " + M(x.abattementCalcule) +
                  ", porté au minimum de 1000.00.";
        break;
    case BorneAbattement::Plafond:
        general = "40 % de l'impôt brut font " + M(x.abattementCalcule) +
                  ", borné à 1500.00.";
        break;
    }
    if (x.borne != BorneAbattement::ImpotNul)
        general += " Impôt après abattement : " + M(x.impotApresAbattement) + ".";
    ajouter("Abattement général", M(x.abattementGeneral), general, Champ::RIRG);

    ajouter("Exonération des petites pensions", M(x.impotAvantRetraite),
            x.exoneration ? "L'assiette de " + M(x.assiette) +
                                " ne dépasse pas 20000.00 : la pension est exonérée d'impôt."
                          : "L'assiette de " + M(x.assiette) +
                                " dépasse 20000.00 : pas d'exonération.",
            Champ::RIRG);

    std::string retraite;
    if (x.bandeRetraite == 0) {
        retraite = "Pas d'abattement retraité : il ne s'applique qu'à une assiette au-delà de "
                   "20000.00 et jusqu'à 40000.00.";
    } else {
        retraite = std::string(FacteurBande(x.bandeRetraite)) + " de l'impôt pour une assiette " +
                   TexteBande(x.bandeRetraite) + " : ";
        retraite += x.abattementRetraitePlafonne
                        ? M(x.abattementRetraiteCalcule) + ", plafonné à 1000.00."
                        : M(x.abattementRetraite) + ".";
    }
    ajouter("Abattement retraité", M(x.abattementRetraite), retraite, Champ::RIRG);

    std::string irg;
    if (x.exoneration) {
        irg = "Assiette " + M(x.assiette) + " : pension exonérée, retenue " + M(r.RIRG) + ".";
    } else {
        irg = "Assiette " + M(x.assiette) + ", impôt brut " + M(x.impotBrut) +
              ", moins l'abattement général " + M(x.abattementGeneral) +
              ", moins l'abattement retraité " + M(x.abattementRetraite) + " : " + M(r.RIRG) + ".";
    }
    ajouter("Retenue I.R.G", M(r.RIRG), irg, Champ::RIRG);

    ajouter("Majoration Conjoint", M(r.MajC),
            r.MajC != 0 ? "Conjoint à charge non salarié : majoration de " + M(r.MajC) + "."
                        : "Pas de majoration : elle n'est due que pour un conjoint à charge non "
                          "salarié.",
            Champ::MajC);

    ajouter("Net avant compléments", M(x.netAvantComplements),
            "Salaire principal " + M(r.SalP) + ", moins les retenues " + M(r.RSS) + " et " +
                M(r.RIRG) + ", plus la majoration " + M(r.MajC) + " : " +
                M(x.netAvantComplements) + ".",
            Champ::NetM);

    const std::string raisonSansComplement =
        !x.anneesSuffisantes ? "il faut au moins 15 années de travail (ici " + Annees(d.NBA) + ")."
                             : "le net avant compléments de " + M(x.netAvantComplements) +
                                   " atteint 15000.00.";
    std::string revalorisation;
    if (!x.anneesSuffisantes || !x.sousPlancher)
        revalorisation = "Pas de revalorisation : " + raisonSansComplement;
    else if (x.revalorisationPlafonnee)
        revalorisation = "Il manque " + M(x.manque) +
                         " pour atteindre 15000.00 ; la revalorisation en couvre 1500.00 au plus.";
    else
        revalorisation = "Ce qui manque pour atteindre 15000.00 : " + M(r.Rev12) + ".";
    ajouter("Revalorisation 2012", M(r.Rev12), revalorisation, Champ::Rev12);

    std::string complement;
    if (!x.anneesSuffisantes || !x.sousPlancher)
        complement = "Pas de complément : " + raisonSansComplement;
    else if (x.revalorisationPlafonnee)
        complement = "Le reste du manque au-delà des 1500.00 de la revalorisation : " +
                     M(r.CompDif) + ".";
    else
        complement = "Pas de complément : la revalorisation suffit à atteindre 15000.00.";
    ajouter("Complément Différenciel", M(r.CompDif), complement, Champ::CompDif);

    ajouter("Mensuel Retraite Net", M(r.NetM),
            "Net avant compléments " + M(x.netAvantComplements) + ", plus la revalorisation " +
                M(r.Rev12) + " et le complément " + M(r.CompDif) + " : " + M(r.NetM) + ".",
            Champ::NetM);

    if (!avecAllocation)
        return e;

    std::string allocation;
    if (d.AllFam != 1) {
        allocation = "Pas d'allocation familiale demandée.";
    } else if (d.NbrEnf <= 5) {
        allocation = Enfants(d.NbrEnf) + " à 600.00 : " + M(r.AllocFam) + ".";
    } else {
        allocation = "600.00 pour chacun des 5 premiers enfants et 300.00 pour chacun des " +
                     std::to_string(static_cast<std::int64_t>(d.NbrEnf) - 5) + " suivants : " +
                     M(r.AllocFam) + ".";
    }
    ajouter("Allocation familiale", M(r.AllocFam), allocation, Champ::NetMAF);

    ajouter("Mensuel Retraite Net + Alloc. Fam.", M(r.NetMAF),
            "Mensuel retraite net " + M(r.NetM) + " plus l'allocation familiale " +
                M(r.AllocFam) + " : " + M(r.NetMAF) + ".",
            Champ::NetMAF);
    return e;
}

std::string ExplicationChamp(const std::vector<TEtape>& etapes, Champ champ) {
    std::string texte;
    for (const TEtape& e : etapes) {
        if (e.champ != champ)
            continue;
        if (!texte.empty())
            texte += '\n';
        texte += e.nom + " : " + e.phrase;
    }
    return texte;
}

std::string TexteExplication(const std::vector<TEtape>& etapes) {
    std::string texte;
    for (const TEtape& e : etapes)
        texte += e.nom + " : " + e.phrase + '\n';
    return texte;
}

} // namespace pension
