// Batch mode on small CSV fixtures: separators, line ends, extra columns,
// odd texts, malformed rows, lines too long, failed writes, and the exit
// statuses. Every fixture is run on one thread and on several, as CSV and
// as JSON lines.
#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Affichage.h"
#include "Colonnes.h"
#include "Csv.h"
#include "Encodage.h"
#include "Lot.h"

namespace pension {
namespace {

struct Resultat {
    int code;
    std::string sortie;
    std::string messages;
};

Resultat UneFois(const std::string& entree, const TOptionsLot& options) {
    std::istringstream in(entree);
    std::ostringstream out, err;
    const int code = TraiterLot(in, out, err, options);
    return {code, out.str(), err.str()};
}

// The output's separator: the one before its first result column.
char SeparateurSortie(const std::string& sortie) {
    const std::size_t tx = sortie.find("TxReel");
    return tx == std::string::npos || tx == 0 ? ',' : sortie[tx - 1];
}

// The JSON lines of a batch against its CSV output: one valid object for
// each row, with the row's texts, a value for each text written and an error
// for each row that has one.
void ComparerJson(const std::string& lignesJson, const std::string& sortieCsv) {
    // The output's lines may be longer than those of an input.
    constexpr std::size_t Limite = std::size_t{1} << 26;
    std::istringstream relue(sortieCsv);
    csv::SourceLignes source(relue, Limite);
    csv::Lecteur lecteur(source, SeparateurSortie(sortieCsv), 0, {Limite, csv::LignesSuiteMaximales});
    csv::Enregistrement enTete;
    if (!lecteur.lire(enTete)) {
        EXPECT_EQ(lignesJson, "");
        return;
    }
    std::vector<std::string> colonnes;
    for (std::size_t i = 0; i < enTete.nbChamps; ++i)
        colonnes.emplace_back(enTete.champ(i));
    const auto colonne = [&](std::string_view nom) {
        return static_cast<std::size_t>(std::find(colonnes.begin(), colonnes.end(), nom) -
                                        colonnes.begin());
    };
    std::size_t debut = 0;
    csv::Enregistrement e;
    for (std::size_t rang = 1; lecteur.lire(e); ++rang) {
        SCOPED_TRACE("rangée " + std::to_string(rang));
        const std::size_t fin = lignesJson.find('\n', debut);
        ASSERT_NE(fin, std::string::npos) << "pas de ligne JSON";
        nlohmann::json objet;
        ASSERT_NO_THROW(objet = nlohmann::json::parse(lignesJson.substr(debut, fin - debut)));
        debut = fin + 1;
        for (const std::string_view nom : NomsChamps) {
            const auto& texte = objet.at("resultats").at(std::string(nom));
            const auto& valeur = objet.at("valeurs").at(std::string(nom));
            EXPECT_EQ(texte.is_null() ? "" : texte.get<std::string>(), e.champ(colonne(nom)))
                << nom;
            EXPECT_EQ(texte.is_null(), valeur.is_null()) << nom;
            EXPECT_TRUE(valeur.is_null() || valeur.is_number()) << nom;
        }
        EXPECT_EQ(objet.at("erreur").is_null(), e.champ(colonne("Erreur")).empty());
    }
    EXPECT_EQ(debut, lignesJson.size()) << "lignes JSON en trop";
}

// The batch on one thread, then on several, handed the rows one at a time
// or a few at a time: the same bytes, messages and status every time; and
// its JSON lines, the same on one thread and on several, say what the CSV
// output says.
Resultat Lot(const std::string& entree, const TOptionsLot& options) {
    const Resultat r = UneFois(entree, options);
    TOptionsLot json = options;
    json.json = true;
    const Resultat j = UneFois(entree, json);
    for (const bool enJson : {false, true}) {
        for (const unsigned taches : {2u, 3u, 8u, 0u}) {
            for (const std::size_t paquet : {0, 1, 2, 7}) {
                SCOPED_TRACE(std::string(enJson ? "json, " : "") + std::to_string(taches) +
                             " tâches, paquets de " + std::to_string(paquet));
                TOptionsLot o = enJson ? json : options;
                o.taches = taches;
                o.lignesParPaquet = paquet;
                const Resultat p = UneFois(entree, o);
                const Resultat& attendu = enJson ? j : r;
                EXPECT_EQ(p.code, attendu.code);
                EXPECT_TRUE(p.sortie == attendu.sortie);
                EXPECT_EQ(p.messages, attendu.messages);
            }
        }
    }
    EXPECT_EQ(j.code, r.code);
    EXPECT_EQ(j.messages, r.messages);
    if (r.code != SortieMauvaisUsage)
        ComparerJson(j.sortie, r.sortie);
    return r;
}

Resultat Lot(const std::string& entree, bool strict = false) {
    TOptionsLot options;
    options.strict = strict;
    return Lot(entree, options);
}

const std::string Resultats = "TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur";

TEST(Lot, VirguleCasCompletEtRefus) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam,NbrEnf\n"
                           "40000,32,1,1,2\n"
                           "abc,32,1,0,0\n"
                           "60000,40,2,1,abc\n"
                           "1e400,20,1,0,0\n"
                           "60000,40,2,0,abc\n");
    // Refused texts are results: the status stays 0, and the rows that carry
    // one are counted on the messages (with --strict, the status is 1).
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.messages, "calcul-pension-cli : 3 lignes sur 5 en erreur (voir la colonne Erreur)\n");
    EXPECT_EQ(
        r.sortie,
        "SMB5A,NBA,SF,AllFam,NbrEnf," + Resultats +
            "\n"
            "40000,32,1,1,2,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,33024.40,\n"
            "abc,32,1,0,0,,,,,,,,,,,SMB5A : 'abc' n'est pas une valeur en virgule flottante "
            "correcte.\n"
            "60000,40,2,1,abc,100%,80%,48000.00,960.00,7612.00,0.00,0.00,0.00,39428.00,,"
            "NbrEnf : 'abc' n'est pas une valeur entière correcte.\n"
            "1e400,20,1,0,0,,,,,,,,,,,SMB5A : Débordement en virgule flottante.\n"
            "60000,40,2,0,abc,100%,80%,48000.00,960.00,7612.00,0.00,0.00,0.00,39428.00,39428.00,"
            "\n");
}

// One case in a tab-separated file: its ten results and its error, split.
struct Ligne {
    std::vector<std::string> resultats; // the ten fields
    std::string erreur;
};

Ligne LigneCalculee(const std::vector<std::string>& entrees) {
    std::string fichier = "SMB5A\tNBA\tSF\tAllFam\tNbrEnf\n";
    for (std::size_t i = 0; i < entrees.size(); ++i)
        fichier += (i ? "\t" : "") + entrees[i];
    const Resultat r = Lot(fichier + "\n");
    std::vector<std::string> champs;
    const std::size_t debut = r.sortie.find('\n') + 1;
    std::string_view reste(r.sortie);
    reste = reste.substr(debut, reste.size() - debut - 1);
    for (;;) {
        const std::size_t tab = reste.find('\t');
        champs.emplace_back(reste.substr(0, tab));
        if (tab == std::string_view::npos)
            break;
        reste.remove_prefix(tab + 1);
    }
    if (champs.size() != 16)
        return {{}, "rangée de " + std::to_string(champs.size()) + " champs : " + r.sortie};
    return {std::vector<std::string>(champs.begin() + 5, champs.end() - 1), champs.back()};
}

constexpr const char* SensSF = "(0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non "
                               "salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)";

// A refused text is named by its column; a situation or an allowance code
// outside its meanings is refused too, where the reading finds it (average
// gross, years, situation, allowance, then children with the allowance), and
// the row is not computed. Errors of the calculation itself name no column.
TEST(Lot, RefusNommesParLeurColonne) {
    const std::string sf = SensSF;
    struct {
        std::vector<std::string> entrees; // SMB5A, NBA, SF, AllFam, NbrEnf
        std::string erreur;
        std::size_t ecrits; // result fields written
    } const cas[] = {
        // Each column's refusal.
        {{"abc", "32", "1", "0", "0"},
         "SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.", 0},
        {{"1e400", "32", "1", "0", "0"}, "SMB5A : Débordement en virgule flottante.", 0},
        {{"1e5000", "32", "1", "0", "0"},
         "SMB5A : '1e5000' n'est pas une valeur en virgule flottante correcte.", 0},
        {{"40000", "x", "1", "0", "0"}, "NBA : 'x' n'est pas une valeur entière correcte.", 0},
        {{"40000", "32", "x", "0", "0"}, "SF : 'x' n'est pas une valeur entière correcte.", 0},
        {{"40000", "32", "1", "x", "0"}, "AllFam : 'x' n'est pas une valeur entière correcte.", 0},
        {{"40000", "32", "1", "1", "x"}, "NbrEnf : 'x' n'est pas une valeur entière correcte.", 9},
        {{"40000", "32", "1", "0", "x"}, "", 10}, // no allowance: the children are not read
        // A negative value, where it is read; the children only with the
        // allowance, after the nine first results.
        {{"-1", "32", "1", "0", "0"}, "SMB5A : la valeur '-1' ne peut pas être négative", 0},
        {{"1e308", "-2147483648", "0", "0", "0"},
         "NBA : la valeur '-2147483648' ne peut pas être négative", 0},
        {{"40000", "32", "1", "1", "-$1"}, "NbrEnf : la valeur '-$1' ne peut pas être négative",
         9},
        {{"40000", "32", "1", "0", "-1"}, "", 10},
        {{"-0.0", "-0", "1", "1", "-0"}, "", 10},
        // Codes outside their meanings, quoted as the file gives them.
        {{"40000", "32", "5", "0", "0"}, "SF : 5 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "-1", "0", "0"}, "SF : -1 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "7", "0", "0"}, "SF : 7 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", " $FF", "0", "0"}, "SF :  $FF n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "1", "2", "0"},
         "AllFam : 2 n'est pas une valeur possible (0 Non, 1 Oui)", 0},
        {{"40000", "32", "1", "-1", "0"},
         "AllFam : -1 n'est pas une valeur possible (0 Non, 1 Oui)", 0},
        {{"40000", "32", "4", "1", "2"}, "", 10},
        {{"40000", "32", "0", "0", "0"}, "", 10},
        // The first input the reading stops at gives the error.
        {{"abc", "32", "7", "2", "0"},
         "SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.", 0},
        {{"1e400", "32", "7", "0", "0"}, "SMB5A : Débordement en virgule flottante.", 0},
        {{"40000", "x", "7", "2", "0"}, "NBA : 'x' n'est pas une valeur entière correcte.", 0},
        {{"40000", "32", "7", "2", "0"}, "SF : 7 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "7", "x", "0"}, "SF : 7 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "x", "2", "0"}, "SF : 'x' n'est pas une valeur entière correcte.", 0},
        {{"40000", "32", "7", "1", "x"}, "SF : 7 n'est pas une valeur possible " + sf, 0},
        {{"40000", "32", "1", "2", "x"},
         "AllFam : 2 n'est pas une valeur possible (0 Non, 1 Oui)", 0},
        {{"1e308", "-2147483648", "7", "0", "0"},
         "NBA : la valeur '-2147483648' ne peut pas être négative", 0},
        {{"-5", "x", "7", "0", "0"}, "SMB5A : la valeur '-5' ne peut pas être négative", 0},
        {{"40000", "-5", "7", "0", "0"}, "NBA : la valeur '-5' ne peut pas être négative", 0},
        {{"40000", "32", "7", "1", "-5"}, "SF : 7 n'est pas une valeur possible " + sf, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.entrees));
        const Ligne l = LigneCalculee(c.entrees);
        ASSERT_EQ(l.resultats.size(), NombreChamps) << l.erreur;
        EXPECT_EQ(l.erreur, c.erreur);
        for (std::size_t i = 0; i < NombreChamps; ++i)
            EXPECT_EQ(l.resultats[i].empty(), i >= c.ecrits)
                << NomsChamps[static_cast<std::size_t>(OrdreAffichage[i])];
    }

    // With the detail, a code outside its meanings leaves the detail empty.
    TOptionsLot detail;
    detail.detail = true;
    const Resultat r = Lot("SMB5A;NBA;SF;AllFam\n40000;32;7;0\n40000;32;1;2\n", detail);
    EXPECT_EQ(r.sortie.substr(r.sortie.find('\n') + 1),
              "40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sf + ";;;;;;;\n" +
                  "40000;32;1;2;;;;;;;;;;;AllFam : 2 n'est pas une valeur possible (0 Non, 1 "
                  "Oui);;;;;;;\n");
}

// A refused average gross with a comma and no point, in a file separated by
// semicolons, is most likely a French spreadsheet's: the refusal says so, and
// the messages once. Nowhere else: the comma is then a separator, or quoted.
// Digits grouped by thousands with a blank get their hint in any file, before
// the decimal comma's, and nothing on the messages.
TEST(Lot, VirguleDecimaleSuggeree) {
    const std::string indice = " (virgule décimale ? essayez --decimale virgule)";
    const std::string message = "calcul-pension-cli : des montants SMB5A sont refusés pour leur "
                                "virgule décimale ; essayez --decimale virgule\n";
    const std::string vf = " n'est pas une valeur en virgule flottante correcte.";
    struct {
        std::string entree;
        bool virgule;
        std::string lignes; // the rows written, after the header
        std::string messages;
    } const cas[] = {
        {"SMB5A;NBA;SF;AllFam\n40000,50;32;1;0\n15,000;32;1;0\n1.000,50;32;1;0\n"
         "40000;20,5;1;0\n40000;32;1;0\n",
         false,
         "40000,50;32;1;0;;;;;;;;;;;SMB5A : '40000,50'" + vf + indice + "\n" +
             "15,000;32;1;0;;;;;;;;;;;SMB5A : '15,000'" + vf + indice + "\n" +
             "1.000,50;32;1;0;;;;;;;;;;;SMB5A : '1.000,50'" + vf + "\n" +
             "40000;20,5;1;0;;;;;;;;;;;NBA : '20,5' n'est pas une valeur entière correcte.\n" +
             "40000;32;1;0;80%;80%;32000.00;640.00;2035.60;2500.00;0.00;0.00;31824.40;31824.40;\n",
         "calcul-pension-cli : 4 lignes sur 5 en erreur (voir la colonne Erreur)\n" + message},
        // With the option, the comma is read; a text refused all the same
        // gets no hint.
        {"SMB5A;NBA;SF;AllFam\n40000,50;32;1;0\n1,2,3;32;1;0\n", true,
         "40000,50;32;1;0;80%;80%;32000,40;640,01;2035,68;2500,00;0,00;0,00;31824,71;31824,71;\n"
         "1,2,3;32;1;0;;;;;;;;;;;SMB5A : '1,2,3'" +
             vf + "\n",
         "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {"SMB5A;NBA;SF;AllFam\n40 000,50;32;1;0\n", false,
         "40 000,50;32;1;0;;;;;;;;;;;\"SMB5A : '40 000,50'" + vf +
             " (séparateur de milliers ? écrivez 40000,50 ; virgule décimale ? essayez "
             "--decimale virgule)\"\n",
         "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)\n" + message},
        {"SMB5A,NBA,SF,AllFam\n40\u202F000.50,32,1,0\n", false,
         "40\u202F000.50,32,1,0,,,,,,,,,,,SMB5A : '40\u202F000.50'" + vf +
             " (séparateur de milliers ? écrivez 40000.50)\n",
         "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)\n"},
        // Points only: nothing to suggest.
        {"SMB5A;NBA;SF;AllFam\n40000.50;32;1;0\n", false,
         "40000.50;32;1;0;80%;80%;32000.40;640.01;2035.68;2500.00;0.00;0.00;31824.71;31824.71;\n",
         ""},
        {"SMB5A,NBA,SF,AllFam\n\"40000,50\",32,1,0\n", false,
         "\"40000,50\",32,1,0,,,,,,,,,,,\"SMB5A : '40000,50'" + vf + "\"\n",
         "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)\n"},
        {"SMB5A\tNBA\tSF\tAllFam\n40000,50\t32\t1\t0\n", false,
         "40000,50\t32\t1\t0\t\t\t\t\t\t\t\t\t\t\tSMB5A : '40000,50'" + vf + "\n",
         "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.entree);
        TOptionsLot options;
        options.virgule = c.virgule;
        const Resultat r = Lot(c.entree, options);
        EXPECT_EQ(r.code, SortieSucces);
        EXPECT_EQ(r.sortie.substr(r.sortie.find('\n') + 1), c.lignes);
        EXPECT_EQ(r.messages, c.messages);
    }
}

// The decimal comma of French spreadsheets: read in the average gross,
// written in every amount and rate; a point is then no decimal point, and a
// refusal quotes the text as the file has it.
TEST(Lot, VirguleDecimale) {
    struct {
        const char* entree;
        const char* sortie;
    } const cas[] = {
        {"SMB5A;NBA;SF;AllFam;NbrEnf\r\n40000,50;32;1;1;2\r\n40000;25;0;0;0\r\n",
         "SMB5A;NBA;SF;AllFam;NbrEnf;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;"
         "Erreur\r\n"
         "40000,50;32;1;1;2;80%;80%;32000,40;640,01;2035,68;2500,00;0,00;0,00;31824,71;33024,71;\r\n"
         "40000;25;0;0;0;62,5%;62,5%;25000,00;500,00;740,00;0,00;0,00;0,00;23760,00;23760,00;\r\n"},
        {"SMB5A;NBA;SF;AllFam\n40000.50;32;1;0\n1,2,3;20;0;0\n;20;0;0\n",
         "SMB5A;NBA;SF;AllFam;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;Erreur\n"
         "40000.50;32;1;0;;;;;;;;;;;SMB5A : '40000.50' n'est pas une valeur en virgule "
         "flottante correcte.\n"
         "1,2,3;20;0;0;;;;;;;;;;;SMB5A : '1,2,3' n'est pas une valeur en virgule flottante "
         "correcte.\n"
         ";20;0;0;;;;;;;;;;;SMB5A : '' n'est pas une valeur en virgule flottante correcte.\n"},
        // With commas between the fields, the amounts are quoted.
        {"SMB5A,NBA,SF,AllFam\n\"0,74\",30,0,0\n",
         "SMB5A,NBA,SF,AllFam,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur\n"
         "\"0,74\",30,0,0,75%,75%,\",55\",\"0,00\",\"0,00\",\"0,00\",\"13499,44\",\"1500,00\","
         "\"15000,00\",\"15000,00\",\n"},
    };
    for (const auto& c : cas) {
        TOptionsLot options;
        options.virgule = true;
        EXPECT_EQ(Lot(c.entree, options).sortie, c.sortie) << c.entree;
    }
    // Without the option, as ever.
    const Resultat r = Lot("SMB5A;NBA;SF;AllFam\n40000.50;32;1;0\n");
    EXPECT_EQ(r.sortie, "SMB5A;NBA;SF;AllFam;" + std::string("TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;Erreur\n") +
                            "40000.50;32;1;0;80%;80%;32000.40;640.01;2035.68;2500.00;0.00;0.00;31824.71;31824.71;\n");
}

TEST(Lot, LignesEnErreurCompteesEtStrict) {
    const std::string uneErreur = "SMB5A,NBA,SF,AllFam\n40000,32,1,0\nx,32,1,0\n";
    const std::string sansErreur = "SMB5A,NBA,SF,AllFam\n40000,32,1,0\n";
    const std::string codeHorsSens = "SMB5A,NBA,SF,AllFam\n40000,32,1,0\n40000,32,7,0\n";
    const std::string negatif = "SMB5A,NBA,SF,AllFam,NbrEnf\n40000,32,1,1,-2\n40000,32,1,0,0\n";
    struct {
        const std::string& entree;
        bool strict;
        int code;
        const char* messages;
    } const cas[] = {
        {uneErreur, false, SortieSucces, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {uneErreur, true, SortieEchec, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {sansErreur, true, SortieSucces, ""},
        {codeHorsSens, false, SortieSucces, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {codeHorsSens, true, SortieEchec, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {negatif, false, SortieSucces, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        {negatif, true, SortieEchec, "calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)\n"},
        // A malformed row keeps its own message and status.
        {sansErreur + "\"a\n", true, SortieEchec,
         "calcul-pension-cli : 1 ligne illisible (voir la colonne Erreur)\n"},
    };
    for (const auto& c : cas) {
        const Resultat r = Lot(c.entree, c.strict);
        EXPECT_EQ(r.code, c.code) << c.entree << c.strict;
        EXPECT_EQ(r.messages, c.messages) << c.entree << c.strict;
    }
}

TEST(Lot, PointVirguleColonnesEnPlusDansLDesordreSansEnfants) {
    const Resultat r = Lot("Nom;AllFam;SMB5A;Note;SF;NBA\r\n"
                           "Dupont;0;18750;a,b;1;32\r\n"
                           "Durand;0;20000;;0;$14\r\n");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.sortie,
              "Nom;AllFam;SMB5A;Note;SF;NBA;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;"
              "NetMAF;Erreur\r\n"
              "Dupont;0;18750;a,b;1;32;80%;80%;15000.00;0.00;0.00;2500.00;0.00;0.00;17500.00;"
              "17500.00;\r\n"
              "Durand;0;20000;;0;$14;50%;50%;10000.00;0.00;0.00;0.00;3500.00;1500.00;15000.00;"
              "15000.00;\r\n");
}

TEST(Lot, TabulationAvecMarqueDOrdreDesOctets) {
    const Resultat r = Lot("\xEF\xBB\xBFSMB5A\tNBA\tSF\tAllFam\n0.74\t30\t0\t0");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.sortie,
              "\xEF\xBB\xBFSMB5A\tNBA\tSF\tAllFam\t" +
                  std::string("TxReel\tTxMax\tSalP\tRSS\t"
                              "RIRG\tMajC\tCompDif\tRev12\tNetM\tNetMAF\tErreur\n") +
                  "0.74\t30\t0\t0\t75%\t75%\t.55\t0.00\t0.00\t0.00\t13499.44\t1500.00\t15000.00\t"
                  "15000.00\t\n");
}

TEST(Lot, TextesInsolitesRelusTelsQuels) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam,Nom\n"
                           "\"  15000  \",\" 20\",1,0,\"O\"\"Brien, fils\"\n"
                           "\"1,5\",20,1,0,Élodie\n"
                           "15000,Années,1,0,\"deux\nlignes\"\n");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(
        r.sortie,
        "SMB5A,NBA,SF,AllFam,Nom," + Resultats +
            "\n"
            "\"  15000  \",\" 20\",1,0,\"O\"\"Brien, fils\",50%,50%,7500.00,0.00,0.00,2500.00,"
            "3500.00,1500.00,15000.00,15000.00,\n"
            "\"1,5\",20,1,0,Élodie,,,,,,,,,,,\"SMB5A : '1,5' n'est pas une valeur en virgule "
            "flottante correcte.\"\n"
            "15000,Années,1,0,\"deux\nlignes\",,,,,,,,,,,NBA : 'Années' n'est pas une valeur "
            "entière correcte.\n");
}

TEST(Lot, LignesMalFormeesEcritesQuandMemeEtSuiteTraitee) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam\n"
                           "15000,20,1\n"             // one field short
                           "15000,20,1,0,9,\"a,b\"\n" // two fields too many
                           "\"15000\"x,20,1,0\n"      // text after a closing quote
                           "\"15000,20,1,0\n"         // quote never closed
                           "\n"                       // blank line: no record
                           "20000,20,0,0\n");
    EXPECT_EQ(r.code, SortieEchec);
    EXPECT_EQ(r.messages, "calcul-pension-cli : 4 lignes illisibles (voir la colonne Erreur)\n");
    EXPECT_EQ(
        r.sortie,
        "SMB5A,NBA,SF,AllFam," + Resultats +
            "\n"
            "15000,20,1,,,,,,,,,,,,Ligne 2 : 3 champs au lieu de 4\n"
            "15000,20,1,0,,,,,,,,,,,Ligne 3 : 6 champs au lieu de 4,9,\"a,b\"\n"
            "15000x,20,1,0,,,,,,,,,,,Ligne 4 : caractère inattendu après un guillemet fermant\n"
            "\"15000,20,1,0\",,,,,,,,,,,,,,Ligne 5 : guillemet non fermé\n"
            "20000,20,0,0,50%,50%,10000.00,0.00,0.00,0.00,3500.00,1500.00,15000.00,15000.00,\n");
}

TEST(Lot, GuillemetNonFermeNeMangePasLaSuite) {
    // The lines taken while looking for the closing quote are read again as
    // records of their own: nothing is lost.
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam\n"
                           "40000,32,\"1,0\n"
                           "40000,32,1,0\n"
                           "18750,32,0,0\n");
    EXPECT_EQ(r.code, SortieEchec);
    std::istringstream lignes(r.sortie);
    std::vector<std::string> l;
    for (std::string s; std::getline(lignes, s);)
        l.push_back(s);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1], "40000,32,\"1,0\",,,,,,,,,,,,Ligne 2 : guillemet non fermé");
    EXPECT_EQ(l[2].substr(0, 30), "40000,32,1,0,80%,80%,32000.00,");
    EXPECT_EQ(l[3].substr(0, 30), "18750,32,0,0,80%,80%,15000.00,");
}

TEST(Lot, EnTeteSeulOuFichierInutilisable) {
    const Resultat seul = Lot("SMB5A,NBA,SF,AllFam\n");
    EXPECT_EQ(seul.code, SortieSucces);
    EXPECT_EQ(seul.sortie, "SMB5A,NBA,SF,AllFam," + Resultats + "\n");

    for (const char* rien : {"", "\xEF\xBB\xBF", "\n\r\n", "\xEF\xBB\xBF\n"}) {
        const Resultat vide = Lot(rien);
        EXPECT_EQ(vide.code, SortieMauvaisUsage);
        EXPECT_EQ(vide.sortie, "");
        EXPECT_NE(vide.messages.find("fichier vide"), std::string::npos) << vide.messages;
    }

    // A mark after blank lines is still the mark: the columns are found, and
    // the output starts with it.
    const Resultat marqueApresBlancs = Lot("\r\n\n\xEF\xBB\xBFSMB5A,NBA,SF,AllFam\n18750,32,0,0\n");
    EXPECT_EQ(marqueApresBlancs.code, SortieSucces) << marqueApresBlancs.messages;
    EXPECT_EQ(marqueApresBlancs.sortie.rfind("\xEF\xBB\xBFSMB5A,NBA,SF,AllFam,TxReel", 0), 0u)
        << marqueApresBlancs.sortie;

    // Blank lines before the header are passed over; the mark stays first.
    const Resultat apresBlancs = Lot("\xEF\xBB\xBF\r\n\r\nSMB5A;NBA;SF;AllFam\r\n18750;32;0;0\r\n");
    EXPECT_EQ(apresBlancs.code, SortieSucces);
    EXPECT_EQ(apresBlancs.sortie.rfind("\xEF\xBB\xBFSMB5A;NBA;SF;AllFam;TxReel", 0), 0u)
        << apresBlancs.sortie;
    EXPECT_NE(apresBlancs.sortie.find("\r\n18750;32;0;0;80%;80%;15000.00;"), std::string::npos);

    const Resultat manque = Lot("SMB5A,NBA,Situation,AllFam\n1,2,3,4\n");
    EXPECT_EQ(manque.code, SortieMauvaisUsage);
    EXPECT_EQ(manque.sortie, "");
    EXPECT_NE(manque.messages.find("colonnes manquantes dans l'en-tête : SF"), std::string::npos);

    const Resultat double_ = Lot("SMB5A,NBA,SF,AllFam,NBA\n");
    EXPECT_EQ(double_.code, SortieMauvaisUsage);
    EXPECT_NE(double_.messages.find("NBA figure deux fois"), std::string::npos);
}

// Every line end kind, as the header gives it, is the line end of the
// output; quoted fields keep the line breaks they hold, whatever their kind.
TEST(Lot, ChaqueFinDeLigneReprisePourLaSortie) {
    for (const std::string fin : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(fin));
        const Resultat r = Lot("SMB5A,NBA,SF,AllFam,Nom" + fin +    // line 1
                               "40000,32,1,0,\"a\nb\"" + fin +      // lines 2-3
                               fin +                                // line 4, blank
                               "18750,32,0,0,\"c\r\nd\re\"" + fin + // lines 5-7
                               "15000,20,1" + fin +                 // line 8
                               "20000,20,0,0,f");                   // line 9, no line end
        EXPECT_EQ(r.code, SortieEchec);
        EXPECT_EQ(r.sortie,
                  "SMB5A,NBA,SF,AllFam,Nom," + Resultats + fin +
                      "40000,32,1,0,\"a\nb\",80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,"
                      "31824.40,31824.40," +
                      fin +
                      "18750,32,0,0,\"c\r\nd\re\",80%,80%,15000.00,0.00,0.00,0.00,0.00,0.00,"
                      "15000.00,15000.00," +
                      fin + "15000,20,1,,,,,,,,,,,,,Ligne 8 : 3 champs au lieu de 5" + fin +
                      "20000,20,0,0,f,50%,50%,10000.00,0.00,0.00,0.00,3500.00,1500.00,15000.00,"
                      "15000.00," +
                      fin);
    }
}

// Older spreadsheet and accounting exports end their lines with CR alone.
TEST(Lot, RetourChariotSeulCommeFinDeLigne) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam,NbrEnf\r40000,32,1,1,2\r15000,20,0,0,0\r");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(r.sortie, "SMB5A,NBA,SF,AllFam,NbrEnf,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,"
                        "NetM,NetMAF,Erreur\r"
                        "40000,32,1,1,2,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,"
                        "33024.40,\r"
                        "15000,20,0,0,0,50%,50%,7500.00,0.00,0.00,0.00,6000.00,1500.00,15000.00,"
                        "15000.00,\r");

    // With AllFam last, the header is still read as it is.
    const Resultat dernier = Lot("SMB5A;NBA;SF;AllFam\r18750;32;1;0\r");
    EXPECT_EQ(dernier.code, SortieSucces) << dernier.messages;
    EXPECT_EQ(std::count(dernier.sortie.begin(), dernier.sortie.end(), '\r'), 2);
}

// A file whose rows mix the line end kinds: each is a line end, the rows
// are numbered by their physical lines, the output follows the header.
TEST(Lot, FinsDeLigneMelangees) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam\n"
                           "40000,32,1,0\r"
                           "1,2\r\n"
                           "\r"
                           "18750,32,0,0\n"
                           "3\r\r\n"
                           "15000,20,1,0");
    EXPECT_EQ(r.code, SortieEchec);
    EXPECT_EQ(r.sortie.find('\r'), std::string::npos);
    std::istringstream lignes(r.sortie);
    std::vector<std::string> l;
    for (std::string s; std::getline(lignes, s);)
        l.push_back(s);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1].substr(0, 30), "40000,32,1,0,80%,80%,32000.00,");
    EXPECT_EQ(l[2], "1,2,,,,,,,,,,,,,Ligne 3 : 2 champs au lieu de 4");
    EXPECT_EQ(l[3].substr(0, 30), "18750,32,0,0,80%,80%,15000.00,");
    EXPECT_EQ(l[4], "3,,,,,,,,,,,,,,Ligne 6 : 1 champ au lieu de 4");
    EXPECT_EQ(l[5].substr(0, 30), "15000,20,1,0,50%,50%,7500.00,0");
}

// A line over the limit comes out with what comes before the field it is
// cut in, its error naming the field to blame, and the rows after it are
// read as usual.
TEST(Lot, LigneTropLongue) {
    const std::string longue(csv::LongueurMaximale + 10, '7');
    const Resultat r = Lot("Nom,SMB5A,NBA,SF,AllFam\r\n"
                           "Dupont," +
                           longue +
                           ",20,0,0\r\n"
                           "Durand,15000,20,0,0\r\n");
    EXPECT_EQ(r.code, SortieEchec);
    EXPECT_EQ(r.sortie, "Nom,SMB5A,NBA,SF,AllFam," + Resultats +
                            "\r\n"
                            "Dupont,,,,,,,,,,,,,,,Ligne 2 : champ 2 trop long (une ligne est "
                            "limitée à 1 Mio)\r\n"
                            "Durand,15000,20,0,0,50%,50%,7500.00,0.00,0.00,0.00,6000.00,1500.00,"
                            "15000.00,15000.00,\r\n");

    const Resultat enTete = Lot("SMB5A,NBA,SF,AllFam," + longue + "\n1,2,3,4\n");
    EXPECT_EQ(enTete.code, SortieMauvaisUsage);
    EXPECT_EQ(enTete.sortie, "");
    EXPECT_EQ(enTete.messages,
              "calcul-pension-cli : ligne d'en-tête trop longue (plus de 1 Mio)\n");

    // One byte over the limit: the cut falls in a short field at the end,
    // the long one is at the start. Short fields alone: the line is to blame.
    const std::string premier(csv::LongueurMaximale - 15, 'n');
    std::string courts;
    while (courts.size() <= csv::LongueurMaximale)
        courts += "1,";
    struct {
        std::string ligne;
        std::string erreur;
    } const cas[] = {
        {premier + ",1,2,3,4,5,6,7,8",
         "Ligne 2 : champ 1 trop long (une ligne est limitée à 1 Mio)"},
        {courts, "Ligne 2 : trop longue (une ligne est limitée à 1 Mio)"},
    };
    for (const auto& c : cas) {
        const Resultat coupee = Lot("Nom,SMB5A,NBA,SF,AllFam\n" + c.ligne + "\n1,2,3,4,5\n");
        EXPECT_EQ(coupee.code, SortieEchec);
        // The error column, then the fields beyond the header's before the cut.
        EXPECT_NE(coupee.sortie.find(",,," + c.erreur + ","), std::string::npos) << c.erreur;
        EXPECT_EQ(std::count(coupee.sortie.begin(), coupee.sortie.end(), '\n'), 3);
    }
}

// Fields longer than a block, and rows of many fields, go out a piece at a
// time: what is written is what the writing of a whole field gives, quotes
// doubled across the pieces' ends included, in the row's own fields as in
// the error that quotes a refused text.
TEST(Lot, LongsChampsEcritsCommeLesCourts) {
    const std::string refus = " n'est pas une valeur en virgule flottante correcte.";
    for (const std::size_t longueur :
         {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
        for (const std::string& motif :
             {std::string("\""), std::string("a"), std::string("a,\"")}) {
            SCOPED_TRACE(std::to_string(longueur) + " " + motif);
            std::string texte = "x";
            while (texte.size() < longueur)
                texte += motif;
            std::string attendu = "SMB5A,NBA,SF,AllFam,Note," + Resultats + "\n";
            csv::EcrireChamp(attendu, texte, ',');
            attendu += ",20,1,0,";
            csv::EcrireChamp(attendu, texte, ',');
            attendu += ",,,,,,,,,,,";
            csv::EcrireChamp(attendu, "SMB5A : '" + texte + "'" + refus, ',');
            attendu += "\n";
            std::string fichier = "SMB5A,NBA,SF,AllFam,Note\n";
            csv::EcrireChamp(fichier, texte, ',');
            fichier += ",20,1,0,";
            csv::EcrireChamp(fichier, texte, ',');
            const Resultat r = Lot(fichier + "\n");
            EXPECT_EQ(r.sortie, attendu);
        }
    }

    // A header and rows of many fields.
    std::string enTete = "SMB5A,NBA,SF,AllFam";
    std::string ligne = "15000,20,1,0";
    for (int i = 0; i < 200; ++i) {
        enTete += ",C" + std::to_string(i);
        ligne += i % 3 ? ",a" : ",\" \"";
    }
    const Resultat r = Lot(enTete + "\n" + ligne + "\n" + ligne + ",en trop,\"\"\"\"\n");
    EXPECT_EQ(r.sortie,
              enTete + "," + Resultats + "\n" + ligne +
                  ",50%,50%,7500.00,0.00,0.00,2500.00,3500.00,1500.00,15000.00,15000.00,\n" +
                  ligne + ",,,,,,,,,,,Ligne 3 : 206 champs au lieu de 204,en trop,\"\"\"\"\n");
}

// The rows' results after the input fields, for the two cases most tests
// use: 40000, 32 years, situation 1, without and with the allowance for two
// children.
const std::string SansAllocation = "80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,"
                                   "31824.40,";
const std::string AvecAllocation = "80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,"
                                   "33024.40,";

TOptionsLot Colonnes(std::vector<TCorrespondance> colonnes) {
    TOptionsLot options;
    options.colonnes = std::move(colonnes);
    return options;
}

// The simple form of every character of Windows-1252: its letters without
// their accents, nothing of the rest; any other character kept.
TEST(Lot, FormeSimpleDesNoms) {
    std::string ponctuation;
    for (const char* c :
         {"€", "‚", "„", "…", "†",      "‡",      "ˆ", "‰", "‹", "‘", "’", "“", "”", "•",
          "–", "—", "˜", "™", "›",      "\u00A0", "¡", "¢", "£", "¤", "¥", "¦", "§", "¨",
          "©", "ª", "«", "¬", "\u00AD", "®",      "¯", "°", "±", "²", "³", "´", "µ", "¶",
          "·", "¸", "¹", "º", "»",      "¼",      "½", "¾", "¿", "×", "÷"})
        ponctuation += c;
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    struct {
        std::string nom;
        std::string forme;
    } const cas[] = {
        {ascii, "0123456789abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"},
        {ponctuation, ""},
        {"ƒŠŒŽšœžŸ", "fsoezsoezy"},
        {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞß", "aaaaaaaeceeeeiiiidnoooooouuuuythss"},
        {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ", "aaaaaaaeceeeeiiiidnoooooouuuuythy"},
        // Beyond Windows-1252, and bytes that are no UTF-8, as they are.
        {"Ł-ł 日\uFFFD", "Łł日\uFFFD"},
        {"A\xE9\xC3-b", "a\xE9\xC3"
                        "b"},
        {" Nbr. d'Enf ", "nbrdenf"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FormeSimple(c.nom), c.forme) << c.nom;
}

// The header's names as they are, then in their simple form, then as the
// user gives them; what cannot be told apart is refused with status 2 and a
// message that says how to choose.
TEST(Lot, ColonnesNommeesAutrement) {
    const std::string attendues = " (attendues : SMB5A, NBA, SF, AllFam et, au choix, NbrEnf ; "
                                  "séparateur virgule, point-virgule ou tabulation)";
    struct {
        std::string enTete;
        std::string ligne;
        std::vector<TCorrespondance> colonnes;
        std::string resultats; // after the row's own fields; or, for status 2, the message
        int code = SortieSucces;
    } const cas[] = {
        {"smb5a,NBA,sf,ALLFAM,nbrenf", "40000,32,1,1,2", {}, AvecAllocation},
        {"Smb5a ,N.B.A.,S F,All-Fam,Nbr Enf", "40000,32,1,1,2", {}, AvecAllocation},
        {"\"S.M.B.5.A\",Nbr. Enf.,nba,Sf,ÀllFàm", "40000,2,32,1,1", {}, AvecAllocation},
        {"S.M.B.5.A;NbrEnf;NBA;SF;AllFam",
         "40000;2;32;1;1",
         {},
         "80%;80%;32000.00;640.00;2035.60;2500.00;0.00;0.00;31824.40;33024.40;"},
        // A name as it is comes first: the other column passes through.
        {"SMB5A,smb5a,NBA,SF,AllFam", "40000,x,32,1,0", {}, SansAllocation},
        // Not the same name: the children count is absent, so 0.
        {"SMB5A,NBA,SF,AllFam,Nbr d'Enf",
         "40000,32,1,1,2",
         {},
         "80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,31824.40,"},
        {"smb5a,S.M.B.5.A,NBA,SF,AllFam",
         "",
         {},
         "les en-têtes « smb5a » et « S.M.B.5.A » désignent tous deux la colonne SMB5A ; "
         "choisissez avec --colonne SMB5A=EN-TÊTE",
         SortieMauvaisUsage},
        {"SMB5A,NBA,SF,AllFam,NBA",
         "",
         {},
         "la colonne NBA figure deux fois dans l'en-tête",
         SortieMauvaisUsage},
        // Headers given by the user, as they are or in their simple form,
        // over a column of the input's own name.
        {"Salaire moyen,Années,SF,AllFam",
         "40000,32,1,0",
         {{Entree::SMB5A, "Salaire moyen"}, {Entree::NBA, "Années"}},
         SansAllocation},
        {"Salaire moyen,NBA,SF,AllFam",
         "40000,32,1,0",
         {{Entree::SMB5A, "salaire MOYEN"}},
         SansAllocation},
        {"SMB5A,Brut,NBA,SF,AllFam", "1,40000,32,1,0", {{Entree::SMB5A, "Brut"}}, SansAllocation},
        {"SMB5A,NBA,SF,AllFam",
         "",
         {{Entree::SMB5A, "Salaire"}},
         "pas de colonne « Salaire » dans l'en-tête (--colonne SMB5A=Salaire)",
         SortieMauvaisUsage},
        {"X,NBA,SF,AllFam",
         "",
         {{Entree::SMB5A, "X"}, {Entree::NBA, "X"}},
         "la colonne « X » est donnée à deux entrées, SMB5A et NBA",
         SortieMauvaisUsage},
        {"salaire,SALAIRE ,NBA,SF,AllFam",
         "",
         {{Entree::SMB5A, "Salaire"}},
         "les en-têtes « salaire » et « SALAIRE » répondent tous deux à --colonne "
         "SMB5A=Salaire",
         SortieMauvaisUsage},
        {"Brut,Brut,NBA,SF,AllFam",
         "",
         {{Entree::SMB5A, "Brut"}},
         "la colonne « Brut » figure deux fois dans l'en-tête",
         SortieMauvaisUsage},
        // A column given to another input is no longer this one's.
        {"SMB5A,NBA,SF,AllFam",
         "",
         {{Entree::NBA, "SMB5A"}},
         "colonnes manquantes dans l'en-tête : SMB5A" + attendues,
         SortieMauvaisUsage},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.enTete);
        const Resultat r = Lot(c.enTete + "\n" + c.ligne + "\n", Colonnes(c.colonnes));
        EXPECT_EQ(r.code, c.code);
        if (c.code == SortieMauvaisUsage) {
            EXPECT_EQ(r.sortie, "");
            EXPECT_EQ(r.messages, "calcul-pension-cli : " + c.resultats + "\n");
            continue;
        }
        EXPECT_EQ(r.messages, "");
        const char sep = c.ligne.find(';') != std::string::npos ? ';' : ',';
        EXPECT_EQ(r.sortie.substr(r.sortie.find('\n') + 1), c.ligne + sep + c.resultats + "\n");
    }

    // A refused text is named by its input, whatever its column's header.
    const Resultat r = Lot("Salaire moyen;NBA;SF;AllFam\nabc;32;1;0\n",
                           Colonnes({{Entree::SMB5A, "Salaire moyen"}}));
    EXPECT_NE(r.sortie.find(";SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.\n"),
              std::string::npos)
        << r.sortie;
}

// Bytes in, bytes out: a file of Windows-1252 comes back in Windows-1252, its
// accents in the column names, in the texts the error column quotes and in
// the program's own texts; one of UTF-8 in UTF-8, its mark kept; messages in
// UTF-8 always. A named encoding is taken as it is, even where the bytes say
// otherwise.
TEST(Lot, EncodagesOctetPourOctet) {
    using encodage::Choix;
    const std::string enTeteSortie = ";TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;"
                                     "Erreur\r\n";
    const std::string sfUtf8 = "(0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non "
                               "salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)";
    const std::string sf1252 = "(0 C\xE9libataire, 1 Mari\xE9 avec Conjoint \xE0 Charge (Conjoint "
                               "non salari\xE9), 2 Mari\xE9 avec Conjoint \xE0 Charge, 3 "
                               "Divorc\xE9, 4 Veuf)";
    const std::string calcule = ";80%;80%;32000.00;640.00;2035.60;2500.00;0.00;0.00;31824.40;"
                                "31824.40;\r\n";
    const std::string refuses = "calcul-pension-cli : 2 lignes sur 3 en erreur (voir la colonne "
                                "Erreur)\n";
    // The same file in both encodings.
    const std::string fichier1252 = "Pr\xE9nom;SMB5A;NBA;SF;AllFam\r\n"
                                    "\xC9lodie;40000;32;1;0\r\n"
                                    "Chlo\xE9;4O000\x80;32;1;0\r\n"
                                    "Ma\xEBl\x81;40000;32;7;0\r\n";
    const std::string fichierUtf8 = "Prénom;SMB5A;NBA;SF;AllFam\r\n"
                                    "Élodie;40000;32;1;0\r\n"
                                    "Chloé;4O000€;32;1;0\r\n"
                                    "Maël\xC2\x81;40000;32;7;0\r\n";
    const std::string vf = " n'est pas une valeur en virgule flottante correcte.";
    struct {
        const char* nom;
        std::string entree;
        Choix choix;
        std::string sortie;
    } const cas[] = {
        {"windows-1252 reconnu", fichier1252, Choix::Auto,
         "Pr\xE9nom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "\xC9lodie;40000;32;1;0" + calcule +
             "Chlo\xE9;4O000\x80;32;1;0;;;;;;;;;;;SMB5A : '4O000\x80'" + vf + "\r\n" +
             // The byte Windows-1252 leaves undefined comes back as '?'.
             "Ma\xEBl?;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sf1252 +
             "\r\n"},
        {"windows-1252 nommé", fichier1252, Choix::Windows1252,
         "Pr\xE9nom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "\xC9lodie;40000;32;1;0" + calcule +
             "Chlo\xE9;4O000\x80;32;1;0;;;;;;;;;;;SMB5A : '4O000\x80'" + vf + "\r\n" +
             "Ma\xEBl?;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sf1252 +
             "\r\n"},
        {"utf-8 reconnu", fichierUtf8, Choix::Auto,
         "Prénom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "Élodie;40000;32;1;0" + calcule +
             "Chloé;4O000€;32;1;0;;;;;;;;;;;SMB5A : '4O000€'" + vf + "\r\n" +
             "Maël\xC2\x81;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sfUtf8 +
             "\r\n"},
        {"utf-8 avec sa marque", "\xEF\xBB\xBF" + fichierUtf8, Choix::Auto,
         "\xEF\xBB\xBFPrénom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "Élodie;40000;32;1;0" + calcule +
             "Chloé;4O000€;32;1;0;;;;;;;;;;;SMB5A : '4O000€'" + vf + "\r\n" +
             "Maël\xC2\x81;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sfUtf8 +
             "\r\n"},
        // Named wrongly on purpose: a file of Windows-1252 read as UTF-8
        // keeps its bytes, and the program's texts are UTF-8 among them...
        {"windows-1252 lu en utf-8", fichier1252, Choix::Utf8,
         "Pr\xE9nom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "\xC9lodie;40000;32;1;0" + calcule +
             "Chlo\xE9;4O000\x80;32;1;0;;;;;;;;;;;SMB5A : '4O000\x80'" + vf + "\r\n" +
             "Ma\xEBl\x81;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sfUtf8 +
             "\r\n"},
        // ... and a file of UTF-8 read as Windows-1252 keeps its bytes too
        // (each of its bytes is a character of Windows-1252 written back as
        // itself, but the undefined 0x81), among texts of Windows-1252.
        {"utf-8 lu en windows-1252", fichierUtf8, Choix::Windows1252,
         "Prénom;SMB5A;NBA;SF;AllFam" + enTeteSortie + "Élodie;40000;32;1;0" + calcule +
             "Chloé;4O000€;32;1;0;;;;;;;;;;;SMB5A : '4O000€'" + vf + "\r\n" +
             "Maël\xC2?;40000;32;7;0;;;;;;;;;;;SF : 7 n'est pas une valeur possible " + sf1252 +
             "\r\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TOptionsLot options;
        options.encodage = c.choix;
        const Resultat r = Lot(c.entree, options);
        EXPECT_EQ(r.code, SortieSucces);
        EXPECT_EQ(r.sortie, c.sortie);
        EXPECT_EQ(r.messages, refuses);
    }

    // Messages in UTF-8, quoting the names of a file of Windows-1252.
    const Resultat ambigu = Lot("SMB5A;NBA;SF;AllFam;Nbr Enf;Nbr. \xC9nf\n");
    EXPECT_EQ(ambigu.code, SortieMauvaisUsage);
    EXPECT_EQ(ambigu.messages, "calcul-pension-cli : les en-têtes « Nbr Enf » et « Nbr. Énf » "
                               "désignent tous deux la colonne NbrEnf ; choisissez avec "
                               "--colonne NbrEnf=EN-TÊTE\n");
    // A header given by the user is read in UTF-8, the file's too.
    const Resultat donne =
        Lot("Ann\xE9\x65s;SMB5A;SF;AllFam\n32;40000;1;0\n", Colonnes({{Entree::NBA, "années"}}));
    EXPECT_EQ(donne.code, SortieSucces) << donne.messages;
    EXPECT_NE(donne.sortie.find("\n32;40000;1;0;80%;"), std::string::npos) << donne.sortie;
}

// The automatic choice looks at the first part of the file only: past it, a
// byte that is no UTF-8 in a file of UTF-8 so far passes through as it is;
// named, the encoding holds from the first byte.
TEST(Lot, EncodageReconnuSurLeDebut) {
    std::string fichier = "SMB5A,NBA,SF,AllFam,Nom\n";
    while (fichier.size() <= encodage::TailleExamen)
        fichier += "40000,32,1,0,Dupont\n";
    fichier += "40000,32,1,0,Cl\xE9ment\n";
    const std::string fin = "40000,32,1,0,Cl\xE9ment," + SansAllocation + "\n";
    const Resultat reconnu = Lot(fichier);
    EXPECT_EQ(reconnu.code, SortieSucces);
    EXPECT_EQ(reconnu.sortie.substr(reconnu.sortie.size() - fin.size()), fin);
    TOptionsLot windows;
    windows.encodage = encodage::Choix::Windows1252;
    const Resultat nomme = Lot(fichier, windows);
    EXPECT_EQ(nomme.sortie.substr(nomme.sortie.size() - fin.size()), fin);
    // The same bytes, but read as Windows-1252: the line limit counts the
    // bytes of UTF-8, and "é" takes two. Read as UTF-8, the line fits.
    const std::string longue = "SMB5A,NBA,SF,AllFam,Nom\n40000,32,1,0," +
                               std::string(csv::LongueurMaximale * 3 / 4, '\xE9') + "\n";
    EXPECT_NE(
        Lot(longue, windows)
            .sortie.find("Ligne 2 : champ 5 trop long (une ligne est limit\xE9\x65 \xE0 1 Mio)"),
        std::string::npos);
    TOptionsLot utf8;
    utf8.encodage = encodage::Choix::Utf8;
    const Resultat brut = Lot(longue, utf8);
    EXPECT_EQ(brut.code, SortieSucces);
    EXPECT_EQ(brut.sortie.find("trop long"), std::string::npos);
}

// A stream without end, as /dev/zero: the same byte over and over, counted.
class SansFin : public std::streambuf {
public:
    explicit SansFin(std::string motif) : motif_(std::move(motif)) {}
    std::size_t servis = 0;

protected:
    int_type underflow() override {
        // Whole copies of the pattern, a block at a time.
        tampon_.clear();
        while (tampon_.size() < 4096)
            tampon_ += motif_;
        setg(tampon_.data(), tampon_.data(), tampon_.data() + tampon_.size());
        servis += tampon_.size();
        return traits_type::to_int_type(tampon_[0]);
    }

private:
    std::string motif_;
    std::string tampon_;
};

// The header's limits hold as it is read: a header longer than a line may
// be, or blank lines that add up to more, end the batch at once, whatever
// follows; nothing is written.
TEST(Lot, EnTeteTropLongArreteALaLimite) {
    const std::string trop = "ligne d'en-tête trop longue (plus de 1 Mio)";
    const std::string vides = "pas de ligne d'en-tête dans le premier Mio (que des lignes vides)";
    struct {
        std::string motif;
        std::string message;
    } const cas[] = {
        {std::string(1, '\0'), trop},
        {"x", trop},
        {"SMB5A,NBA,SF,AllFam,", trop},
        {"\n", vides},
        {"\r\n", vides},
        {"\xEF\xBB\xBF\r", vides},
        // Windows-1252, whose "é" takes two bytes once read.
        {"\xE9", trop},
        {"SMB5A;NBA;SF;AllFam;Pr\xE9nom;", trop},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.motif));
        SansFin sansFin(c.motif);
        std::istream in(&sansFin);
        std::ostringstream out, err;
        EXPECT_EQ(TraiterLot(in, out, err), SortieMauvaisUsage);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "calcul-pension-cli : " + c.message + "\n");
        EXPECT_LE(sansFin.servis, 3 * csv::LongueurMaximale);
    }

    // Up to the limit, blank lines before the header are passed over.
    const Resultat apresVides =
        Lot(std::string(csv::LongueurMaximale - 30, '\n') + "SMB5A,NBA,SF,AllFam\n15000,20,1,0\n");
    EXPECT_EQ(apresVides.code, SortieSucces) << apresVides.messages;
}

// A destination that takes `capacite` bytes and refuses the rest, or that
// takes everything and fails when it is flushed, as a full disk does.
class DestinationPleine : public std::streambuf {
public:
    DestinationPleine(std::size_t capacite, bool echecAuVidage)
        : capacite_(capacite), echecAuVidage_(echecAuVidage) {}
    std::size_t recus = 0;
    std::string octets; // those taken

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto pris = std::min<std::size_t>(static_cast<std::size_t>(n), capacite_ - recus);
        recus += pris;
        octets.append(s, pris);
        return static_cast<std::streamsize>(pris);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char octet = traits_type::to_char_type(c);
        return xsputn(&octet, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override { return echecAuVidage_ ? -1 : 0; }

private:
    std::size_t capacite_;
    bool echecAuVidage_;
};

struct Ecriture {
    int code;
    std::string messages;
    std::size_t recus;
    std::string octets;
};

// The batch written to a destination that fails, on one thread; on several,
// the same bytes reach it before the failure, with the same messages and
// status.
Ecriture EcrireVers(const std::string& entree, std::size_t capacite, bool echecAuVidage) {
    auto une = [&](unsigned taches, std::size_t paquet) {
        std::istringstream in(entree);
        DestinationPleine destination(capacite, echecAuVidage);
        std::ostream out(&destination);
        std::ostringstream err;
        TOptionsLot options;
        options.taches = taches;
        options.lignesParPaquet = paquet;
        const int code = TraiterLot(in, out, err, options);
        return Ecriture{code, err.str(), destination.recus, std::move(destination.octets)};
    };
    Ecriture e = une(1, 0);
    for (const unsigned taches : {2u, 3u}) {
        for (const std::size_t paquet : {0, 1}) {
            SCOPED_TRACE(std::to_string(taches) + " tâches, paquets de " + std::to_string(paquet));
            const Ecriture p = une(taches, paquet);
            EXPECT_EQ(p.code, e.code);
            EXPECT_EQ(p.messages, e.messages);
            EXPECT_EQ(p.recus, e.recus);
            EXPECT_TRUE(p.octets == e.octets);
        }
    }
    return e;
}

// A failed write is never taken for success, whatever the size of the
// output and wherever the write fails; the batch stops at the failure.
TEST(Lot, EcritureImpossible) {
    auto fichier = [](int lignes) {
        std::string t = "SMB5A,NBA,SF,AllFam\n";
        for (int i = 0; i < lignes; ++i)
            t += "40000,32,1,0\n";
        return t;
    };
    struct Cas {
        int lignes;
        std::size_t capacite;
        bool echecAuVidage;
    };
    const std::size_t tout = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
    for (const Cas c : {Cas{0, 0, false}, Cas{2, 0, false}, Cas{2, 50, false}, Cas{2, tout, true},
                        Cas{100, 3000, false}, Cas{100, tout, true}, Cas{20000, 0, false},
                        Cas{20000, 100000, false}, Cas{20000, tout, true}}) {
        SCOPED_TRACE(std::to_string(c.lignes) + " lignes, capacité " + std::to_string(c.capacite) +
                     (c.echecAuVidage ? ", échec au vidage" : ""));
        const Ecriture e = EcrireVers(fichier(c.lignes), c.capacite, c.echecAuVidage);
        EXPECT_EQ(e.code, SortieMauvaisUsage);
        EXPECT_EQ(e.messages, "calcul-pension-cli : erreur d'écriture des résultats\n");
        EXPECT_LE(e.recus, c.capacite);
    }

    // A row whose own fields fill many blocks goes out while it is written;
    // a write that fails within it stops the batch all the same.
    std::string large = "SMB5A,NBA,SF,AllFam\n40000,32,1,0";
    for (int i = 0; i < 100000; ++i)
        large += ",\"a\"\"\"";
    for (const std::size_t capacite : {std::size_t{0}, std::size_t{70000}, std::size_t{300000}}) {
        SCOPED_TRACE(capacite);
        const Ecriture e = EcrireVers(large + "\n40000,32,1,0\n", capacite, false);
        EXPECT_EQ(e.code, SortieMauvaisUsage);
        EXPECT_EQ(e.messages, "calcul-pension-cli : erreur d'écriture des résultats\n");
        EXPECT_LE(e.recus, capacite);
    }

    // A destination that takes everything: the same files succeed.
    const Ecriture e = EcrireVers(fichier(20000), tout, false);
    EXPECT_EQ(e.code, SortieSucces);
    EXPECT_EQ(e.messages, "");
}

} // namespace
} // namespace pension
