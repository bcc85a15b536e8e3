/*
 * Builds the two curves of the what-if view, the net pension against the average gross in cents
 * and against the years, along with their colours. Each curve first checks the case through
 * CalculerAffichage and stays empty when it has no result. The gross curve then takes its
 * thresholds and zones from AnalyserSalaire and computes each point through a one-cent Balayer
 * run; the years curve takes its points from a single sweep. Both then call Placer, EcrireBulles
 * and Decrire, in that order: each step reads what the one before it filled in. CouleursCourbeSur
 * derives a palette whose texts and lines are adjusted for contrast against the chosen background.
 */
#include "VueEtSi.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "Contraste.h"
#include "Erreurs.h"
#include "TextesNombres.h"

namespace pension {

// Only one trailing colon is removed, so a caption "X:" gives "X", while a caption without a
// colon, or an empty one, comes back unchanged.
std::string NomChamp(Champ champ) {
    std::string_view nom = LibellesChamps[static_cast<std::size_t>(champ)];
    if (!nom.empty() && nom.back() == ':')
        nom.remove_suffix(1);
    return std::string(nom);
}

// Only the six entry texts are copied; every other field of the TSaisie keeps the default its type
// gives it.
TSaisie TTextesSaisie::saisie() const {
    TSaisie s;
    s.SMB5A = SMB5A;
    s.NBA = NBA;
    s.SF = SF;
    s.AllFam = AllFam;
    s.NbrEnf = NbrEnf;
    s.NBAChoisi = NBAChoisi;
    return s;
}

namespace {

// ---------------------------------------------------------------- axes

std::int64_t DivisionBasse(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so one is taken off when there is a remainder and the
    // signs differ: -7 / 2 gives -3, and the result becomes -4.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}
std::int64_t DivisionHaute(std::int64_t a, std::int64_t b) {
    // The ceiling is the floor of the negated quotient, negated: for 7 / 2 that is
    // -DivisionBasse(-7, 2) = -(-4) = 4.
    return -DivisionBasse(-a, b);
}

// The step of the ticks: the smallest of 1, 2 and 5 times a power of ten
// that cuts `etendue` into at most `intervalles` intervals.
std::int64_t PasRond(std::int64_t etendue, int intervalles) {
    // The lower bound is the ceiling of range / intervals, at least 1, so an empty range still
    // gets a step. For a range of 123456 over 10 intervals, the minimum is 12346; the candidates
    // go 1, 2, 5, 10, … 10000, and 20000 is the first one that reaches it.
    const std::int64_t minimum = std::max<std::int64_t>(1, DivisionHaute(etendue, intervalles));
    for (std::int64_t p = 1;; p *= 10)
        for (const std::int64_t m : {1, 2, 5})
            if (m * p >= minimum)
                return m * p;
}

// Gives 0 at the axis minimum and 1 at its maximum; a value outside the axis lands outside [0, 1].
double Fraction(std::int64_t v, const TAxe& axe) {
    return static_cast<double>(v - axe.min) / static_cast<double>(axe.max - axe.min);
}

// The ticks of an axis, every `pas` from its minimum (rounded up to a step)
// to its maximum: amounts as whole units where the step is, years as
// numbers.
void Graduer(TAxe& axe, std::int64_t pas, bool montants, char separateur) {
    axe.graduations.clear();
    // The first tick is the first multiple of the step at or above the minimum. When the step is a
    // whole number of units (a multiple of 100 cents), the label drops the cents: with a step of
    // 20000, the tick at 20000 reads "200".
    for (std::int64_t v = DivisionHaute(axe.min, pas) * pas; v <= axe.max; v += pas) {
        TGraduation g;
        g.position = Fraction(v, axe);
        g.texte = !montants        ? std::to_string(v)
                  : pas % 100 == 0 ? std::to_string(v / 100)
                                   : TexteCentimes(v, separateur);
        axe.graduations.push_back(std::move(g));
    }
}

// The nets' axis: from the lowest net (or 0) to the highest, widened to
// whole steps.
TAxe AxeNets(const std::vector<TPointCourbe>& points, char separateur) {
    // Both bounds start at 0, so the axis always includes 0. Points without any net leave it at 0
    // to 0.
    std::int64_t bas = 0, haut = 0;
    for (const TPointCourbe& p : points)
        for (const auto& n : p.nets)
            if (n) {
                bas = std::min(bas, *n);
                haut = std::max(haut, *n);
            }
    // A range that is empty gets a height of 100 (one unit in cents), so that PasRond and Fraction
    // have a span to divide.
    if (haut <= bas)
        haut = bas + 100;
    const std::int64_t pas = PasRond(haut - bas, IntervallesGraduation);
    TAxe axe;
    axe.libelle = std::string(LibelleAxeNet);
    // The bounds are moved outward to whole steps, so the lowest and highest ticks sit at the ends
    // of the axis.
    axe.min = DivisionBasse(bas, pas) * pas;
    axe.max = DivisionHaute(haut, pas) * pas;
    Graduer(axe, pas, true, separateur);
    return axe;
}

// ---------------------------------------------------------------- points

TPointCourbe PointDe(const TPoint& p) {
    TPointCourbe c;
    c.valeur = p.valeur;
    c.entree = p.entree;
    // The first slot holds the net without the allowance and the second the net with it; a text is
    // kept only for a series that has a net.
    c.nets = {p.netM, p.netMAF};
    for (std::size_t s = 0; s < NombreSeries; ++s)
        if (c.nets[s])
            c.textes[s] = p.texte(SeriesEtSi[s]);
    return c;
}

// The case at one cent of average gross, through the Calculate command.
TPointCourbe PointSalaire(const TSaisie& saisie, std::int64_t centimes) {
    // A sweep of a single value, where de and a are both the cent. If Balayer never calls back,
    // the default point is returned.
    TDemandeBalayage d;
    d.saisie = saisie;
    d.variable = Variable::Salaire;
    d.de = d.a = centimes;
    TPointCourbe point;
    Balayer(d, [&](const TPoint& p) { point = PointDe(p); });
    return point;
}

// Places the points on the axes and gives each segment its marginal rates.
void Placer(TCourbe& c, char separateur) {
    // The Y axis needs every point's nets, so it is built before any point is placed. The X axis
    // must already be set by the caller.
    c.axeY = AxeNets(c.points, separateur);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        TPointCourbe& p = c.points[i];
        p.x = Fraction(p.valeur, c.axeX);
        for (std::size_t s = 0; s < NombreSeries; ++s) {
            if (!p.nets[s])
                continue;
            // The net with the allowance is a line of its own only where the
            // allowance adds to the net.
            c.series[s] = c.series[s] || s == 0 || p.nets[s] != p.nets[0];
            p.y[s] = Fraction(*p.nets[s], c.axeY);
            // Marginal rates exist only on the gross curve, for a segment whose two ends both have
            // a net in that series.
            if (c.variable == Variable::Salaire && i > 0 && c.points[i - 1].nets[s])
                p.tauxMarginaux[s] = TauxMarginal(c.points[i - 1].valeur, p.valeur,
                                                  *c.points[i - 1].nets[s], *p.nets[s], separateur);
        }
    }
    for (std::size_t s = 0; s < NombreSeries; ++s)
        c.nomsSeries[s] = NomChamp(SeriesEtSi[s]);
}

std::string Ligne(std::string_view libelle, std::string_view valeur) {
    return std::string(libelle) + " : " + std::string(valeur);
}

// What each point says: its input, its nets, the marginal rate of the
// segment that ends at it, the marks it carries.
void EcrireBulles(TCourbe& c, const TCible* cible) {
    const std::string_view axe =
        c.variable == Variable::Salaire ? LibelleAxeSalaire : LibelleAxeAnnees;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        TPointCourbe& p = c.points[i];
        std::vector<std::string> lignes{Ligne(axe, p.entree)};
        for (std::size_t s = 0; s < NombreSeries; ++s)
            if (c.series[s] && p.nets[s])
                lignes.push_back(Ligne(c.nomsSeries[s], p.textes[s]));
        if (i > 0) {
            const std::string depuis =
                std::string(LibelleTauxMarginal) + " depuis " + c.points[i - 1].entree;
            // A single unlabelled rate line is written when the allowance series is hidden, has no
            // rate, or has the same rate as the plain net. Otherwise each series gets its own
            // line, named after the series.
            const bool egaux = !c.series[1] || p.tauxMarginaux[1].empty() ||
                               p.tauxMarginaux[1] == p.tauxMarginaux[0];
            for (std::size_t s = 0; s < NombreSeries; ++s) {
                if (!c.series[s] || p.tauxMarginaux[s].empty() || (s > 0 && egaux))
                    continue;
                lignes.push_back(Ligne(egaux ? depuis
                                             : std::string(LibelleTauxMarginal) + " (" +
                                                   c.nomsSeries[s] + ") depuis " +
                                                   c.points[i - 1].entree,
                                       p.tauxMarginaux[s]));
            }
        }
        if (p.courant)
            lignes.emplace_back(LibelleCasActuel);
        // The target line is written only when a target was passed; an unreachable target gets the
        // word in brackets after it.
        if (p.cible && cible != nullptr)
            lignes.push_back(
                Ligne(LibelleNetVise, cible->texteCible) +
                (cible->atteignable ? std::string() : " (" + std::string(MotInatteignable) + ")"));
        // Every threshold sitting at this point's exact cent adds its captions, and adds its drop
        // when it has one.
        for (const TSeuilCourbe& s : c.seuils) {
            if (s.centimes != p.valeur)
                continue;
            for (const std::string& l : s.libelles)
                lignes.push_back(Ligne(LibelleSeuil, l));
            if (!s.baisse.empty())
                lignes.push_back(Ligne(LibelleBaisse, s.baisse));
        }
        p.bulle.clear();
        // Lines are joined with newlines, with none before the first line.
        for (const std::string& l : lignes)
            p.bulle += (p.bulle.empty() ? "" : "\n") + l;
    }
}

// The lowest and the highest shown net of a series over the curve.
std::optional<std::pair<std::string, std::string>> Etendue(const TCourbe& c, std::size_t s) {
    // The strict comparisons keep the first point reached when several share the lowest or the
    // highest net.
    const TPointCourbe* bas = nullptr;
    const TPointCourbe* haut = nullptr;
    for (const TPointCourbe& p : c.points) {
        if (!p.nets[s])
            continue;
        if (bas == nullptr || *p.nets[s] < *bas->nets[s])
            bas = &p;
        if (haut == nullptr || *p.nets[s] > *haut->nets[s])
            haut = &p;
    }
    if (bas == nullptr)
        return std::nullopt;
    return std::make_pair(bas->textes[s], haut->textes[s]);
}

void Decrire(TCourbe& c, std::string_view de, std::string_view a) {
    // The text reads: title and range, the extent of each shown series, the current case, how many
    // thresholds there are, then each zone's text.
    std::string d = c.titre + ", de " + std::string(de) + " à " + std::string(a) + " :";
    bool premiere = true;
    for (std::size_t s = 0; s < NombreSeries; ++s) {
        const auto e = Etendue(c, s);
        if (!c.series[s] || !e)
            continue;
        d += (premiere ? " " : " ; ") + c.nomsSeries[s] + " de " + e->first + " à " + e->second;
        premiere = false;
    }
    d += ".";
    if (c.courant) {
        const TPointCourbe& p = c.points[*c.courant];
        d += " " + std::string(LibelleCasActuel) + " : " + p.entree + ", " + c.nomsSeries[0] + " " +
             p.textes[0] + ".";
    }
    if (!c.seuils.empty())
        d += " " + std::to_string(c.seuils.size()) + (c.seuils.size() > 1 ? " seuils." : " seuil.");
    for (const TZoneCourbe& z : c.zones)
        d += " " + z.texte + ".";
    c.description = std::move(d);
}

// The average gross of the case to the cent, and whether the case is that
// cent: nearest cent of the domain otherwise.
std::pair<std::int64_t, bool> CentimesDuCas(const TSaisie& saisie, double smb5a) {
    // When the entered text reads as cents, the case sits exactly on that cent. Otherwise the
    // computed gross is placed on the nearest cent of the domain and marked as not exact.
    try {
        return {LireCentimes(saisie.SMB5A, saisie.separateur), true};
    } catch (const Exception&) {
    }
    // The negated test also catches NaN, which goes to 0 like a gross that is not positive.
    if (!(smb5a > 0))
        return {0, false};
    if (smb5a >= static_cast<double>(CentimesMaximum) / 100)
        return {CentimesMaximum, false};
    // Rounding goes through the shown amount text, so the cent matches what the window displays; a
    // failed read gives 0.
    return {CentimesDuMontant(FormatMontant(smb5a)).value_or(0), false};
}

} // namespace

TCourbe CourbeSalaire(const TSaisie& saisie, const TCible* cible) {
    TCourbe c;
    c.variable = Variable::Salaire;
    c.titre = std::string(TitreCourbeSalaire);
    const char separateur = saisie.separateur;
    TAffichage cas;
    CalculerAffichage(saisie, cas, /*detail=*/true, /*explication=*/false);
    // Without a result for the case, the curve stays empty: no axes, points or zones.
    if (!cas.calcul)
        return c;
    // A target whose search failed is treated as no target at all.
    if (cible != nullptr && !cible->erreur.empty())
        cible = nullptr;
    if (cible != nullptr)
        c.serieCible = cible->net == Champ::NetMAF ? 1 : 0;
    const auto [courant, exact] = CentimesDuCas(saisie, cas.calcul->donnees.SMB5A);

    // The range: up to twice the case (and past a target found), to the
    // tick above.
    std::int64_t haut = std::max(CentimesMinimumCourbe, 2 * courant);
    if (cible != nullptr)
        haut = std::max(haut, cible->centimes + cible->centimes / 4);
    haut = std::min(haut, CentimesMaximum);
    const std::int64_t pas = PasRond(haut, IntervallesGraduation);
    // Rounding up to a tick can pass the domain, so the maximum is applied again. With a step of
    // 20000, a range of 123456 becomes 140000.
    haut = std::min(DivisionHaute(haut, pas) * pas, CentimesMaximum);
    c.axeX.libelle = std::string(LibelleAxeSalaire);
    c.axeX.min = 0;
    c.axeX.max = haut;
    Graduer(c.axeX, pas, true, separateur);

    // The thresholds of the range, the rules of each amount together.
    const TAnalyse analyse = AnalyserSalaire(saisie);
    for (const TSeuil& s : analyse.seuils) {
        // Thresholds at 0 or past the range are dropped. The analysis lists thresholds in rising
        // cents, with those of one amount next to each other, so comparing with the last group is
        // enough to gather them.
        if (s.centimes <= 0 || s.centimes > haut)
            continue;
        if (c.seuils.empty() || c.seuils.back().centimes != s.centimes) {
            TSeuilCourbe n;
            n.centimes = s.centimes;
            n.montant = s.montant;
            n.x = Fraction(s.centimes, c.axeX);
            c.seuils.push_back(std::move(n));
        }
        c.seuils.back().libelles.push_back(std::string(NomGenreSeuil(s.genre)) + " \u2014 " +
                                           s.libelle);
    }
    for (TSeuilCourbe& s : c.seuils) {
        // A drop of the net is attached to the threshold at the same cent and is added at the end
        // of its text.
        for (const TChute& ch : analyse.chutes)
            if (s.centimes == ch.centimes)
                s.baisse = ch.texteBaisse;
        s.texte = s.montant + " : ";
        for (std::size_t i = 0; i < s.libelles.size(); ++i)
            s.texte += (i > 0 ? " ; " : "") + s.libelles[i];
        if (!s.baisse.empty())
            s.texte += " ; " + Ligne(LibelleBaisse, s.baisse);
    }
    // Zones of one kind that follow each other without a fall make one.
    const TZone* precedente = nullptr;
    for (const TZone& z : analyse.zones) {
        const TZone* avant = std::exchange(precedente, &z);
        // Rising zones are not shown, but `avant` still follows every zone of the analysis. A zone
        // starting past the range is skipped, and the others are cut at its end.
        if (z.genre == GenreZone::Montante || z.debut > haut)
            continue;
        // A zone merges into the last one kept only when that one ended where the previous
        // analysis zone ended, the kinds match, and the net carries on without a jump between
        // them.
        if (avant != nullptr && avant->genre == z.genre && !c.zones.empty() &&
            c.zones.back().fin == avant->fin && avant->netFin.netM == z.netDebut.netM) {
            TZoneCourbe& n = c.zones.back();
            n.fin = std::min(z.fin, haut);
            n.x1 = Fraction(n.fin, c.axeX);
            n.texte = std::string(NomGenreZone(z.genre)) + " de " +
                      TexteCentimes(n.debut, separateur) + " à " + TexteCentimes(n.fin, separateur);
            continue;
        }
        TZoneCourbe n;
        n.debut = z.debut;
        n.fin = std::min(z.fin, haut);
        n.x0 = Fraction(n.debut, c.axeX);
        n.x1 = Fraction(n.fin, c.axeX);
        n.genre = z.genre;
        n.texte = std::string(NomGenreZone(z.genre)) + " de " + z.texteDebut + " à " +
                  TexteCentimes(n.fin, separateur);
        c.zones.push_back(std::move(n));
    }

    // The points: the grid, each threshold and the cent below it, the case
    // and the target.
    std::set<std::int64_t> valeurs;
    // The grid has IntervallesCourbe + 1 evenly spread cents from 0 to haut. Splitting into
    // quotient and remainder keeps haut * k from being formed, and the last point lands exactly on
    // haut: for haut 1000 over 3 intervals, this gives 0, 333, 666 and 1000.
    for (int k = 0; k <= IntervallesCourbe; ++k)
        valeurs.insert(haut / IntervallesCourbe * k +
                       haut % IntervallesCourbe * k / IntervallesCourbe);
    for (const TSeuilCourbe& s : c.seuils) {
        // The cent below each threshold shows the curve just before the rule changes; thresholds
        // start above 0, so this cent is never negative.
        valeurs.insert(s.centimes - 1);
        valeurs.insert(s.centimes);
    }
    // The set sorts the cents and removes duplicates, so a case or target that falls on a grid or
    // threshold cent makes a single point.
    valeurs.insert(courant);
    if (cible != nullptr)
        valeurs.insert(cible->centimes);
    for (const std::int64_t v : valeurs) {
        TPointCourbe p = PointSalaire(saisie, v);
        // An inexact case still adds its nearest cent as a point, but that point is not marked as
        // the case.
        p.courant = exact && v == courant;
        p.cible = cible != nullptr && v == cible->centimes;
        p.seuil = std::any_of(c.seuils.begin(), c.seuils.end(),
                              [&](const TSeuilCourbe& s) { return s.centimes == v; });
        if (p.courant)
            c.courant = c.points.size();
        if (p.cible)
            c.cible = c.points.size();
        c.points.push_back(std::move(p));
    }
    Placer(c, separateur);
    // When the target's series is not drawn, the target refers to the plain net instead.
    if (!c.series[c.serieCible])
        c.serieCible = 0;
    EcrireBulles(c, cible);
    Decrire(c, TexteCentimes(0, separateur), TexteCentimes(haut, separateur));
    return c;
}

TCourbe CourbeAnnees(const TSaisie& saisie) {
    TCourbe c;
    c.variable = Variable::Annees;
    c.titre = std::string(TitreCourbeAnnees);
    TAffichage cas;
    CalculerAffichage(saisie, cas, /*detail=*/true, /*explication=*/false);
    if (!cas.calcul)
        return c;
    c.axeX.libelle = std::string(LibelleAxeAnnees);
    c.axeX.min = AnneesMinimumBalayage;
    c.axeX.max = AnneesMaximumBalayage;
    Graduer(c.axeX, PasRond(c.axeX.max - c.axeX.min, IntervallesGraduationAnnees), false,
            saisie.separateur);

    TDemandeBalayage d;
    d.saisie = saisie;
    d.variable = Variable::Annees;
    d.de = AnneesMinimumBalayage;
    d.a = AnneesMaximumBalayage;
    const std::int32_t annees = cas.calcul->donnees.NBA;
    Balayer(d, [&](const TPoint& p) {
        TPointCourbe n = PointDe(p);
        // c.courant takes the index the point will have once it is pushed.
        n.courant = p.valeur == annees;
        if (n.courant)
            c.courant = c.points.size();
        c.points.push_back(std::move(n));
    });
    Placer(c, saisie.separateur);

    // The zones from one year to the next where the net pension does not
    // rise.
    const auto genre = [&](std::size_t i) {
        const auto &avant = c.points[i - 1].nets[0], &apres = c.points[i].nets[0];
        if (!avant || !apres || *apres > *avant)
            return GenreZone::Montante;
        return *apres == *avant ? GenreZone::Plate : GenreZone::Descendante;
    };
    const auto ajouter = [&](std::size_t debut, std::size_t fin, GenreZone g) {
        TZoneCourbe z;
        z.debut = c.points[debut].valeur;
        z.fin = c.points[fin].valeur;
        z.x0 = c.points[debut].x;
        z.x1 = c.points[fin].x;
        z.genre = g;
        z.texte = std::string(NomGenreZone(g)) + " de " + c.points[debut].entree + " à " +
                  c.points[fin].entree + " années";
        c.zones.push_back(std::move(z));
    };
    // Each run of steps of one kind from point i onward becomes a zone from point i - 1 to point
    // j. For example, flat steps at points 3 and 4 give a zone from point 2 to point 4.
    for (std::size_t i = 1; i < c.points.size();) {
        const GenreZone g = genre(i);
        std::size_t j = i;
        while (j + 1 < c.points.size() && genre(j + 1) == g)
            ++j;
        if (g != GenreZone::Montante)
            ajouter(i - 1, j, g);
        i = j + 1;
    }
    EcrireBulles(c, nullptr);
    Decrire(c, std::to_string(c.axeX.min), std::to_string(c.axeX.max) + " années");
    return c;
}

std::vector<std::string> LignesSeuils(const TCourbe& c) {
    // The sort key is (position, 0 for a zone, 1 for a threshold), so at one amount the zone's
    // line comes before the threshold's. The pointers refer into c, which must outlive this call.
    std::vector<std::pair<std::pair<std::int64_t, int>, const std::string*>> lignes;
    for (const TZoneCourbe& z : c.zones)
        lignes.push_back({{z.debut, 0}, &z.texte});
    for (const TSeuilCourbe& s : c.seuils)
        lignes.push_back({{s.centimes, 1}, &s.texte});
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> textes;
    for (const auto& l : lignes)
        textes.push_back(*l.second);
    return textes;
}

TEtSi VueEtSi(const TSaisie& saisie) {
    TEtSi v;
    const TAffichage cas = CalculerAffichage(saisie);
    // A case with nothing written gives an error and no curves.
    if (cas.nbEcrits == 0) {
        v.erreur = cas.anneesManquantes ? std::string(MessageAnneesManquantes) : cas.erreur;
        return v;
    }
    v.salaire = CourbeSalaire(saisie);
    v.annees = CourbeAnnees(saisie);
    return v;
}

TNetVise ChercherNetVise(const TSaisie& saisie, Champ net, std::string_view texte) {
    TNetVise r;
    r.cible = ChercherCible(saisie, net, texte);
    // A failed target search returns its error, with no phrase and no curve.
    if (!r.cible.erreur.empty()) {
        r.erreur = r.cible.erreur;
        return r;
    }
    r.phrase = PhraseCible(r.cible);
    r.courbe = CourbeSalaire(saisie, &r.cible);
    return r;
}

// ---------------------------------------------------------------- legend and colours

std::vector<TEntreeLegende> LegendeCourbe(const TCourbe& c) {
    std::vector<TEntreeLegende> l;
    for (std::size_t s = 0; s < NombreSeries; ++s)
        if (c.series[s])
            l.push_back({s == 0 ? ElementCourbe::NetM : ElementCourbe::NetMAF, c.nomsSeries[s]});
    if (c.courant)
        l.push_back({ElementCourbe::Courant, std::string(LibelleCasActuel)});
    if (c.cible)
        l.push_back({ElementCourbe::Cible, std::string(LibelleNetVise)});
    if (!c.seuils.empty())
        l.push_back({ElementCourbe::Seuil, std::string(LibelleSeuil)});
    // Only flat and falling zones are ever stored, so these are the only two zone kinds the legend
    // can list.
    for (const GenreZone g : {GenreZone::Plate, GenreZone::Descendante})
        if (std::any_of(c.zones.begin(), c.zones.end(),
                        [&](const TZoneCourbe& z) { return z.genre == g; }))
            l.push_back(
                {g == GenreZone::Plate ? ElementCourbe::ZonePlate : ElementCourbe::ZoneDescendante,
                 std::string(NomGenreZone(g))});
    return l;
}

Couleur CouleurElement(ElementCourbe e) {
    switch (e) {
    case ElementCourbe::NetM:
        return {0x2c, 0x5d, 0x9e};
    case ElementCourbe::NetMAF:
        return {0xb3, 0x59, 0x00};
    case ElementCourbe::Courant:
        return {0x7b, 0x2d, 0x8e};
    case ElementCourbe::Cible:
        return {0xc0, 0x39, 0x2b};
    case ElementCourbe::Seuil:
        return {0x80, 0x80, 0x80};
    case ElementCourbe::ZonePlate:
        return {0x4a, 0x7f, 0xc1};
    case ElementCourbe::ZoneDescendante:
        return {0xd0, 0x40, 0x30};
    }
    return {};
}

namespace {

// A light touch of a colour over a background: 16 % of the way to it.
Couleur Touche(Couleur fond, Couleur teinte) {
    // The mix is computed on integers, and the division truncates toward zero. For example, 255
    // toward 44 gives 255 + (-211 * 16) / 100 = 255 - 33 = 222.
    const auto m = [](int f, int t) { return static_cast<std::uint8_t>(f + (t - f) * 16 / 100); };
    return {m(fond.r, teinte.r), m(fond.g, teinte.g), m(fond.b, teinte.b)};
}

} // namespace

CouleursCourbe CouleursCourbeSur(Couleur fond, Couleur texte, double minimum) {
    using contraste::Lisible;
    using contraste::MinimumGraphique;
    CouleursCourbe c;
    c.fond = fond;
    // The text colour is adjusted until it reaches the requested contrast against the background.
    c.texte = Lisible(texte, fond, minimum);
    const auto zone = [&](ElementCourbe e) {
        c.elements[static_cast<std::size_t>(e)] = Touche(fond, CouleurElement(e));
    };
    zone(ElementCourbe::ZonePlate);
    zone(ElementCourbe::ZoneDescendante);
    // A line or a mark stands out from every background it may lie on.
    const auto trait = [&](Couleur couleur) {
        // The colour is checked against the background, then each zone tint, then the background
        // again. That final pass keeps the plain background's contrast from being undone by the
        // adjustments made for the tints.
        for (const Couleur f : {fond, c.element(ElementCourbe::ZonePlate),
                                c.element(ElementCourbe::ZoneDescendante), fond})
            couleur = Lisible(couleur, f, MinimumGraphique);
        return couleur;
    };
    c.axe = trait({0x66, 0x66, 0x66});
    // Only the lines and marks go through trait; the two zone tints were set beforehand, so trait
    // can test against them.
    for (const ElementCourbe e :
         {ElementCourbe::NetM, ElementCourbe::NetMAF, ElementCourbe::Courant, ElementCourbe::Cible,
          ElementCourbe::Seuil})
        c.elements[static_cast<std::size_t>(e)] = trait(CouleurElement(e));
    return c;
}

CouleursCourbe CouleursCourbePapier() {
    // The print palette is black text on white, held to the general minimum contrast.
    return CouleursCourbeSur({255, 255, 255}, {0, 0, 0}, contraste::Minimum);
}

} // namespace pension
