/*
 * Turns the options read from the command line into the inputs of a computation and of a sweep.
 * SaisieDe copies the options into a TSaisie, with its codes checked and negative values refused.
 * LireBareme works out which sweep the options ask for and checks that they fit together, reads
 * the bounds and step through Nombre, then checks them with RefusBalayage and the first point with
 * RefusNegatif. Each misuse comes back as a French message in the string alternative of the
 * result.
 */
#include "DemandesEtSi.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "Erreurs.h"
#include "Indices.h"
#include "Json.h"
#include "Lecture.h"

namespace pension {

namespace {

// An option counts as given when it appears among the values read, whatever its value.
bool Donnee(const TDemande& d, std::string_view nom) {
    return d.valeurs.find(nom) != d.valeurs.end();
}

// The value of an option as a number of the sweep, or the misuse: the
// option's name and the reader's message.
template <class Lire>
std::variant<std::int64_t, std::string> Nombre(const TDemande& d, std::string_view nom,
                                               Lire&& lire) {
    // Only the reader's Exception becomes a message, prefixed with the option's name; any other
    // exception propagates.
    try {
        return static_cast<std::int64_t>(lire(d.valeur(nom)));
    } catch (const Exception& e) {
        return std::string(nom) + " : " + e.message();
    }
}

// The options of each sweep: its two bounds, and the fixed input it takes.
struct TGenreBareme {
    std::string_view de, a, fixe;
};
constexpr TGenreBareme BaremeSalaire{"--salaire-de", "--salaire-a", "--annees"};
constexpr TGenreBareme BaremeAnnees{"--annees-de", "--annees-a", "--salaire"};

} // namespace

TSaisie SaisieDe(const TDemande& d) {
    TSaisie s;
    s.SMB5A = d.valeur("--salaire");
    s.NBA = d.valeur("--annees");
    s.SF = d.valeur("--situation");
    s.AllFam = d.valeur("--allocation");
    s.NbrEnf = d.valeur("--enfants");
    s.separateur = d.valeur(OptionDecimale) == DecimaleVirgule ? ',' : '.';
    s.codesVerifies = true;
    s.negatifsRefuses = true;
    return s;
}

std::optional<std::string> RefusNegatif(const TSaisie& saisie) {
    const TAffichage a = CalculerAffichage(saisie);
    if (!a.valeurNegative)
        return std::nullopt;
    return std::string(*OptionDe(a.entreeRefusee)) + " : " + a.erreur;
}

std::string MessageRefus(const TAffichage& a, std::string_view SMB5A, char separateur) {
    std::string message;
    if (const auto option = OptionDe(a.entreeRefusee)) {
        message = *option;
        message += " : ";
    }
    message += a.erreur;
    // When the average gross is refused, the message goes on with the text that IndicesMontant
    // builds from the raw SMB5A.
    if (a.entreeRefusee == Entree::SMB5A)
        message += IndicesMontant(SMB5A, separateur, true).texte;
    return message;
}

std::variant<TDemandeBareme, std::string> LireBareme(const TDemande& d) {
    // Either bound selects a kind of sweep, so asking for both kinds or neither is a misuse
    // reported before anything is parsed.
    const bool salaire = Donnee(d, BaremeSalaire.de) || Donnee(d, BaremeSalaire.a);
    const bool annees = Donnee(d, BaremeAnnees.de) || Donnee(d, BaremeAnnees.a);
    if (salaire && annees)
        return std::string("un barème fait varier le mensuel moyen (--salaire-de, --salaire-a) "
                           "ou le nombre d'années (--annees-de, --annees-a), pas les deux");
    if (!salaire && !annees)
        return std::string("indiquez --salaire-de et --salaire-a (avec --annees), ou "
                           "--annees-de et --annees-a (avec --salaire)");
    const TGenreBareme& g = salaire ? BaremeSalaire : BaremeAnnees;
    const TGenreBareme& autre = salaire ? BaremeAnnees : BaremeSalaire;
    // All three options of the chosen kind are required, and the message names the bound that was
    // given. For example, with --salaire-a alone, --salaire-de is reported first as missing with
    // --salaire-a.
    for (const std::string_view nom : {g.de, g.a, g.fixe}) {
        if (!Donnee(d, nom))
            return "l'option " + std::string(nom) + " est obligatoire avec " +
                   std::string(Donnee(d, g.de) ? g.de : g.a);
    }
    // The input swept is not given: --salaire with a sweep of the average
    // gross, --annees with one of the years.
    if (Donnee(d, autre.fixe))
        return "l'option " + std::string(autre.fixe) + " ne va pas avec " + std::string(g.de) +
               " : c'est l'entrée que le barème fait varier";
    const bool seuils = d.drapeau("--seuils");
    if (seuils && !salaire)
        return std::string("--seuils va avec un barème du mensuel moyen (--salaire-de)");
    if (salaire && !seuils && !Donnee(d, "--pas"))
        return "l'option --pas est obligatoire avec " + std::string(g.de);

    TDemandeBareme r;
    r.seuils = seuils;
    r.json = d.valeur("--format") == "json";
    TDemandeBalayage& b = r.balayage;
    b.saisie = SaisieDe(d);
    b.variable = salaire ? Variable::Salaire : Variable::Annees;
    const char separateur = b.saisie.separateur;
    const auto centimes = [separateur](std::string_view t) { return LireCentimes(t, separateur); };
    const auto entier = [](std::string_view t) { return LireEntier(t); };
    std::array<std::int64_t*, 3> valeurs = {&b.de, &b.a, &b.pas};
    const std::array<std::string_view, 3> noms = {g.de, g.a, "--pas"};
    for (std::size_t i = 0; i < noms.size(); ++i) {
        if (!Donnee(d, noms[i]))
            continue; // the step of the years, 1 unless given; none for the thresholds
        // A sweep of the salary reads its bounds and step as cents, using the decimal separator
        // set by --decimale; a sweep of the years reads plain integers.
        auto n = salaire ? Nombre(d, noms[i], centimes) : Nombre(d, noms[i], entier);
        if (auto* refus = std::get_if<std::string>(&n))
            return std::move(*refus);
        *valeurs[i] = std::get<std::int64_t>(n);
    }
    // With thresholds, the step defaults to 1. The bounds are checked on a copy whose step spans
    // the whole range: de 100000 and a 250000 give a step of 150000, and a ≤ de gives a step of 1.
    if (seuils) {
        if (!Donnee(d, "--pas"))
            b.pas = 1;
        // The thresholds list reads the bounds alone.
        TDemandeBalayage bornes = b;
        bornes.pas = std::max<std::int64_t>(b.a - b.de, 1);
        if (auto refus = RefusBalayage(bornes))
            return std::move(*refus);
    } else if (auto refus = RefusBalayage(b)) {
        return std::move(*refus);
    }
    // The fixed inputs, with the first point.
    TSaisie premier = b.saisie;
    // The swept input is set to the lower bound, written back as text, so that RefusNegatif runs
    // the full computation on the first point. For example, a sweep of the years from 5 sets NBA
    // to "5".
    const std::string texte = salaire ? TexteCentimes(b.de, separateur) : std::to_string(b.de);
    (salaire ? premier.SMB5A : premier.NBA) = texte;
    if (auto refus = RefusNegatif(premier))
        return std::move(*refus);
    return r;
}

} // namespace pension
