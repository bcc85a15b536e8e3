// The window's rules that both the desktop window and the web page apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReglesFenetre.h"

using namespace pension;

namespace {

std::u16string U(std::string_view s) {
    return EnUtf16(s);
}

struct CasCompletion {
    const char* nom;
    const char* texte;
    std::size_t selDebut, selFin;
    const char* caractere;
    const char* texteAttendu;
    std::size_t debutAttendu, finAttendue;
    int indexAttendu;
};

class CompletionAnnees : public ::testing::TestWithParam<CasCompletion> {};

TEST_P(CompletionAnnees, LaissePrevu) {
    const CasCompletion& c = GetParam();
    const EtatCombo e = Completer(ListeAnnees(), U(c.texte), c.selDebut, c.selFin, U(c.caractere));
    EXPECT_EQ(EnUtf8(e.texte), c.texteAttendu);
    EXPECT_EQ(e.selDebut, c.debutAttendu);
    EXPECT_EQ(e.selFin, c.finAttendue);
    EXPECT_EQ(e.index, c.indexAttendu);
}

// Years list "5" to "40": entry i is the number i + 5.
INSTANTIATE_TEST_SUITE_P(
    Cas, CompletionAnnees,
    ::testing::Values(
        // "Années" wholly selected (entering the box from the keyboard): 2
        // completes to 20, its 0 highlighted.
        CasCompletion{"deux_sur_tout", "Années", 0, 6, "2", "20", 1, 2, 15},
        CasCompletion{"puis_cinq", "20", 1, 2, "5", "25", 2, 2, 20},
        CasCompletion{"trois_sur_vide", "", 0, 0, "3", "30", 1, 2, 25},
        CasCompletion{"trois_puis_deux", "30", 1, 2, "2", "32", 2, 2, 27},
        // 4 completes to 40; 5 in front of the highlight gives 45, which no
        // entry begins with: typed normally over the highlight.
        CasCompletion{"quarante_cinq", "40", 1, 2, "5", "45", 2, 2, -1},
        // Nothing highlighted: the character is added to the whole text for
        // the search, and typed at the caret when nothing matches.
        CasCompletion{"fin_du_texte", "Années", 6, 6, "2", "Années2", 7, 7, -1},
        CasCompletion{"caret_au_milieu", "12", 1, 1, "0", "102", 2, 2, -1},
        CasCompletion{"un_complete_par_le_texte_entier", "1", 1, 1, "0", "10", 2, 2, 5},
        CasCompletion{"un_chiffre_exact", "", 0, 0, "5", "5", 1, 1, 0},
        // A selection not at the end: the text in front of it counts.
        CasCompletion{"selection_au_debut", "45", 0, 1, "3", "30", 1, 2, 25},
        CasCompletion{"lettre", "", 0, 0, "a", "a", 1, 1, -1},
        // Positions past the end are brought back to the text.
        CasCompletion{"positions_hors_texte", "3", 7, 9, "6", "36", 2, 2, 31},
        // A character outside the basic plane takes two UTF-16 units.
        CasCompletion{"hors_plan_de_base", "1", 1, 1, "\xF0\x9F\x98\x80", "1\xF0\x9F\x98\x80", 3, 3,
                      -1}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Completion, EnfantsEtCasse) {
    // The children list completes 1 to itself (nothing left to highlight),
    // then 1 and 5 to 15.
    EtatCombo e = Completer(ListeEnfants(), u"0", 0, 1, u"1");
    EXPECT_EQ(e.texte, u"1");
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.selDebut, 1u);
    EXPECT_EQ(e.selFin, 1u);
    e = Completer(ListeEnfants(), e.texte, e.selDebut, e.selFin, u"5");
    EXPECT_EQ(e.texte, u"15");
    EXPECT_EQ(e.index, 15);

    // Case is ignored, for accented capitals too; the entry's own spelling
    // is what the box shows.
    const std::vector<std::u16string> mots = {u"Non", u"\u00c9t\u00e9", u"oui"};
    e = Completer(mots, u"", 0, 0, u"\u00e9");
    EXPECT_EQ(e.texte, u"\u00c9t\u00e9");
    EXPECT_EQ(e.index, 1);
    e = Completer(mots, u"O", 1, 1, u"U");
    EXPECT_EQ(e.texte, u"oui");
    EXPECT_EQ(e.index, 2);
    // The first entry that matches wins.
    e = Completer({u"10", u"1", u"100"}, u"", 0, 0, u"1");
    EXPECT_EQ(e.texte, u"10");
    EXPECT_EQ(e.index, 0);
}

TEST(Listes, AnneesEtEnfants) {
    const auto annees = ListeAnnees();
    ASSERT_EQ(annees.size(), 36u);
    for (std::size_t i = 0; i < annees.size(); ++i)
        EXPECT_EQ(EnUtf8(annees[i]), std::to_string(i + 5));
    const auto enfants = ListeEnfants();
    ASSERT_EQ(enfants.size(), 16u);
    for (std::size_t i = 0; i < enfants.size(); ++i)
        EXPECT_EQ(EnUtf8(enfants[i]), std::to_string(i));
}

TEST(FiltreTouches, SeulsChiffresPointEtRetourArriere) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const bool attendu = c == 8 || c == '.' || (c >= '0' && c <= '9');
        EXPECT_EQ(CaractereAccepte(static_cast<char16_t>(c)), attendu)
            << "caractère " << static_cast<unsigned>(c);
    }
    struct {
        std::u16string texte;
        bool accepte;
    } const textes[] = {
        {u"", true},        {u"12.5", true},      {u"1..2", true},  {u"1,5", false},
        {u"-3", false},     {u"1e5", false},      {u" 12", false},  {u"\u0661", false},
        {u"\uff11", false}, {u"12\u00a0", false}, {u"\x16", false}, {u"abc", false},
    };
    for (const auto& t : textes)
        EXPECT_EQ(TexteAccepte(t.texte), t.accepte) << EnUtf8(t.texte);
}

TEST(RegleSortie, NouveauTexteOuErreur) {
    struct {
        const char* texte;
        const char* attendu;
    } const acceptes[] = {
        {"15000", "15000.00"},    {"12.5", "12.50"}, {"0", "0.00"},
        {"0.5", ".50"},           {".", "0.00"},     {"1.5", "1.50"},
        {"40000.00", "40000.00"}, {"0.004", ".00"},  {"00012", "12.00"},
    };
    for (const auto& a : acceptes) {
        const ResultatSortie r = RegleSortie(a.texte);
        EXPECT_TRUE(r.accepte) << a.texte;
        EXPECT_EQ(r.texte, a.attendu) << a.texte;
        EXPECT_EQ(r.erreur, "");
        EXPECT_EQ(TexteApresSortie(a.texte), a.attendu);
    }
    struct {
        std::string texte;
        std::string erreur;
    } const refuses[] = {
        {"", "'' n'est pas une valeur en virgule flottante correcte."},
        {"1.2.3", "'1.2.3' n'est pas une valeur en virgule flottante correcte."},
        {"1" + std::string(400, '0'), "Débordement en virgule flottante."},
    };
    for (const auto& r : refuses) {
        const ResultatSortie s = RegleSortie(r.texte);
        EXPECT_FALSE(s.accepte);
        EXPECT_EQ(s.texte, "");
        EXPECT_EQ(s.erreur, r.erreur);
        EXPECT_ANY_THROW(TexteApresSortie(r.texte));
    }
}

TEST(RegleAllocation, NonRemetZeroOuiActive) {
    const EtatEnfants non = RegleAllocation(0);
    EXPECT_TRUE(non.change);
    EXPECT_FALSE(non.actif);
    EXPECT_TRUE(non.remettre);
    EXPECT_EQ(non.texte, u"0");
    const EtatEnfants oui = RegleAllocation(1);
    EXPECT_TRUE(oui.change);
    EXPECT_TRUE(oui.actif);
    EXPECT_FALSE(oui.remettre);
    for (int index : {-1, 2})
        EXPECT_FALSE(RegleAllocation(index).change) << index;
}

TEST(Bandeau, TourneDUnCaractere) {
    EXPECT_EQ(TourBandeau(u""), u"");
    EXPECT_EQ(TourBandeau(u"x"), u"x");
    EXPECT_EQ(TourBandeau(u"abc"), u"bca");
    // A whole turn brings the credits line back, and no step before.
    std::u16string legende(TexteDefil);
    ASSERT_EQ(legende.front(), u'\u00a7');
    for (std::size_t pas = 1; pas <= TexteDefil.size(); ++pas) {
        legende = TourBandeau(legende);
        ASSERT_EQ(legende.size(), TexteDefil.size());
        if (pas < TexteDefil.size()) {
            EXPECT_NE(legende, TexteDefil) << pas;
        }
    }
    EXPECT_EQ(legende, TexteDefil);
}

TEST(TextesFixes, EffacerEtTitres) {
    EXPECT_EQ(TextesEffaces[0], "0.00%");
    EXPECT_EQ(TextesEffaces[1], "0.00%");
    for (std::size_t i = 2; i < TextesEffaces.size(); ++i)
        EXPECT_EQ(TextesEffaces[i], "0.00");
    EXPECT_EQ(TitreFenetre.back(), ' ');
}

TEST(Utf, AllerRetourEtTextesMalFormes) {
    const std::string bons[] = {
        "", "abc", "Années", "\u00a7", "بسم", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
    for (const auto& s : bons)
        EXPECT_EQ(EnUtf8(EnUtf16(s)), s);
    EXPECT_EQ(EnUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    struct {
        std::string utf8;
        std::u16string attendu;
    } const mauvais[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD"},   // overlong: C0 is never a lead byte
        {"\xE0\x80\x80", u"\uFFFD"},     // overlong in three bytes
        {"\xE2\x82", u"\uFFFD"},         // cut short
        {"\xED\xA0\x80", u"\uFFFD"},     // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // beyond U+10FFFF
        {"a\x80"
         "b",
         u"a\uFFFDb"}, // a lone continuation byte
        {"\xE2\x82"
         "A",
         u"\uFFFDA"}, // cut short by an ASCII byte
    };
    for (const auto& m : mauvais)
        EXPECT_EQ(EnUtf16(m.utf8), m.attendu);
    EXPECT_EQ(EnUtf8(u"a\xD800"
                     "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(EnUtf8(std::u16string(1, 0xDC00)), "\xEF\xBF\xBD");
}

// UTF-16 texts as the fronts hand them over: a lone surrogate is U+FFFD, one
// for each unit and never paired with a neighbour, so that the text keeps its
// length in units; NUL and the byte-order mark are characters like others.
TEST(Utf, TextesDesFacades) {
    const std::u16string_view nul(u"a\0b", 3);
    struct {
        std::u16string utf16;
        std::u16string attendu;
    } const cas[] = {
        {u"\xD800", u"\xFFFD"},
        {u"\xDC00\x00E9", u"\xFFFD\x00E9"},
        {u"\xD800\xD800\xDC00", u"\xFFFD\U00010000"},
        {u"\xDC00\xD800", u"\xFFFD\xFFFD"},
        {u"x\xD83D", u"x\xFFFD"},
        {std::u16string(nul), std::u16string(nul)},
        {u"\xFEFF\xFEFF"
         u"a\xFEFF",
         u"\xFEFF\xFEFF"
         u"a\xFEFF"},
        {u"\U0001F600\U0001D11E", u"\U0001F600\U0001D11E"},
    };
    for (const auto& c : cas) {
        const std::string utf8 = EnUtf8(c.utf16);
        EXPECT_EQ(EnUtf16(utf8), c.attendu);
        EXPECT_EQ(EnUtf16(utf8).size(), c.utf16.size());
    }
}

// Leaving a control: the exit rule runs only for the average gross and the
// result fields, reformats the average gross and selects it whole again if
// it was, or gives the box's text and swallows the press that moved the
// focus.
struct CasSortie {
    const char* nom;
    const char* quitte;
    const char16_t* salaire;
    std::size_t selDebut, selFin;
    bool parAppui;
    bool regle, accepte;
    const char16_t* texte;
    bool toutSelectionner;
    const char* erreur;
    bool avalerAppui;
};

class QuitterUnControle : public ::testing::TestWithParam<CasSortie> {};

TEST_P(QuitterUnControle, DitCeQuiSuit) {
    const CasSortie& c = GetParam();
    const Sortie s = QuitterControle(c.quitte, c.salaire, c.selDebut, c.selFin, c.parAppui);
    EXPECT_EQ(s.regle, c.regle);
    EXPECT_EQ(s.accepte, c.accepte);
    EXPECT_EQ(s.texte, c.texte);
    EXPECT_EQ(s.toutSelectionner, c.toutSelectionner);
    EXPECT_EQ(s.erreur, c.erreur);
    EXPECT_EQ(s.avalerAppui, c.avalerAppui);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, QuitterUnControle,
    ::testing::Values(
        CasSortie{"salaire_tout_choisi", "SMB5A", u"15000", 0, 5, false, true, true, u"15000.00",
                  true, "", false},
        CasSortie{"salaire_caret", "SMB5A", u"12.5", 4, 4, true, true, true, u"12.50", false, "",
                  false},
        CasSortie{"champ_de_resultat", "RIRG", u"0.5", 0, 3, false, true, true, u".50", true, "",
                  false},
        CasSortie{"point_seul", "NetMAF", u".", 0, 0, false, true, true, u"0.00", false, "", false},
        CasSortie{"vide_au_clavier", "SMB5A", u"", 0, 0, false, true, false, u"", false,
                  "'' n'est pas une valeur en virgule flottante correcte.", false},
        CasSortie{"refus_par_appui", "TxReel", u"1.2.3", 0, 5, true, true, false, u"", false,
                  "'1.2.3' n'est pas une valeur en virgule flottante correcte.", true},
        CasSortie{"debordement", "SMB5A", u"1e400", 0, 0, true, true, false, u"", false,
                  "Débordement en virgule flottante.", true},
        CasSortie{"annees", "NBA", u"", 0, 0, true, false, false, u"", false, "", false},
        CasSortie{"bouton", "Calculer", u"abc", 0, 0, true, false, false, u"", false, "", false},
        CasSortie{"entree_radio", "SF1", u"abc", 0, 0, true, false, false, u"", false, "", false}),
    [](const ::testing::TestParamInfo<CasSortie>& info) { return std::string(info.param.nom); });

} // namespace
