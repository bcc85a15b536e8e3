// The "Et si…" view's curves: every point is the calculation of its case,
// every threshold of the range is a point with the cent below it, the case
// and the target found are marked, the zones are those of the analysis, and
// the colours stand out on any background.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Affichage.h"
#include "Contraste.h"
#include "Erreurs.h"
#include "EtSi.h"
#include "VueEtSi.h"

namespace pension {
namespace {

struct CasVue {
    const char* nom;
    TTextesSaisie textes;
};

void PrintTo(const CasVue& c, std::ostream* os) {
    *os << c.nom;
}

const std::vector<CasVue> Cas = {
    {"conjoint_deux_enfants", {"40000.00", "32", "1", "1", "2"}},
    {"plancher_et_revalorisation", {"20000.00", "20", "0", "0", "0"}},
    {"taux_plafonne_six_enfants", {"60000.00", "40", "2", "1", "6"}},
    {"cinq_annees_sans_salaire", {"0.00", "5", "3", "0", "0"}},
    {"enfants_refuses", {"30000.00", "25", "4", "1", "abc"}},
    {"hors_du_centime", {"40000.005", "32", "1", "0", "0"}},
    {"au_bout_du_domaine", {"900000000.00", "38", "0", "1", "3"}},
};

class VuesEtSi : public ::testing::TestWithParam<CasVue> {};

// The nets of a point against the Calculate command on the point's own text.
void VerifierCalcul(const TPointCourbe& p, const TTextesSaisie& t, Variable variable) {
    TTextesSaisie u = t;
    (variable == Variable::Salaire ? u.SMB5A : u.NBA) = p.entree;
    const TAffichage a = CalculerAffichage(u.saisie());
    for (std::size_t s = 0; s < NombreSeries; ++s) {
        const Champ c = SeriesEtSi[s];
        ASSERT_EQ(p.nets[s].has_value(), a.ecrit(c)) << p.entree;
        if (a.ecrit(c)) {
            EXPECT_EQ(p.textes[s], a.texte(c)) << p.entree;
            EXPECT_EQ(p.nets[s], CentimesDuMontant(a.texte(c))) << p.entree;
        }
    }
}

void VerifierPlaces(const TCourbe& c) {
    ASSERT_LT(c.axeX.min, c.axeX.max);
    ASSERT_LT(c.axeY.min, c.axeY.max);
    const auto fraction = [](std::int64_t v, const TAxe& axe) {
        return static_cast<double>(v - axe.min) / static_cast<double>(axe.max - axe.min);
    };
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const TPointCourbe& p = c.points[i];
        if (i > 0) {
            EXPECT_LT(c.points[i - 1].valeur, p.valeur);
        }
        EXPECT_DOUBLE_EQ(p.x, fraction(p.valeur, c.axeX));
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1);
        for (std::size_t s = 0; s < NombreSeries; ++s) {
            if (!p.nets[s])
                continue;
            EXPECT_DOUBLE_EQ(p.y[s], fraction(*p.nets[s], c.axeY));
            EXPECT_GE(p.y[s], 0) << p.entree;
            EXPECT_LE(p.y[s], 1) << p.entree;
            // The marginal rate of the segment that ends here, from the nets
            // as shown.
            const std::string attendu =
                c.variable == Variable::Salaire && i > 0 && c.points[i - 1].nets[s]
                    ? TauxMarginal(c.points[i - 1].valeur, p.valeur, *c.points[i - 1].nets[s],
                                   *p.nets[s])
                    : std::string();
            EXPECT_EQ(p.tauxMarginaux[s], attendu) << p.entree;
            if (!c.series[s])
                continue;
            if (!attendu.empty()) {
                EXPECT_NE(p.bulle.find(attendu), std::string::npos) << p.bulle;
            }
            EXPECT_NE(p.bulle.find(NomChamp(SeriesEtSi[s]) + " : " + p.textes[s]),
                      std::string::npos)
                << p.bulle;
        }
    }
    // Ticks in order within the axis, the ends of the nets' axis on ticks.
    for (const TAxe* axe : {&c.axeX, &c.axeY}) {
        ASSERT_GE(axe->graduations.size(), 2u);
        for (std::size_t i = 1; i < axe->graduations.size(); ++i) {
            EXPECT_LT(axe->graduations[i - 1].position, axe->graduations[i].position);
        }
        EXPECT_GE(axe->graduations.front().position, 0);
        EXPECT_DOUBLE_EQ(axe->graduations.back().position, 1);
    }
    EXPECT_DOUBLE_EQ(c.axeY.graduations.front().position, 0);
}

TEST_P(VuesEtSi, ChaquePointEstLeCalculDeSonCas) {
    const TTextesSaisie& t = GetParam().textes;
    const TEtSi v = VueEtSi(t.saisie());
    ASSERT_EQ(v.erreur, "");
    for (const TCourbe* c : {&v.salaire, &v.annees}) {
        SCOPED_TRACE(c->titre);
        ASSERT_FALSE(c->points.empty());
        for (const TPointCourbe& p : c->points)
            VerifierCalcul(p, t, c->variable);
        VerifierPlaces(*c);
        EXPECT_EQ(c->nomsSeries[0], "Mensuel Retraite Net");
        EXPECT_EQ(c->nomsSeries[1], "Mensuel Retraite Net + Alloc. Fam.");
        EXPECT_FALSE(c->cible.has_value());
    }
    // The years of the window's list, one point each.
    ASSERT_EQ(v.annees.points.size(), 36u);
    EXPECT_EQ(v.annees.points.front().entree, "5");
    EXPECT_EQ(v.annees.points.back().entree, "40");
    // The grid and the marks: at least the grid's points, from 0.00 to the
    // axis's end.
    EXPECT_GE(v.salaire.points.size(), static_cast<std::size_t>(IntervallesCourbe + 1));
    EXPECT_EQ(v.salaire.points.front().valeur, 0);
    EXPECT_EQ(v.salaire.points.back().valeur, v.salaire.axeX.max);
    // The net with the allowance is drawn where the allowance adds to the
    // net: not when it is not claimed, nor when the children count is
    // refused.
    for (const TCourbe* c : {&v.salaire, &v.annees}) {
        const bool ajoute =
            std::any_of(c->points.begin(), c->points.end(),
                        [](const TPointCourbe& p) { return p.nets[1] && p.nets[1] != p.nets[0]; });
        EXPECT_EQ(c->series[1], ajoute);
        EXPECT_EQ(c->series[1], t.AllFam == "1" && t.NbrEnf != "abc" && t.NbrEnf != "0");
        EXPECT_TRUE(c->series[0]);
    }
}

TEST_P(VuesEtSi, ChaqueSeuilDeLaPlageEstUnPointAvecLeCentimeDessous) {
    const TTextesSaisie& t = GetParam().textes;
    const TCourbe c = CourbeSalaire(t.saisie());
    const TAnalyse a = AnalyserSalaire(t.saisie());
    std::set<std::int64_t> seuils;
    for (const TSeuil& s : a.seuils)
        if (s.centimes > 0 && s.centimes <= c.axeX.max)
            seuils.insert(s.centimes);
    ASSERT_EQ(c.seuils.size(), seuils.size());
    for (const TSeuilCourbe& s : c.seuils) {
        EXPECT_EQ(seuils.count(s.centimes), 1u) << s.montant;
        EXPECT_DOUBLE_EQ(s.x, static_cast<double>(s.centimes) / static_cast<double>(c.axeX.max));
        // Each rule that changes branch there, with its caption.
        std::size_t regles = 0;
        for (const TSeuil& r : a.seuils) {
            if (r.centimes != s.centimes)
                continue;
            ++regles;
            EXPECT_NE(s.texte.find(r.libelle), std::string::npos) << s.texte;
        }
        EXPECT_EQ(s.libelles.size(), regles);
        EXPECT_EQ(s.texte.rfind(s.montant + " : ", 0), 0u) << s.texte;
    }
    // The threshold and the cent below it stand side by side: the break of
    // the curve lies exactly between them, on no segment of the grid.
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const TPointCourbe& p = c.points[i];
        EXPECT_EQ(p.seuil, seuils.count(p.valeur) == 1) << p.entree;
        if (!p.seuil)
            continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(c.points[i - 1].valeur, p.valeur - 1) << p.entree;
        EXPECT_NE(p.bulle.find("\nSeuil : "), std::string::npos) << p.bulle;
    }
    // A fall of the net is told at its threshold.
    for (const TChute& ch : a.chutes) {
        if (ch.centimes > c.axeX.max)
            continue;
        const auto p = std::find_if(c.points.begin(), c.points.end(),
                                    [&](const TPointCourbe& q) { return q.valeur == ch.centimes; });
        ASSERT_NE(p, c.points.end());
        EXPECT_NE(p->bulle.find("Baisse du net : " + ch.texteBaisse), std::string::npos)
            << p->bulle;
        EXPECT_LT(*p->nets[0], *(p - 1)->nets[0]);
    }
}

// The zones of the curve are those of the analysis where the net is flat or
// falls, clipped to the range, those that follow each other without a fall
// taken as one: every cent of the range is in a zone of the curve exactly
// when it is in such a zone of the analysis, of the same kind.
TEST_P(VuesEtSi, LesZonesSontCellesDeLAnalyse) {
    const TTextesSaisie& t = GetParam().textes;
    const TCourbe c = CourbeSalaire(t.saisie());
    const TAnalyse a = AnalyserSalaire(t.saisie());
    const auto genreCourbe = [&](std::int64_t x) -> std::optional<GenreZone> {
        for (const TZoneCourbe& z : c.zones)
            if (x >= z.debut && x <= z.fin)
                return z.genre;
        return std::nullopt;
    };
    const auto genreAnalyse = [&](std::int64_t x) -> std::optional<GenreZone> {
        for (const TZone& z : a.zones)
            if (x >= z.debut && x <= z.fin)
                return z.genre == GenreZone::Montante ? std::nullopt : std::optional(z.genre);
        return std::nullopt;
    };
    std::set<std::int64_t> essais;
    for (const TZone& z : a.zones)
        for (const std::int64_t x : {z.debut - 1, z.debut, z.debut + 1, z.fin - 1, z.fin, z.fin + 1,
                                     z.debut + (z.fin - z.debut) / 2})
            if (x >= 0 && x <= c.axeX.max)
                essais.insert(x);
    for (const TZoneCourbe& z : c.zones) {
        EXPECT_LE(z.debut, z.fin);
        EXPECT_LE(z.fin, c.axeX.max);
        EXPECT_NE(z.genre, GenreZone::Montante);
        EXPECT_EQ(z.texte, std::string(NomGenreZone(z.genre)) + " de " + TexteCentimes(z.debut) +
                               " à " + TexteCentimes(z.fin));
        EXPECT_DOUBLE_EQ(z.x0, static_cast<double>(z.debut) / static_cast<double>(c.axeX.max));
        EXPECT_DOUBLE_EQ(z.x1, static_cast<double>(z.fin) / static_cast<double>(c.axeX.max));
    }
    for (std::size_t i = 1; i < c.zones.size(); ++i) {
        EXPECT_GT(c.zones[i].debut, c.zones[i - 1].fin);
    }
    // No fall of the net within a zone.
    for (const TChute& ch : a.chutes)
        for (const TZoneCourbe& z : c.zones)
            EXPECT_FALSE(ch.centimes > z.debut && ch.centimes <= z.fin) << z.texte;
    for (const std::int64_t x : essais)
        EXPECT_EQ(genreCourbe(x), genreAnalyse(x)) << TexteCentimes(x);
}

// The case is marked where it is a cent of the domain: a point of the curve
// against the average gross and the point of its years.
TEST_P(VuesEtSi, LeCasEstMarque) {
    const TTextesSaisie& t = GetParam().textes;
    const TEtSi v = VueEtSi(t.saisie());
    const auto marques = [](const TCourbe& c) {
        return std::count_if(c.points.begin(), c.points.end(),
                             [](const TPointCourbe& p) { return p.courant; });
    };
    const TAffichage cas = CalculerAffichage(t.saisie());
    bool auCentime = true;
    try {
        LireCentimes(t.SMB5A);
    } catch (const Exception&) {
        auCentime = false;
    }
    ASSERT_EQ(v.salaire.courant.has_value(), auCentime);
    EXPECT_EQ(marques(v.salaire), auCentime ? 1 : 0);
    if (auCentime) {
        const TPointCourbe& p = v.salaire.points[*v.salaire.courant];
        EXPECT_TRUE(p.courant);
        EXPECT_EQ(p.valeur, LireCentimes(t.SMB5A));
        EXPECT_EQ(p.textes[0], cas.texte(Champ::NetM));
        EXPECT_NE(p.bulle.find("\nCe cas"), std::string::npos);
        // The range reaches twice the case at least.
        EXPECT_GE(v.salaire.axeX.max,
                  std::min(CentimesMaximum, std::max(CentimesMinimumCourbe, 2 * p.valeur)));
    } else {
        EXPECT_EQ(v.salaire.description.find("Ce cas"), std::string::npos);
    }
    ASSERT_TRUE(v.annees.courant.has_value());
    EXPECT_EQ(marques(v.annees), 1);
    EXPECT_EQ(v.annees.points[*v.annees.courant].entree, t.NBA);
    EXPECT_EQ(v.annees.points[*v.annees.courant].textes[0], cas.texte(Champ::NetM));
}

INSTANTIATE_TEST_SUITE_P(Table, VuesEtSi, ::testing::ValuesIn(Cas),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------
// One case as the fronts show it

TEST(VueEtSi, UnCasCommeLesFrontsLeMontrent) {
    const TTextesSaisie t{"40000.00", "32", "1", "1", "2"};
    const TEtSi v = VueEtSi(t.saisie());
    const TCourbe& c = v.salaire;
    EXPECT_EQ(c.titre, "Le net selon le mensuel moyen");
    EXPECT_EQ(c.axeX.libelle, "Mensuel moyen des bruts");
    EXPECT_EQ(c.axeY.libelle, "Mensuel net");
    const auto textes = [](const TAxe& a) {
        std::vector<std::string> t;
        for (const TGraduation& g : a.graduations)
            t.push_back(g.texte);
        return t;
    };
    EXPECT_EQ(textes(c.axeX), (std::vector<std::string>{"0", "20000", "40000", "60000", "80000"}));
    EXPECT_EQ(textes(c.axeY), (std::vector<std::string>{"0", "20000", "40000", "60000"}));
    EXPECT_EQ(c.axeX.max, 8000000);
    EXPECT_EQ(textes(v.annees.axeX),
              (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40"}));
    ASSERT_TRUE(c.courant.has_value());
    EXPECT_EQ(c.points[*c.courant].bulle, "Mensuel moyen des bruts : 40000.00\n"
                                          "Mensuel Retraite Net : 31824.40\n"
                                          "Mensuel Retraite Net + Alloc. Fam. : 33024.40\n"
                                          "Taux marginal depuis 39600.00 : 61.94%\n"
                                          "Ce cas");
    EXPECT_EQ(c.seuils.size(), 13u);
    EXPECT_EQ(c.seuils[3].texte,
              "18750.01 : Sécurité sociale — Retenue sécurité sociale de 2 % : le salaire "
              "principal dépasse 15000.00. ; Baisse du net : 299.99");
    ASSERT_EQ(c.zones.size(), 1u);
    EXPECT_EQ(c.zones[0].texte, "Net constant de 0.00 à 15624.99");
    const std::vector<std::string> liste = LignesSeuils(c);
    ASSERT_EQ(liste.size(), 14u);
    EXPECT_EQ(liste[0], "Net constant de 0.00 à 15624.99");
    EXPECT_EQ(liste[1].substr(0, 11), "12500.01 : ");
    EXPECT_EQ(liste[4], c.seuils[3].texte);
    EXPECT_EQ(LignesSeuils(v.annees), (std::vector<std::string>{"Net constant de 32 à 40 années"}));
    EXPECT_EQ(c.description,
              "Le net selon le mensuel moyen, de 0.00 à 80000.00 : Mensuel Retraite Net de "
              "15000.00 à 52904.00 ; Mensuel Retraite Net + Alloc. Fam. de 16200.00 à 54104.00. "
              "Ce cas : 40000.00, Mensuel Retraite Net 31824.40. 13 seuils. Net constant de 0.00 "
              "à 15624.99.");
    // The rate is capped from 32 years on: the net no longer rises.
    ASSERT_EQ(v.annees.zones.size(), 1u);
    EXPECT_EQ(v.annees.zones[0].texte, "Net constant de 32 à 40 années");
    EXPECT_EQ(v.annees.points[*v.annees.courant].bulle,
              "Années de travail : 32\nMensuel Retraite Net : 31824.40\n"
              "Mensuel Retraite Net + Alloc. Fam. : 33024.40\nCe cas");

    std::vector<std::string> legende;
    for (const TEntreeLegende& e : LegendeCourbe(c))
        legende.push_back(e.mots);
    EXPECT_EQ(legende, (std::vector<std::string>{"Mensuel Retraite Net",
                                                 "Mensuel Retraite Net + Alloc. Fam.", "Ce cas",
                                                 "Seuil", "Net constant"}));
}

TEST(VueEtSi, AnneesNegativesUneZoneEnBaisse) {
    // No control of the window gives them; the model still draws the net
    // going down all along.
    const TTextesSaisie t{"40000.00", "-4", "0", "0", "0"};
    const TCourbe c = CourbeSalaire(t.saisie());
    ASSERT_EQ(c.zones.size(), 1u);
    EXPECT_EQ(c.zones[0].genre, GenreZone::Descendante);
    EXPECT_EQ(c.zones[0].debut, 0);
    EXPECT_EQ(c.zones[0].fin, c.axeX.max);
    EXPECT_LT(c.axeY.min, 0);
    EXPECT_EQ(LegendeCourbe(c).back().element, ElementCourbe::ZoneDescendante);
    EXPECT_EQ(LegendeCourbe(c).back().mots, "Net en baisse");
}

TEST(VueEtSi, CasRefuses) {
    TTextesSaisie t{"40000.00", "Années", "1", "0", "0"};
    t.NBAChoisi = false;
    EXPECT_EQ(VueEtSi(t.saisie()).erreur, "Choisir Nombre Années...");
    EXPECT_TRUE(VueEtSi(t.saisie()).salaire.points.empty());
    const TTextesSaisie refuse{"1.2.3", "32", "1", "0", "0"};
    EXPECT_EQ(VueEtSi(refuse.saisie()).erreur,
              "'1.2.3' n'est pas une valeur en virgule flottante correcte.");
    EXPECT_TRUE(CourbeSalaire(refuse.saisie()).points.empty());
    EXPECT_TRUE(CourbeAnnees(refuse.saisie()).points.empty());
    // A refused children count is no refusal of the view.
    const TTextesSaisie enfants{"40000.00", "32", "1", "1", "abc"};
    const TEtSi v = VueEtSi(enfants.saisie());
    EXPECT_EQ(v.erreur, "");
    EXPECT_FALSE(v.salaire.series[1]);
    for (const TEntreeLegende& e : LegendeCourbe(v.salaire))
        EXPECT_NE(e.element, ElementCourbe::NetMAF);
    EXPECT_EQ(LegendeCourbe(v.salaire).front().element, ElementCourbe::NetM);
}

// ---------------------------------------------------------------------------
// Target net

TEST(VueEtSi, NetViseCommeChercherCible) {
    const TTextesSaisie t{"40000.00", "32", "1", "1", "2"};
    struct Ligne {
        Champ net;
        const char* texte;
        bool atteignable;
    };
    for (const Ligne& l : std::vector<Ligne>{{Champ::NetM, "30000", true},
                                             {Champ::NetMAF, "31200.5", true},
                                             {Champ::NetM, "15000", true},
                                             {Champ::NetM, "100000", true},
                                             {Champ::NetM, "900000000", false}}) {
        SCOPED_TRACE(l.texte);
        const TNetVise r = ChercherNetVise(t.saisie(), l.net, l.texte);
        const TCible attendue = ChercherCible(t.saisie(), l.net, l.texte);
        ASSERT_EQ(r.erreur, "");
        EXPECT_EQ(r.cible.atteignable, l.atteignable);
        EXPECT_EQ(r.cible.centimes, attendue.centimes);
        EXPECT_EQ(r.phrase, PhraseCible(attendue));
        ASSERT_TRUE(r.courbe.cible.has_value());
        const TPointCourbe& p = r.courbe.points[*r.courbe.cible];
        EXPECT_TRUE(p.cible);
        EXPECT_EQ(p.valeur, attendue.centimes);
        EXPECT_EQ(r.courbe.serieCible, l.net == Champ::NetM ? 0u : 1u);
        EXPECT_EQ(p.textes[r.courbe.serieCible], attendue.point.texte(l.net));
        EXPECT_NE(p.bulle.find("Net visé : " + attendue.texteCible), std::string::npos) << p.bulle;
        EXPECT_EQ(p.bulle.find("inatteignable") != std::string::npos, !l.atteignable);
        // The range shows it, with room past it, and the case stays marked.
        EXPECT_GE(r.courbe.axeX.max,
                  std::min(CentimesMaximum, attendue.centimes + attendue.centimes / 4));
        ASSERT_TRUE(r.courbe.courant.has_value());
        EXPECT_EQ(r.courbe.points[*r.courbe.courant].valeur, 4000000);
        EXPECT_EQ(LegendeCourbe(r.courbe)[3].mots, "Net visé");
        VerifierPlaces(r.courbe);
    }
    // Out of reach: the highest net, at the end of the domain.
    EXPECT_EQ(ChercherNetVise(t.saisie(), Champ::NetM, "900000000").courbe.axeX.max,
              CentimesMaximum);
}

TEST(VueEtSi, NetViseRefuse) {
    const TTextesSaisie t{"40000.00", "32", "1", "1", "2"};
    const TNetVise texte = ChercherNetVise(t.saisie(), Champ::NetM, "trente");
    EXPECT_EQ(texte.erreur, "'trente' n'est pas une valeur en virgule flottante correcte.");
    EXPECT_EQ(texte.phrase, "");
    EXPECT_TRUE(texte.courbe.points.empty());
    // The net with the allowance cannot be aimed at without readable
    // children.
    const TTextesSaisie enfants{"40000.00", "32", "1", "1", "abc"};
    EXPECT_EQ(ChercherNetVise(enfants.saisie(), Champ::NetMAF, "30000").erreur,
              "'abc' n'est pas une valeur entière correcte.");
    EXPECT_EQ(ChercherNetVise(enfants.saisie(), Champ::NetM, "30000").erreur, "");
}

// ---------------------------------------------------------------------------
// Colours

TEST(VueEtSi, CouleursLisiblesSurToutFond) {
    struct Fond {
        Couleur fond, texte;
        double minimum;
    };
    const std::vector<Fond> fonds = {
        {{255, 255, 255}, {0, 0, 0}, 4.5},    {{240, 240, 240}, {0, 0, 0}, 4.5},
        {{42, 42, 42}, {255, 255, 255}, 4.5}, {{0, 0, 0}, {255, 255, 255}, 7},
        {{30, 30, 60}, {200, 200, 200}, 4.5}, {{255, 255, 255}, {0, 0, 0}, 7}};
    for (const Fond& f : fonds) {
        const CouleursCourbe c = CouleursCourbeSur(f.fond, f.texte, f.minimum);
        EXPECT_EQ(c.fond, f.fond);
        EXPECT_GE(contraste::Rapport(c.texte, f.fond), f.minimum);
        const std::vector<Couleur> fondsDesTraits = {f.fond, c.element(ElementCourbe::ZonePlate),
                                                     c.element(ElementCourbe::ZoneDescendante)};
        for (const Couleur trait :
             {c.axe, c.element(ElementCourbe::NetM), c.element(ElementCourbe::NetMAF),
              c.element(ElementCourbe::Courant), c.element(ElementCourbe::Cible),
              c.element(ElementCourbe::Seuil)})
            for (const Couleur dessous : fondsDesTraits)
                EXPECT_GE(contraste::Rapport(trait, dessous), contraste::MinimumGraphique);
        // The zones: a light touch over the background, not the background.
        EXPECT_NE(c.element(ElementCourbe::ZonePlate), f.fond);
        EXPECT_LT(contraste::Rapport(c.element(ElementCourbe::ZonePlate), f.fond), 1.5);
    }
    // On paper the lines and marks keep their designed colours.
    const CouleursCourbe papier = CouleursCourbePapier();
    for (const ElementCourbe e :
         {ElementCourbe::NetM, ElementCourbe::NetMAF, ElementCourbe::Courant, ElementCourbe::Cible,
          ElementCourbe::Seuil})
        EXPECT_EQ(papier.element(e), CouleurElement(e));
    EXPECT_EQ(papier.texte, (Couleur{0, 0, 0}));
}

} // namespace
} // namespace pension
