// The detail as the fronts copy, print and draw it: the sheet's text and
// table, the date in French, the waterfall's scale, words and colours on
// paper and on a dark background.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Affichage.h"
#include "Contraste.h"
#include "Detail.h"

namespace pension {
namespace {

TAffichage Calcul(const std::string& salaire, const std::string& annees, const std::string& sf,
                  const std::string& allfam, const std::string& enfants) {
    TSaisie s;
    s.SMB5A = salaire;
    s.NBA = annees;
    s.SF = sf;
    s.AllFam = allfam;
    s.NbrEnf = enfants;
    return CalculerAffichage(s, /*detail=*/true);
}

TFiche Fiche(const TAffichage& a, TDonneesFiche donnees) {
    TFiche f{std::move(donnees), {}, a.calcul->etapes};
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        f.resultats[i] = a.textes[i];
    return f;
}

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
        lignes.push_back(texte.substr(debut, fin - debut));
    EXPECT_EQ(debut, texte.size()) << "le texte finit par une fin de ligne";
    return lignes;
}

std::size_t Compter(const std::string& texte, const std::string& morceau) {
    std::size_t n = 0;
    for (std::size_t p = texte.find(morceau); p != std::string::npos;
         p = texte.find(morceau, p + 1))
        ++n;
    return n;
}

const TDonneesFiche DonneesCas{"40000.00", "32", "Marié avec Conjoint à Charge (Conjoint non salarié)",
                               "Oui", "2"};

TEST(Fiche, TexteDonneesResultatsEtExplication) {
    const TAffichage a = Calcul("40000", "32", "1", "1", "2");
    const TFiche f = Fiche(a, DonneesCas);
    const std::vector<std::string> lignes = Lignes(TexteFiche(f));
    // Title, blank, "Données" and five rows, blank, "Résultats" and ten
    // rows, blank, "Explication" and every step.
    ASSERT_EQ(lignes.size(), 1 + 1 + 6 + 1 + 11 + 1 + 1 + a.calcul->etapes.size());
    EXPECT_EQ(lignes[0], "Calcul de Pension Retraite — Détail du calcul");
    EXPECT_EQ(lignes[2], "Données");
    EXPECT_EQ(lignes[3], "Mensuel Moyen des Bruts des 5 Années:\t40000.00");
    EXPECT_EQ(lignes[5], "Situation Familiale:\tMarié avec Conjoint à Charge (Conjoint non salarié)");
    EXPECT_EQ(lignes[7], "Nbr. Enfant:\t2");
    EXPECT_EQ(lignes[9], "Résultats");
    // The results in the window's order from top to bottom.
    EXPECT_EQ(lignes[10], "Taux Années de Travail:\t80%");
    EXPECT_EQ(lignes[16], "Complément Différenciel:\t0.00");
    EXPECT_EQ(lignes[19], "Mensuel Retraite Net + Alloc. Fam.:\t33024.40");
    EXPECT_EQ(lignes[21], "Explication");
    // The explanation is the one the detail window and the command line show.
    std::string explication;
    for (std::size_t i = 22; i < lignes.size(); ++i)
        explication += lignes[i] + '\n';
    EXPECT_EQ(explication, TexteExplication(a.calcul->etapes));
}

TEST(Fiche, UnChampNonEcritEtUnTexteQuiCasseLesColonnes) {
    // The children refused: nine fields, the last one a dash; a text typed
    // with a tab or a line end stays in its cell.
    const TAffichage a = Calcul("40000", "32", "1", "1", "a\tb\nc");
    ASSERT_EQ(a.nbEcrits, 9u);
    const TFiche f = Fiche(a, {"40000.00", "32", "Divorcé", "Oui", "a\tb\nc"});
    const std::string texte = TexteFiche(f);
    EXPECT_NE(texte.find("Nbr. Enfant:\ta b c\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Mensuel Retraite Net + Alloc. Fam.:\t\u2014\n"), std::string::npos);
    EXPECT_EQ(texte.find("Allocation familiale :"), std::string::npos);
}

TEST(Fiche, TableauHtmlEchappe) {
    const TAffichage a = Calcul("40000", "32", "1", "1", "2");
    TFiche f = Fiche(a, DonneesCas);
    f.donnees.enfants = "<b>&\"2\"";
    const std::string h = HtmlFiche(f);
    EXPECT_EQ(h.rfind("<table>\n", 0), 0u);
    EXPECT_EQ(h.substr(h.size() - 9), "</table>\n");
    // A heading row for the title and each part; a row for each input,
    // result and step.
    EXPECT_EQ(Compter(h, "<tr><th colspan=\"2\">"), 4u);
    EXPECT_EQ(Compter(h, "<tr><td>"), 5 + 10 + a.calcul->etapes.size());
    EXPECT_NE(h.find("<tr><td>Retenue I.R.G:</td><td>2035.60</td></tr>"), std::string::npos);
    EXPECT_NE(h.find("<tr><td>Nbr. Enfant:</td><td>&lt;b&gt;&amp;&quot;2&quot;</td></tr>"),
              std::string::npos);
    EXPECT_NE(h.find("<tr><td>Impôt brut</td><td>Tranche de 30 %"), std::string::npos);
    EXPECT_EQ(h.find("<b>"), std::string::npos);
}

TEST(Fiche, DateEnFrancais) {
    EXPECT_EQ(DateEnFrancais(2027, 1, 1), "1er janvier 2027");
    EXPECT_EQ(DateEnFrancais(2026, 12, 15), "15 décembre 2026");
    EXPECT_EQ(DateEnFrancais(2025, 8, 2), "2 août 2025");
    EXPECT_EQ(DateEnFrancais(2025, 2, 28), "28 février 2025");
    EXPECT_EQ(TexteRaccourciDetail(), "Ctrl+D");
}

TEST(Cascade, EtendueEtDescription) {
    const TAffichage a = Calcul("40000", "32", "1", "1", "2");
    const std::vector<Barre> barres = BarresCascade(*a.calcul);
    ASSERT_EQ(barres.size(), 9u);
    const EtendueCascade e = Etendue(barres);
    EXPECT_EQ(e.bas, 0);
    EXPECT_EQ(e.haut, a.calcul->resultat.NetMAF); // the highest level, the last bar
    EXPECT_EQ(DescriptionCascade(barres).rfind("Salaire principal 32000.00, Sécurité sociale "
                                               "\u2212640.00, Impôt (I.R.G) \u22122035.60, ",
                                               0),
              0u);
    EXPECT_NE(DescriptionCascade(barres).find(", Net + allocation 33024.40"), std::string::npos);
    // Nothing to span: a span of 1 from 0.
    const EtendueCascade vide = Etendue({{"x", GenreBarre::Total, 0, 0, 0}});
    EXPECT_EQ(vide.bas, 0);
    EXPECT_EQ(vide.haut, 1);
}

TEST(Cascade, CouleursSurPapierEtSurFondSombre) {
    // On paper, the designed colours.
    const CouleursCascade papier = CouleursPapier();
    EXPECT_EQ(papier.fond, (Couleur{255, 255, 255}));
    EXPECT_EQ(papier.texte, (Couleur{0, 0, 0}));
    EXPECT_EQ(papier.axe, (Couleur{0x88, 0x88, 0x88}));
    EXPECT_EQ(papier.liaison, (Couleur{0x77, 0x77, 0x77}));
    for (const GenreBarre g : {GenreBarre::Total, GenreBarre::Baisse, GenreBarre::Hausse})
        EXPECT_EQ(papier.barre(g), CouleurBarre(g));
    // On a dark background, texts and graphics lighter until they read.
    for (const Couleur fond : {Couleur{42, 42, 42}, Couleur{0, 0, 0}, Couleur{53, 53, 53}}) {
        const CouleursCascade c = CouleursCascadeSur(fond, {255, 255, 255}, contraste::Minimum);
        EXPECT_GE(contraste::Rapport(c.texte, fond), contraste::Minimum);
        for (const Couleur g : {c.axe, c.liaison, c.barres[0], c.barres[1], c.barres[2]})
            EXPECT_GE(contraste::Rapport(g, fond), contraste::MinimumGraphique);
    }
    // The designed blue is too dark for a dark grey: a lighter blue.
    const Couleur bleu = CouleursCascadeSur({42, 42, 42}, {255, 255, 255}, 4.5).barre(GenreBarre::Total);
    EXPECT_GT(contraste::Luminance(bleu), contraste::Luminance(CouleurBarre(GenreBarre::Total)));
    EXPECT_GT(bleu.b, bleu.r);
    // A dark text colour asked for on a dark background turns light.
    const CouleursCascade gris = CouleursCascadeSur({30, 30, 30}, {60, 60, 60}, 7.0);
    EXPECT_GE(contraste::Rapport(gris.texte, {30, 30, 30}), 7.0);
}

TEST(Contraste, LisibleAssombritSurClairEclaircitSurSombre) {
    const Couleur rouge{255, 0, 0};
    const Couleur surBlanc = contraste::Lisible(rouge, {255, 255, 255}, 4.5);
    EXPECT_GE(contraste::Rapport(surBlanc, {255, 255, 255}), 4.5);
    EXPECT_LT(surBlanc.r, 255);
    EXPECT_EQ(surBlanc.g, 0);
    const Couleur surNoir = contraste::Lisible({128, 0, 0}, {0, 0, 0}, 4.5);
    EXPECT_GE(contraste::Rapport(surNoir, {0, 0, 0}), 4.5);
    EXPECT_GT(surNoir.r, 128);
    EXPECT_GT(surNoir.g, 0); // towards white, every component alike
    // A colour that already reads stays as it is.
    EXPECT_EQ(contraste::Lisible({0, 0, 255}, {240, 240, 240}, 4.5), (Couleur{0, 0, 255}));
}

} // namespace
} // namespace pension
