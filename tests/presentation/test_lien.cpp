// The link of a case: written from the inputs, read back, and applied to the
// window as typing would, a refused value giving the box it gives once typed.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Lien.h"

namespace pension {
namespace {

TEST(Lien, EcritLesCinqEntreesEtLesRelit) {
    const TEntreesLien cas{"40000.00", "32", 1, 1, "2"};
    EXPECT_EQ(EcrireLien(cas), "salaire=40000.00&annees=32&situation=1&allocation=1&enfants=2");
    // Anything but letters, digits and "-._~" is encoded, and read back.
    const TEntreesLien bizarre{"1 2&3=4", "Années", 0, 0, "#+%😀"};
    const std::string lien = EcrireLien(bizarre);
    EXPECT_EQ(lien, "salaire=1%202%263%3D4&annees=Ann%C3%A9es&situation=0&allocation=0&enfants="
                    "%23%2B%25%F0%9F%98%80");
    const auto relus = LireParametres("#" + lien);
    EXPECT_EQ(relus[0], "1 2&3=4");
    EXPECT_EQ(relus[1], "Années");
    EXPECT_EQ(relus[2], "0");
    EXPECT_EQ(relus[4], "#+%😀");
}

TEST(Lien, LitPlusPourcentRepetesEtInconnus) {
    const auto v = LireParametres("x=1&salaire=1+2&salaire=9&annees&situation=%zz&allocation=%4");
    EXPECT_EQ(v[0], "1 2"); // "+" is a blank; the first of a repeated name counts
    EXPECT_EQ(v[1], "");    // a name without "=" has an empty value
    EXPECT_EQ(v[2], "%zz"); // a "%" without two hexadecimal digits stays
    EXPECT_EQ(v[3], "%4");
    EXPECT_FALSE(v[4].has_value());
    EXPECT_FALSE(AppliquerLien("").present);
    EXPECT_FALSE(AppliquerLien("#").present);
    EXPECT_FALSE(AppliquerLien("#autre=1&Salaire=2").present);
}

TEST(Lien, CasCompletRempliCommeTape) {
    const EtatLien e = AppliquerLien("#salaire=40000&annees=32&situation=1&allocation=1&enfants=2");
    ASSERT_TRUE(e.present);
    EXPECT_TRUE(e.calculer());
    EXPECT_EQ(e.erreur, "");
    // The average gross as the exit rule leaves it.
    EXPECT_EQ(e.salaire, u"40000.00");
    ASSERT_TRUE(e.annees && e.enfants);
    EXPECT_EQ(e.annees->texte, u"32");
    EXPECT_EQ(e.annees->index, 27);
    EXPECT_EQ(e.situation, 1);
    EXPECT_EQ(e.allocation, 1);
    EXPECT_EQ(e.enfants->texte, u"2");
    EXPECT_EQ(e.enfants->index, 2);
}

TEST(Lien, ValeurManquanteLaisseLeControle) {
    // The years missing: the window calculates and says what a window with
    // no years chosen says; the children box stays disabled without the
    // allowance, whatever the link says of the children.
    const EtatLien e = AppliquerLien("salaire=20000&enfants=3");
    EXPECT_TRUE(e.calculer());
    EXPECT_EQ(e.salaire, u"20000.00");
    EXPECT_FALSE(e.annees);
    EXPECT_FALSE(e.situation);
    EXPECT_FALSE(e.allocation);
    EXPECT_FALSE(e.enfants);
    // Years that are no entry of the list, typed through the completion.
    const EtatLien hors = AppliquerLien("annees=45");
    ASSERT_TRUE(hors.annees);
    EXPECT_EQ(hors.annees->texte, u"45");
    EXPECT_EQ(hors.annees->index, -1);
    const EtatLien deux = AppliquerLien("annees=2");
    EXPECT_EQ(deux.annees->texte, u"20"); // "2" completed to the entry 20, as typed
    EXPECT_EQ(deux.annees->index, 15);
}

struct Refus {
    const char* nom;
    const char* lien;
    Entree refusee;
    const char* erreur;
};

void PrintTo(const Refus& r, std::ostream* os) {
    *os << r.lien;
}

class ValeurRefusee : public testing::TestWithParam<Refus> {};

TEST_P(ValeurRefusee, BoiteDeLaSaisieEtPasDeCalcul) {
    const Refus& r = GetParam();
    const EtatLien e = AppliquerLien(r.lien);
    EXPECT_TRUE(e.present);
    EXPECT_FALSE(e.calculer());
    EXPECT_EQ(e.refusee, r.refusee);
    EXPECT_EQ(e.erreur, r.erreur);
}

INSTANTIATE_TEST_SUITE_P(
    Lien, ValeurRefusee,
    testing::Values(
        // The exit rule's box: the text stays in the field, as typed.
        Refus{"salaire_trois_parties", "salaire=1.2.3&annees=32", Entree::SMB5A,
              "'1.2.3' n'est pas une valeur en virgule flottante correcte."},
        Refus{"salaire_vide", "salaire=&annees=32", Entree::SMB5A,
              "'' n'est pas une valeur en virgule flottante correcte."},
        // Characters the key filter lets through no keyboard.
        Refus{"salaire_lettre", "salaire=40000x", Entree::SMB5A,
              "'40000x' n'est pas une valeur en virgule flottante correcte."},
        Refus{"salaire_exposant", "salaire=1e5", Entree::SMB5A,
              "'1e5' n'est pas une valeur en virgule flottante correcte."},
        Refus{"salaire_balisage", "salaire=%3Cb%3E", Entree::SMB5A,
              "'<b>' n'est pas une valeur en virgule flottante correcte."},
        // Codes without a meaning, as the command line refuses them.
        Refus{"situation_hors_sens", "situation=7", Entree::SF,
              "7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à Charge "
              "(Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)"},
        Refus{"allocation_mot", "allocation=oui", Entree::AllFam, "'oui' n'est pas une valeur entière correcte."},
        Refus{"situation_lue_avant_allocation", "allocation=-1&situation=x", Entree::SF,
              "'x' n'est pas une valeur entière correcte."}),
    [](const testing::TestParamInfo<Refus>& info) { return std::string(info.param.nom); });

TEST(Lien, LeRefusLaisseLeControleEtRemplitLesAutres) {
    const EtatLien e = AppliquerLien("salaire=abc&annees=32&situation=9&allocation=1&enfants=4");
    EXPECT_FALSE(e.salaire); // left as it starts
    EXPECT_EQ(e.refusee, Entree::SMB5A);
    EXPECT_EQ(e.annees->texte, u"32");
    EXPECT_FALSE(e.situation);
    EXPECT_EQ(e.allocation, 1);
    EXPECT_EQ(e.enfants->texte, u"4");
    // A children text the calculation refuses is the calculation's to
    // report: the link itself takes it, as the box takes any text.
    const EtatLien enfants = AppliquerLien("salaire=1&annees=5&allocation=1&enfants=deux");
    EXPECT_TRUE(enfants.calculer());
    EXPECT_EQ(enfants.enfants->texte, u"deux");
    // A value longer than a field holds is cut to it.
    const EtatLien long_ = AppliquerLien("annees=" + std::string(40000, 'x'));
    ASSERT_TRUE(long_.annees);
    EXPECT_EQ(long_.annees->texte.size(), LongueurMaximaleTexte);
}

} // namespace
} // namespace pension
