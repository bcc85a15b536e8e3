/*
 * Turns one finished calculation into a list of explanation steps, each with a name, an amount in
 * the fields' format, a French sentence and the result field it explains. A private Redaction
 * object holds references to the inputs, results, intermediate details and rate table, then
 * appends steps in computing order: rates, salary, income tax, supplements and, optionally, the
 * family allowance. Every amount is read from stored doubles, never recomputed. Two helpers then
 * read the finished list: one keeps only the steps of a given field, the other writes every step
 * as text.
 */
#include "Explication.h"

#include <cstdint>

#include "BaremeEtendu.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// Singular for 1 and -1, plural otherwise, zero included: Annees(0) gives "0 années".
std::string Annees(std::int64_t n) {
    return std::to_string(n) + (n == 1 || n == -1 ? " année" : " années");
}

std::string Enfants(std::int64_t n) {
    return std::to_string(n) + (n == 1 || n == -1 ? " enfant" : " enfants");
}

// Builds the steps in order.
class Redaction {
public:
    // Only references are kept, so the objects passed in must outlive the Redaction;
    // ExpliquerCalcul meets this by using a temporary.
    Redaction(const TDonneesCalcul& d, const TResultatCalcul& r, const TDetailCalcul& x,
              const TBareme& b, char separateur)
        : d_(d), r_(r), x_(x), b_(b), s_(separateur) {}

    // The call order fixes the order of the steps. Each later sentence quotes amounts of the
    // earlier steps, so the order must match the computation.
    std::vector<TEtape> etapes(bool avecAllocation) {
        taux();
        salaire();
        impot();
        supplements();
        if (avecAllocation)
            allocation();
        // The steps are moved out, so one Redaction yields its list once; calling etapes again
        // would append to a moved-from vector.
        return std::move(e_);
    }

private:
    // An amount and a rate as the fields show them, a rate of the table as
    // the sentences quote it ("20 %", "2.5 %"), with the decimal separator of
    // the fields.
    std::string M(double x) const {
        // With the point as separator, the one-argument form is used; any other separator is
        // passed on.
        return s_ == '.' ? FormatMontant(x) : FormatMontant(x, s_);
    }
    std::string Tx(double x) const { return FormatTaux(x, s_); }
    // Table rates are quoted through TexteGeneral with a " %" suffix. Stored rates such as TxReel
    // and TxMax go through FormatTaux instead, as the fields show them.
    std::string T(double pourcent) const { return TexteGeneral(pourcent, s_) + " %"; }
    std::string T(Taux t) const { return T(t.pourcent()); }

    void ajouter(std::string nom, std::string montant, std::string phrase,
                 std::optional<Champ> champ) {
        e_.push_back({std::move(nom), std::move(montant), std::move(phrase), champ});
    }

    void taux() {
        // The real rate comes first, then the kept rate, so the second sentence can say whether
        // the cap of the table changed it.
        ajouter("Taux Années de Travail", Tx(r_.TxReel),
                Annees(d_.NBA) + " de travail à " + T(b_.tauxParAnnee) + " par année donnent " +
                    Tx(r_.TxReel) + ".",
                Champ::TxReel);
        const std::string maximum = T(b_.tauxMaximum);
        ajouter("Taux de Calcul", Tx(r_.TxMax),
                x_.tauxPlafonne
                    ? "Le taux est limité à " + maximum + " : " + Tx(r_.TxReel) +
                          " devient " + Tx(r_.TxMax) + "."
                    : "Le taux de " + Tx(r_.TxReel) + " ne dépasse pas le maximum de " +
                          maximum + " : il est retenu tel quel.",
                Champ::TxMax);
    }

    void salaire() {
        ajouter("Salaire Principal", M(r_.SalP),
                Tx(r_.TxMax) + " du mensuel moyen des bruts de " + M(d_.SMB5A) + " : " +
                    M(r_.SalP) + ".",
                Champ::SalP);
        // Which sentence is used depends on the flag stored in the details, not on a fresh
        // comparison of SalP with the threshold.
        const std::string seuil = M(b_.seuilSecuriteSociale);
        ajouter("Retenue Sécurité Sociale", M(r_.RSS),
                x_.retenueSecuriteSociale
                    ? T(b_.tauxSecuriteSociale) + " du salaire principal, car il dépasse " + seuil +
                          " : " + M(r_.RSS) + "."
                    : "Pas de retenue : le salaire principal de " + M(r_.SalP) +
                          " ne dépasse pas " + seuil + ".",
                Champ::RSS);
    }

    // The income tax, from its base to the deduction.
    void impot() {
        // All six tax steps carry Champ::RIRG, so ExplicationChamp for that field joins them in
        // this order.
        ajouter("Assiette de l'impôt", M(x_.assiette),
                "Salaire principal moins retenue sécurité sociale : " + M(x_.assiette) + ".",
                Champ::RIRG);
        // The bracket sentence is built by impotBrut; the amount is the stored gross tax.
        ajouter("Impôt brut", M(x_.impotBrut), impotBrut(), Champ::RIRG);
        ajouter("Abattement général", M(x_.abattementGeneral), abattementGeneral(), Champ::RIRG);
        const std::string plafond = M(b_.plafondExoneration);
        ajouter("Exonération des petites pensions", M(x_.impotAvantRetraite),
                x_.exoneration ? "L'assiette de " + M(x_.assiette) + " ne dépasse pas " + plafond +
                                     " : la pension est exonérée d'impôt."
                               : "L'assiette de " + M(x_.assiette) + " dépasse " + plafond +
                                     " : pas d'exonération.",
                Champ::RIRG);
        ajouter("Abattement retraité", M(x_.abattementRetraite), abattementRetraite(), Champ::RIRG);
        // When the pension is exempt, the sentence skips the deductions and quotes only the base
        // and the withheld amount.
        ajouter("Retenue I.R.G", M(r_.RIRG),
                x_.exoneration ? "Assiette " + M(x_.assiette) + " : pension exonérée, retenue " +
                                     M(r_.RIRG) + "."
                               : "Assiette " + M(x_.assiette) + ", impôt brut " + M(x_.impotBrut) +
                                     ", moins l'abattement général " + M(x_.abattementGeneral) +
                                     ", moins l'abattement retraité " + M(x_.abattementRetraite) +
                                     " : " + M(r_.RIRG) + ".",
                Champ::RIRG);
    }

    // The bracket taken: its rate above its floor, plus the tax reached at
    // its floor by the taxed brackets below it.
    std::string impotBrut() const {
        // x_.tranche is the index of the bracket the calculation reached; it must be a valid index
        // into b_.tranches.
        const auto i = static_cast<std::size_t>(x_.tranche);
        const TrancheBareme& tranche = b_.tranches[i];
        // A zero-rate bracket means no tax; its ceiling is quoted as the limit not passed.
        if (tranche.taux.estNul())
            return "Aucun impôt : l'assiette ne dépasse pas " + M(tranche.plafond) + ".";
        std::string phrase = "Tranche de " + T(tranche.taux) + " au-delà de " +
                             M(b_.plancherTranche(i)) + " : impôt brut " + M(x_.impotBrut) + ".";
        // Counts the lower brackets with a non-zero rate, to pick singular or plural. Example:
        // brackets 0 (zero rate), 1 and 2, with bracket 2 taken, give taxees = 1 and "pour la
        // tranche inférieure".
        std::size_t taxees = 0;
        for (std::size_t j = 0; j < i; ++j)
            taxees += !b_.tranches[j].taux.estNul();
        if (taxees > 0) {
            const double base = ImpotAuPlancher(b_, i);
            // The tax at the floor goes just before " : impôt brut", which the sentence built
            // above always contains.
            phrase.insert(phrase.find(" : impôt brut"),
                          ", plus " + M(base) +
                              (taxees == 1 ? " pour la tranche inférieure"
                                           : " pour les tranches inférieures"));
        }
        return phrase;
    }

    std::string abattementGeneral() const {
        const std::string part = T(b_.tauxAbattementGeneral) + " de l'impôt brut";
        std::string phrase;
        // The stored bound says which case applied: zero gross tax, a value already within the
        // limits, raised to the minimum, or cut to the maximum.
        switch (x_.borne) {
        case BorneAbattement::ImpotNul:
            // Returns early, so this case has no sentence for the tax after abatement.
            return "Pas d'abattement général : l'impôt brut est nul.";
        case BorneAbattement::Aucune:
            phrase = part + " : " + M(x_.abattementGeneral) + ", entre " +
                     M(b_.abattementGeneralMinimum) + " et " + M(b_.abattementGeneralMaximum) + ".";
            break;
        case BorneAbattement::Plancher:
            phrase = part + " font " + M(x_.abattementCalcule) + ", porté au minimum de " +
                     M(b_.abattementGeneralMinimum) + ".";
            break;
        case BorneAbattement::Plafond:
            phrase = part + " font " + M(x_.abattementCalcule) + ", borné à " +
                     M(b_.abattementGeneralMaximum) + ".";
            break;
        }
        return phrase + " Impôt après abattement : " + M(x_.impotApresAbattement) + ".";
    }

    std::string abattementRetraite() const {
        // A negative band index means the base falls in no band. The sentence then quotes the
        // floor of the first band and the ceiling of the last, so the table needs at least one
        // band.
        if (x_.bandeRetraite < 0)
            return "Pas d'abattement retraité : il ne s'applique qu'à une assiette au-delà de " +
                   M(b_.bandes.front().plancher) + " et jusqu'à " + M(b_.bandes.back().plafond) +
                   ".";
        const BandeBareme& bande = b_.bandes[static_cast<std::size_t>(x_.bandeRetraite)];
        return T(bande.taux) + " de l'impôt pour une assiette au-delà de " + M(bande.plancher) +
               " et jusqu'à " + M(bande.plafond) + " : " +
               (x_.abattementRetraitePlafonne ? M(x_.abattementRetraiteCalcule) + ", plafonné à " +
                                                    M(b_.abattementRetraiteMaximum) + "."
                                              : M(x_.abattementRetraite) + ".");
    }

    void supplements() {
        // The supplement for a spouse is explained from its amount alone: any non-zero value is
        // taken as granted.
        ajouter("Majoration Conjoint", M(r_.MajC),
                r_.MajC != 0 ? "Conjoint à charge non salarié : majoration de " + M(r_.MajC) + "."
                             : "Pas de majoration : elle n'est due que pour un conjoint à charge "
                               "non salarié.",
                Champ::MajC);
        // This step and the final one both carry Champ::NetM, with the two supplement steps
        // between them.
        ajouter("Net avant compléments", M(x_.netAvantComplements),
                "Salaire principal " + M(r_.SalP) + ", moins les retenues " + M(r_.RSS) + " et " +
                    M(r_.RIRG) + ", plus la majoration " + M(r_.MajC) + " : " +
                    M(x_.netAvantComplements) + ".",
                Champ::NetM);
        complements();
        ajouter("Mensuel Retraite Net", M(r_.NetM),
                "Net avant compléments " + M(x_.netAvantComplements) + ", plus la revalorisation " +
                    M(r_.Rev12) + " et le complément " + M(r_.CompDif) + " : " + M(r_.NetM) + ".",
                Champ::NetM);
    }

    void complements() {
        const std::string plancher = M(b_.plancherNet);
        const std::string maximum = M(b_.revalorisationMaximum);
        // Too few years is reported first: when years fall short, the floor is not mentioned even
        // if the net is below it.
        const std::string sans = !x_.anneesSuffisantes
                                     ? "il faut au moins " + Annees(b_.anneesMinimumComplement) +
                                           " de travail (ici " + Annees(d_.NBA) + ")."
                                     : "le net avant compléments de " + M(x_.netAvantComplements) +
                                           " atteint " + plancher + ".";
        // Both supplements are absent unless the years are enough and the net is below the floor.
        const bool aucun = !x_.anneesSuffisantes || !x_.sousPlancher;
        // When capped, the revaluation covers up to the maximum and the differential supplement
        // covers the rest. Otherwise the revaluation fills the whole gap and there is no
        // supplement.
        ajouter("Revalorisation 2012", M(r_.Rev12),
                aucun ? "Pas de revalorisation : " + sans
                : x_.revalorisationPlafonnee
                    ? "Il manque " + M(x_.manque) + " pour atteindre " + plancher +
                          " ; la revalorisation en couvre " + maximum + " au plus."
                    : "Ce qui manque pour atteindre " + plancher + " : " + M(r_.Rev12) + ".",
                Champ::Rev12);
        ajouter("Complément Différenciel", M(r_.CompDif),
                aucun ? "Pas de complément : " + sans
                : x_.revalorisationPlafonnee
                    ? "Le reste du manque au-delà des " + maximum +
                          " de la revalorisation : " + M(r_.CompDif) + "."
                    : "Pas de complément : la revalorisation suffit à atteindre " + plancher + ".",
                Champ::CompDif);
    }

    void allocation() {
        std::string phrase;
        const std::int64_t pleinTaux = b_.enfantsPleinTaux;
        // Only the value 1 counts as an allowance requested; any other value gets the refusal
        // sentence.
        if (d_.AllFam != 1) {
            phrase = "Pas d'allocation familiale demandée.";
        } else if (d_.NbrEnf <= pleinTaux) {
            phrase = Enfants(d_.NbrEnf) + " à " + M(b_.allocationParEnfant) + " : " +
                     M(r_.AllocFam) + ".";
        } else {
            phrase = M(b_.allocationParEnfant) + " pour chacun des " + std::to_string(pleinTaux) +
                     " premiers enfants et " + M(b_.allocationParEnfantSuivant) +
                     " pour chacun des " + std::to_string(std::int64_t{d_.NbrEnf} - pleinTaux) +
                     " suivants : " + M(r_.AllocFam) + ".";
        }
        ajouter("Allocation familiale", M(r_.AllocFam), phrase, Champ::NetMAF);
        ajouter("Mensuel Retraite Net + Alloc. Fam.", M(r_.NetMAF),
                "Mensuel retraite net " + M(r_.NetM) + " plus l'allocation familiale " +
                    M(r_.AllocFam) + " : " + M(r_.NetMAF) + ".",
                Champ::NetMAF);
    }

    const TDonneesCalcul& d_;
    const TResultatCalcul& r_;
    const TDetailCalcul& x_;
    const TBareme& b_;
    const char s_;
    std::vector<TEtape> e_;
};

} // namespace

// The table and separator are passed through, so the sentences quote the same table the
// calculation ran with.
std::vector<TEtape> ExpliquerCalcul(const TDonneesCalcul& d, const TResultatCalcul& r,
                                    const TDetailCalcul& x, bool avecAllocation,
                                    const TBareme& bareme, char separateur) {
    return Redaction(d, r, x, bareme, separateur).etapes(avecAllocation);
}

std::string ExplicationChamp(const std::vector<TEtape>& etapes, Champ champ) {
    std::string texte;
    for (const TEtape& e : etapes) {
        // Steps with no field never equal a given field, so they never show here.
        if (e.champ != champ)
            continue;
        // Lines are separated, not ended, by '\n'; with no matching step the result is empty.
        if (!texte.empty())
            texte += '\n';
        texte += e.nom + " : " + e.phrase;
    }
    return texte;
}

std::string TexteExplication(const std::vector<TEtape>& etapes) {
    std::string texte;
    // Unlike ExplicationChamp, every step is ended by '\n', the last one included.
    for (const TEtape& e : etapes)
        texte += e.nom + " : " + e.phrase + '\n';
    return texte;
}

} // namespace pension
