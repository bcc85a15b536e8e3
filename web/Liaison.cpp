// The JavaScript interface of the engine and of the front model, for the web
// page. Every text, reader, calculation, error text and window rule comes
// from the C++ code the desktop program runs; the page only wires its
// controls to these functions.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "Affichage.h"
#include "Erreurs.h"
#include "ReglesFenetre.h"

using emscripten::val;

namespace {

// JavaScript strings cross as UTF-8; the window's texts and positions are
// UTF-16, as in the page's controls.
std::u16string U16(const std::string& s) {
    return pension::EnUtf16(s);
}

std::string U8(std::u16string_view s) {
    return pension::EnUtf8(s);
}

template <typename Textes> val Tableau(const Textes& textes) {
    val tableau = val::array();
    for (const auto& t : textes)
        tableau.call<void>("push", std::string(t));
    return tableau;
}

val TableauU16(const std::vector<std::u16string>& textes) {
    val tableau = val::array();
    for (const auto& t : textes)
        tableau.call<void>("push", U8(t));
    return tableau;
}

std::string TitreApplication() {
    return std::string(pension::TitreApplication);
}
std::string TitreFenetre() {
    return std::string(pension::TitreFenetre);
}
val ListeAnnees() {
    return TableauU16(pension::ListeAnnees());
}
val ListeEnfants() {
    return TableauU16(pension::ListeEnfants());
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
std::string TexteDefil() {
    return U8(pension::TexteDefil);
}
std::string TourBandeau(const std::string& legende) {
    return U8(pension::TourBandeau(U16(legende)));
}
bool CaractereAccepte(const std::string& caractere) {
    const std::u16string c = U16(caractere);
    return c.size() == 1 && pension::CaractereAccepte(c[0]);
}
bool TexteAccepte(const std::string& texte) {
    return pension::TexteAccepte(U16(texte));
}

val RegleSortie(const std::string& texte) {
    const pension::ResultatSortie r = pension::RegleSortie(texte);
    val resultat = val::object();
    resultat.set("texte", r.accepte ? r.texte : texte);
    resultat.set("erreur", r.erreur);
    return resultat;
}

val QuitterControle(const std::string& quitte, const std::string& salaire, int selDebut,
                    int selFin, bool parAppui) {
    const auto position = [](int p) { return p < 0 ? std::size_t{0} : static_cast<std::size_t>(p); };
    const pension::Sortie s = pension::QuitterControle(quitte, U16(salaire), position(selDebut),
                                                       position(selFin), parAppui);
    val resultat = val::object();
    resultat.set("regle", s.regle);
    resultat.set("accepte", s.accepte);
    resultat.set("texte", s.accepte ? U8(s.texte) : salaire);
    resultat.set("toutSelectionner", s.toutSelectionner);
    resultat.set("erreur", s.erreur);
    resultat.set("avalerAppui", s.avalerAppui);
    return resultat;
}

int PeriodeBandeau() {
    return pension::PeriodeBandeau;
}

val RegleAllocation(int index) {
    const pension::EtatEnfants e = pension::RegleAllocation(index);
    val resultat = val::object();
    resultat.set("change", e.change);
    resultat.set("actif", e.actif);
    resultat.set("remettre", e.remettre);
    resultat.set("texte", U8(e.texte));
    return resultat;
}

val Completer(val liste, const std::string& texte, int selDebut, int selFin,
              const std::string& caractere) {
    std::vector<std::u16string> entrees;
    const auto n = liste["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i)
        entrees.push_back(U16(liste[i].as<std::string>()));
    const auto position = [](int p) { return p < 0 ? std::size_t{0} : static_cast<std::size_t>(p); };
    const pension::EtatCombo e =
        pension::Completer(entrees, U16(texte), position(selDebut), position(selFin), U16(caractere));
    val resultat = val::object();
    resultat.set("texte", U8(e.texte));
    resultat.set("selDebut", static_cast<unsigned>(e.selDebut));
    resultat.set("selFin", static_cast<unsigned>(e.selFin));
    resultat.set("index", e.index);
    return resultat;
}

val Calculer(const std::string& salaire, const std::string& annees, bool anneesChoisies, int sf,
             int allocation, const std::string& enfants) {
    const std::string situation = std::to_string(sf);
    const std::string allFam = std::to_string(allocation);
    pension::TSaisie saisie;
    saisie.SMB5A = salaire;
    saisie.NBA = annees;
    saisie.NBAChoisi = anneesChoisies;
    saisie.SF = situation;
    saisie.AllFam = allFam;
    saisie.NbrEnf = enfants;
    const pension::TAffichage a = pension::CalculerAffichage(saisie);

    val resultat = val::object();
    resultat.set("message",
                 a.anneesManquantes ? std::string(pension::MessageAnneesManquantes) : std::string());
    val textes = val::array();
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        textes.call<void>("push", a.textes[i]);
    resultat.set("textes", textes);
    resultat.set("erreur", a.erreur);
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
    emscripten::function("regleAllocation", &RegleAllocation);
    emscripten::function("completer", &Completer);
    emscripten::function("calculer", &Calculer);
}
