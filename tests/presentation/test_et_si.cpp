// "What if": every point of a sweep is the calculation of its case, the
// marginal rates come from the nets as shown, the thresholds are exactly the
// cents where the calculation's detail changes branch (checked cent by cent
// around and between them), and the target found is the smallest average
// gross whose net reaches it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Affichage.h"
#include "Erreurs.h"
#include "EtSi.h"
#include "Lecture.h"
#include "Pension.h"
#include "TextesNombres.h"

namespace pension {
namespace {

// The texts of the inputs, kept alive for the views of a TSaisie.
struct Cas {
    // These defaults describe 32 years, situation 1, no family allowance and no children; every
    // `Cas c;` and every call to `Avec` that leaves a field out relies on them.
    std::string annees = "32", sf = "1", allfam = "0", enfants = "0";
    // The separator goes into the TSaisie and is also used to build every expected amount text, so
    // a case with ',' expects "20500,50" where '.' expects "20500.50".
    char separateur = '.';
    // False by default; one refusal case sets it so that situation 7 is refused with the list of
    // possible values rather than as a bad integer.
    bool codesVerifies = false;

    // The returned TSaisie holds views into this Cas and into `salaire`, so both must outlive it.
    // The default "0" is a literal and is always alive; callers passing another text keep it in a
    // local for as long as the TSaisie is used.
    TSaisie saisie(std::string_view salaire = "0") const {
        TSaisie s;
        s.SMB5A = salaire;
        s.NBA = annees;
        s.SF = sf;
        s.AllFam = allfam;
        s.NbrEnf = enfants;
        s.separateur = separateur;
        s.codesVerifies = codesVerifies;
        return s;
    }
};

// Used in SCOPED_TRACE so that a failing random case prints every input text needed to replay it
// by hand.
std::string Decrire(const Cas& c) {
    return "NBA=" + c.annees + " SF=" + c.sf + " AllFam=" + c.allfam + " NbrEnf=" + c.enfants +
           " separateur=" + std::string(1, c.separateur);
}

// ---------------------------------------------------------------------------
// Amounts to the cent

TEST(EtSiMontants, TexteDesCentimesEtRetour) {
    // Each row is checked both ways: the cents write to the text, and the text reads back to the
    // same cents.
    struct Ligne {
        std::int64_t centimes;
        char separateur;
        const char* texte;
    };
    // The last row fixes the top of the domain: CentimesMaximum is written as 1000000000.00, that
    // is 100000000000 cents.
    for (const Ligne& l : std::vector<Ligne>{{0, '.', "0.00"},
                                             {5, '.', "0.05"},
                                             {2050000, '.', "20500.00"},
                                             {2050050, ',', "20500,50"},
                                             {-1230, '.', "-12.30"},
                                             {CentimesMaximum, '.', "1000000000.00"}}) {
        EXPECT_EQ(TexteCentimes(l.centimes, l.separateur), l.texte);
        EXPECT_EQ(CentimesDuMontant(l.texte, l.separateur), l.centimes) << l.texte;
    }
    // The texts the fields show, from the amount writer itself.
    std::mt19937_64 g(7);
    // Draws over the whole signed range, so negative amounts and amounts near both ends are
    // covered.
    std::uniform_int_distribution<std::int64_t> centimes(-CentimesMaximum, CentimesMaximum);
    for (int i = 0; i < 2000; ++i) {
        // The first 200 iterations take every cent from -100 to 99, the amounts where the sign and
        // the leading zeros matter; for example, -5 must come back from "-0.05".
        const std::int64_t c = i < 200 ? i - 100 : centimes(g);
        // The cents go through their text into a double and back out through FormatMontant, so
        // this checks that no cent is lost on the way through binary floating point.
        const double x = LireNombre(TexteCentimes(c));
        EXPECT_EQ(CentimesDuMontant(FormatMontant(x)), c) << FormatMontant(x);
        // The same round trip with ',' on both the writing and the reading side.
        EXPECT_EQ(CentimesDuMontant(FormatMontant(x, ','), ','), c);
    }
    // An empty integer part is accepted: ".50" is 50 cents and "-.50" is -50.
    EXPECT_EQ(CentimesDuMontant(".50"), 50);
    EXPECT_EQ(CentimesDuMontant("-.50"), -50);
    // The refusals show the exact shape required: exactly two decimals after the given separator,
    // no exponent, no inner space, no '+', nothing past 64 bits, and no lone sign or dot.
    for (const char* refuse : {"", "12", "12.5", "12.500", "1E20.00", "12,50", "1 2.50", "+1.00",
                               "99999999999999999999.00", "-", "."})
        EXPECT_FALSE(CentimesDuMontant(refuse).has_value()) << refuse;
}

// LireCentimes reads a bound the user typed. It is looser than CentimesDuMontant (spaces, fewer
// decimals and exponents are accepted) but refuses anything finer than a cent or outside 0 to
// CentimesMaximum. Refusals are thrown as Exception.
TEST(EtSiMontants, LectureDesBornesAuCentime) {
    struct Ligne {
        const char* texte;
        char separateur;
        std::int64_t centimes; // -1: refused with `message`
        const char* message;
    };
    // "1e9" lands exactly on CentimesMaximum, while "1000000000.01" is one cent over and refused.
    // "-0" reads as 0. The range message quotes both bounds with the case's separator, and a '.'
    // text read with ',' fails as a float before any range check.
    for (const Ligne& l : std::vector<Ligne>{
             {"20500", '.', 2050000, ""},
             {"20500.5", '.', 2050050, ""},
             {" 20500.50 ", '.', 2050050, ""},
             {"20500,50", ',', 2050050, ""},
             {"2.05e4", '.', 2050000, ""},
             {"0", '.', 0, ""},
             {"-0", '.', 0, ""},
             {"1e9", '.', CentimesMaximum, ""},
             {"20500.505", '.', -1, "'20500.505' n'est pas un montant au centime près"},
             {"0.001", '.', -1, "'0.001' n'est pas un montant au centime près"},
             {"-5", '.', -1, "'-5' n'est pas compris entre 0.00 et 1000000000.00"},
             {"1000000000.01", '.', -1,
              "'1000000000.01' n'est pas compris entre 0.00 et 1000000000.00"},
             {"-5", ',', -1, "'-5' n'est pas compris entre 0,00 et 1000000000,00"},
             {"20500.50", ',', -1, "'20500.50' n'est pas une valeur en virgule flottante correcte"},
             {"abc", '.', -1, "'abc' n'est pas une valeur en virgule flottante correcte"},
             {"1e400", '.', -1, "Débordement en virgule flottante"},
         }) {
        SCOPED_TRACE(l.texte);
        // An accepted text must give exactly the expected cents and must not throw.
        if (l.centimes >= 0) {
            EXPECT_EQ(LireCentimes(l.texte, l.separateur), l.centimes);
            continue;
        }
        // A refused text must throw; reaching ADD_FAILURE means it was accepted. The message is
        // compared word for word, because the fronts show it as is.
        try {
            LireCentimes(l.texte, l.separateur);
            ADD_FAILURE() << "accepté";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), l.message);
        }
    }
}

// ---------------------------------------------------------------------------
// Sweeps

// A point against the Calculate command on its own text.
void VerifierPoint(const TPoint& p, const Cas& c, Variable variable) {
    // `s` below only holds a view of the entry text, so the text is kept in this local, which
    // lives past CalculerAffichage.
    const std::string entree = p.entree;
    // The case is built with a salary of "0"; then only the swept input is replaced by the point's
    // own text.
    TSaisie s = c.saisie();
    // A salary point's text is its cents written with the case's separator; a years point's text
    // is the bare integer. Either way the point is recomputed from exactly the text it reports.
    if (variable == Variable::Salaire) {
        EXPECT_EQ(p.entree, TexteCentimes(p.valeur, c.separateur));
        s.SMB5A = entree;
    } else {
        EXPECT_EQ(p.entree, std::to_string(p.valeur));
        s.NBA = entree;
    }
    // The reference: what the Calculate command shows for that same text.
    const TAffichage a = CalculerAffichage(s);
    // The counts of written fields must match before the texts are compared field by field.
    ASSERT_EQ(p.affichage.nbEcrits, a.nbEcrits) << p.entree;
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        EXPECT_EQ(p.affichage.textes[i], a.textes[i]) << p.entree << " " << NomsChamps[i];
    // The error, the refused entry and the missing-years flag must also match, so a point repeats
    // any refusal of its case.
    EXPECT_EQ(p.affichage.erreur, a.erreur);
    EXPECT_EQ(p.affichage.entreeRefusee, a.entreeRefusee);
    EXPECT_EQ(p.affichage.anneesManquantes, a.anneesManquantes);
    // Points do not carry the detailed calculation, only what the fields show.
    EXPECT_FALSE(p.affichage.calcul.has_value());
    // A net is present on a point exactly when its field is written, and its cents print back as
    // the field's text.
    EXPECT_EQ(p.netM.has_value(), a.ecrit(Champ::NetM));
    EXPECT_EQ(p.netMAF.has_value(), a.ecrit(Champ::NetMAF));
    if (p.netM) {
        EXPECT_EQ(TexteCentimes(*p.netM, c.separateur), a.texte(Champ::NetM));
    }
    if (p.netMAF) {
        EXPECT_EQ(TexteCentimes(*p.netMAF, c.separateur), a.texte(Champ::NetMAF));
    }
}

// `de`, `a` and `pas` are cents when sweeping the salary and whole years when sweeping the years.
struct CasBalayage {
    const char* nom;
    Cas cas;
    Variable variable;
    std::int64_t de, a, pas;
    // `dernier` can fall short of `a` when `a` is off the step grid.
    std::size_t points; // expected count
    std::int64_t dernier;
};

// Makes gtest print the case's name instead of the raw bytes of the struct.
void PrintTo(const CasBalayage& b, std::ostream* os) {
    *os << b.nom;
}

class Balayages : public ::testing::TestWithParam<CasBalayage> {};

// Each point is checked against an independent calculation of its own text, so the sweep cannot
// drift from the Calculate command.
TEST_P(Balayages, ChaquePointEstLeCalculDeSonCas) {
    const CasBalayage& b = GetParam();
    TDemandeBalayage d;
    d.saisie = b.cas.saisie();
    d.variable = b.variable;
    d.de = b.de;
    d.a = b.a;
    d.pas = b.pas;
    // The collecting form returns every point together with an error text that is empty on
    // success.
    const TBalayage r = Balayer(d);
    ASSERT_EQ(r.erreur, "");
    ASSERT_EQ(r.points.size(), b.points);
    // Point i sits at de + i × pas. For "virgule", 10000 cents at a step of 7 gives 1428 whole
    // steps: 1429 points, the last at 1879996.
    EXPECT_EQ(r.points.front().valeur, b.de);
    EXPECT_EQ(r.points.back().valeur, b.dernier);
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        EXPECT_EQ(r.points[i].valeur, b.de + static_cast<std::int64_t>(i) * b.pas);
        VerifierPoint(r.points[i], b.cas, b.variable);
    }
    // The same points handed over one by one.
    std::size_t n = 0;
    // The callback form must hand over the same points, in the same order and with the same
    // marginal rates, and return the same empty error.
    EXPECT_EQ(Balayer(d,
                      [&](const TPoint& p) {
                          // An ASSERT inside the lambda only leaves the lambda; the count checked
                          // after the call catches any point that was missed or repeated.
                          ASSERT_EQ(p.affichage.nbEcrits, r.points[n].affichage.nbEcrits);
                          for (std::size_t i = 0; i < p.affichage.nbEcrits; ++i)
                              EXPECT_EQ(p.affichage.textes[i], r.points[n].affichage.textes[i]);
                          EXPECT_EQ(p.tauxMarginalNetM, r.points[n].tauxMarginalNetM);
                          ++n;
                      }),
              "");
    EXPECT_EQ(n, b.points);
}

// Builds a case from its input texts. Passing "abc" or "x" makes that input refused, which the
// sweep, analysis and target tests use to check how refusals are carried.
Cas Avec(std::string annees, std::string sf, std::string allfam = "0", std::string enfants = "0",
         char separateur = '.') {
    Cas c;
    c.annees = std::move(annees);
    c.sf = std::move(sf);
    c.allfam = std::move(allfam);
    c.enfants = std::move(enfants);
    c.separateur = separateur;
    return c;
}

// The counts follow from (a − de) / pas + 1. For example, "fin_hors_pas" has 15000 / 10000 = 1
// whole step, so 2 points ending at 20000, and "annees" runs from 5 to 40: 36 points.
INSTANTIATE_TEST_SUITE_P(
    Table, Balayages,
    ::testing::Values(
        CasBalayage{"salaire", Avec("32", "1", "1", "2"), Variable::Salaire, 0, 6000000, 25000, 241,
                    6000000},
        CasBalayage{"virgule", Avec("15", "0", "1", "7", ','), Variable::Salaire, 1870000, 1880000,
                    7, 1429, 1879996},
        // The end off the steps: the last point is the last step before it.
        CasBalayage{"fin_hors_pas", Avec("20", "2"), Variable::Salaire, 10000, 25000, 10000, 2,
                    20000},
        CasBalayage{"un_point", Avec("40", "4"), Variable::Salaire, 4000000, 4000000, 1, 1,
                    4000000},
        CasBalayage{"haut_du_domaine", Avec("5", "3"), Variable::Salaire, CentimesMaximum - 1000,
                    CentimesMaximum, 100, 11, CentimesMaximum},
        CasBalayage{"annees", Avec("", "1", "1", "3"), Variable::Annees, AnneesMinimumBalayage,
                    AnneesMaximumBalayage, 1, 36, 40},
        CasBalayage{"annees_par_pas", Avec("", "0", "0", "0", ','), Variable::Annees, 5, 40, 7, 6,
                    40},
        // Errors are those of one calculation, point by point.
        CasBalayage{"annees_refusees", Avec("abc", "1"), Variable::Salaire, 0, 100000, 10000, 11,
                    100000},
        CasBalayage{"enfants_refuses", Avec("25", "1", "1", "deux"), Variable::Salaire, 0, 5000000,
                    500000, 11, 5000000},
        CasBalayage{"situation_refusee", Avec("25", "x"), Variable::Annees, 10, 20, 5, 3, 20}),
    [](const auto& info) { return std::string(info.param.nom); });

// Sixty random cases, each with every input varied. The years run from -2 to 45, so refused,
// negative and out-of-table counts all occur.
TEST(EtSiBalayage, BalayagesAuHasard) {
    std::mt19937_64 g(2012);
    std::uniform_int_distribution<std::int64_t> debut(0, 20000000), pas(1, 50000);
    std::uniform_int_distribution<int> annees(-2, 45), sf(0, 4), allfam(0, 1), enfants(0, 9),
        points(1, 60), separateur(0, 1);
    for (int i = 0; i < 60; ++i) {
        Cas c = Avec(std::to_string(annees(g)), std::to_string(sf(g)), std::to_string(allfam(g)),
                     std::to_string(enfants(g)), separateur(g) ? ',' : '.');
        TDemandeBalayage d;
        d.saisie = c.saisie();
        d.de = debut(g);
        d.pas = pas(g);
        // The extra `pas(g) % d.pas` is smaller than the step, so the end falls off the grid while
        // the point count stays the drawn one. For example, de 1000, pas 300, 3 points and an
        // extra of 250 give a = 1850 and (1850 − 1000) / 300 + 1 = 3.
        d.a = d.de + d.pas * (points(g) - 1) + pas(g) % d.pas;
        SCOPED_TRACE(Decrire(c) + " de " + std::to_string(d.de) + " pas " + std::to_string(d.pas));
        const TBalayage r = Balayer(d);
        ASSERT_EQ(r.erreur, "");
        ASSERT_EQ(r.points.size(), static_cast<std::size_t>((d.a - d.de) / d.pas + 1));
        for (std::size_t k = 0; k < r.points.size(); ++k) {
            VerifierPoint(r.points[k], c, Variable::Salaire);
            // From the second point on, the rate shown must be exactly TauxMarginal of the two
            // neighbouring points' cents and nets, written with the case's separator.
            if (k > 0 && r.points[k].netM) {
                EXPECT_EQ(r.points[k].tauxMarginalNetM,
                          TauxMarginal(r.points[k - 1].valeur, r.points[k].valeur,
                                       *r.points[k - 1].netM, *r.points[k].netM, c.separateur));
            }
        }
    }
}

// Each bad request must be refused with its message by RefusBalayage and by both forms of Balayer,
// and no point may be produced.
TEST(EtSiBalayage, DemandesRefusees) {
    struct Ligne {
        Variable variable;
        std::int64_t de, a, pas;
        char separateur;
        const char* message;
    };
    // The rows show the checks: salary or years range, a step above zero, a start not past the
    // end, and at most PointsMaximum points. The count is reported in full even when it goes past
    // 32 bits.
    for (const Ligne& l : std::vector<Ligne>{
             {Variable::Salaire, -1, 100, 1, '.',
              "Le mensuel moyen balayé doit être compris entre 0.00 et 1000000000.00."},
             {Variable::Salaire, 0, CentimesMaximum + 1, 1, ',',
              "Le mensuel moyen balayé doit être compris entre 0,00 et 1000000000,00."},
             {Variable::Salaire, 0, 100, 0, '.', "Le pas du balayage doit être supérieur à zéro."},
             {Variable::Annees, 5, 10, -1, '.', "Le pas du balayage doit être supérieur à zéro."},
             {Variable::Salaire, 200, 100, 1, '.', "Le début du balayage dépasse sa fin."},
             {Variable::Annees, 30, 20, 1, '.', "Le début du balayage dépasse sa fin."},
             {Variable::Annees, 4, 20, 1, '.',
              "Le nombre d'années balayé doit être compris entre 5 et 40."},
             {Variable::Annees, 5, 41, 1, '.',
              "Le nombre d'années balayé doit être compris entre 5 et 40."},
             {Variable::Salaire, 0, 100000, 1, '.',
              "Le balayage compterait 100001 points ; il en compte au plus 100000."},
             {Variable::Salaire, 0, CentimesMaximum, 1, '.',
              "Le balayage compterait 100000000001 points ; il en compte au plus 100000."},
             // 2^32 + 1 points: a count kept in a 32-bit size would wrap to one.
             {Variable::Salaire, 0, 4294967296, 1, '.',
              "Le balayage compterait 4294967297 points ; il en compte au plus 100000."},
         }) {
        // The separator only changes the amounts quoted in the message.
        Cas c;
        c.separateur = l.separateur;
        TDemandeBalayage d;
        d.saisie = c.saisie();
        d.variable = l.variable;
        d.de = l.de;
        d.a = l.a;
        d.pas = l.pas;
        EXPECT_EQ(RefusBalayage(d), l.message);
        bool appele = false;
        // A refused request never calls the callback.
        EXPECT_EQ(Balayer(d, [&](const TPoint&) { appele = true; }), l.message);
        EXPECT_FALSE(appele);
        EXPECT_TRUE(Balayer(d).points.empty());
    }
    // The largest sweep allowed runs.
    TDemandeBalayage d;
    Cas c;
    d.saisie = c.saisie();
    d.a = PointsMaximum - 1;
    EXPECT_FALSE(RefusBalayage(d).has_value());
    EXPECT_EQ(NombrePoints(d), PointsMaximum);
}

// ---------------------------------------------------------------------------
// Marginal rates

struct CasTaux {
    const char* nom;
    Cas cas;
    std::int64_t de, a, pas;
    // The nets as the field shows them, with the case's separator; an empty text when the field is
    // not written.
    std::vector<std::string> netM; // the nets as shown
    // The first point always has "", since it has no point before it.
    std::vector<std::string> taux; // the marginal rates of NetM ("" for none)
    std::vector<std::string> tauxAF;
};

void PrintTo(const CasTaux& t, std::ostream* os) {
    *os << t.nom;
}

class TauxMarginaux : public ::testing::TestWithParam<CasTaux> {};

// The three vectors are compared whole, so the order of the points and any missing rate both
// count.
TEST_P(TauxMarginaux, DesNetsMontres) {
    const CasTaux& t = GetParam();
    TDemandeBalayage d;
    d.saisie = t.cas.saisie();
    d.de = t.de;
    d.a = t.a;
    d.pas = t.pas;
    const TBalayage r = Balayer(d);
    ASSERT_EQ(r.erreur, "");
    std::vector<std::string> nets, taux, tauxAF;
    for (const TPoint& p : r.points) {
        nets.push_back(p.texte(Champ::NetM));
        taux.push_back(p.tauxMarginalNetM);
        tauxAF.push_back(p.tauxMarginalNetMAF);
    }
    EXPECT_EQ(nets, t.netM);
    EXPECT_EQ(taux, t.taux);
    EXPECT_EQ(tauxAF, t.tauxAF);
}

// In "chute_securite_sociale" the last step is (14700.98 − 15000.00) / 4.00 = −74.755, shown as
// −7475.5 %: the net falls by far more than the gross grows. "chute_virgule" checks that the
// separator reaches the rate text too.
INSTANTIATE_TEST_SUITE_P(
    Table, TauxMarginaux,
    ::testing::Values(
        // 20 years and no spouse: a main pension of 500 to 2500 lifted to
        // the floor of 15000, the same net whatever the gross.
        CasTaux{"plancher_plat",
                Avec("20", "0", "1", "1"),
                100000,
                500000,
                100000,
                {"15000.00", "15000.00", "15000.00", "15000.00", "15000.00"},
                {"", "0%", "0%", "0%", "0%"},
                {"", "0%", "0%", "0%", "0%"}},
        // 80 %, above the bands and with the general abatement at its cap,
        // in the 30 % bracket: each 100.00 of gross is 80.00 of main
        // pension, 78.40 after the 2 % deduction, 54.88 after 30 % of tax.
        CasTaux{"tranche_30",
                Avec("32", "1"),
                6000000,
                6030000,
                10000,
                {"41928.00", "41982.88", "42037.76", "42092.64"},
                {"", "54.88%", "54.88%", "54.88%"},
                {"", "54.88%", "54.88%", "54.88%"}},
        // 25 % and 10 years (no floor): 59996.00 and 60000.00 give a main
        // pension of 14999 and 15000 without deduction; at 60004.00, 15001
        // pays 300.02 of social security, and the net falls.
        CasTaux{"chute_securite_sociale",
                Avec("10", "0"),
                5999600,
                6000400,
                400,
                {"14999.00", "15000.00", "14700.98"},
                {"", "25%", "-7475.5%"},
                {"", "25%", "-7475.5%"}},
        CasTaux{"chute_virgule",
                Avec("10", "0", "0", "0", ','),
                5999600,
                6000400,
                400,
                {"14999,00", "15000,00", "14700,98"},
                {"", "25%", "-7475,5%"},
                {"", "25%", "-7475,5%"}},
        // A refused children count leaves the net with the allowance, and
        // its rate, unwritten.
        CasTaux{"sans_allocation",
                Avec("32", "1", "1", "x"),
                6000000,
                6010000,
                10000,
                {"41928.00", "41982.88"},
                {"", "54.88%"},
                {"", ""}},
        // A refused years text writes no net at all.
        CasTaux{"sans_net", Avec("x", "1"), 0, 100, 100, {"", ""}, {"", ""}, {"", ""}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The rate is the change in net over the change in gross, times 100, rounded to a hundredth away
// from zero, with trailing zeros dropped. For example, 1 / 3 gives 33.33 %, 1 / 8 gives 12.5 %,
// and 1 / 20000 is exactly 0.005 %, which rounds up to 0.01 %.
TEST(EtSiTaux, ArrondiEtBornes) {
    struct Ligne {
        std::int64_t brutAvant, brutApres, netAvant, netApres;
        const char* taux;
    };
    for (const Ligne& l : std::vector<Ligne>{
             {0, 3, 0, 1, "33.33%"},
             {0, 3, 0, 2, "66.67%"},
             {0, 3, 0, -2, "-66.67%"},
             {0, 8, 0, 1, "12.5%"},
             // Half a hundredth of a percent goes away from zero.
             {0, 20000, 0, 1, "0.01%"},
             {0, 20000, 0, -1, "-0.01%"},
             {0, 40000, 0, 1, "0%"},
             {100, 200, 500, 500, "0%"},
             {0, 1, 0, 1, "100%"},
             {0, 1, 1000000000000, 0, "-100000000000000%"},
             // Nets far apart, the remainder scaled without leaving 64 bits.
             {0, CentimesMaximum, -4'000'000'000'000'000'000, 4'000'000'000'000'000'000,
              "8000000000%"},
             // No rate where the gross does not grow.
             {100, 100, 0, 1, ""},
             {200, 100, 0, 1, ""},
         })
        EXPECT_EQ(TauxMarginal(l.brutAvant, l.brutApres, l.netAvant, l.netApres), l.taux)
            << l.brutAvant << " " << l.brutApres << " " << l.netAvant << " " << l.netApres;
    // The decimal separator of the rate follows the one passed.
    EXPECT_EQ(TauxMarginal(0, 3, 0, 2, ','), "66,67%");
}

// ---------------------------------------------------------------------------
// Thresholds against the calculation, cent by cent

// The branches of one calculation as TSeuil reports them, in the order of
// GenreSeuil, and its net as shown.
struct Etat {
    // One value for each kind of threshold, in the order of GenreSeuil, so that index g can be
    // compared with the TSeuil entries whose genre is g.
    std::array<int, NombreGenresSeuil> branches{};
    // The net in cents as the field shows it, not the unrounded double.
    std::int64_t netM = 0;
};

// Runs the detailed calculation directly on a cent amount, without going through the display, and
// reduces it to the branches taken and the net shown.
class Calculateur {
public:
    // A copy of the inputs; only the salary is overwritten on each call.
    explicit Calculateur(const TDonneesCalcul& d) : d_(d) {}
    Etat operator()(std::int64_t centimes) {
        // The cents go through their text and LireNombre, so the double is the one the Calculate
        // command would read from the same text; both agree on every rounding edge.
        d_.SMB5A = LireNombre(TexteCentimes(centimes));
        TDetailCalcul x;
        const TResultatCalcul r = CalculerPensionDetaillee(d_, x);
        Etat e;
        // Must follow the order of GenreSeuil. The floor counts as a branch only when the years
        // are enough for it, so a net under the floor without the years does not show as a change.
        e.branches = {x.retenueSecuriteSociale,
                      x.tranche,
                      x.exoneration,
                      x.bandeRetraite,
                      static_cast<int>(x.borne),
                      x.abattementRetraitePlafonne,
                      x.anneesSuffisantes && x.sousPlancher,
                      x.revalorisationPlafonnee};
        // Rounded through FormatMontant and read back, so that a fall is measured on the shown
        // cents.
        e.netM = *CentimesDuMontant(FormatMontant(r.NetM));
        return e;
    }

private:
    TDonneesCalcul d_;
};

struct CasSeuils {
    std::int32_t annees, sf;
    // With both bounds 0, no cent is checked densely; only the ±400-cent windows around each
    // threshold and the sampling between them apply.
    std::int64_t denseDe, denseJusqua; // every cent checked over this range
};

void PrintTo(const CasSeuils& t, std::ostream* os) {
    *os << t.annees << " années, situation " << t.sf;
}

class Seuils : public ::testing::TestWithParam<CasSeuils> {};

TEST_P(Seuils, ChaqueChangementDeBrancheEtAucunAutre) {
    const CasSeuils& t = GetParam();
    const Cas c = Avec(std::to_string(t.annees), std::to_string(t.sf));
    SCOPED_TRACE(Decrire(c));
    // The analysis must find no error for these valid inputs before its thresholds and zones can
    // be checked.
    const TAnalyse a = AnalyserSalaire(c.saisie());
    ASSERT_EQ(a.erreur, "");
    // The salary 0 is overwritten on every call; the allowance and children are 0, as in `Avec`.
    Calculateur calculer({0, t.annees, t.sf, 0, 0});

    // The thresholds by cent; the zones cover the domain one after the other.
    std::map<std::int64_t, std::map<int, std::pair<int, int>>> attendus;
    for (const TSeuil& s : a.seuils) {
        // The threshold's amount text is its cents written with the default '.'.
        EXPECT_EQ(s.montant, TexteCentimes(s.centimes));
        EXPECT_FALSE(s.libelle.empty());
        attendus[s.centimes][static_cast<int>(s.genre)] = {s.avant, s.apres};
    }
    // The zones must start at 0, end at CentimesMaximum, and follow each other with no gap and no
    // overlap.
    ASSERT_FALSE(a.zones.empty());
    EXPECT_EQ(a.zones.front().debut, 0);
    EXPECT_EQ(a.zones.back().fin, CentimesMaximum);
    std::set<std::int64_t> bords;
    for (std::size_t i = 1; i < a.zones.size(); ++i) {
        EXPECT_EQ(a.zones[i].debut, a.zones[i - 1].fin + 1);
        bords.insert(a.zones[i].debut);
    }
    std::set<std::int64_t> aSeuil;
    for (const auto& [centimes, genres] : attendus)
        aSeuil.insert(centimes);
    // A zone starts at every threshold cent and nowhere else, so zones and thresholds describe the
    // same cuts.
    EXPECT_EQ(bords, aSeuil);
    // The net falls, by cent, with the size of each drop.
    std::map<std::int64_t, std::int64_t> chutes;
    for (const TChute& ch : a.chutes)
        chutes[ch.centimes] = ch.baisse;

    // Cent by cent: what changes from the cent below is what the thresholds
    // say, and the net falls exactly where a falling step is given.
    const auto verifierPlage = [&](std::int64_t de, std::int64_t jusqua) {
        // The start is kept at least 1 so that the cent below it exists, and the end is clamped to
        // the domain.
        de = std::max<std::int64_t>(de, 1);
        jusqua = std::min(jusqua, CentimesMaximum);
        // Each cent is compared with the one just below it, starting from the cent before the
        // range.
        Etat avant = calculer(de - 1);
        for (std::int64_t x = de; x <= jusqua; ++x) {
            const Etat e = calculer(x);
            // The branches that changed since the previous cent must be exactly those reported at
            // this cent, and none may change where no threshold is reported.
            std::map<int, std::pair<int, int>> changes;
            for (std::size_t g = 0; g < NombreGenresSeuil; ++g)
                if (e.branches[g] != avant.branches[g])
                    changes[static_cast<int>(g)] = {avant.branches[g], e.branches[g]};
            const auto it = attendus.find(x);
            const auto vide = std::map<int, std::pair<int, int>>{};
            ASSERT_EQ(changes, it == attendus.end() ? vide : it->second)
                << "à " << TexteCentimes(x);
            // A drop in the shown net must be reported at that cent with its exact size, and any
            // reported drop must really happen.
            const auto chute = chutes.find(x);
            if (e.netM < avant.netM) {
                ASSERT_NE(chute, chutes.end()) << "baisse non donnée à " << TexteCentimes(x);
                EXPECT_EQ(chute->second, avant.netM - e.netM);
            } else {
                EXPECT_EQ(chute, chutes.end()) << "baisse donnée à " << TexteCentimes(x);
            }
            avant = e;
        }
    };
    verifierPlage(t.denseDe, t.denseJusqua);
    // A window of 4.00 on each side of every threshold, so a threshold off by a few cents is
    // caught in every case.
    for (const std::int64_t s : aSeuil)
        verifierPlage(s - 400, s + 400);

    // Between the thresholds, over the whole domain (finely below the last
    // one, then by growing steps): each cent is in the branches of its zone,
    // and the net shown stays between those of the zone's ends, the same all
    // over a flat zone.
    std::vector<std::int64_t> essais;
    // Without thresholds the samples reach up to 10000.00 × 5 / 4.
    const std::int64_t dernier = aSeuil.empty() ? 1000000 : *aSeuil.rbegin();
    // Steps of about a 40000th of the last threshold, at least one cent, so roughly 50000 samples
    // run up to a quarter past it.
    for (std::int64_t x = 0; x <= dernier * 5 / 4; x += std::max<std::int64_t>(1, dernier / 40000))
        essais.push_back(x);
    // Past the last threshold the samples grow by 1 % each, which reaches CentimesMaximum in a few
    // hundred steps.
    for (double x = static_cast<double>(dernier) + 1; x < static_cast<double>(CentimesMaximum);
         x *= 1.01)
        essais.push_back(static_cast<std::int64_t>(x));
    for (const std::int64_t x : essais) {
        // Because the zones are ordered and contiguous, the first one whose end is at or above x
        // is the zone that holds x.
        const auto z = std::find_if(a.zones.begin(), a.zones.end(),
                                    [&](const TZone& zone) { return zone.fin >= x; });
        ASSERT_NE(z, a.zones.end());
        const Etat e = calculer(x);
        // Inside a zone, every branch is the one taken at the zone's start.
        ASSERT_EQ(e.branches, calculer(z->debut).branches) << "à " << TexteCentimes(x);
        // The net of each sample must lie between the nets at the zone's ends; this relies on the
        // net being monotone over each zone.
        const std::int64_t bas = std::min(z->netDebut.netM, z->netFin.netM);
        const std::int64_t haut = std::max(z->netDebut.netM, z->netFin.netM);
        EXPECT_GE(e.netM, bas) << "à " << TexteCentimes(x);
        EXPECT_LE(e.netM, haut) << "à " << TexteCentimes(x);
    }
    // The ends' nets must be what the calculation shows at those cents, and the kind of the zone
    // must follow from comparing them: flat when equal, rising when the end is higher, falling
    // otherwise.
    for (const TZone& z : a.zones) {
        EXPECT_EQ(z.netDebut.netM, calculer(z.debut).netM);
        EXPECT_EQ(z.netFin.netM, calculer(z.fin).netM);
        EXPECT_EQ(z.genre, z.netDebut.netM == z.netFin.netM  ? GenreZone::Plate
                           : z.netDebut.netM < z.netFin.netM ? GenreZone::Montante
                                                             : GenreZone::Descendante);
    }
}

// Two cases cent by cent over their busiest stretch: from 0.00 past the
// deduction and the end of the exemption, and where the floor, its
// revaluation's cap and the deduction meet.
INSTANTIATE_TEST_SUITE_P(Table, Seuils,
                         ::testing::Values(CasSeuils{32, 1, 1, 2600000},
                                           CasSeuils{15, 0, 3500000, 4100000},
                                           CasSeuils{5, 0, 0, 0}, CasSeuils{10, 0, 0, 0},
                                           CasSeuils{14, 2, 0, 0}, CasSeuils{16, 1, 0, 0},
                                           CasSeuils{20, 3, 0, 0}, CasSeuils{25, 1, 0, 0},
                                           CasSeuils{31, 4, 0, 0}, CasSeuils{40, 0, 0, 0},
                                           CasSeuils{1, 1, 0, 0}, CasSeuils{100, 1, 0, 0}),
                         [](const auto& info) {
                             // Names such as "annees_32_situation_1". Cases with 1 and 100 years
                             // lie outside the 5 to 40 that a years sweep allows, but the analysis
                             // still takes them.
                             return "annees_" + std::to_string(info.param.annees) + "_situation_" +
                                    std::to_string(info.param.sf);
                         });

// The thresholds of one case, their captions and the zones, as the fronts
// list them.
TEST(EtSiSeuils, LibellesEtZonesDUnCas) {
    // With ',', every amount in the captions uses a comma. With 10 years the rate is 25 %, so the
    // base is the gross × 0.25 × 0.98 once the deduction applies; for example, 122448.98 × 0.245 =
    // 30000.0001, just past the 30000.00 ceiling.
    Cas c = Avec("10", "0", "0", "0", ',');
    const TAnalyse a = AnalyserSalaire(c.saisie());
    ASSERT_EQ(a.erreur, "");
    std::vector<std::string> lignes;
    for (const TSeuil& s : a.seuils)
        lignes.push_back(s.montant + " " + std::string(NomGenreSeuil(s.genre)) + " : " + s.libelle);
    // Thresholds sharing a cent are listed in GenreSeuil order. At 81632,66 the main pension is
    // 20408.165, which the 2 % deduction brings to 20000.0017, past the 20000,00 exemption: both
    // the exemption and the first band change there.
    const std::vector<std::string> attendues = {
        "40000,01 Tranche de l'impôt : Tranche de 20 % de l'impôt : assiette au-delà de 10000,00 "
        "et jusqu'à 30000,00.",
        "40000,01 Abattement général : Abattement général porté au minimum de 1000,00 : 40 % de "
        "l'impôt brut sont en dessous.",
        "60000,01 Sécurité sociale : Retenue sécurité sociale de 2 % : le salaire principal "
        "dépasse 15000,00.",
        "81632,66 Exonération des petites pensions : Fin de l'exonération : l'assiette dépasse "
        "20000,00.",
        "81632,66 Bande de l'abattement retraité : Abattement retraité de 80 % de l'impôt : "
        "assiette au-delà de 20000,00 et jusqu'à 25000,00.",
        "86734,70 Plafond de l'abattement retraité : Abattement retraité plafonné à 1000,00.",
        "91836,74 Abattement général : Abattement général de 40 % de l'impôt brut, entre 1000,00 "
        "et 1500,00.",
        "102040,82 Bande de l'abattement retraité : Abattement retraité de 60 % de l'impôt : "
        "assiette au-delà de 25000,00 et jusqu'à 30000,00.",
        "117346,94 Abattement général : Abattement général borné à 1500,00 : 40 % de l'impôt brut "
        "le dépassent.",
        "122448,98 Tranche de l'impôt : Tranche de 30 % de l'impôt : assiette au-delà de 30000,00 "
        "et jusqu'à 120000,00.",
        "122448,98 Bande de l'abattement retraité : Abattement retraité de 30 % de l'impôt : "
        "assiette au-delà de 30000,00 et jusqu'à 35000,00.",
        "122448,98 Plafond de l'abattement retraité : Abattement retraité sous son plafond de "
        "1000,00.",
        "133786,85 Plafond de l'abattement retraité : Abattement retraité plafonné à 1000,00.",
        "142857,15 Bande de l'abattement retraité : Abattement retraité de 10 % de l'impôt : "
        "assiette au-delà de 35000,00 et jusqu'à 40000,00.",
        "142857,15 Plafond de l'abattement retraité : Abattement retraité sous son plafond de "
        "1000,00.",
        "163265,31 Bande de l'abattement retraité : Pas d'abattement retraité : il ne s'applique "
        "qu'à une assiette au-delà de 20000,00 et jusqu'à 40000,00.",
        "489795,92 Tranche de l'impôt : Tranche de 35 % de l'impôt : assiette au-delà de "
        "120000,00.",
    };
    EXPECT_EQ(lignes, attendues);
    // Below 60000.00 the main pension is the whole net; the deduction then
    // takes 300.00 at once.
    ASSERT_FALSE(a.chutes.empty());
    // At 60000,01 the main pension is 15000.0025; 2 % of it is 300.00 as shown, so the net drops
    // from 15000,00 to 14700,00.
    const TChute& ch = a.chutes.front();
    EXPECT_EQ(ch.montant, "60000,01");
    EXPECT_EQ(ch.avant.texteNetM, "15000,00");
    EXPECT_EQ(ch.apres.texteNetM, "14700,00");
    EXPECT_EQ(ch.texteBaisse, "300,00");
    EXPECT_EQ(a.zones.front().genre, GenreZone::Montante);
    EXPECT_EQ(a.zones.front().texteDebut, "0,00");
    EXPECT_EQ(NomGenreZone(GenreZone::Plate), "Net constant");
}

// 20 years give 50 %. At 27000.00 the main pension of 13500 plus the capped revaluation of 1500
// just reaches 15000. At 30612.25 the main pension is 15306.125, which is 15000.0025 after the 2 %
// deduction, the first cent needing no supplement.
TEST(EtSiSeuils, PlancherEtRevalorisation) {
    // 20 years and no spouse: the floor lifts the net up to a main pension
    // of 15000 (a gross of 30000.00), the revaluation at its cap up to 13500.
    const TAnalyse a = AnalyserSalaire(Avec("20", "0").saisie());
    ASSERT_EQ(a.erreur, "");
    std::vector<std::string> lignes;
    for (const TSeuil& s : a.seuils)
        if (s.genre == GenreSeuil::Plancher || s.genre == GenreSeuil::PlafondRevalorisation ||
            s.genre == GenreSeuil::SecuriteSociale)
            lignes.push_back(s.montant + " " + s.libelle);
    EXPECT_EQ(lignes, (std::vector<std::string>{
                          "27000.00 Revalorisation sous son plafond de 1500.00 : elle suffit à "
                          "atteindre 15000.00.",
                          "30000.00 Plus de complément : le net avant compléments atteint "
                          "15000.00.",
                          "30000.01 Retenue sécurité sociale de 2 % : le salaire principal dépasse "
                          "15000.00.",
                          "30000.01 Net relevé au plancher de 15000.00 : le net avant compléments "
                          "est en dessous.",
                          "30612.25 Plus de complément : le net avant compléments atteint "
                          "15000.00.",
                      }));
    // Flat from 0.00 to the end of the floor past the deduction.
    for (const TZone& z : a.zones) {
        // Every zone ending below 30612.25 is flat, since the floor holds the net at 15000; every
        // zone after it rises.
        if (z.fin < 3061225)
            EXPECT_EQ(z.genre, GenreZone::Plate) << z.texteDebut;
        else
            EXPECT_EQ(z.genre, GenreZone::Montante) << z.texteDebut;
    }
    // The deduction at 30000.01 is absorbed by the floor, so no drop may be reported before the
    // floor ends.
    for (const TChute& ch : a.chutes)
        EXPECT_GT(ch.centimes, 3061225) << ch.montant;
}

TEST(EtSiSeuils, SansAnneesEtRefus) {
    // No years: a rate of 0, the same net over the whole domain.
    const TAnalyse zero = AnalyserSalaire(Avec("0", "1", "1", "2").saisie());
    // With 0 years no branch ever changes, so there is a single flat zone.
    ASSERT_EQ(zero.erreur, "");
    EXPECT_TRUE(zero.seuils.empty());
    ASSERT_EQ(zero.zones.size(), 1u);
    EXPECT_EQ(zero.zones[0].genre, GenreZone::Plate);
    EXPECT_EQ(zero.zones[0].netDebut.texteNetM, "2500.00");
    // 3700.00 is the net of 2500.00 plus 1200.00 of allowance for two children.
    EXPECT_EQ(zero.zones[0].netFin.texteNetMAF, "3700.00");
    // Years below zero: the net only goes down.
    const TAnalyse negatif = AnalyserSalaire(Avec("-4", "0").saisie());
    ASSERT_EQ(negatif.zones.size(), 1u);
    EXPECT_EQ(negatif.zones[0].genre, GenreZone::Descendante);
    EXPECT_EQ(negatif.zones[0].netFin.texteNetM, "-100000000.00");
    // A refused children count: the analysis goes by the net pension.
    const TAnalyse enfants = AnalyserSalaire(Avec("32", "1", "1", "abc").saisie());
    EXPECT_EQ(enfants.erreur, "");
    EXPECT_FALSE(enfants.seuils.empty());
    EXPECT_FALSE(enfants.zones[0].netDebut.netMAF.has_value());
    EXPECT_EQ(enfants.zones[0].netDebut.texteNetMAF, "");

    struct Refus {
        Cas cas;
        bool choisi;
        const char* erreur;
        Entree entree;
    };
    // With codes checked, 7 is refused with the list of allowed situations instead of being taken
    // as a number.
    Cas codes = Avec("32", "7");
    codes.codesVerifies = true;
    for (const Refus& r : std::vector<Refus>{
             {Avec("abc", "1"), true, "'abc' n'est pas une valeur entière correcte.", Entree::NBA},
             {Avec("32", "x"), true, "'x' n'est pas une valeur entière correcte.", Entree::SF},
             {codes, true,
              "7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à Charge "
              "(Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)",
              Entree::SF},
             {Avec("32", "1"), false, "Choisir Nombre Années...", Entree::NBA},
         }) {
        // Each refusal must stop the analysis and the target search in the same way: the same
        // error, the same refused entry, no thresholds, no zones and no sentence.
        TSaisie s = r.cas.saisie();
        // Only the last row leaves the years unchosen, which gives "Choisir Nombre Années..." even
        // though the years text itself is valid.
        s.NBAChoisi = r.choisi;
        const TAnalyse a = AnalyserSalaire(s);
        EXPECT_EQ(a.erreur, r.erreur);
        EXPECT_EQ(a.entreeRefusee, r.entree);
        EXPECT_TRUE(a.seuils.empty());
        EXPECT_TRUE(a.zones.empty());
        // The target is given in cents here; the refusal comes from the inputs, before the target
        // is looked at.
        const TCible cible = ChercherCible(s, Champ::NetM, std::int64_t{3000000});
        EXPECT_EQ(cible.erreur, r.erreur);
        EXPECT_EQ(cible.entreeRefusee, r.entree);
        EXPECT_EQ(PhraseCible(cible), "");
    }
}

// ---------------------------------------------------------------------------
// Target net

// The net shown at a cent, through the Calculate command.
std::optional<std::int64_t> NetMontre(const Cas& c, Champ champ, std::int64_t centimes) {
    // The text stays alive in this local while the TSaisie built from it is used.
    const std::string texte = TexteCentimes(centimes, c.separateur);
    const TAffichage a = CalculerAffichage(c.saisie(texte));
    // An unwritten field gives no net, so callers that dereference the result expect the field to
    // be written.
    if (!a.ecrit(champ))
        return std::nullopt;
    return CentimesDuMontant(a.texte(champ), c.separateur);
}

// The answer checked both ways, and against every zone's ends below it: the
// net is monotone over each zone, so that no earlier cent reaches the target
// when no earlier end does.
void VerifierCible(const Cas& c, Champ champ, std::int64_t cible, const TAnalyse& analyse) {
    SCOPED_TRACE(Decrire(c) + " " + std::string(NomsChamps[static_cast<std::size_t>(champ)]) +
                 " cible " + TexteCentimes(cible));
    // The search must agree with the Calculate command run on the amount it returns.
    const TCible r = ChercherCible(c.saisie(), champ, cible);
    ASSERT_EQ(r.erreur, "");
    EXPECT_EQ(r.montant, TexteCentimes(r.centimes, c.separateur));
    EXPECT_EQ(r.point.entree, r.montant);
    const std::int64_t net = *NetMontre(c, champ, r.centimes);
    EXPECT_EQ(r.point.texte(champ), TexteCentimes(net, c.separateur));
    // `plusHaut` collects the highest net over all zone ends, which is the highest net over the
    // whole domain since the net is monotone inside each zone.
    std::int64_t plusHaut = std::numeric_limits<std::int64_t>::min();
    for (const TZone& z : analyse.zones)
        for (const std::int64_t x : {z.debut, z.fin}) {
            const std::int64_t n = *NetMontre(c, champ, x);
            plusHaut = std::max(plusHaut, n);
            // No zone end below the answer may reach the target when it is reachable, nor the
            // answer's net when it is not.
            if (x < r.centimes) {
                EXPECT_LT(n, r.atteignable ? cible : net) << "à " << TexteCentimes(x);
            }
        }
    // A reachable answer reaches the target, and the cent just below it falls short; the result
    // also reports that cent and its net.
    if (r.atteignable) {
        EXPECT_GE(net, cible);
        if (r.centimes > 0) {
            EXPECT_LT(*NetMontre(c, champ, r.centimes - 1), cible);
            EXPECT_EQ(r.montantDessous, TexteCentimes(r.centimes - 1, c.separateur));
            EXPECT_EQ(r.netDessous,
                      TexteCentimes(*NetMontre(c, champ, r.centimes - 1), c.separateur));
        }
    } else {
        EXPECT_LT(plusHaut, cible);
        EXPECT_EQ(net, plusHaut);
        if (r.centimes > 0) {
            EXPECT_LT(*NetMontre(c, champ, r.centimes - 1), net);
        }
    }
}

TEST(EtSiCible, AuHasard) {
    std::mt19937_64 g(1512);
    std::uniform_int_distribution<int> annees(-3, 45), sf(0, 4), allfam(0, 1), enfants(0, 12),
        separateur(0, 1), genre(0, 5);
    std::uniform_int_distribution<std::int64_t> centimes(0, 30000000);
    for (int i = 0; i < 120; ++i) {
        // The first three cases use −1, 0 and 1 years, the edges where the net falls, stays flat,
        // or barely rises.
        const Cas c =
            Avec(std::to_string(i < 3 ? i - 1 : annees(g)), std::to_string(sf(g)),
                 std::to_string(allfam(g)), std::to_string(enfants(g)), separateur(g) ? ',' : '.');
        // Even cases search the net pension and odd ones the net with the allowance.
        const Champ champ = i % 2 ? Champ::NetMAF : Champ::NetM;
        const TAnalyse a = AnalyserSalaire(c.saisie());
        ASSERT_EQ(a.erreur, "");
        const auto net = [&](std::int64_t x) { return *NetMontre(c, champ, x); };
        std::vector<std::int64_t> cibles;
        // Exactly the net of a random case, a cent above and below it.
        const std::int64_t n = net(centimes(g));
        cibles.insert(cibles.end(), {n, n + 1, n - 1});
        // Inside flat zones: their net, a cent above and below.
        for (const TZone& z : a.zones)
            if (z.genre == GenreZone::Plate)
                cibles.insert(cibles.end(), {net(z.debut), net(z.debut) + 1, net(z.debut) - 1});
        // About the falling steps: the net before the drop, after it, and
        // just past it.
        for (const TChute& ch : a.chutes) {
            const std::int64_t avant = net(ch.centimes - 1), apres = net(ch.centimes);
            cibles.insert(cibles.end(), {avant, avant + 1, apres, apres + 1, avant - 1});
        }
        // Out of reach, and below every net.
        const std::int64_t haut = std::max(net(CentimesMaximum), net(0));
        cibles.insert(cibles.end(),
                      {haut, haut + 1, 1'000'000'000'000'000, -1'000'000'000'000'000});
        for (const std::int64_t cible : cibles)
            VerifierCible(c, champ, cible, a);
        // Stops at the first failing case, so a faulty search does not report thousands of
        // repeated failures.
        if (HasFailure())
            return;
    }
}

TEST(EtSiCible, CasALaMain) {
    struct Ligne {
        Cas cas;
        Champ champ;
        const char* cible;
        bool atteignable;
        const char* montant;
        const char* phrase;
    };
    // The sentence quotes the cent just below the answer and its net when the answer is above
    // 0.00. When the target is out of reach, it quotes the target's own formatted text, so 1e20
    // shows as "1E20.00".
    for (const Ligne& l : std::vector<Ligne>{
             {Avec("32", "1"), Champ::NetM, "30000", true, "36670.92",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 30000.00 "
              "est 36670.92 (net de 30000.00 ; 29999.99 à 36670.91)."},
             // With the allowance of two children, 1200.00 less of pension:
             // 28800.00 in the 20 % bracket, the retiree abatement at its
             // cap.
             {Avec("32", "1", "1", "2"), Champ::NetMAF, "30000", true, "34931.58",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net + Alloc. Fam. "
              "d'au moins 30000.00 est 34931.58 (net de 30000.00 ; 29999.99 à 34931.57)."},
             // Years enough for the floor: 15000 from no gross at all.
             {Avec("32", "1"), Champ::NetM, "15000", true, "0.00",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 15000.00 "
              "est 0.00 (net de 15000.00)."},
             // Taken to the cent upwards.
             {Avec("32", "1"), Champ::NetM, "15000.001", true, "15625.01",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 15000.01 "
              "est 15625.01 (net de 15000.01 ; 15000.00 à 15625.00)."},
             {Avec("32", "1", "0", "0", ','), Champ::NetM, "30000,00", true, "36670,92",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 30000,00 "
              "est 36670,92 (net de 30000,00 ; 29999,99 à 36670,91)."},
             // Above the net just past the fall at the social-security
             // threshold: 14999.00 is first reached before it, at 59995.98
             // (a main pension of 14998.995, shown 14999.00).
             {Avec("10", "0"), Champ::NetM, "14999", true, "59995.98",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 14999.00 "
              "est 59995.98 (net de 14999.00 ; 14998.99 à 59995.97)."},
             {Avec("32", "1"), Champ::NetM, "1e9", false, "1000000000.00",
              "Net visé de 1000000000.00 inatteignable : le Mensuel Retraite Net le plus haut est "
              "509615000.00, pour un mensuel moyen de 1000000000.00."},
             {Avec("32", "1"), Champ::NetM, "1e20", false, "1000000000.00",
              "Net visé de 1E20.00 inatteignable : le Mensuel Retraite Net le plus haut est "
              "509615000.00, pour un mensuel moyen de 1000000000.00."},
             {Avec("0", "1"), Champ::NetM, "2500.01", false, "0.00",
              "Net visé de 2500.01 inatteignable : le Mensuel Retraite Net le plus haut est "
              "2500.00, pour un mensuel moyen de 0.00."},
             // Years below zero: the net is highest with no gross.
             {Avec("-4", "1"), Champ::NetM, "2500", true, "0.00",
              "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 2500.00 "
              "est 0.00 (net de 2500.00)."},
             {Avec("-4", "1"), Champ::NetM, "2500.01", false, "0.00",
              "Net visé de 2500.01 inatteignable : le Mensuel Retraite Net le plus haut est "
              "2500.00, pour un mensuel moyen de 0.00."},
         }) {
        SCOPED_TRACE(Decrire(l.cas) + " " + l.cible);
        // The target is read from its text with the case's separator and rounded upwards to the
        // cent, so "15000.001" is searched, and quoted, as 15000.01.
        const TCible r = ChercherCible(l.cas.saisie(), l.champ, std::string_view(l.cible));
        ASSERT_EQ(r.erreur, "");
        EXPECT_EQ(r.atteignable, l.atteignable);
        EXPECT_EQ(r.montant, l.montant);
        EXPECT_EQ(PhraseCible(r), l.phrase);
    }
}

// The target text is read with the case's '.' separator, so "30000,5" is refused, like an
// unreadable text or an overflow, with no input named as refused.
TEST(EtSiCible, CiblesRefusees) {
    const Cas c = Avec("32", "1", "1", "abc");
    struct Ligne {
        Champ champ;
        const char* cible;
        const char* erreur;
        Entree entree;
    };
    for (const Ligne& l : std::vector<Ligne>{
             {Champ::NetM, "trente", "'trente' n'est pas une valeur en virgule flottante correcte.",
              Entree::Aucune},
             {Champ::NetM, "1e400", "Débordement en virgule flottante.", Entree::Aucune},
             {Champ::NetM, "30000,5",
              "'30000,5' n'est pas une valeur en virgule flottante correcte.", Entree::Aucune},
             // The net with the allowance is not written when the children
             // count is refused.
             {Champ::NetMAF, "30000", "'abc' n'est pas une valeur entière correcte.",
              Entree::NbrEnf},
         }) {
        // The net with the allowance depends on the children count, so searching it carries that
        // input's refusal.
        const TCible r = ChercherCible(c.saisie(), l.champ, std::string_view(l.cible));
        EXPECT_EQ(r.erreur, l.erreur) << l.cible;
        EXPECT_EQ(r.entreeRefusee, l.entree) << l.cible;
    }
    // The net pension itself is still searched.
    const TCible r = ChercherCible(c.saisie(), Champ::NetM, std::string_view("30000"));
    // The same answer as for 32 years and situation 1 without allowance: the net pension does not
    // depend on the refused children count or on the allowance.
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(r.montant, "36670.92");
}

} // namespace
} // namespace pension
