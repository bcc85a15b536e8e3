// Failure classes and the text of the default error box.
#include <string>

#include <gtest/gtest.h>

#include "Erreurs.h"

namespace pension {
namespace {

// The cases fix the rule: a period is added only when the last character's code is above 46, the
// period's own; an empty message stays empty, and a final 'é' gets one too.
TEST(TexteBoiteErreur, PointAjouteApresUnCaractereAuDelaDuPoint) {
    struct Cas {
        const char* message;
        const char* texte;
    };
    const Cas cas[] = {
        {"'abc' n'est pas une valeur entière correcte",
         "'abc' n'est pas une valeur entière correcte."},
        {"Débordement en virgule flottante", "Débordement en virgule flottante."},
        {"", ""},
        {"Fin.", "Fin."},            // already a period: code 46 is not above 46
        {"Tiret-", "Tiret-"},        // 45
        {"Espace ", "Espace "},      // 32
        {"Barre/", "Barre/."},       // 47
        {"Chiffre 5", "Chiffre 5."}, // digits are above the period
        {"Accent final é", "Accent final é."},
        {"Apostrophe'", "Apostrophe'"}, // 39
    };
    // Each failure prints its message, so the row at fault shows.
    for (const Cas& c : cas)
        EXPECT_EQ(TexteBoiteErreur(c.message), c.texte) << c.message;
}

// Each of the four floating-point errors carries a fixed message, and each must be both an
// EMathError and an EExternal.
TEST(Erreurs, HierarchieEtMessages) {
    const EOverflow debordement;
    const EZeroDivide division;
    const EInvalidOp invalide;
    const EUnderflow sousDepassement;
    EXPECT_EQ(debordement.message(), "Débordement en virgule flottante");
    EXPECT_EQ(division.message(), "Division par zéro en virgule flottante");
    EXPECT_EQ(invalide.message(), "Opération en virgule flottante incorrecte");
    EXPECT_EQ(sousDepassement.message(), "Débordement inférieur flottant");
    for (const Exception* e :
         {static_cast<const Exception*>(&debordement), static_cast<const Exception*>(&division),
          static_cast<const Exception*>(&invalide),
          static_cast<const Exception*>(&sousDepassement)}) {
        // The casts go through an Exception pointer, so they test the runtime class, not the
        // declared type.
        EXPECT_NE(dynamic_cast<const EMathError*>(e), nullptr);
        EXPECT_NE(dynamic_cast<const EExternal*>(e), nullptr);
        EXPECT_STREQ(e->what(), e->message().c_str());
    }
    // A conversion error must not be an EExternal, so a handler catching EExternal never catches
    // it.
    const EConvertError conversion("'x' n'est pas une valeur entière correcte");
    EXPECT_EQ(dynamic_cast<const EExternal*>(static_cast<const Exception*>(&conversion)), nullptr);
}

} // namespace
} // namespace pension
