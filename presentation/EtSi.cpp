#include "EtSi.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

#include "Bareme.h"
#include "Erreurs.h"
#include "Lecture.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// The longest text of a number of cents: a sign, 17 digits, the separator and
// two digits.
constexpr std::size_t LongueurCentimes = 24;

// Writes the text of an amount in cents into `t`; returns its length.
std::size_t EcrireCentimes(char (&t)[LongueurCentimes], std::int64_t centimes, char separateur) {
    std::size_t n = 0;
    std::uint64_t valeur = static_cast<std::uint64_t>(centimes);
    if (centimes < 0) {
        t[n++] = '-';
        valeur = 0 - valeur;
    }
    const auto fin = std::to_chars(t + n, t + sizeof t, valeur / 100).ptr;
    n = static_cast<std::size_t>(fin - t);
    t[n++] = separateur;
    t[n++] = static_cast<char>('0' + valeur % 100 / 10);
    t[n++] = static_cast<char>('0' + valeur % 10);
    return n;
}

double Lire(std::string_view texte, char separateur) {
    return separateur == '.' ? LireNombre(texte) : LireNombre(texte, separateur);
}

// The cents of an amount as the fields show it, which every net of the
// domain is.
std::int64_t CentimesMontres(double x, char separateur) {
    const auto centimes = CentimesDuMontant(FormatMontant(x, separateur), separateur);
    if (!centimes)
        throw EOverflow();
    return *centimes;
}

std::string Guillemets(std::string_view texte) {
    std::string t;
    t.reserve(texte.size() + 2);
    t += '\'';
    t += texte;
    t += '\'';
    return t;
}

} // namespace

std::string TexteCentimes(std::int64_t centimes, char separateur) {
    char t[LongueurCentimes];
    return std::string(t, EcrireCentimes(t, centimes, separateur));
}

std::optional<std::int64_t> CentimesDuMontant(std::string_view montant, char separateur) {
    std::size_t i = 0;
    const bool negatif = !montant.empty() && montant[0] == '-';
    i += negatif;
    constexpr std::uint64_t Limite = std::numeric_limits<std::int64_t>::max();
    std::uint64_t valeur = 0;
    const auto chiffre = [&](char c) {
        if (c < '0' || c > '9')
            return false;
        const auto d = static_cast<unsigned>(c - '0');
        if (valeur > (Limite - d) / 10)
            return false;
        valeur = valeur * 10 + d;
        return true;
    };
    for (; i < montant.size() && montant[i] != separateur; ++i)
        if (!chiffre(montant[i]))
            return std::nullopt;
    if (montant.size() - i != 3 || !chiffre(montant[i + 1]) || !chiffre(montant[i + 2]))
        return std::nullopt;
    return negatif ? -static_cast<std::int64_t>(valeur) : static_cast<std::int64_t>(valeur);
}

std::int64_t LireCentimes(std::string_view texte, char separateur) {
    const double x = Lire(texte, separateur);
    if (!(x >= 0 && x <= static_cast<double>(CentimesMaximum) / 100))
        throw EConvertError(Guillemets(texte) + " n'est pas compris entre " +
                            TexteCentimes(0, separateur) + " et " +
                            TexteCentimes(CentimesMaximum, separateur));
    const std::int64_t centimes = CentimesMontres(x, separateur);
    if (Lire(TexteCentimes(centimes, separateur), separateur) != x)
        throw EConvertError(Guillemets(texte) + " n'est pas un montant au centime près");
    return centimes;
}

// ---------------------------------------------------------------------------
// Sweeps

std::int64_t NombrePoints(const TDemandeBalayage& d) {
    return (d.a - d.de) / d.pas + 1;
}

std::optional<std::string> RefusBalayage(const TDemandeBalayage& d) {
    const char separateur = d.saisie.separateur;
    if (d.variable == Variable::Salaire) {
        const auto dehors = [](std::int64_t c) { return c < 0 || c > CentimesMaximum; };
        if (dehors(d.de) || dehors(d.a))
            return "Le mensuel moyen balayé doit être compris entre " +
                   TexteCentimes(0, separateur) + " et " +
                   TexteCentimes(CentimesMaximum, separateur) + ".";
    } else {
        const auto dehors = [](std::int64_t n) {
            return n < AnneesMinimumBalayage || n > AnneesMaximumBalayage;
        };
        if (dehors(d.de) || dehors(d.a))
            return "Le nombre d'années balayé doit être compris entre " +
                   std::to_string(AnneesMinimumBalayage) + " et " +
                   std::to_string(AnneesMaximumBalayage) + ".";
    }
    if (d.pas <= 0)
        return std::string("Le pas du balayage doit être supérieur à zéro.");
    if (d.de > d.a)
        return std::string("Le début du balayage dépasse sa fin.");
    if (NombrePoints(d) > PointsMaximum)
        return "Le balayage compterait " + std::to_string(NombrePoints(d)) +
               " points ; il en compte au plus " + std::to_string(PointsMaximum) + ".";
    return std::nullopt;
}

namespace {

// The marginal rate in units of the last decimal kept (hundredths of a
// percent): 100 * dNet / dBrut percent, rounded half away from zero, with
// the whole part of dNet / dBrut and its remainder apart, so that no product
// leaves 64 bits (the remainder is below the change of gross). Nothing where
// a difference or the rate does not fit in 64 bits, or the gross does not
// grow.
constexpr std::int64_t EchelleTaux = [] {
    std::int64_t e = 100;
    for (int i = 0; i < DecimalesTauxMarginal; ++i)
        e *= 10;
    return e;
}();

std::optional<std::int64_t> UnitesTaux(std::int64_t brutAvant, std::int64_t brutApres,
                                       std::int64_t netAvant, std::int64_t netApres) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    const auto difference = [](std::int64_t avant, std::int64_t apres, std::int64_t& d) {
        if ((avant < 0 && apres > Max + avant) || (avant > 0 && apres < -Max + avant - 1))
            return false;
        d = apres - avant;
        return true;
    };
    std::int64_t dBrut = 0, dNet = 0;
    if (!difference(brutAvant, brutApres, dBrut) || dBrut <= 0 || dBrut > Max / EchelleTaux ||
        !difference(netAvant, netApres, dNet))
        return std::nullopt;
    const std::int64_t quotient = dNet / dBrut;
    if (std::llabs(quotient) > Max / EchelleTaux - 1)
        return std::nullopt;
    const std::int64_t reste = (dNet % dBrut) * EchelleTaux;
    std::int64_t fraction = reste / dBrut;
    if (2 * std::llabs(reste % dBrut) >= dBrut)
        fraction += reste < 0 ? -1 : 1;
    return quotient * EchelleTaux + fraction;
}

std::string TexteTaux(std::int64_t unites, char separateur) {
    return FormatTaux(static_cast<double>(unites) / static_cast<double>(EchelleTaux / 100),
                      separateur);
}

} // namespace

std::string TauxMarginal(std::int64_t brutAvant, std::int64_t brutApres, std::int64_t netAvant,
                         std::int64_t netApres, char separateur) {
    const auto unites = UnitesTaux(brutAvant, brutApres, netAvant, netApres);
    return unites ? TexteTaux(*unites, separateur) : std::string();
}

namespace {

// One case of a sweep, or of the target's answer, through the Calculate
// command. `s` holds the fixed inputs; the swept one is pointed at the
// point's own text.
void CalculerPoint(TSaisie& s, Variable variable, std::int64_t valeur, TPoint& p) {
    p.valeur = valeur;
    if (variable == Variable::Salaire) {
        p.entree = TexteCentimes(valeur, s.separateur);
        s.SMB5A = p.entree;
    } else {
        p.entree = std::to_string(valeur);
        s.NBA = p.entree;
        s.NBAChoisi = true;
    }
    CalculerAffichage(s, p.affichage);
    const auto net = [&](Champ c) -> std::optional<std::int64_t> {
        if (!p.ecrit(c))
            return std::nullopt;
        return CentimesDuMontant(p.texte(c), s.separateur);
    };
    p.netM = net(Champ::NetM);
    p.netMAF = net(Champ::NetMAF);
    p.tauxMarginalNetM.clear();
    p.tauxMarginalNetMAF.clear();
}

} // namespace

namespace {

// The points of a valid sweep in increasing order, each computed in the
// place that `place` gives for its index and handed to `rendre`.
template <class Place, class Rendre>
void Parcourir(const TDemandeBalayage& d, Place&& place, Rendre&& rendre) {
    TSaisie s = d.saisie;
    std::optional<std::int64_t> netM, netMAF; // the previous point's
    // Over a zone the rate comes back point after point: the text of the
    // last one written is kept.
    std::optional<std::int64_t> dernier;
    std::string texteDernier;
    const auto taux = [&](const std::optional<std::int64_t>& avant,
                          const std::optional<std::int64_t>& apres, std::int64_t valeur,
                          std::string& texte) {
        const auto unites =
            avant && apres ? UnitesTaux(valeur - d.pas, valeur, *avant, *apres) : std::nullopt;
        if (!unites) {
            texte.clear();
            return;
        }
        if (unites != dernier) {
            dernier = unites;
            texteDernier = TexteTaux(*unites, s.separateur);
        }
        texte = texteDernier;
    };
    const std::int64_t n = NombrePoints(d);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t valeur = d.de + i * d.pas;
        TPoint& p = place(static_cast<std::size_t>(i));
        CalculerPoint(s, d.variable, valeur, p);
        if (d.variable == Variable::Salaire && i > 0) {
            taux(netM, p.netM, valeur, p.tauxMarginalNetM);
            taux(netMAF, p.netMAF, valeur, p.tauxMarginalNetMAF);
        }
        netM = p.netM;
        netMAF = p.netMAF;
        rendre(p);
    }
}

} // namespace

std::string Balayer(const TDemandeBalayage& d, const std::function<void(const TPoint&)>& recevoir) {
    if (auto refus = RefusBalayage(d))
        return *refus;
    TPoint p;
    const auto place = [&](std::size_t) -> TPoint& { return p; };
    Parcourir(d, place, recevoir);
    return {};
}

TBalayage Balayer(const TDemandeBalayage& d) {
    TBalayage b;
    if (auto refus = RefusBalayage(d)) {
        b.erreur = std::move(*refus);
        return b;
    }
    b.points.resize(static_cast<std::size_t>(NombrePoints(d)));
    const auto place = [&](std::size_t i) -> TPoint& { return b.points[i]; };
    Parcourir(d, place, [](const TPoint&) {});
    return b;
}

// ---------------------------------------------------------------------------
// Thresholds and zones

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

namespace {

constexpr std::size_t Indice(GenreSeuil g) {
    return static_cast<std::size_t>(g);
}

// What one calculation's detail says of each rule: its branch as TSeuil
// reports it, a rank of that branch that runs monotone with the average
// gross wherever the rules searched before it keep theirs, and the quantity
// that the calculation compares with the table's figures to choose it.
struct Evaluation {
    std::array<int, NombreGenresSeuil> branches{};
    std::array<int, NombreGenresSeuil> rangs{};
    std::array<double, NombreGenresSeuil> grandeurs{};
    double netM = 0;
    double netMAF = 0;
};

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

// The calculation at each cent of average gross, the other inputs read once
// by the Calculate command's own road.
class Evaluateur {
public:
    explicit Evaluateur(const TSaisie& saisie) : separateur_(saisie.separateur) {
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

    bool refuse() const { return !erreur_.empty(); }
    const std::string& erreur() const { return erreur_; }
    Entree entree() const { return entree_; }
    bool avecAllocation() const { return avecAllocation_; }
    const std::string& erreurAllocation() const { return erreurAllocation_; }
    Entree entreeAllocation() const { return entreeAllocation_; }

    Evaluation operator()(std::int64_t centimes) {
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
        poser(GenreSeuil::PlafondRetraite, x.abattementRetraitePlafonne,
              x.abattementRetraitePlafonne);
        const bool plancher = x.anneesSuffisantes && x.sousPlancher;
        poser(GenreSeuil::Plancher, plancher, plancher);
        poser(GenreSeuil::PlafondRevalorisation, x.revalorisationPlafonnee,
              x.revalorisationPlafonnee);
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

    TNets nets(const Evaluation& e) const {
        TNets n;
        n.texteNetM = FormatMontant(e.netM, separateur_);
        n.netM = CentimesMontres(e.netM, separateur_);
        if (avecAllocation_) {
            n.texteNetMAF = FormatMontant(e.netMAF, separateur_);
            n.netMAF = CentimesMontres(e.netMAF, separateur_);
        }
        return n;
    }

private:
    char separateur_;
    TDonneesCalcul donnees_;
    bool avecAllocation_ = false;
    std::string erreur_;
    Entree entree_ = Entree::Aucune;
    std::string erreurAllocation_;
    Entree entreeAllocation_ = Entree::Aucune;
};

struct Bout {
    std::int64_t centimes;
    Evaluation e;
};

// Cents where every rule keeps one branch, both ends evaluated.
struct Morceau {
    Bout debut, fin;
};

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

// The first cent of (bas, haut] where `change` holds, which holds at `haut`
// and not at `bas` and is monotone in between. Two cents on either side of
// `estime` are tried first, ecart - 1 below its whole part and ecart above
// (a first cent that the estimate gives to within a cent lies between them);
// the search then goes on by halves between the nearest cents known.
template <class Evaluer, class Change>
std::pair<std::int64_t, std::int64_t> Premier(std::int64_t bas, std::int64_t haut,
                                              std::optional<double> estime, std::int64_t ecart,
                                              Evaluer&& evaluer, Change&& change) {
    const auto essayer = [&](std::int64_t c) {
        if (c <= bas || c >= haut)
            return;
        (change(evaluer(c), c) ? haut : bas) = c;
    };
    if (estime && *estime > static_cast<double>(bas) && *estime < static_cast<double>(haut)) {
        const auto c = static_cast<std::int64_t>(*estime);
        essayer(c - ecart + 1);
        essayer(c + ecart);
    }
    while (haut - bas > 1)
        essayer(bas + (haut - bas) / 2);
    return {bas, haut};
}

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
        Evaluateur evaluer(saisie);
        if (evaluer.refuse()) {
            analyse.erreur = evaluer.erreur();
            analyse.entreeRefusee = evaluer.entree();
            return analyse;
        }
        const char s = saisie.separateur;
        const std::vector<Morceau> morceaux = Decouper(evaluer);
        const Libelles libelle(s);
        for (std::size_t i = 0; i < morceaux.size(); ++i) {
            const Morceau& m = morceaux[i];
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
                const Morceau& dessous = morceaux[i - 1];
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

// ---------------------------------------------------------------------------
// Target net

namespace {

// The target taken to the cent upwards: the smallest amount to the cent not
// below it, an amount whose text reads back as the target counting as equal.
std::int64_t CentimesVersLeHaut(double x, char separateur) {
    // Beyond every net of the domain either way.
    constexpr double Borne = 1e16;
    if (x > Borne)
        return std::numeric_limits<std::int64_t>::max();
    if (x < -Borne)
        return std::numeric_limits<std::int64_t>::min();
    std::int64_t centimes = CentimesMontres(x, separateur);
    if (Lire(TexteCentimes(centimes, separateur), separateur) < x)
        ++centimes;
    return centimes;
}

} // namespace

TCible ChercherCible(const TSaisie& saisie, Champ champ, std::int64_t cible) {
    TCible r;
    r.net = champ;
    r.cible = cible;
    r.texteCible = TexteCentimes(cible, saisie.separateur);
    try {
        Evaluateur evaluer(saisie);
        if (evaluer.refuse()) {
            r.erreur = evaluer.erreur();
            r.entreeRefusee = evaluer.entree();
            return r;
        }
        const bool avecAllocation = champ == Champ::NetMAF;
        if (avecAllocation && !evaluer.avecAllocation()) {
            r.erreur = evaluer.erreurAllocation();
            r.entreeRefusee = evaluer.entreeAllocation();
            return r;
        }
        const char s = saisie.separateur;
        const auto net = [&](const Evaluation& e) {
            return CentimesMontres(avecAllocation ? e.netMAF : e.netM, s);
        };
        // The first cent of the piece whose net reaches `seuil`, the net at
        // its end reaching it and the net monotone over it. The net runs
        // straight over the piece, up to the rounding to the cent of its
        // text: the place to look first is where the straight line meets the
        // target, give or take the cents of gross that a cent of net spans.
        const auto premier = [&](const Morceau& m, std::int64_t seuil) {
            const std::int64_t na = net(m.debut.e), nb = net(m.fin.e);
            if (na >= seuil)
                return m.debut.centimes;
            const double a = static_cast<double>(m.debut.centimes);
            const double largeur = static_cast<double>(m.fin.centimes - m.debut.centimes);
            const double pente = static_cast<double>(nb - na) / largeur;
            const double estime = a + static_cast<double>(seuil - na) / pente;
            const auto ecart = static_cast<std::int64_t>(std::min(1 / pente, largeur)) + 2;
            return Premier(m.debut.centimes, m.fin.centimes, estime, ecart, evaluer,
                           [&](const Evaluation& e, std::int64_t) { return net(e) >= seuil; })
                .second;
        };
        const std::vector<Morceau> morceaux = Decouper(evaluer);
        const Morceau* trouve = nullptr;
        std::int64_t vise = cible;
        for (const Morceau& m : morceaux) {
            if (net(m.debut.e) >= cible || net(m.fin.e) >= cible) {
                trouve = &m;
                break;
            }
        }
        if (trouve != nullptr) {
            r.atteignable = true;
        } else {
            // Out of reach: the highest net of the domain, and where it is
            // first given.
            vise = std::numeric_limits<std::int64_t>::min();
            for (const Morceau& m : morceaux) {
                const std::int64_t plus = std::max(net(m.debut.e), net(m.fin.e));
                if (plus > vise) {
                    vise = plus;
                    trouve = &m;
                }
            }
        }
        r.centimes = premier(*trouve, vise);
        r.montant = TexteCentimes(r.centimes, s);
        TSaisie fixe = saisie;
        CalculerPoint(fixe, Variable::Salaire, r.centimes, r.point);
        if (r.atteignable && r.centimes > 0) {
            TPoint dessous;
            CalculerPoint(fixe, Variable::Salaire, r.centimes - 1, dessous);
            r.netDessous = dessous.texte(champ);
            r.montantDessous = dessous.entree;
        }
    } catch (const Exception& e) {
        const std::string texte = std::move(r.texteCible);
        r = TCible{};
        r.net = champ;
        r.cible = cible;
        r.texteCible = texte;
        r.erreur = TexteBoiteErreur(e.message());
    }
    return r;
}

TCible ChercherCible(const TSaisie& saisie, Champ champ, std::string_view cible) {
    double x = 0;
    std::int64_t centimes = 0;
    try {
        x = Lire(cible, saisie.separateur);
        centimes = CentimesVersLeHaut(x, saisie.separateur);
    } catch (const Exception& e) {
        TCible r;
        r.net = champ;
        r.erreur = TexteBoiteErreur(e.message());
        return r;
    }
    TCible r = ChercherCible(saisie, champ, centimes);
    if (centimes == std::numeric_limits<std::int64_t>::max() ||
        centimes == std::numeric_limits<std::int64_t>::min())
        r.texteCible = FormatMontant(x, saisie.separateur);
    return r;
}

std::string PhraseCible(const TCible& r) {
    if (!r.erreur.empty())
        return {};
    std::string_view champ = LibellesChamps[static_cast<std::size_t>(r.net)];
    if (!champ.empty() && champ.back() == ':')
        champ.remove_suffix(1);
    const std::string net = r.point.texte(r.net);
    if (!r.atteignable)
        return std::string(LibelleNetVise) + " de " + r.texteCible + " " +
               std::string(MotInatteignable) + " : le " + std::string(champ) +
               " le plus haut est " + net + ", pour un mensuel moyen de " + r.montant + ".";
    std::string phrase = "Le mensuel moyen le plus bas qui donne un " + std::string(champ) +
                         " d'au moins " + r.texteCible + " est " + r.montant + " (net de " + net;
    if (!r.netDessous.empty())
        phrase += " ; " + r.netDessous + " à " + r.montantDessous;
    return phrase + ").";
}

} // namespace pension
