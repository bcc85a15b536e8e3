// One row of the batch, computed on its own: a table of rows in, their
// result texts, error and detail columns out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LigneLot.h"

namespace pension {
namespace {

struct CasLigne {
    const char* nom;
    TEntreesLigne entrees;
    TOptionsLigne options;
    std::vector<std::string> resultats; // the texts written
    std::string erreur;
    std::vector<std::string> detail = {}; // empty when the detail is not asked for
    bool virguleRefusee = false;
};

class Ligne : public ::testing::TestWithParam<CasLigne> {};

TEST_P(Ligne, DonneSesTextesEtSonErreur) {
    const CasLigne& c = GetParam();
    const TLigneCalculee l = CalculerLigne(c.entrees, c.options);
    const std::vector<std::string> ecrits(l.affichage.textes.begin(),
                                          l.affichage.textes.begin() +
                                              static_cast<std::ptrdiff_t>(l.affichage.nbEcrits));
    EXPECT_EQ(ecrits, c.resultats);
    EXPECT_EQ(l.erreur, c.erreur);
    if (c.options.detail) {
        EXPECT_EQ(std::vector<std::string>(l.detail.begin(), l.detail.end()), c.detail);
    }
    EXPECT_EQ(l.virguleRefusee, c.virguleRefusee);
}

const std::vector<std::string> Cas40000 = {"80%",     "80%",  "32000.00", "640.00",   "2035.60",
                                           "2500.00", "0.00", "0.00",     "31824.40", "33024.40"};
const std::vector<std::string> Vides(7, "");
constexpr TOptionsLigne Simple{};
constexpr TOptionsLigne Detail{true, '.', false};
constexpr TOptionsLigne Virgule{true, ',', false};
constexpr TOptionsLigne PointVirgule{false, '.', true};
const char* const HorsSensSF = "SF : 7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec "
                               "Conjoint à Charge (Conjoint non salarié), 2 Marié avec Conjoint à "
                               "Charge, 3 Divorcé, 4 Veuf)";

INSTANTIATE_TEST_SUITE_P(
    Cas, Ligne,
    ::testing::Values(
        CasLigne{"complete",
                 {"40000", "32", "1", "1", "2"},
                 Detail,
                 Cas40000,
                 "",
                 {"31360.00", "30%", "4408.00", "1500.00", "872.40", "31824.40", "1200.00"}},
        // A file without the children column: no child.
        CasLigne{"sans_colonne_enfants",
                 {"40000", "32", "1", "1"},
                 Simple,
                 {"80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00",
                  "31824.40", "31824.40"},
                 ""},
        // The comma as decimal separator, read and written; a point is then
        // refused, quoted as the file gives it.
        CasLigne{"virgule",
                 {"40000,50", "25", "1", "0", "0"},
                 Virgule,
                 {"62,5%", "62,5%", "25000,31", "500,01", "740,04", "2500,00", "0,00", "0,00",
                  "26260,27", "26260,27"},
                 "",
                 {"24500,31", "20%", "2900,06", "1160,02", "1000,00", "26260,27", "0,00"}},
        CasLigne{"point_sous_virgule",
                 {"40000.50", "25", "1", "0", "0"},
                 Virgule,
                 {},
                 "SMB5A : '40000.50' n'est pas une valeur en virgule flottante correcte.",
                 Vides},
        // In a semicolon file read with the point, a decimal comma is refused
        // with the option suggested; not when the text holds a point too.
        CasLigne{"virgule_suggeree",
                 {"40000,50", "25", "1", "0", "0"},
                 PointVirgule,
                 {},
                 "SMB5A : '40000,50' n'est pas une valeur en virgule flottante correcte. "
                 "(virgule décimale ? essayez --decimale virgule)",
                 {},
                 true},
        // Digits grouped by thousands, in any file: the text without the
        // blanks is suggested, before the decimal comma where both apply.
        CasLigne{"milliers_et_virgule",
                 {"40 000,50", "25", "1", "0", "0"},
                 PointVirgule,
                 {},
                 "SMB5A : '40 000,50' n'est pas une valeur en virgule flottante correcte. "
                 "(séparateur de milliers ? écrivez 40000,50 ; virgule décimale ? essayez "
                 "--decimale virgule)",
                 {},
                 true},
        CasLigne{"milliers_insecables",
                 {"1\u00A0000\u202F000.50", "25", "1", "0", "0"},
                 Detail,
                 {},
                 "SMB5A : '1\u00A0000\u202F000.50' n'est pas une valeur en virgule flottante "
                 "correcte. (séparateur de milliers ? écrivez 1000000.50)",
                 Vides},
        CasLigne{"milliers_sous_virgule",
                 {"40 000,50", "25", "1", "0", "0"},
                 Virgule,
                 {},
                 "SMB5A : '40 000,50' n'est pas une valeur en virgule flottante correcte. "
                 "(séparateur de milliers ? écrivez 40000,50)",
                 Vides},
        CasLigne{"blanc_hors_milliers",
                 {"4 0000", "25", "1", "0", "0"},
                 PointVirgule,
                 {},
                 "SMB5A : '4 0000' n'est pas une valeur en virgule flottante correcte.",
                 {}},
        // A negative value is refused where it is read, quoted as given; a
        // negative children count leaves the nine results and the detail
        // without the allowance. "-0" and years above 40 are computed.
        CasLigne{"salaire_negatif",
                 {"-40000", "x", "7", "2", "x"},
                 Detail,
                 {},
                 "SMB5A : la valeur '-40000' ne peut pas être négative",
                 Vides},
        CasLigne{"annees_negatives",
                 {"40000", " -3", "7", "2", "x"},
                 Simple,
                 {},
                 "NBA : la valeur ' -3' ne peut pas être négative",
                 {}},
        CasLigne{"enfants_negatifs",
                 {"40000", "32", "1", "1", "-2"},
                 Detail,
                 {Cas40000.begin(), Cas40000.end() - 1},
                 "NbrEnf : la valeur '-2' ne peut pas être négative",
                 {"31360.00", "30%", "4408.00", "1500.00", "872.40", "31824.40", ""}},
        CasLigne{"enfants_negatifs_non_lus",
                 {"40000", "32", "1", "0", "-2"},
                 Simple,
                 {"80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00",
                  "31824.40", "31824.40"},
                 "",
                 {}},
        CasLigne{"zero_negatif",
                 {"-0", "-0", "0", "1", "-0"},
                 Simple,
                 {"0%", "0%", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
                 "",
                 {}},
        CasLigne{"plus_de_40_ans",
                 {"40000", "45", "1", "1", "2"},
                 Simple,
                 {"112.5%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00",
                  "31824.40", "33024.40"},
                 "",
                 {}},
        CasLigne{"virgule_et_point",
                 {"1.000,50", "25", "1", "0", "0"},
                 PointVirgule,
                 {},
                 "SMB5A : '1.000,50' n'est pas une valeur en virgule flottante correcte."},
        // Each text read in turn, the first refused giving the error; a code
        // outside its meanings refused where it is read, the row not computed.
        CasLigne{"salaire_avant_code",
                 {"abc", "32", "7", "2", "0"},
                 Detail,
                 {},
                 "SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.",
                 Vides},
        CasLigne{"annees_avant_code",
                 {"40000", "x", "7", "0", "0"},
                 Simple,
                 {},
                 "NBA : 'x' n'est pas une valeur entière correcte."},
        CasLigne{
            "situation_hors_sens", {"40000", "32", "7", "x", "0"}, Detail, {}, HorsSensSF, Vides},
        CasLigne{"situation_illisible",
                 {"40000", "32", "x", "2", "0"},
                 Simple,
                 {},
                 "SF : 'x' n'est pas une valeur entière correcte."},
        CasLigne{"allocation_hors_sens",
                 {"40000", "32", "$4", "2", "0"},
                 Simple,
                 {},
                 "AllFam : 2 n'est pas une valeur possible (0 Non, 1 Oui)"},
        CasLigne{"allocation_negative",
                 {"40000", "32", "1", "-1", "0"},
                 Simple,
                 {},
                 "AllFam : -1 n'est pas une valeur possible (0 Non, 1 Oui)"},
        // A refused children count leaves the last field and the allowance
        // empty; without the allowance it is not read at all.
        CasLigne{"enfants_refuses",
                 {"40000", "32", "1", "1", "deux"},
                 Detail,
                 {Cas40000.begin(), Cas40000.end() - 1},
                 "NbrEnf : 'deux' n'est pas une valeur entière correcte.",
                 {"31360.00", "30%", "4408.00", "1500.00", "872.40", "31824.40", ""}},
        CasLigne{"enfants_non_lus",
                 {"40000", "32", "1", "0", "deux"},
                 Simple,
                 {"80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00",
                  "31824.40", "31824.40"},
                 ""},
        CasLigne{"debordement_de_lecture",
                 {"1e400", "32", "1", "0", "0"},
                 Simple,
                 {},
                 "SMB5A : Débordement en virgule flottante."}),
    [](const ::testing::TestParamInfo<CasLigne>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace pension
