// The road from the controls' texts to the ten result texts: where it stops,
// what it has written by then, and the text of the error box.
#include <string>

#include <gtest/gtest.h>

#include "Affichage.h"

namespace pension {
namespace {

// Builds a TSaisie from the five control texts, with sf defaulting to "1" and allfam and enfants
// to "0"; NBAChoisi and negatifsRefuses keep TSaisie's own defaults, and the tests that need other
// values set them on the copy.
TSaisie Saisie(const char* salaire, const char* annees, const char* sf = "1",
               const char* allfam = "0", const char* enfants = "0") {
    TSaisie s;
    s.SMB5A = salaire;
    s.NBA = annees;
    s.SF = sf;
    s.AllFam = allfam;
    s.NbrEnf = enfants;
    return s;
}

// With every text valid, all NombreChamps texts are written and no error is set; the expected
// texts follow writing order, so index i pairs with NomsChamps[i]. The principal 32000.00 is 80%
// of 40000, and 640.00 is 2% of that principal.
TEST(Affichage, CasCompletDansLOrdreDEcriture) {
    const TAffichage a = CalculerAffichage(Saisie("40000", "32", "1", "1", "2"));
    EXPECT_EQ(a.nbEcrits, NombreChamps);
    EXPECT_TRUE(a.erreur.empty());
    const char* attendus[] = {"80%",     "80%",  "32000.00", "640.00",   "2035.60",
                              "2500.00", "0.00", "0.00",     "31824.40", "33024.40"};
    for (std::size_t i = 0; i < NombreChamps; ++i)
        EXPECT_EQ(a.textes[i], attendus[i]) << NomsChamps[i];
}

// The salary is read first, so the empty salary is refused even though the years are also not
// chosen; anneesManquantes stays false and nothing is written.
TEST(Affichage, SalaireRefuseAvantLesAnneesManquantes) {
    TSaisie s = Saisie("", "Années");
    s.NBAChoisi = false;
    const TAffichage a = CalculerAffichage(s);
    EXPECT_EQ(a.nbEcrits, 0u);
    EXPECT_FALSE(a.anneesManquantes);
    EXPECT_EQ(a.erreur, "'' n'est pas une valeur en virgule flottante correcte.");
}

// With a valid salary and no years chosen, the road stops with anneesManquantes set and no error
// text, before reading the three "abc" fields that would otherwise be refused.
TEST(Affichage, AnneesManquantesNeLisentRienDAutre) {
    TSaisie s = Saisie("15000", "45", "abc", "abc", "abc");
    s.NBAChoisi = false;
    const TAffichage a = CalculerAffichage(s);
    EXPECT_TRUE(a.anneesManquantes);
    EXPECT_EQ(a.nbEcrits, 0u);
    EXPECT_TRUE(a.erreur.empty());
}

// Here NBAChoisi keeps its default, so the years text is read and refused as an integer.
TEST(Affichage, AnneesRefuseesNEcriventRien) {
    const TAffichage a = CalculerAffichage(Saisie("15000", "Années"));
    EXPECT_EQ(a.nbEcrits, 0u);
    EXPECT_EQ(a.erreur, "'Années' n'est pas une valeur entière correcte.");
}

// The salary text overflows a double when it is read, so nothing is written.
TEST(Affichage, DebordementDuSalaireNEcritRien) {
    const TAffichage a = CalculerAffichage(Saisie("1e400", "20"));
    EXPECT_EQ(a.nbEcrits, 0u);
    EXPECT_EQ(a.erreur, "Débordement en virgule flottante.");
}

// The overflow in the calculation is reported, with no text written, before the children text
// "abc" is ever read.
TEST(Affichage, DebordementDuCalculPasseAvantLesEnfantsRefuses) {
    const TAffichage a = CalculerAffichage(Saisie("1e308", "-2147483648", "0", "1", "abc"));
    EXPECT_EQ(a.nbEcrits, 0u);
    EXPECT_EQ(a.erreur, "Débordement en virgule flottante.");
}

// With the allowance at "1", the children are read after the other nine texts are written, so only
// NetMAF is missing and NetM keeps its value.
TEST(Affichage, EnfantsRefusesAvecAllocationLaissentLeDernierChamp) {
    const TAffichage a = CalculerAffichage(Saisie("60000", "40", "2", "1", "abc"));
    EXPECT_EQ(a.nbEcrits, 9u);
    EXPECT_FALSE(a.ecrit(Champ::NetMAF));
    EXPECT_EQ(a.texte(Champ::NetM), "39428.00");
    EXPECT_EQ(a.erreur, "'abc' n'est pas une valeur entière correcte.");
}

// With the allowance at "0", the children text is not read at all, and NetMAF repeats NetM.
TEST(Affichage, EnfantsIgnoresSansAllocation) {
    const TAffichage a = CalculerAffichage(Saisie("60000", "40", "2", "0", "abc"));
    EXPECT_EQ(a.nbEcrits, NombreChamps);
    EXPECT_TRUE(a.erreur.empty());
    EXPECT_EQ(a.texte(Champ::NetMAF), a.texte(Champ::NetM));
}

// A negative average gross, years count or (read with the allowance)
// children count is refused where it is read, when they are refused: the
// window leaves them to the calculation.
TEST(Affichage, NegatifsRefusesOuIlsSontLus) {
    // Each row gives the inputs, the entry expected to be refused, how many texts are written by
    // then, the error text and the expected valeurNegative flag.
    struct {
        TSaisie saisie;
        Entree refusee;
        std::size_t ecrits;
        const char* erreur;
        bool negative;
    } const cas[] = {
        {Saisie("-15000", "x", "x"), Entree::SMB5A, 0,
         "la valeur '-15000' ne peut pas être négative", true},
        {Saisie(" -1e-3", "20"), Entree::SMB5A, 0, "la valeur ' -1e-3' ne peut pas être négative",
         true},
        {Saisie("x", "-5"), Entree::SMB5A, 0,
         "'x' n'est pas une valeur en virgule flottante correcte.", false},
        {Saisie("15000", "-5", "x"), Entree::NBA, 0, "la valeur '-5' ne peut pas être négative",
         true},
        {Saisie("15000", "$80000000"), Entree::NBA, 0,
         "la valeur '$80000000' ne peut pas être négative", true},
        {Saisie("15000", "x", "1", "1", "-1"), Entree::NBA, 0,
         "'x' n'est pas une valeur entière correcte.", false},
        {Saisie("60000", "40", "2", "1", "-1"), Entree::NbrEnf, 9,
         "la valeur '-1' ne peut pas être négative", true},
        {Saisie("60000", "40", "2", "0", "-1"), Entree::Aucune, NombreChamps, "", false},
        {Saisie("-0", "-0", "1", "1", "-0"), Entree::Aucune, NombreChamps, "", false},
        {Saisie("-1e-400", "45"), Entree::Aucune, NombreChamps, "", false},
    };
    for (const auto& c : cas) {
        // Labels each failure with the salary, years and children texts of its row.
        SCOPED_TRACE(std::string(c.saisie.SMB5A) + " " + std::string(c.saisie.NBA) + " " +
                     std::string(c.saisie.NbrEnf));
        TSaisie s = c.saisie;
        s.negatifsRefuses = true;
        const TAffichage a = CalculerAffichage(s, true);
        EXPECT_EQ(a.entreeRefusee, c.refusee);
        EXPECT_EQ(a.nbEcrits, c.ecrits);
        EXPECT_EQ(a.erreur, c.erreur);
        EXPECT_EQ(a.valeurNegative, c.negative);
        // The explanation leaves the allowance out with the children refused.
        if (c.ecrits == 9) {
            EXPECT_FALSE(a.calcul->avecAllocation);
        }
    }
    // Without the refusal, as the window computes them.
    const TAffichage fenetre = CalculerAffichage(Saisie("-15000", "20", "1", "1", "-1"));
    // With negatifsRefuses left unset, -15000 goes through: the principal -7500.00 is half of it,
    // and valeurNegative stays false.
    EXPECT_EQ(fenetre.nbEcrits, NombreChamps);
    EXPECT_EQ(fenetre.texte(Champ::SalP), "-7500.00");
    EXPECT_EQ(fenetre.texte(Champ::NetMAF), "14400.00");
    EXPECT_FALSE(fenetre.valeurNegative);
}

// One TAffichage is reused across five calls; each call starts again from an empty result, so
// texts, errors and valeurNegative from an earlier call never carry over.
TEST(Affichage, ReutiliserLeResultatRepartDeZero) {
    TAffichage a;
    CalculerAffichage(Saisie("60000", "40", "2", "1", "abc"), a);
    CalculerAffichage(Saisie("x", "40"), a);
    EXPECT_EQ(a.nbEcrits, 0u);
    TSaisie negatif = Saisie("-1", "40");
    negatif.negatifsRefuses = true;
    CalculerAffichage(negatif, a);
    EXPECT_TRUE(a.valeurNegative);
    CalculerAffichage(Saisie("x", "40"), a);
    EXPECT_FALSE(a.valeurNegative);
    CalculerAffichage(Saisie("60000", "40", "2", "1", "6"), a);
    EXPECT_EQ(a.nbEcrits, NombreChamps);
    EXPECT_TRUE(a.erreur.empty());
    // With six children NetMAF is 42728.00, which is 3300.00 above the 39428.00 NetM of the same
    // salary and years.
    EXPECT_EQ(a.texte(Champ::NetMAF), "42728.00");
}

TEST(Affichage, OrdreDeLaFenetreDeHautEnBas) {
    // The differential supplement stands above the revaluation in the window.
    std::string libelles;
    // Joins the label of each field in OrdreAffichage order, each followed by "|", so the whole
    // top-to-bottom order is checked in a single comparison.
    for (const Champ c : OrdreAffichage)
        libelles += std::string(LibellesChamps[static_cast<std::size_t>(c)]) + "|";
    EXPECT_EQ(libelles, "Taux Années de Travail:|Taux de Calcul(80% Max):|Salaire Principal:|"
                        "Retenue Sécurité Sociale:|Retenue I.R.G:|Majoration Conjoint:|"
                        "Complément Différenciel:|Revalorisation 2012:|Mensuel Retraite Net:|"
                        "Mensuel Retraite Net + Alloc. Fam.:|");
}

} // namespace
} // namespace pension
