// The "Et si…" view of one case: the net pension and the net with the
// allowance as curves, against the average gross around the case and against
// the years of the window's list, with the case marked, the thresholds where
// a rule changes branch, the zones where the net is flat or falls, the
// marginal rate of each segment, the axes' ticks and their texts, the
// captions, the legend and the colours on any background; and the target net
// found on the curve. Everything the window and the page draw, already
// computed: they only map the fractions given here onto their drawing.
//
// The curve against the average gross runs from 0.00 to twice the case's
// average gross (at least CentimesMinimumCourbe, and far enough to show a
// target found), rounded up to its last tick and clipped to the domain of
// the "what if" questions. Its points are a regular grid of
// IntervallesCourbe intervals, the case itself, and each threshold of the
// range with the cent below it, so that every break of the curve lies
// exactly between two of its points; each point is the calculation of its
// case by the Calculate command. The curve against the years has a point for
// each entry of the window's years list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Champs.h"
#include "DispositionTypes.h"
#include "EtSi.h"

namespace pension {

// ---------------------------------------------------------------------------
// Captions

inline constexpr std::string_view TitreEtSi = "Et si…";
inline constexpr std::string_view TitreCourbeSalaire = "Le net selon le mensuel moyen";
inline constexpr std::string_view TitreCourbeAnnees = "Le net selon les années de travail";
// The switch between the two curves: its name and its two choices.
inline constexpr std::string_view NomChoixCourbe = "Courbe";
inline constexpr std::string_view ChoixCourbeSalaire = "Selon le mensuel moyen";
inline constexpr std::string_view ChoixCourbeAnnees = "Selon les années de travail";
// The axes.
inline constexpr std::string_view LibelleAxeSalaire = "Mensuel moyen des bruts";
inline constexpr std::string_view LibelleAxeAnnees = "Années de travail";
inline constexpr std::string_view LibelleAxeNet = "Mensuel net";
// The marks of the legend and of the points.
inline constexpr std::string_view LibelleCasActuel = "Ce cas";
inline constexpr std::string_view LibelleSeuil = "Seuil";
inline constexpr std::string_view LibelleTauxMarginal = "Taux marginal";
inline constexpr std::string_view LibelleBaisse = "Baisse du net";
// The heading of the list of the thresholds and the zones of a curve.
inline constexpr std::string_view IntertitreSeuils = "Seuils et zones";
// The target net's controls: its field is captioned LibelleNetVise, the
// choice of the net it aims at NomChoixNetVise, its command this.
inline constexpr std::string_view NomChoixNetVise = "Net à atteindre";
inline constexpr std::string_view CommandeChercherCible = "Chercher";

// The regular grid of the curve against the average gross, and its least
// upper end (1000.00).
inline constexpr int IntervallesCourbe = 200;
inline constexpr std::int64_t CentimesMinimumCourbe = 100'000;
// The most intervals between two ticks of an axis: the amounts, the years.
inline constexpr int IntervallesGraduation = 5;
inline constexpr int IntervallesGraduationAnnees = 7;

// The two curves of the view, in this order: the net pension and the net
// with the allowance. The second one is drawn only where it is written and
// the allowance adds to the net somewhere on the curve (otherwise it is the
// first one).
inline constexpr std::array<Champ, 2> SeriesEtSi = {Champ::NetM, Champ::NetMAF};
inline constexpr std::size_t NombreSeries = SeriesEtSi.size();

// The caption of a result field without its colon: "Mensuel Retraite Net".
std::string NomChamp(Champ champ);

// ---------------------------------------------------------------------------
// The inputs of a case

// The five inputs as texts that the view keeps (a TSaisie only looks at
// texts held elsewhere).
struct TTextesSaisie {
    std::string SMB5A, NBA, SF = "1", AllFam = "0", NbrEnf = "0";
    bool NBAChoisi = true;
    TSaisie saisie() const;
};

// ---------------------------------------------------------------------------
// A curve

struct TPointCourbe {
    std::int64_t valeur = 0; // cents of average gross, or years
    std::string entree;      // its text as the calculation read it
    // By series: the cents of the net as shown, when written, and its text.
    std::array<std::optional<std::int64_t>, NombreSeries> nets;
    std::array<std::string, NombreSeries> textes;
    // By series: the marginal rate of the segment from the point before to
    // this one, as TauxMarginal writes it; empty on the first point, on the
    // curve against the years and where a net is not written.
    std::array<std::string, NombreSeries> tauxMarginaux;
    // Where it stands, from 0 to 1: across from the axis's minimum, up from
    // the lowest net of the axis (where the net is written).
    double x = 0;
    std::array<double, NombreSeries> y{};
    bool seuil = false;   // the first cent of a rule's new branch
    bool courant = false; // the case itself
    bool cible = false;   // the average gross found for the target net
    // What the point says on hover or focus, one line a fact: the input,
    // the nets, the marginal rate, the marks, the rules changing there, the
    // fall of the net.
    std::string bulle;
};

struct TGraduation {
    double position = 0; // from 0 to 1 along the axis
    std::string texte;   // "20000", "2.50", "32"
};

struct TAxe {
    std::string libelle;
    std::int64_t min = 0, max = 1; // cents, or years
    std::vector<TGraduation> graduations;
};

// A zone of the curve where the net does not rise: flat, or falling.
struct TZoneCourbe {
    std::int64_t debut = 0, fin = 0; // cents (or years), both included
    double x0 = 0, x1 = 0;
    GenreZone genre = GenreZone::Plate;
    std::string texte; // "Net constant de 0.00 à 18750.00"
};

// The rules changing branch at one amount.
struct TSeuilCourbe {
    std::int64_t centimes = 0;
    std::string montant;
    double x = 0;
    // Each rule's kind and what holds from there on: "Sécurité sociale —
    // Retenue sécurité sociale de 2 % : le salaire principal dépasse
    // 15000.00."
    std::vector<std::string> libelles;
    std::string baisse; // the fall of the net there, as an amount, or empty
    // The whole of it on one line, for the list of the thresholds: the
    // amount, the rules, the fall.
    std::string texte;
};

struct TCourbe {
    Variable variable = Variable::Salaire;
    std::string titre;
    TAxe axeX, axeY;
    std::vector<TPointCourbe> points;        // by increasing value
    std::array<bool, NombreSeries> series{}; // the series drawn
    std::array<std::string, NombreSeries> nomsSeries;
    std::optional<std::size_t> courant; // the index of the case's point
    std::optional<std::size_t> cible;   // the index of the target's point
    std::size_t serieCible = 0;         // the series of the net aimed at
    std::vector<TZoneCourbe> zones;     // flat and falling, by value
    std::vector<TSeuilCourbe> seuils;   // within the range, by amount
    // The curve told in words, for screen readers.
    std::string description;
};

// The list under a curve, headed IntertitreSeuils: its zones and its
// thresholds, one a line, by the value where they start (a zone before a
// threshold at the same value).
std::vector<std::string> LignesSeuils(const TCourbe& courbe);

// The two curves of a case. A case the Calculate command refuses (no years
// chosen, a text refused) gives no curve, with the error box's text; a
// refused children count leaves the net with the allowance out of both.
struct TEtSi {
    std::string erreur;
    TCourbe salaire, annees;
};
TEtSi VueEtSi(const TSaisie& saisie);

// The curve against the average gross with a target net's answer on it: the
// range reaching past the average gross found, its point marked. Nothing
// marked when the target was refused.
TCourbe CourbeSalaire(const TSaisie& saisie, const TCible* cible = nullptr);
TCourbe CourbeAnnees(const TSaisie& saisie);

// The target net of the view: the answer of ChercherCible for the text typed
// and the net chosen, its sentence (PhraseCible), and the curve against the
// average gross with it marked. After a refusal, `erreur` is the error
// box's text, and there is no sentence and no curve.
struct TNetVise {
    std::string erreur;
    TCible cible;
    std::string phrase;
    TCourbe courbe;
};
TNetVise ChercherNetVise(const TSaisie& saisie, Champ net, std::string_view texte);

// ---------------------------------------------------------------------------
// Legend and colours

enum class ElementCourbe {
    NetM,           // the line of the net pension
    NetMAF,         // the line of the net with the allowance (dashed)
    Courant,        // the case: a ring on each line, a dotted upright
    Cible,          // the target found: a diamond
    Seuil,          // a threshold: a dashed upright
    ZonePlate,      // a shaded zone where the net is flat
    ZoneDescendante // a shaded zone where the net falls
};
inline constexpr std::size_t NombreElementsCourbe = 7;

struct TEntreeLegende {
    ElementCourbe element;
    std::string mots;
};
// The legend of a curve: the elements it draws, in the order of
// ElementCourbe.
std::vector<TEntreeLegende> LegendeCourbe(const TCourbe& courbe);

// The colour of each element of the curve as designed (on paper).
Couleur CouleurElement(ElementCourbe element);

// The colours a curve is drawn in on a background: its texts (ticks, axes'
// captions, legend) in the readable shade of the text colour; the axes, the
// lines and the marks in the nearest shades of their designed colours that
// stand out as graphics must (contraste::MinimumGraphique) from the
// background and from the zones' shades; the zones a light touch of their
// colour over the background. On paper, the designed colours.
struct CouleursCourbe {
    Couleur fond, texte, axe;
    std::array<Couleur, NombreElementsCourbe> elements; // by ElementCourbe
    Couleur element(ElementCourbe e) const { return elements[static_cast<std::size_t>(e)]; }
};
CouleursCourbe CouleursCourbeSur(Couleur fond, Couleur texte, double minimum);
CouleursCourbe CouleursCourbePapier();

} // namespace pension
