// The JavaScript interface of the engine and of the front model, for the web
// page. Every text, reader, calculation, error text and window rule comes
// from the C++ code the desktop program runs; the page only wires its
// controls to these functions.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Erreurs.h"
#include "ReglesFenetre.h"

using emscripten::val;

namespace {

using Position = std::size_t;

// Texts cross as JavaScript's UTF-16 code units, one for one, both ways: no
// decoder pairs a lone surrogate with its neighbour, drops a byte-order mark
// or stops at a NUL. In the engine a lone surrogate is U+FFFD, one for each
// unit (EnUtf8), so that positions keep counting the page's units. A text
// longer than a field holds is cut to it before it enters the module, so
// that no text, however long, takes the module's memory.
std::u16string Lire(const val& v) {
    val texte = v.isString() ? v : val::global("String")(v);
    if (texte["length"].as<double>() > static_cast<double>(pension::LongueurMaximaleTexte))
        texte =
            texte.call<val>("substring", 0, static_cast<unsigned>(pension::LongueurMaximaleTexte));
    return texte.as<std::u16string>();
}

std::string LireUtf8(const val& v) {
    return pension::EnUtf8(Lire(v));
}

val Texte(std::u16string_view s) {
    // String.fromCharCode on the units, a block at a time.
    constexpr std::size_t Bloc = 8192;
    const val depuisUnites = val::global("String")["fromCharCode"];
    val morceaux = val::array();
    for (std::size_t i = 0; i < s.size(); i += Bloc) {
        const std::size_t n = std::min(Bloc, s.size() - i);
        const auto* unites = reinterpret_cast<const std::uint16_t*>(s.data() + i);
        morceaux.call<void>("push",
                            depuisUnites.call<val>("apply", val::null(),
                                                   val(emscripten::typed_memory_view(n, unites))));
    }
    return morceaux.call<val>("join", std::string());
}

val Texte(std::string_view utf8) {
    return Texte(pension::EnUtf16(utf8));
}

template <typename Textes> val Tableau(const Textes& textes) {
    val tableau = val::array();
    for (const auto& t : textes)
        tableau.call<void>("push", Texte(t));
    return tableau;
}

Position EnPosition(int p) {
    return p < 0 ? Position{0} : static_cast<Position>(p);
}

val TitreApplication() {
    return Texte(pension::TitreApplication);
}
val TitreFenetre() {
    return Texte(pension::TitreFenetre);
}
val ListeAnnees() {
    return Tableau(pension::ListeAnnees());
}
val ListeEnfants() {
    return Tableau(pension::ListeEnfants());
}
val NomsChamps() {
    return Tableau(pension::NomsChamps);
}
val LibellesChamps() {
    return Tableau(pension::LibellesChamps);
}
val TextesEffaces() {
    return Tableau(pension::TextesEffaces);
}
val TexteDefil() {
    return Texte(pension::TexteDefil);
}
val TourBandeau(const val& legende) {
    return Texte(pension::TourBandeau(Lire(legende)));
}
bool CaractereAccepte(const val& caractere) {
    const std::u16string c = Lire(caractere);
    return c.size() == 1 && pension::CaractereAccepte(c[0]);
}
bool TexteAccepte(const val& texte) {
    return pension::TexteAccepte(Lire(texte));
}

// A text refused stays as the page holds it.
val RegleSortie(const val& texte) {
    const pension::ResultatSortie r = pension::RegleSortie(LireUtf8(texte));
    val resultat = val::object();
    resultat.set("texte", r.accepte ? Texte(r.texte) : texte);
    resultat.set("erreur", Texte(r.erreur));
    return resultat;
}

val QuitterControle(const val& quitte, const val& salaire, int selDebut, int selFin,
                    bool parAppui) {
    const pension::Sortie s = pension::QuitterControle(
        LireUtf8(quitte), Lire(salaire), EnPosition(selDebut), EnPosition(selFin), parAppui);
    val resultat = val::object();
    resultat.set("regle", s.regle);
    resultat.set("accepte", s.accepte);
    resultat.set("texte", s.accepte ? Texte(s.texte) : salaire);
    resultat.set("toutSelectionner", s.toutSelectionner);
    resultat.set("erreur", Texte(s.erreur));
    resultat.set("avalerAppui", s.avalerAppui);
    return resultat;
}

int PeriodeBandeau() {
    return pension::PeriodeBandeau;
}

unsigned LongueurMaximaleTexte() {
    return static_cast<unsigned>(pension::LongueurMaximaleTexte);
}

val RegleAllocation(int index) {
    const pension::EtatEnfants e = pension::RegleAllocation(index);
    val resultat = val::object();
    resultat.set("change", e.change);
    resultat.set("actif", e.actif);
    resultat.set("remettre", e.remettre);
    resultat.set("texte", Texte(e.texte));
    return resultat;
}

val Completer(const val& liste, const val& texte, int selDebut, int selFin, const val& caractere) {
    std::vector<std::u16string> entrees;
    const auto n = liste["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i)
        entrees.push_back(Lire(liste[i]));
    const pension::EtatCombo e = pension::Completer(entrees, Lire(texte), EnPosition(selDebut),
                                                    EnPosition(selFin), Lire(caractere));
    val resultat = val::object();
    resultat.set("texte", Texte(e.texte));
    resultat.set("selDebut", static_cast<unsigned>(e.selDebut));
    resultat.set("selFin", static_cast<unsigned>(e.selFin));
    resultat.set("index", e.index);
    return resultat;
}

val Calculer(const val& salaire, const val& annees, bool anneesChoisies, int sf, int allocation,
             const val& enfants) {
    const std::string texteSalaire = LireUtf8(salaire);
    const std::string texteAnnees = LireUtf8(annees);
    const std::string texteEnfants = LireUtf8(enfants);
    const std::string situation = std::to_string(sf);
    const std::string allFam = std::to_string(allocation);
    pension::TSaisie saisie;
    saisie.SMB5A = texteSalaire;
    saisie.NBA = texteAnnees;
    saisie.NBAChoisi = anneesChoisies;
    saisie.SF = situation;
    saisie.AllFam = allFam;
    saisie.NbrEnf = texteEnfants;
    const pension::TAffichage a = pension::CalculerAffichage(saisie);

    val resultat = val::object();
    resultat.set("message",
                 Texte(a.anneesManquantes ? pension::MessageAnneesManquantes : std::string_view()));
    val textes = val::array();
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        textes.call<void>("push", Texte(a.textes[i]));
    resultat.set("textes", textes);
    resultat.set("erreur", Texte(a.erreur));
    return resultat;
}

} // namespace

EMSCRIPTEN_BINDINGS(calcul_pension) {
    emscripten::function("titreApplication", &TitreApplication);
    emscripten::function("titreFenetre", &TitreFenetre);
    emscripten::function("listeAnnees", &ListeAnnees);
    emscripten::function("listeEnfants", &ListeEnfants);
    emscripten::function("nomsChamps", &NomsChamps);
    emscripten::function("libellesChamps", &LibellesChamps);
    emscripten::function("textesEffaces", &TextesEffaces);
    emscripten::function("texteDefil", &TexteDefil);
    emscripten::function("tourBandeau", &TourBandeau);
    emscripten::function("caractereAccepte", &CaractereAccepte);
    emscripten::function("texteAccepte", &TexteAccepte);
    emscripten::function("regleSortie", &RegleSortie);
    emscripten::function("quitterControle", &QuitterControle);
    emscripten::function("periodeBandeau", &PeriodeBandeau);
    emscripten::function("longueurMaximaleTexte", &LongueurMaximaleTexte);
    emscripten::function("regleAllocation", &RegleAllocation);
    emscripten::function("completer", &Completer);
    emscripten::function("calculer", &Calculer);
}
