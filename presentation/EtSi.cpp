/*
 * Turns amounts in cents into text and back, checks and runs sweeps, and computes the marginal
 * rate between two points. LireCentimes reads a bound with the number reader and accepts it only
 * if the text of its cents reads back to the same number. Each sweep is first checked by
 * RefusBalayage. Both Balayer overloads then go through Parcourir, which works on a copy of the
 * inputs, computes each point with CalculerPoint, and takes the marginal rate from the previous
 * point's shown nets. The streaming overload reuses one TPoint; the other fills a vector sized by
 * NombrePoints.
 */
#include "EtSi.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

#include "Erreurs.h"
#include "EtSiInterne.h"
#include "Lecture.h"
#include "TextesNombres.h"

namespace pension {

// ---------------------------------------------------------------------------
// Amounts to the cent

namespace etsi {

std::size_t EcrireCentimes(char (&t)[LongueurCentimes], std::int64_t centimes, char separateur) {
    std::size_t n = 0;
    // The magnitude is taken in unsigned arithmetic, so negating the smallest int64 does not
    // overflow. For example, -1230 gives "-12.30": the whole part is 12, then the separator, then
    // '3' and '0'.
    std::uint64_t valeur = static_cast<std::uint64_t>(centimes);
    if (centimes < 0) {
        t[n++] = '-';
        valeur = 0 - valeur;
    }
    // The whole part may be 0, so 5 cents gives "0.05" and -5 gives "-0.05".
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

std::int64_t CentimesMontres(double x, char separateur) {
    const auto centimes = CentimesDuMontant(FormatMontant(x, separateur), separateur);
    if (!centimes)
        throw EOverflow();
    return *centimes;
}

} // namespace etsi

namespace {

// Puts single quotes around the user's text for the error messages of LireCentimes.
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
    char t[etsi::LongueurCentimes];
    return std::string(t, etsi::EcrireCentimes(t, centimes, separateur));
}

std::optional<std::int64_t> CentimesDuMontant(std::string_view montant, char separateur) {
    std::size_t i = 0;
    // A leading '-' is skipped by adding the bool to the index; "-0.00" comes out as 0.
    const bool negatif = !montant.empty() && montant[0] == '-';
    i += negatif;
    constexpr std::uint64_t Limite = std::numeric_limits<std::int64_t>::max();
    std::uint64_t valeur = 0;
    const auto chiffre = [&](char c) {
        if (c < '0' || c > '9')
            return false;
        const auto d = static_cast<unsigned>(c - '0');
        // This refuses a digit that would take the whole part past the int64 maximum, before the
        // multiplication happens.
        if (valeur > (Limite - d) / 10)
            return false;
        valeur = valeur * 10 + d;
        return true;
    };
    for (; i < montant.size() && montant[i] != separateur; ++i)
        if (!chiffre(montant[i]))
            return std::nullopt;
    // The loop stops either on the separator or at the end. Requiring exactly three characters
    // left (the separator and two digits) keeps i + 1 and i + 2 in range. A text without a
    // separator is refused, and so is ".5".
    if (montant.size() - i != 3 || !chiffre(montant[i + 1]) || !chiffre(montant[i + 2]))
        return std::nullopt;
    return negatif ? -static_cast<std::int64_t>(valeur) : static_cast<std::int64_t>(valeur);
}

std::int64_t LireCentimes(std::string_view texte, char separateur) {
    const double x = etsi::Lire(texte, separateur);
    // Written as a negation so that a NaN also fails the range test.
    if (!(x >= 0 && x <= static_cast<double>(CentimesMaximum) / 100))
        throw EConvertError(Guillemets(texte) + " n'est pas compris entre " +
                            TexteCentimes(0, separateur) + " et " +
                            TexteCentimes(CentimesMaximum, separateur));
    const std::int64_t centimes = etsi::CentimesMontres(x, separateur);
    // This round trip refuses sub-cent input. For "20500.505", whichever cents the shown text
    // gives (20500.50 or 20500.51), their text reads back as a double that differs from 20500.505.
    if (etsi::Lire(TexteCentimes(centimes, separateur), separateur) != x)
        throw EConvertError(Guillemets(texte) + " n'est pas un montant au centime près");
    return centimes;
}

// ---------------------------------------------------------------------------
// Sweeps

std::int64_t NombrePoints(const TDemandeBalayage& d) {
    // Needs pas > 0 and de <= a, which RefusBalayage checks before calling this. Division
    // truncates, so from 10000 to 25000 by 10000 gives 1 + 1 = 2 points.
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
    // The step and the order of the bounds are checked before NombrePoints, which divides by pas.
    // The domain checks above keep a - de within 64 bits.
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
    // 100 times 10 to the power DecimalesTauxMarginal: with 2 decimals, a ratio of 1 is 10000
    // units, and one unit is a hundredth of a percent.
    std::int64_t e = 100;
    for (int i = 0; i < DecimalesTauxMarginal; ++i)
        e *= 10;
    return e;
}();

std::optional<std::int64_t> UnitesTaux(std::int64_t brutAvant, std::int64_t brutApres,
                                       std::int64_t netAvant, std::int64_t netApres) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    // Refuses apres - avant when the result would leave the int64 range, testing against the
    // bounds before subtracting.
    const auto difference = [](std::int64_t avant, std::int64_t apres, std::int64_t& d) {
        if ((avant < 0 && apres > Max + avant) || (avant > 0 && apres < -Max + avant - 1))
            return false;
        d = apres - avant;
        return true;
    };
    std::int64_t dBrut = 0, dNet = 0;
    // Capping dBrut at Max / EchelleTaux keeps the remainder times EchelleTaux (always below dBrut
    // * EchelleTaux in size) inside 64 bits.
    if (!difference(brutAvant, brutApres, dBrut) || dBrut <= 0 || dBrut > Max / EchelleTaux ||
        !difference(netAvant, netApres, dNet))
        return std::nullopt;
    const std::int64_t quotient = dNet / dBrut;
    // With |quotient| at most Max / EchelleTaux - 1, quotient * EchelleTaux leaves room for a
    // fraction of up to EchelleTaux.
    if (std::llabs(quotient) > Max / EchelleTaux - 1)
        return std::nullopt;
    // Take a gross going up by 100000 cents and a net going up by 54880: quotient 0, reste
    // 548800000, fraction 5488, remainder 0, giving 5488 units, or 54.88%. The remainder has the
    // sign of dNet, so the rounding step moves away from zero.
    const std::int64_t reste = (dNet % dBrut) * EchelleTaux;
    std::int64_t fraction = reste / dBrut;
    if (2 * std::llabs(reste % dBrut) >= dBrut)
        fraction += reste < 0 ? -1 : 1;
    return quotient * EchelleTaux + fraction;
}

std::string TexteTaux(std::int64_t unites, char separateur) {
    // Divides by EchelleTaux / 100, giving percent: 5488 becomes 54.88 for FormatTaux.
    return FormatTaux(static_cast<double>(unites) / static_cast<double>(EchelleTaux / 100),
                      separateur);
}

} // namespace

std::string TauxMarginal(std::int64_t brutAvant, std::int64_t brutApres, std::int64_t netAvant,
                         std::int64_t netApres, char separateur) {
    const auto unites = UnitesTaux(brutAvant, brutApres, netAvant, netApres);
    return unites ? TexteTaux(*unites, separateur) : std::string();
}

namespace etsi {

void CalculerPoint(TSaisie& s, Variable variable, std::int64_t valeur, TPoint& p) {
    p.valeur = valeur;
    if (variable == Variable::Salaire) {
        // The swept text is written into s itself, so s holds the last point's value afterwards;
        // Parcourir hands in its own copy.
        p.entree = TexteCentimes(valeur, s.separateur);
        s.SMB5A = p.entree;
    } else {
        p.entree = std::to_string(valeur);
        s.NBA = p.entree;
        s.NBAChoisi = true;
    }
    CalculerAffichage(s, p.affichage);
    // A net counts only when its field was written and its text is in cent form; otherwise the
    // point has no cents for it and no rate.
    const auto net = [&](Champ c) -> std::optional<std::int64_t> {
        if (!p.ecrit(c))
            return std::nullopt;
        return CentimesDuMontant(p.texte(c), s.separateur);
    };
    p.netM = net(Champ::NetM);
    p.netMAF = net(Champ::NetMAF);
    // The rates are cleared because the point may be a reused one; Parcourir fills them in
    // afterwards for a sweep of the average gross.
    p.tauxMarginalNetM.clear();
    p.tauxMarginalNetMAF.clear();
}

} // namespace etsi

namespace {

// The points of a valid sweep in increasing order, each computed in the
// place that `place` gives for its index and handed to `rendre`.
template <class Place, class Rendre>
void Parcourir(const TDemandeBalayage& d, Place&& place, Rendre&& rendre) {
    // A copy, so that CalculerPoint's writes never reach d.saisie.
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
        // Inside a zone consecutive points often give the same rate, so the text is rebuilt only
        // when the units change.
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
        etsi::CalculerPoint(s, d.variable, valeur, p);
        // The first point and every sweep of years keep empty rates.
        if (d.variable == Variable::Salaire && i > 0) {
            taux(netM, p.netM, valeur, p.tauxMarginalNetM);
            taux(netMAF, p.netMAF, valeur, p.tauxMarginalNetMAF);
        }
        // The nets are saved only after the rates, because the rates need the previous point's
        // nets.
        netM = p.netM;
        netMAF = p.netMAF;
        rendre(p);
    }
}

} // namespace

std::string Balayer(const TDemandeBalayage& d, const std::function<void(const TPoint&)>& recevoir) {
    if (auto refus = RefusBalayage(d))
        return *refus;
    // One point, overwritten each turn, so memory stays that of a single point however many points
    // the sweep has.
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
    // Sized before the run because place indexes b.points directly; RefusBalayage has already
    // bounded the count by PointsMaximum.
    b.points.resize(static_cast<std::size_t>(NombrePoints(d)));
    const auto place = [&](std::size_t i) -> TPoint& { return b.points[i]; };
    // The points stay in b.points, so nothing has to be passed on.
    Parcourir(d, place, [](const TPoint&) {});
    return b;
}

} // namespace pension
