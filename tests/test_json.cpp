// The JSON writer of the command line: texts escaped as nlohmann's writer
// escapes them, whole or a piece at a time; numbers in their shortest form
// that reads back to the same double; the layout of nlohmann's dump.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Json.h"

namespace pension {
namespace {

using nlohmann::ordered_json;

std::string Nlohmann(const std::string& texte) {
    return ordered_json(texte).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string EnMorceaux(const std::string& texte, std::size_t taille) {
    std::string sortie;
    json::AjouterTexte(sortie, texte, nullptr, nullptr, taille);
    return sortie;
}

// Texts of bytes drawn mostly from the pieces of UTF-8, well formed or not:
// first bytes of every length, continuation bytes, overlong forms,
// surrogates, code points beyond U+10FFFF, controls, quotes and backslashes.
std::string TexteAuHasard(std::mt19937& alea, std::size_t longueur) {
    static const std::vector<std::string> Morceaux = {"a",
                                                      "\"",
                                                      "\\",
                                                      "\n",
                                                      "\x01",
                                                      "\x1f",
                                                      "\x7f",
                                                      " ",
                                                      "é",
                                                      "€",
                                                      "😀",
                                                      "\xC2",
                                                      "\xDF",
                                                      "\xE0",
                                                      "\xE0\xA0",
                                                      "\xED\xA0\x80",
                                                      "\xEF",
                                                      "\xF0",
                                                      "\xF0\x90",
                                                      "\xF0\x90\x80",
                                                      "\xF4\x8F\xBF\xBF",
                                                      "\xF4\x90\x80\x80",
                                                      "\xF5",
                                                      "\xFF",
                                                      "\x80",
                                                      "\xBF",
                                                      "\xC0\x80",
                                                      "\xE0\x80\x80",
                                                      "\xF8\x88\x80\x80\x80",
                                                      std::string(1, '\0')};
    std::string t;
    while (t.size() < longueur) {
        if (alea() % 4 == 0)
            t += static_cast<char>(alea() % 256);
        else
            t += Morceaux[alea() % Morceaux.size()];
    }
    return t;
}

// Cut anywhere into pieces, a text escapes as it does whole, byte for byte.
TEST(Json, TextesCommeNlohmannEntiersOuEnMorceaux) {
    std::mt19937 alea(2012);
    for (int essai = 0; essai < 4000; ++essai) {
        const std::string texte = TexteAuHasard(alea, alea() % 40);
        SCOPED_TRACE(testing::PrintToString(texte));
        const std::string attendu = Nlohmann(texte);
        EXPECT_EQ(EnMorceaux(texte, json::TailleMorceau), attendu);
        for (std::size_t taille = 4; taille <= 9; ++taille)
            ASSERT_EQ(EnMorceaux(texte, taille), attendu) << "morceaux de " << taille;
    }
    // A long text, of the pieces that escape the most: in pieces of the
    // default size, each call of the writer's callback after one.
    for (const std::string motif : {"\x01", "é", "\xF0\x9F\x98", "a\"\\"}) {
        std::string texte;
        while (texte.size() < 5 * json::TailleMorceau)
            texte += motif;
        std::string sortie;
        int morceaux = 0;
        json::AjouterTexte(
            sortie, texte, [](void* n) { ++*static_cast<int*>(n); }, &morceaux);
        EXPECT_EQ(sortie, Nlohmann(texte)) << testing::PrintToString(motif);
        EXPECT_GE(morceaux, 5);
    }
}

// A piece never ends inside a character, and is never empty.
TEST(Json, MorceauxEntreLesCaracteres) {
    const std::string texte = "aé€😀😀😀😀😀";
    for (std::size_t debut = 0; debut < texte.size(); debut = json::FinMorceau(texte, debut, 4)) {
        const std::size_t fin = json::FinMorceau(texte, debut, 4);
        EXPECT_GT(fin, debut);
        EXPECT_TRUE(fin == texte.size() || (static_cast<unsigned char>(texte[fin]) & 0xC0) != 0x80)
            << fin;
    }
}

std::string Nombre(double x) {
    std::string s;
    json::AjouterNombre(s, x);
    return s;
}

TEST(Json, NombresLesPlusCourts) {
    struct {
        double x;
        const char* texte;
    } const cas[] = {
        {62.5, "62.5"},
        {80, "80"},
        {32000, "32000"},
        {2035.6, "2035.6"},
        {0.1, "0.1"},
        {13499.98875, "13499.98875"},
        {0.011249999999563443, "0.011249999999563443"},
        {32000.000000000004, "32000.000000000004"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1e-5, "1e-05"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-12.3, "-12.3"},
        {-0.0, "-0"},
        // What JSON cannot carry.
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Nombre(c.x), c.texte) << c.x;

    // Any double: read back, the same; with one digit fewer, another.
    std::mt19937_64 alea(1962);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = alea();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        const std::string texte = Nombre(x);
        ASSERT_EQ(std::strtod(texte.c_str(), nullptr), x) << texte;
        // Its significant digits: those of the mantissa, but the zeros
        // before the first and, without a decimal point, after the last.
        const std::string mantisse = texte.substr(0, texte.find('e'));
        std::string chiffres;
        for (const char c : mantisse)
            if (c >= '0' && c <= '9')
                chiffres += c;
        chiffres.erase(0, chiffres.find_first_not_of('0'));
        if (mantisse.find('.') == std::string::npos)
            chiffres.erase(chiffres.find_last_not_of('0') + 1);
        else
            EXPECT_NE(mantisse.back(), '0') << texte;
        if (chiffres.size() > 1) {
            char court[40];
            std::snprintf(court, sizeof court, "%.*e", static_cast<int>(chiffres.size()) - 2, x);
            EXPECT_NE(std::strtod(court, nullptr), x) << texte << " contre " << court;
        }
    }
}

// The layout is nlohmann's: indented by two, or on one line; empty objects
// and arrays closed at once.
TEST(Json, DispositionDeNlohmann) {
    ordered_json attendu;
    attendu["a"] = {{"x", "1"}, {"y", nullptr}};
    attendu["vide"] = ordered_json::object();
    attendu["liste"] = ordered_json::array({ordered_json{{"n", "é\n"}}, "t", nullptr});
    attendu["rien"] = ordered_json::array();
    attendu["n"] = nullptr;
    for (const int indentation : {2, -1}) {
        std::string sortie;
        json::Ecrivain e(sortie, indentation);
        e.debutObjet();
        e.cle("a");
        e.debutObjet();
        e.cle("x");
        e.texte("1");
        e.cle("y");
        e.nul();
        e.finObjet();
        e.cle("vide");
        e.debutObjet();
        e.finObjet();
        e.cle("liste");
        e.debutTableau();
        e.debutObjet();
        e.cle("n");
        e.texte("é\n");
        e.finObjet();
        e.texte("t");
        e.nul();
        e.finTableau();
        e.cle("rien");
        e.debutTableau();
        e.finTableau();
        e.cle("n");
        e.texteOuNul(std::nullopt);
        e.finObjet();
        EXPECT_EQ(sortie, attendu.dump(indentation)) << indentation;
    }
}

} // namespace
} // namespace pension
