// The JavaScript interface of the engine and of the front model, for the web
// page. Every text, reader, calculation, error text and window rule comes
// from the C++ code the desktop program runs; the page only wires its
// controls to these functions.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Detail.h"
#include "Disposition.h"
#include "Erreurs.h"
#include "Lien.h"
#include "ReglesFenetre.h"
#include "VueEtSi.h"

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

// The inputs of a calculation as the page gives them.
struct Entrees {
    std::string salaire, annees, situation, allocation, enfants;
    bool anneesChoisies = true;
    int sf = -1, allFam = -1;
};

Entrees LireEntrees(const val& salaire, const val& annees, bool anneesChoisies, int sf,
                    int allocation, const val& enfants) {
    return {LireUtf8(salaire), LireUtf8(annees), std::to_string(sf), std::to_string(allocation),
            LireUtf8(enfants),  anneesChoisies,  sf,                 allocation};
}

pension::TAffichage Affichage(const Entrees& e) {
    pension::TSaisie saisie;
    saisie.SMB5A = e.salaire;
    saisie.NBA = e.annees;
    saisie.NBAChoisi = e.anneesChoisies;
    saisie.SF = e.situation;
    saisie.AllFam = e.allocation;
    saisie.NbrEnf = e.enfants;
    return pension::CalculerAffichage(saisie, /*detail=*/true);
}

// The text of a radio group's entry, as the sheet names the choice.
std::string Entree(std::string_view groupe, int index) {
    const auto entrees = pension::disposition::Nomme(groupe).entrees;
    return index >= 0 && static_cast<std::size_t>(index) < entrees.size()
               ? std::string(entrees[static_cast<std::size_t>(index)])
               : std::string();
}

// The Calculate command: the message, the texts written in writing order,
// the error box's text, and the explanation of each field written (the
// window's tooltips).
val Calculer(const val& salaire, const val& annees, bool anneesChoisies, int sf, int allocation,
             const val& enfants) {
    const pension::TAffichage a =
        Affichage(LireEntrees(salaire, annees, anneesChoisies, sf, allocation, enfants));
    val resultat = val::object();
    resultat.set("message",
                 Texte(a.anneesManquantes ? pension::MessageAnneesManquantes : std::string_view()));
    val textes = val::array();
    val explications = val::array();
    for (std::size_t i = 0; i < a.nbEcrits; ++i) {
        textes.call<void>("push", Texte(a.textes[i]));
        explications.call<void>(
            "push", Texte(a.calcul ? pension::ExplicationChamp(a.calcul->etapes,
                                                               static_cast<pension::Champ>(i))
                                   : std::string()));
    }
    resultat.set("textes", textes);
    resultat.set("explications", explications);
    resultat.set("erreur", Texte(a.erreur));
    return resultat;
}

const char* NomGenre(pension::GenreBarre g) {
    switch (g) {
    case pension::GenreBarre::Total:
        return "total";
    case pension::GenreBarre::Baisse:
        return "baisse";
    case pension::GenreBarre::Hausse:
        return "hausse";
    }
    return "";
}

val Hexa(pension::Couleur c) {
    char t[8];
    std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
    return val(std::string(t));
}

val Lignes(const std::vector<pension::LigneFiche>& lignes) {
    val tableau = val::array();
    for (const pension::LigneFiche& l : lignes) {
        val ligne = val::object();
        ligne.set("libelle", Texte(l.libelle));
        ligne.set("valeur", Texte(l.valeur));
        tableau.call<void>("push", ligne);
    }
    return tableau;
}

// The detail of a calculation, for the page's detail view: the sheet's rows,
// the explanation's steps and its text, the waterfall's bars (kind, levels,
// label, colour), scale, legend and description, and what copying puts on
// the clipboard (text and HTML table). Null when the inputs give no
// calculation.
val Detail(const val& salaire, const val& annees, bool anneesChoisies, int sf, int allocation,
           const val& enfants) {
    const Entrees e = LireEntrees(salaire, annees, anneesChoisies, sf, allocation, enfants);
    const pension::TAffichage a = Affichage(e);
    if (!a.calcul)
        return val::null();
    pension::TFiche fiche{{e.salaire, e.annees, Entree("SF", e.sf), Entree("AllFam", e.allFam),
                           e.enfants},
                          {},
                          a.calcul->etapes};
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        fiche.resultats[i] = a.textes[i];

    val d = val::object();
    d.set("donnees", Lignes(pension::LignesDonnees(fiche.donnees)));
    d.set("resultats", Lignes(pension::LignesResultats(fiche.resultats)));
    val etapes = val::array();
    for (const pension::TEtape& t : a.calcul->etapes) {
        val etape = val::object();
        etape.set("nom", Texte(t.nom));
        etape.set("montant", Texte(t.montant));
        etape.set("phrase", Texte(t.phrase));
        etapes.call<void>("push", etape);
    }
    d.set("etapes", etapes);
    d.set("explication", Texte(pension::TexteExplication(a.calcul->etapes)));

    const pension::CouleursCascade couleurs = pension::CouleursPapier();
    const std::vector<pension::Barre> barres = pension::BarresCascade(*a.calcul);
    val liste = val::array();
    for (const pension::Barre& b : barres) {
        val barre = val::object();
        barre.set("nom", Texte(b.nom));
        barre.set("genre", val(NomGenre(b.genre)));
        barre.set("debut", b.debut);
        barre.set("fin", b.fin);
        barre.set("etiquette", Texte(pension::EtiquetteBarre(b)));
        barre.set("couleur", Hexa(couleurs.barre(b.genre)));
        liste.call<void>("push", barre);
    }
    d.set("barres", liste);
    const pension::EtendueCascade etendue = pension::Etendue(barres);
    val echelle = val::object();
    echelle.set("bas", etendue.bas);
    echelle.set("haut", etendue.haut);
    d.set("etendue", echelle);
    val legende = val::array();
    for (const auto& [genre, mots] : pension::LegendeCascade) {
        val entree = val::object();
        entree.set("genre", val(NomGenre(genre)));
        entree.set("mots", Texte(mots));
        entree.set("couleur", Hexa(couleurs.barre(genre)));
        legende.call<void>("push", entree);
    }
    d.set("legende", legende);
    val teintes = val::object();
    teintes.set("fond", Hexa(couleurs.fond));
    teintes.set("texte", Hexa(couleurs.texte));
    teintes.set("axe", Hexa(couleurs.axe));
    teintes.set("liaison", Hexa(couleurs.liaison));
    d.set("couleurs", teintes);
    d.set("description", Texte(pension::DescriptionCascade(barres)));
    d.set("titreCascade", Texte(pension::TitreCascade));
    d.set("texte", Texte(pension::TexteFiche(fiche)));
    d.set("html", Texte(pension::HtmlFiche(fiche)));
    return d;
}

// ---------------------------------------------------------------- what if

pension::TTextesSaisie TextesSaisie(const Entrees& e) {
    return {e.salaire, e.annees, e.situation, e.allocation, e.enfants, e.anneesChoisies};
}

const char* NomElement(pension::ElementCourbe e) {
    switch (e) {
    case pension::ElementCourbe::NetM:
        return "netM";
    case pension::ElementCourbe::NetMAF:
        return "netMAF";
    case pension::ElementCourbe::Courant:
        return "courant";
    case pension::ElementCourbe::Cible:
        return "cible";
    case pension::ElementCourbe::Seuil:
        return "seuil";
    case pension::ElementCourbe::ZonePlate:
        return "zonePlate";
    case pension::ElementCourbe::ZoneDescendante:
        return "zoneDescendante";
    }
    return "";
}

val Axe(const pension::TAxe& a) {
    val axe = val::object();
    axe.set("libelle", Texte(a.libelle));
    val graduations = val::array();
    for (const pension::TGraduation& g : a.graduations) {
        val graduation = val::object();
        graduation.set("position", g.position);
        graduation.set("texte", Texte(g.texte));
        graduations.call<void>("push", graduation);
    }
    axe.set("graduations", graduations);
    return axe;
}

val Indice(const std::optional<std::size_t>& i) {
    return i ? val(static_cast<unsigned>(*i)) : val::null();
}

// A curve of the "Et si…" view as the page draws it: its axes, its points
// (places from 0 to 1, texts, marks, words), its series, zones, thresholds,
// the list under it, its legend and its description.
val Courbe(const pension::TCourbe& c) {
    val r = val::object();
    r.set("variable", val(c.variable == pension::Variable::Salaire ? "salaire" : "annees"));
    r.set("titre", Texte(c.titre));
    r.set("description", Texte(c.description));
    r.set("axeX", Axe(c.axeX));
    r.set("axeY", Axe(c.axeY));
    val points = val::array();
    for (const pension::TPointCourbe& p : c.points) {
        val point = val::object();
        point.set("entree", Texte(p.entree));
        point.set("x", p.x);
        val y = val::array(), textes = val::array(), taux = val::array();
        for (std::size_t s = 0; s < pension::NombreSeries; ++s) {
            y.call<void>("push", p.nets[s] ? val(p.y[s]) : val::null());
            textes.call<void>("push", Texte(p.textes[s]));
            taux.call<void>("push", Texte(p.tauxMarginaux[s]));
        }
        point.set("y", y);
        point.set("textes", textes);
        point.set("taux", taux);
        point.set("seuil", p.seuil);
        point.set("courant", p.courant);
        point.set("cible", p.cible);
        point.set("bulle", Texte(p.bulle));
        points.call<void>("push", point);
    }
    r.set("points", points);
    val series = val::array();
    for (std::size_t s = 0; s < pension::NombreSeries; ++s) {
        val serie = val::object();
        serie.set("nom", Texte(c.nomsSeries[s]));
        serie.set("dessinee", c.series[s]);
        serie.set("element", val(NomElement(s == 0 ? pension::ElementCourbe::NetM
                                                   : pension::ElementCourbe::NetMAF)));
        series.call<void>("push", serie);
    }
    r.set("series", series);
    r.set("courant", Indice(c.courant));
    r.set("cible", Indice(c.cible));
    r.set("serieCible", static_cast<unsigned>(c.serieCible));
    val zones = val::array();
    for (const pension::TZoneCourbe& z : c.zones) {
        val zone = val::object();
        zone.set("x0", z.x0);
        zone.set("x1", z.x1);
        zone.set("element", val(NomElement(z.genre == pension::GenreZone::Plate
                                               ? pension::ElementCourbe::ZonePlate
                                               : pension::ElementCourbe::ZoneDescendante)));
        zone.set("texte", Texte(z.texte));
        zones.call<void>("push", zone);
    }
    r.set("zones", zones);
    val seuils = val::array();
    for (const pension::TSeuilCourbe& s : c.seuils) {
        val seuil = val::object();
        seuil.set("x", s.x);
        seuil.set("montant", Texte(s.montant));
        seuil.set("texte", Texte(s.texte));
        seuils.call<void>("push", seuil);
    }
    r.set("seuils", seuils);
    r.set("lignes", Tableau(pension::LignesSeuils(c)));
    val legende = val::array();
    for (const pension::TEntreeLegende& e : pension::LegendeCourbe(c)) {
        val entree = val::object();
        entree.set("element", val(NomElement(e.element)));
        entree.set("mots", Texte(e.mots));
        legende.call<void>("push", entree);
    }
    r.set("legende", legende);
    return r;
}

// The "Et si…" view of a case, for the page's detail: its title, the
// switch between the curves, the two curves, the heading of their list, the
// target net's controls and the colours on paper (the page's detail is
// light). The refusal of the case instead, when it has no curve.
val EtSi(const val& salaire, const val& annees, bool anneesChoisies, int sf, int allocation,
         const val& enfants) {
    const pension::TTextesSaisie t =
        TextesSaisie(LireEntrees(salaire, annees, anneesChoisies, sf, allocation, enfants));
    const pension::TEtSi v = pension::VueEtSi(t.saisie());
    val r = val::object();
    r.set("titre", Texte(pension::TitreEtSi));
    r.set("erreur", Texte(v.erreur));
    val choix = val::object();
    choix.set("nom", Texte(pension::NomChoixCourbe));
    choix.set("salaire", Texte(pension::ChoixCourbeSalaire));
    choix.set("annees", Texte(pension::ChoixCourbeAnnees));
    r.set("choix", choix);
    if (v.erreur.empty()) {
        val courbes = val::object();
        courbes.set("salaire", Courbe(v.salaire));
        courbes.set("annees", Courbe(v.annees));
        r.set("courbes", courbes);
    } else {
        r.set("courbes", val::null());
    }
    r.set("intertitreSeuils", Texte(pension::IntertitreSeuils));
    val cible = val::object();
    cible.set("libelle", Texte(pension::LibelleNetVise));
    cible.set("nomChoix", Texte(pension::NomChoixNetVise));
    cible.set("commande", Texte(pension::CommandeChercherCible));
    val nets = val::array();
    for (const pension::Champ c : pension::SeriesEtSi)
        nets.call<void>("push", Texte(pension::NomChamp(c)));
    cible.set("nets", nets);
    r.set("netVise", cible);
    const pension::CouleursCourbe k = pension::CouleursCourbePapier();
    val couleurs = val::object();
    couleurs.set("fond", Hexa(k.fond));
    couleurs.set("texte", Hexa(k.texte));
    couleurs.set("axe", Hexa(k.axe));
    for (std::size_t e = 0; e < pension::NombreElementsCourbe; ++e)
        couleurs.set(NomElement(static_cast<pension::ElementCourbe>(e)), Hexa(k.elements[e]));
    r.set("couleurs", couleurs);
    return r;
}

// The target net typed, for the net of that rank in the view's choice (0
// the net pension, 1 the net with the allowance): the error box's text, or
// the model's sentence and the curve against the average gross with it.
val NetVise(const val& salaire, const val& annees, bool anneesChoisies, int sf, int allocation,
            const val& enfants, int net, const val& texte) {
    const pension::TTextesSaisie t =
        TextesSaisie(LireEntrees(salaire, annees, anneesChoisies, sf, allocation, enfants));
    const pension::TNetVise n = pension::ChercherNetVise(
        t.saisie(), net == 1 ? pension::Champ::NetMAF : pension::Champ::NetM, LireUtf8(texte));
    val r = val::object();
    r.set("erreur", Texte(n.erreur));
    r.set("phrase", Texte(n.phrase));
    r.set("courbe", n.erreur.empty() ? Courbe(n.courbe) : val::null());
    return r;
}

// What the page says once a command has put something on the clipboard, or
// could not.
val Messages() {
    val m = val::object();
    m.set("ficheCopiee", Texte(pension::MessageFicheCopiee));
    m.set("lienCopie", Texte(pension::MessageLienCopie));
    m.set("copieImpossible", Texte(pension::MessageCopieImpossible));
    m.set("titreFeuille", Texte(pension::TitreFeuille()));
    m.set("raccourciDetail", Texte(std::string(1, pension::RaccourciDetail)));
    return m;
}

val DateEnFrancais(int annee, int mois, int jour) {
    return Texte(pension::DateEnFrancais(annee, mois, jour));
}

val EtatComboJs(const pension::EtatCombo& e) {
    val r = val::object();
    r.set("texte", Texte(e.texte));
    r.set("selDebut", static_cast<unsigned>(e.selDebut));
    r.set("selFin", static_cast<unsigned>(e.selFin));
    r.set("index", e.index);
    return r;
}

// The parameters of a case's link, with the input each gives and its
// meaning.
val ParametresLien() {
    val tableau = val::array();
    for (const pension::ParametreLien& p : pension::ParametresLien) {
        val parametre = val::object();
        parametre.set("nom", Texte(p.nom));
        parametre.set("entree", Texte(pension::NomEntree(p.entree)));
        parametre.set("sens", Texte(p.sens));
        tableau.call<void>("push", parametre);
    }
    return tableau;
}

val EcrireLien(const val& salaire, const val& annees, int sf, int allocation, const val& enfants) {
    return Texte(pension::EcrireLien({LireUtf8(salaire), LireUtf8(annees), sf, allocation,
                                      LireUtf8(enfants)}));
}

// The window as the address's link leaves it: each control's new state
// (null where it stays as it starts), the box of the first value refused and
// whether the window then calculates.
val AppliquerLien(const val& fragment) {
    const pension::EtatLien e = pension::AppliquerLien(LireUtf8(fragment));
    val r = val::object();
    r.set("present", e.present);
    r.set("salaire", e.salaire ? Texte(*e.salaire) : val::null());
    r.set("annees", e.annees ? EtatComboJs(*e.annees) : val::null());
    r.set("situation", e.situation ? val(*e.situation) : val::null());
    r.set("allocation", e.allocation ? val(*e.allocation) : val::null());
    r.set("enfants", e.enfants ? EtatComboJs(*e.enfants) : val::null());
    r.set("erreur", Texte(e.erreur));
    r.set("calculer", e.calculer());
    return r;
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
    emscripten::function("detail", &Detail);
    emscripten::function("etSi", &EtSi);
    emscripten::function("netVise", &NetVise);
    emscripten::function("messages", &Messages);
    emscripten::function("dateEnFrancais", &DateEnFrancais);
    emscripten::function("parametresLien", &ParametresLien);
    emscripten::function("ecrireLien", &EcrireLien);
    emscripten::function("appliquerLien", &AppliquerLien);
}
