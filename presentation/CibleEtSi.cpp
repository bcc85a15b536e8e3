#include "EtSi.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Erreurs.h"
#include "EtSiInterne.h"
#include "TextesNombres.h"

namespace pension {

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
    std::int64_t centimes = etsi::CentimesMontres(x, separateur);
    if (etsi::Lire(TexteCentimes(centimes, separateur), separateur) < x)
        ++centimes;
    return centimes;
}

// The net aimed at, in cents as shown, at one cent's calculation.
struct NetVise {
    bool avecAllocation;
    char separateur;

    std::int64_t operator()(const etsi::Evaluation& e) const {
        return etsi::CentimesMontres(avecAllocation ? e.netMAF : e.netM, separateur);
    }
};

// The first cent of the piece whose net reaches `seuil`, the net at its end
// reaching it and the net monotone over it. The net runs straight over the
// piece, up to the rounding to the cent of its text: the place to look first
// is where the straight line meets the target, give or take the cents of
// gross that a cent of net spans.
std::int64_t PremierAtteignant(const etsi::Morceau& m, std::int64_t seuil, const NetVise& net,
                               etsi::Evaluateur& evaluer) {
    const std::int64_t na = net(m.debut.e), nb = net(m.fin.e);
    if (na >= seuil)
        return m.debut.centimes;
    const double a = static_cast<double>(m.debut.centimes);
    const double largeur = static_cast<double>(m.fin.centimes - m.debut.centimes);
    const double pente = static_cast<double>(nb - na) / largeur;
    const double estime = a + static_cast<double>(seuil - na) / pente;
    const auto ecart = static_cast<std::int64_t>(std::min(1 / pente, largeur)) + 2;
    return etsi::Premier(m.debut.centimes, m.fin.centimes, estime, ecart, evaluer,
                         [&](const etsi::Evaluation& e, std::int64_t) { return net(e) >= seuil; })
        .second;
}

// Where the search looks: the first piece whose net reaches the target at
// one of its ends, and the target; out of reach, the highest net of the
// domain, and the first piece that gives it.
struct Visee {
    const etsi::Morceau* morceau = nullptr;
    std::int64_t net = 0;
    bool atteignable = false;
};

Visee Viser(const std::vector<etsi::Morceau>& morceaux, std::int64_t cible, const NetVise& net) {
    for (const etsi::Morceau& m : morceaux)
        if (net(m.debut.e) >= cible || net(m.fin.e) >= cible)
            return {&m, cible, true};
    Visee v{nullptr, std::numeric_limits<std::int64_t>::min(), false};
    for (const etsi::Morceau& m : morceaux) {
        const std::int64_t plus = std::max(net(m.debut.e), net(m.fin.e));
        if (plus > v.net) {
            v.net = plus;
            v.morceau = &m;
        }
    }
    return v;
}

} // namespace

TCible ChercherCible(const TSaisie& saisie, Champ champ, std::int64_t cible) {
    TCible r;
    r.net = champ;
    r.cible = cible;
    r.texteCible = TexteCentimes(cible, saisie.separateur);
    try {
        etsi::Evaluateur evaluer(saisie);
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
        const NetVise net{avecAllocation, s};
        const std::vector<etsi::Morceau> morceaux = etsi::Decouper(evaluer);
        const Visee visee = Viser(morceaux, cible, net);
        r.atteignable = visee.atteignable;
        r.centimes = PremierAtteignant(*visee.morceau, visee.net, net, evaluer);
        r.montant = TexteCentimes(r.centimes, s);
        TSaisie fixe = saisie;
        etsi::CalculerPoint(fixe, Variable::Salaire, r.centimes, r.point);
        if (r.atteignable && r.centimes > 0) {
            TPoint dessous;
            etsi::CalculerPoint(fixe, Variable::Salaire, r.centimes - 1, dessous);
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
        x = etsi::Lire(cible, saisie.separateur);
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
