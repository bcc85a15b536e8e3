#include "EtSi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Bareme.h"
#include "Erreurs.h"
#include "EtSiInterne.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {

// ---------------------------------------------------------------------------
// The names of the kinds of thresholds and zones

std::string_view NomGenreSeuil(GenreSeuil g) {
    switch (g) {
    case GenreSeuil::SecuriteSociale:
        return "Sécurité sociale";
    case GenreSeuil::Tranche:
        return "Tranche de l'impôt";
    case GenreSeuil::Exoneration:
        return "Exonération des petites pensions";
    case GenreSeuil::BandeRetraite:
        return "Bande de l'abattement retraité";
    case GenreSeuil::AbattementGeneral:
        return "Abattement général";
    case GenreSeuil::PlafondRetraite:
        return "Plafond de l'abattement retraité";
    case GenreSeuil::Plancher:
        return "Plancher du net";
    case GenreSeuil::PlafondRevalorisation:
        return "Plafond de la revalorisation";
    }
    return {};
}

std::string_view NomGenreZone(GenreZone g) {
    switch (g) {
    case GenreZone::Plate:
        return "Net constant";
    case GenreZone::Montante:
        return "Net en hausse";
    case GenreZone::Descendante:
        return "Net en baisse";
    }
    return {};
}

// ---------------------------------------------------------------------------
// The calculation at each cent of average gross

namespace etsi {

namespace {

constexpr std::size_t Indice(GenreSeuil g) {
    return static_cast<std::size_t>(g);
}

// The table's figures that each rule compares its quantity with: the
// social-security threshold for the main pension; the brackets' ceilings, the
// exemption's ceiling and the bands' bounds for the taxable base; no tax and
// the general abatement's bounds for its share of the tax; the retiree
// abatement's cap; the floor of the net for the net before supplements; the
// revaluation's cap for the shortfall.
struct Reperes {
    std::array<double, 2 * std::tuple_size_v<decltype(TBareme::bandes)> +
                           std::tuple_size_v<decltype(TBareme::tranches)>>
        valeurs{};
    std::size_t nombre = 0;
    constexpr void ajouter(double v) { valeurs[nombre++] = v; }
};
constexpr std::array<Reperes, NombreGenresSeuil> ReperesBareme = [] {
    const TBareme& b = Bareme;
    std::array<Reperes, NombreGenresSeuil> r{};
    const auto de = [&](GenreSeuil g) -> Reperes& { return r[static_cast<std::size_t>(g)]; };
    de(GenreSeuil::SecuriteSociale).ajouter(b.seuilSecuriteSociale);
    for (const TrancheBareme& t : b.tranches)
        if (t.plafond != std::numeric_limits<double>::infinity())
            de(GenreSeuil::Tranche).ajouter(t.plafond);
    de(GenreSeuil::Exoneration).ajouter(b.plafondExoneration);
    for (const BandeBareme& bande : b.bandes) {
        de(GenreSeuil::BandeRetraite).ajouter(bande.plancher);
        de(GenreSeuil::BandeRetraite).ajouter(bande.plafond);
    }
    de(GenreSeuil::AbattementGeneral).ajouter(0);
    de(GenreSeuil::AbattementGeneral).ajouter(b.abattementGeneralMinimum);
    de(GenreSeuil::AbattementGeneral).ajouter(b.abattementGeneralMaximum);
    de(GenreSeuil::PlafondRetraite).ajouter(b.abattementRetraiteMaximum);
    de(GenreSeuil::Plancher).ajouter(b.plancherNet);
    de(GenreSeuil::PlafondRevalorisation).ajouter(b.revalorisationMaximum);
    return r;
}();

// The general abatement's bounds in the order in which a growing gross tax
// meets them.
constexpr int RangBorne(BorneAbattement b) {
    switch (b) {
    case BorneAbattement::ImpotNul:
        return 0;
    case BorneAbattement::Plancher:
        return 1;
    case BorneAbattement::Aucune:
        return 2;
    case BorneAbattement::Plafond:
        return 3;
    }
    return 0;
}

} // namespace

Evaluateur::Evaluateur(const TSaisie& saisie) : separateur_(saisie.separateur) {
    TSaisie s = saisie;
    const std::string zero = TexteCentimes(0, separateur_);
    s.SMB5A = zero;
    TAffichage a;
    CalculerAffichage(s, a, true, false);
    if (a.nbEcrits == 0) {
        erreur_ = a.anneesManquantes ? std::string(MessageAnneesManquantes) : a.erreur;
        entree_ = a.anneesManquantes ? Entree::NBA : a.entreeRefusee;
        return;
    }
    donnees_ = a.calcul->donnees;
    avecAllocation_ = a.ecrit(Champ::NetMAF);
    if (!avecAllocation_) {
        erreurAllocation_ = a.erreur;
        entreeAllocation_ = a.entreeRefusee;
    }
}

Evaluation Evaluateur::operator()(std::int64_t centimes) {
    char t[LongueurCentimes];
    donnees_.SMB5A = Lire({t, EcrireCentimes(t, centimes, separateur_)}, separateur_);
    TDetailCalcul x;
    const TResultatCalcul r = CalculerPensionDetaillee(donnees_, x);
    Evaluation e;
    const auto poser = [&](GenreSeuil g, int branche, int rang) {
        e.branches[Indice(g)] = branche;
        e.rangs[Indice(g)] = rang;
    };
    poser(GenreSeuil::SecuriteSociale, x.retenueSecuriteSociale, x.retenueSecuriteSociale);
    poser(GenreSeuil::Tranche, x.tranche, x.tranche);
    poser(GenreSeuil::Exoneration, x.exoneration, x.exoneration);
    // Outside the bands the detail gives -1, below them as above them:
    // the bands whose ceiling the base has passed tell which.
    int bandesPassees = 0;
    for (const BandeBareme& b : Bareme.bandes)
        bandesPassees += x.assiette > b.plafond;
    poser(GenreSeuil::BandeRetraite, x.bandeRetraite,
          x.bandeRetraite >= 0 ? 2 * x.bandeRetraite + 1 : 2 * bandesPassees);
    poser(GenreSeuil::AbattementGeneral, static_cast<int>(x.borne), RangBorne(x.borne));
    poser(GenreSeuil::PlafondRetraite, x.abattementRetraitePlafonne, x.abattementRetraitePlafonne);
    const bool plancher = x.anneesSuffisantes && x.sousPlancher;
    poser(GenreSeuil::Plancher, plancher, plancher);
    poser(GenreSeuil::PlafondRevalorisation, x.revalorisationPlafonnee, x.revalorisationPlafonnee);
    const auto grandeur = [&](GenreSeuil g, double q) { e.grandeurs[Indice(g)] = q; };
    grandeur(GenreSeuil::SecuriteSociale, r.SalP);
    grandeur(GenreSeuil::Tranche, x.assiette);
    grandeur(GenreSeuil::Exoneration, x.assiette);
    grandeur(GenreSeuil::BandeRetraite, x.assiette);
    grandeur(GenreSeuil::AbattementGeneral, x.abattementCalcule);
    grandeur(GenreSeuil::PlafondRetraite, x.abattementRetraiteCalcule);
    grandeur(GenreSeuil::Plancher, x.netAvantComplements);
    grandeur(GenreSeuil::PlafondRevalorisation, x.manque);
    e.netM = r.NetM;
    e.netMAF = r.NetMAF;
    return e;
}

TNets Evaluateur::nets(const Evaluation& e) const {
    TNets n;
    n.texteNetM = FormatMontant(e.netM, separateur_);
    n.netM = CentimesMontres(e.netM, separateur_);
    if (avecAllocation_) {
        n.texteNetMAF = FormatMontant(e.netMAF, separateur_);
        n.netMAF = CentimesMontres(e.netMAF, separateur_);
    }
    return n;
}

// ---------------------------------------------------------------------------
// The domain cut where the rules change branch

namespace {

// Where a quantity that runs straight from `qa` at cent `a` to `qb` at cent
// `b` meets the first of the figures between them; nothing when none lies
// there.
std::optional<double> Estimer(std::int64_t a, double qa, std::int64_t b, double qb,
                              const Reperes& reperes) {
    std::optional<double> v;
    for (std::size_t i = 0; i < reperes.nombre; ++i) {
        const double r = reperes.valeurs[i];
        if (qa < qb && r >= qa && r <= qb && (!v || r < *v))
            v = r;
        if (qa > qb && r <= qa && r >= qb && (!v || r > *v))
            v = r;
    }
    if (!v)
        return std::nullopt;
    return static_cast<double>(a) + (*v - qa) / (qb - qa) * static_cast<double>(b - a);
}

} // namespace

// The domain cut where the rules change branch. The rules are taken in turn;
// within a piece where those already taken keep their branch, the next one's
// rank is monotone in the average gross (the base grows with it once the
// social-security deduction is fixed, the taxes and the net with the base
// once the bracket, the exemption, the band and the bounds are), so that a
// piece whose ends agree keeps it throughout, and a search over the cents
// finds each cent where it changes. The table's figures say where to look
// first: the rule's quantity runs straight over such a piece, so that the
// cent where it meets the next figure is the place to try.
std::vector<Morceau> Decouper(Evaluateur& evaluer) {
    std::vector<Morceau> morceaux{{{0, evaluer(0)}, {CentimesMaximum, evaluer(CentimesMaximum)}}};
    std::vector<Morceau> suivants;
    for (std::size_t g = 0; g < NombreGenresSeuil; ++g) {
        suivants.clear();
        for (Morceau m : morceaux) {
            while (m.fin.e.rangs[g] != m.debut.e.rangs[g]) {
                // The first cent after m.debut whose rank differs from it,
                // both sides of it kept.
                const int rang = m.debut.e.rangs[g];
                Bout bas = m.debut, haut = m.fin;
                const auto evaluerBout = [&](std::int64_t c) { return Bout{c, evaluer(c)}; };
                const auto change = [&](const Bout& b, std::int64_t) {
                    if (b.e.rangs[g] == rang) {
                        bas = b;
                        return false;
                    }
                    haut = b;
                    return true;
                };
                Premier(bas.centimes, haut.centimes,
                        Estimer(m.debut.centimes, m.debut.e.grandeurs[g], m.fin.centimes,
                                m.fin.e.grandeurs[g], ReperesBareme[g]),
                        2, evaluerBout, change);
                suivants.push_back({m.debut, bas});
                m.debut = haut;
            }
            suivants.push_back(m);
        }
        morceaux.swap(suivants);
    }
    return morceaux;
}

} // namespace etsi

// ---------------------------------------------------------------------------
// Thresholds and zones

namespace {

// The captions of the thresholds, from the table of rules.
class Libelles {
public:
    explicit Libelles(char separateur) : s_(separateur) {}

    std::string operator()(GenreSeuil g, int apres) const {
        const TBareme& b = Bareme;
        switch (g) {
        case GenreSeuil::SecuriteSociale:
            return apres
                       ? "Retenue sécurité sociale de " + T(b.tauxSecuriteSociale) +
                             " : le salaire principal dépasse " + M(b.seuilSecuriteSociale) + "."
                       : "Pas de retenue sécurité sociale : le salaire principal ne dépasse pas " +
                             M(b.seuilSecuriteSociale) + ".";
        case GenreSeuil::Tranche: {
            const auto i = static_cast<std::size_t>(apres);
            const TrancheBareme& t = b.tranches[i];
            if (t.taux.estNul())
                return "Aucun impôt : l'assiette ne dépasse pas " + M(t.plafond) + ".";
            std::string phrase = "Tranche de " + T(t.taux) + " de l'impôt : assiette au-delà de " +
                                 M(b.plancherTranche(i));
            if (i + 1 < b.tranches.size())
                phrase += " et jusqu'à " + M(t.plafond);
            return phrase + ".";
        }
        case GenreSeuil::Exoneration:
            return apres ? "Pension exonérée d'impôt : l'assiette ne dépasse pas " +
                               M(b.plafondExoneration) + "."
                         : "Fin de l'exonération : l'assiette dépasse " + M(b.plafondExoneration) +
                               ".";
        case GenreSeuil::BandeRetraite: {
            if (apres < 0)
                return "Pas d'abattement retraité : il ne s'applique qu'à une assiette au-delà "
                       "de " +
                       M(b.bandes.front().plancher) + " et jusqu'à " + M(b.bandes.back().plafond) +
                       ".";
            const BandeBareme& bande = b.bandes[static_cast<std::size_t>(apres)];
            return "Abattement retraité de " + T(bande.taux) +
                   " de l'impôt : assiette au-delà de " + M(bande.plancher) + " et jusqu'à " +
                   M(bande.plafond) + ".";
        }
        case GenreSeuil::AbattementGeneral: {
            const std::string part = T(b.tauxAbattementGeneral) + " de l'impôt brut";
            switch (static_cast<BorneAbattement>(apres)) {
            case BorneAbattement::ImpotNul:
                return "Pas d'abattement général : l'impôt brut est nul.";
            case BorneAbattement::Plancher:
                return "Abattement général porté au minimum de " + M(b.abattementGeneralMinimum) +
                       " : " + part + " sont en dessous.";
            case BorneAbattement::Aucune:
                return "Abattement général de " + part + ", entre " +
                       M(b.abattementGeneralMinimum) + " et " + M(b.abattementGeneralMaximum) + ".";
            case BorneAbattement::Plafond:
                return "Abattement général borné à " + M(b.abattementGeneralMaximum) + " : " +
                       part + " le dépassent.";
            }
            return {};
        }
        case GenreSeuil::PlafondRetraite:
            return apres ? "Abattement retraité plafonné à " + M(b.abattementRetraiteMaximum) + "."
                         : "Abattement retraité sous son plafond de " +
                               M(b.abattementRetraiteMaximum) + ".";
        case GenreSeuil::Plancher:
            return apres ? "Net relevé au plancher de " + M(b.plancherNet) +
                               " : le net avant compléments est en dessous."
                         : "Plus de complément : le net avant compléments atteint " +
                               M(b.plancherNet) + ".";
        case GenreSeuil::PlafondRevalorisation:
            return apres ? "Revalorisation plafonnée à " + M(b.revalorisationMaximum) +
                               " : le complément différenciel couvre le reste du manque."
                         : "Revalorisation sous son plafond de " + M(b.revalorisationMaximum) +
                               " : elle suffit à atteindre " + M(b.plancherNet) + ".";
        }
        return {};
    }

private:
    std::string M(double x) const { return FormatMontant(x, s_); }
    std::string T(Taux t) const { return TexteGeneral(t.pourcent(), s_) + " %"; }
    char s_;
};

} // namespace

TAnalyse AnalyserSalaire(const TSaisie& saisie) {
    TAnalyse analyse;
    try {
        etsi::Evaluateur evaluer(saisie);
        if (evaluer.refuse()) {
            analyse.erreur = evaluer.erreur();
            analyse.entreeRefusee = evaluer.entree();
            return analyse;
        }
        const char s = saisie.separateur;
        const std::vector<etsi::Morceau> morceaux = etsi::Decouper(evaluer);
        const Libelles libelle(s);
        for (std::size_t i = 0; i < morceaux.size(); ++i) {
            const etsi::Morceau& m = morceaux[i];
            TZone z;
            z.debut = m.debut.centimes;
            z.fin = m.fin.centimes;
            z.texteDebut = TexteCentimes(z.debut, s);
            z.texteFin = TexteCentimes(z.fin, s);
            z.netDebut = evaluer.nets(m.debut.e);
            z.netFin = evaluer.nets(m.fin.e);
            z.genre = z.netFin.netM == z.netDebut.netM  ? GenreZone::Plate
                      : z.netFin.netM > z.netDebut.netM ? GenreZone::Montante
                                                        : GenreZone::Descendante;
            if (i > 0) {
                const etsi::Morceau& dessous = morceaux[i - 1];
                for (std::size_t g = 0; g < NombreGenresSeuil; ++g) {
                    if (dessous.fin.e.rangs[g] == m.debut.e.rangs[g])
                        continue;
                    TSeuil seuil;
                    seuil.centimes = z.debut;
                    seuil.montant = z.texteDebut;
                    seuil.genre = static_cast<GenreSeuil>(g);
                    seuil.avant = dessous.fin.e.branches[g];
                    seuil.apres = m.debut.e.branches[g];
                    seuil.libelle = libelle(seuil.genre, seuil.apres);
                    analyse.seuils.push_back(std::move(seuil));
                }
                const TZone& precedente = analyse.zones.back();
                if (z.netDebut.netM < precedente.netFin.netM) {
                    TChute c;
                    c.centimes = z.debut;
                    c.montant = z.texteDebut;
                    c.avant = precedente.netFin;
                    c.apres = z.netDebut;
                    c.baisse = c.avant.netM - c.apres.netM;
                    c.texteBaisse = TexteCentimes(c.baisse, s);
                    analyse.chutes.push_back(std::move(c));
                }
            }
            analyse.zones.push_back(std::move(z));
        }
    } catch (const Exception& e) {
        analyse = TAnalyse{};
        analyse.erreur = TexteBoiteErreur(e.message());
    }
    return analyse;
}

} // namespace pension
