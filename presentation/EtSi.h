// "What if": the calculation asked over a range of cases rather than for one.
// A sweep gives the ten results for a range of average gross or of years, the
// other inputs fixed; between the points of a sweep of the average gross, the
// marginal rate tells what share of an extra unit reaches the net. The
// analysis of the average gross gives the amounts where a rule of the
// calculation changes branch, and the zones between them where the net is
// flat, rises or falls; the target search gives the smallest average gross
// whose net reaches a given amount.
//
// Everything here is data for the fronts (the command line's rows and lists,
// the window's and the page's curve of the net against the average gross):
// amounts in cents with their texts, kinds, and French captions made from the
// table of rules. Every amount of average gross is a whole number of cents,
// given to the calculation as the text a user would type ("20500.00") and
// read by the program's number reader, so that a point of a sweep, a
// threshold or a target found is exactly the calculation of that case.
//
// The nets are compared as they are shown: the cents of their texts in the
// result fields (FormatMontant), in integer arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Champs.h"
#include "Disposition.h"

namespace pension {

// ---------------------------------------------------------------------------
// Amounts to the cent

// The domain of the average gross of the sweeps, the analysis and the target
// search: from 0.00 to this many cents (1000000000.00), every cent of it. The
// calculation stays far from the double range there whatever the years, and
// every net of the domain is shown without exponent, to the cent.
inline constexpr std::int64_t CentimesMaximum = 100'000'000'000;

// The text of an amount in cents, as a user types it: "20500.00", "0.05",
// "-12.30", with the decimal separator asked for.
std::string TexteCentimes(std::int64_t centimes, char separateur = '.');

// The cents of an amount as the result fields show it ("31824.40", ".50",
// "-.50", "0.00"); nothing for any other text (an exponent, more than 18
// digits).
std::optional<std::int64_t> CentimesDuMontant(std::string_view montant, char separateur = '.');

// Reads an amount of average gross for a sweep (its bounds or its step) by
// the program's number reader, with the decimal separator asked for. The text
// must stand for a whole number of cents of the domain: a number whose value
// reads back from the text of those cents. EConvertError quoting the text
// otherwise: "'20500.505' n'est pas un montant au centime près",
// "'-5' n'est pas compris entre 0.00 et 1000000000.00"; the reader's own
// refusals as it gives them.
std::int64_t LireCentimes(std::string_view texte, char separateur = '.');

// ---------------------------------------------------------------------------
// Sweeps

namespace detail {
constexpr int EntierListe(std::string_view texte) {
    int n = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            throw "the years list of the window holds a text that is not a whole number";
        n = n * 10 + (c - '0');
    }
    return n;
}
constexpr int ExtremeAnnees(bool maximum) {
    const auto entrees = disposition::Nomme("NBA").entrees;
    int e = EntierListe(entrees.front());
    for (const std::string_view t : entrees)
        e = maximum ? (EntierListe(t) > e ? EntierListe(t) : e)
                    : (EntierListe(t) < e ? EntierListe(t) : e);
    return e;
}
} // namespace detail

// The years a sweep of years covers: those of the window's years list (5 to
// 40).
inline constexpr int AnneesMinimumBalayage = detail::ExtremeAnnees(false);
inline constexpr int AnneesMaximumBalayage = detail::ExtremeAnnees(true);

// The most points a sweep gives: a longer one is refused, so that the time
// and memory of a sweep stay bounded (a point kept holds under a kilobyte).
inline constexpr std::int64_t PointsMaximum = 100'000;

// The marginal rate is rounded to this many decimals of percent.
inline constexpr int DecimalesTauxMarginal = 2;

// What a sweep varies.
enum class Variable { Salaire, Annees };

// A sweep: the points de, de + pas, de + 2 pas... up to the last one that
// does not pass `a` (`a` itself is a point only when it falls on a step; a
// sweep from 100.00 to 250.00 by 100.00 gives 100.00 and 200.00). For the
// average gross, de, a and pas are cents of the domain; for the years, whole
// years within AnneesMinimumBalayage to AnneesMaximumBalayage. The other
// inputs are the texts of `saisie` (its text of the swept input is not read;
// for a sweep of years, NBAChoisi is taken as true).
struct TDemandeBalayage {
    TSaisie saisie;
    Variable variable = Variable::Salaire;
    std::int64_t de = 0;
    std::int64_t a = 0;
    std::int64_t pas = 1;
};

// One point of a sweep: exactly what the Calculate command gives for its
// case, errors included.
struct TPoint {
    std::int64_t valeur = 0; // the swept input: cents of average gross, or years
    std::string entree;      // its text as given to the calculation: "20500.00", "32"
    TAffichage affichage;    // CalculerAffichage of the case, without its detail
    // The cents of the two nets as shown, when written.
    std::optional<std::int64_t> netM, netMAF;
    // The marginal rate from the previous point of a sweep of the average
    // gross to this one: the change of the net shown over the change of the
    // average gross, in percent, rounded half away from zero to
    // DecimalesTauxMarginal decimals and written by FormatTaux ("54.88%",
    // "0%", "-7475.5%"). Empty on the first point, on a sweep of years, and
    // where the net of this point or of the previous one was not written.
    std::string tauxMarginalNetM, tauxMarginalNetMAF;

    bool ecrit(Champ c) const { return affichage.ecrit(c); }
    const std::string& texte(Champ c) const { return affichage.texte(c); }
};

// The number of points of a sweep whose bounds are valid, counted on 64 bits
// wherever std::size_t is narrower (WebAssembly).
std::int64_t NombrePoints(const TDemandeBalayage& demande);

// The refusal of a sweep that cannot be run, as the error box's text: a step
// that is not positive, a bound outside the domain or the years list, a start
// after the end, more than PointsMaximum points. Nothing for a valid sweep.
std::optional<std::string> RefusBalayage(const TDemandeBalayage& demande);

// The marginal rate between two points, from the cents of their average
// gross and of their net as shown (the text of TPoint::tauxMarginalNetM).
// Empty when the average gross does not grow (or grows by more than 64 bits
// can scale).
std::string TauxMarginal(std::int64_t brutAvant, std::int64_t brutApres, std::int64_t netAvant,
                         std::int64_t netApres, char separateur = '.');

// Runs the sweep, handing each point to `recevoir` as it is computed (the
// point is reused for the next one), in increasing order; memory stays that
// of one point. Returns the refusal of the sweep (nothing computed), or an
// empty text.
std::string Balayer(const TDemandeBalayage& demande,
                    const std::function<void(const TPoint&)>& recevoir);

struct TBalayage {
    std::string erreur; // the refusal of the sweep, empty when it ran
    std::vector<TPoint> points;
};
TBalayage Balayer(const TDemandeBalayage& demande);

// ---------------------------------------------------------------------------
// Thresholds and zones of the average gross

// The rules whose branch the analysis follows, in the order in which they are
// searched (each is monotone in the average gross once those before it are
// fixed).
enum class GenreSeuil {
    SecuriteSociale,      // the main pension exceeds the threshold: the deduction applies
    Tranche,              // the income-tax bracket of the taxable base
    Exoneration,          // the base up to the exemption ceiling: no tax
    BandeRetraite,        // the band of the retiree abatement
    AbattementGeneral,    // what bounds the general abatement (BorneAbattement)
    PlafondRetraite,      // the retiree abatement lowered to its cap
    Plancher,             // the net lifted to its floor (enough years, net below it)
    PlafondRevalorisation // the revaluation at its cap, the differential supplement beyond
};
inline constexpr std::size_t NombreGenresSeuil = 8;

// The name of a kind of threshold, in French: "Tranche de l'impôt".
std::string_view NomGenreSeuil(GenreSeuil genre);

// Where a rule changes branch: the smallest cent of average gross where the
// calculation's detail (TDetailCalcul) takes another branch of that rule than
// at the cent below.
struct TSeuil {
    std::int64_t centimes = 0; // the first cent of the new branch
    std::string montant;       // its text: TexteCentimes
    GenreSeuil genre = GenreSeuil::SecuriteSociale;
    // The branch below and from this amount on: the bracket's index, the
    // band's (-1 outside the bands), the BorneAbattement as an integer, or 1
    // when the rule applies and 0 when it does not.
    int avant = 0;
    int apres = 0;
    // What holds from this amount on, in French, with the table's figures:
    // "Tranche de 20 % de l'impôt : assiette au-delà de 10000.00 et jusqu'à
    // 30000.00."
    std::string libelle;
};

// The shown nets at one amount of average gross.
struct TNets {
    std::int64_t netM = 0;              // cents of the net pension as shown
    std::optional<std::int64_t> netMAF; // cents of the net with the allowance, when written
    std::string texteNetM, texteNetMAF; // their texts (empty when not written)
};

// A zone: the amounts between two thresholds, where every rule keeps its
// branch. The net is monotone over it; its kind says how.
enum class GenreZone {
    Plate,      // the net shown is the same all over it (the floor holds it, or no years)
    Montante,   // the net rises with the average gross
    Descendante // the net goes down as the average gross rises (years below zero)
};
// "Net constant", "Net en hausse", "Net en baisse".
std::string_view NomGenreZone(GenreZone genre);

struct TZone {
    std::int64_t debut = 0; // first cent, included
    std::int64_t fin = 0;   // last cent, included
    std::string texteDebut, texteFin;
    GenreZone genre = GenreZone::Plate;
    TNets netDebut, netFin; // the nets at its first and last cents
};

// A falling step: the net shown at this amount is below the net at the cent
// below (the deduction starting at the social-security threshold, tax coming
// back at the end of the exemption, a smaller retiree abatement in the next
// band). It stands at a threshold.
struct TChute {
    std::int64_t centimes = 0; // the cent where the lower net starts
    std::string montant;
    TNets avant, apres;      // the nets at the cent below and at this one
    std::int64_t baisse = 0; // cents lost by the net pension (positive)
    std::string texteBaisse; // as an amount: "294.00"
};

// The analysis of the average gross over the domain, the other inputs those
// of `saisie` (its average gross is not read). A refusal of those inputs
// (no years chosen, a text or a code refused) leaves it empty with the error
// box's text; a refused children count (the allowance claimed) leaves the
// net with the allowance unwritten, as in one calculation, and the analysis
// goes by the net pension.
//
// With no years (a rate of 0) the main pension is 0 whatever the average
// gross: no rule changes branch, and one flat zone covers the domain; with
// years below zero the net only goes down (one falling zone).
struct TAnalyse {
    std::string erreur;
    Entree entreeRefusee = Entree::Aucune;
    std::vector<TSeuil> seuils; // by amount, then in the order of GenreSeuil
    std::vector<TZone> zones;   // from 0.00 to the end of the domain, one after the other
    std::vector<TChute> chutes; // by amount
};
TAnalyse AnalyserSalaire(const TSaisie& saisie);

// ---------------------------------------------------------------------------
// Target net

// The caption of the target net in the fronts, and the word for a net that no
// average gross of the domain gives.
inline constexpr std::string_view LibelleNetVise = "Net visé";
inline constexpr std::string_view MotInatteignable = "inatteignable";

struct TCible {
    std::string erreur; // the refusal of the inputs or of the target's text
    Entree entreeRefusee = Entree::Aucune;
    Champ net = Champ::NetM; // the net aimed at: NetM or NetMAF
    std::int64_t cible = 0;  // the target in cents
    bool atteignable = false;
    // The smallest average gross whose net shown reaches the target (the one
    // a cent below does not); when it is out of reach, the smallest average
    // gross that gives the highest net of the domain. `point` is that case's
    // calculation.
    std::int64_t centimes = 0;
    std::string montant;
    TPoint point;
    // The average gross a cent below the amount found and its net shown
    // (empty at 0.00, or out of reach).
    std::string montantDessous, netDessous;
    // The target as an amount: "30000.00" (a target beyond every amount of
    // the domain, as the fields would show it: "1E20.00").
    std::string texteCible;
};

// The smallest average gross of the domain, to the cent, whose net (`net`:
// NetM or NetMAF) as shown reaches `cible` cents, the other inputs those of
// `saisie`. The net is not monotone over the domain (it falls at some
// thresholds): the search goes zone by zone, where it is.
TCible ChercherCible(const TSaisie& saisie, Champ net, std::int64_t cible);

// The same with the target as a text, read by the program's number reader
// with the separator of `saisie`, and taken to the cent upwards: the target
// is reached by a net shown at least at that amount (a text that reads as a
// cent amount, "30000" or "30000.10", is that amount).
TCible ChercherCible(const TSaisie& saisie, Champ net, std::string_view cible);

// The result in a French sentence, with the separator of the search:
// "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins
// 30000.00 est 38051.71 (net de 30000.00 ; 29999.99 à 38051.70)." or
// "Net visé de 900000000.00 inatteignable : le Mensuel Retraite Net le plus
// haut est 520002500.00, pour un mensuel moyen de 1000000000.00." Empty after
// a refusal (the error box says it).
std::string PhraseCible(const TCible& cible);

} // namespace pension
