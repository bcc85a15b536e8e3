// Batch mode on small CSV fixtures: separators, extra columns, odd texts,
// malformed rows, and the exit statuses.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Csv.h"
#include "Lot.h"

namespace pension {
namespace {

struct Resultat {
    int code;
    std::string sortie;
    std::string messages;
};

Resultat Lot(const std::string& entree) {
    std::istringstream in(entree);
    std::ostringstream out, err;
    const int code = TraiterLot(in, out, err);
    return {code, out.str(), err.str()};
}

const std::string Resultats = "TxReel,TxMax,SalP,RSS,RIRG,MajC,Rev12,CompDif,NetM,NetMAF,Erreur";

TEST(Lot, VirguleCasCompletEtRefus) {
    const Resultat r = Lot("SMB5A,NBA,SF,AllFam,NbrEnf\n"
                           "40000,32,1,1,2\n"
                           "abc,32,1,0,0\n"
                           "60000,40,2,1,abc\n"
                           "1e400,20,1,0,0\n"
                           "60000,40,2,0,abc\n");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(
        r.sortie,
        "SMB5A,NBA,SF,AllFam,NbrEnf," + Resultats +
            "\n"
            "40000,32,1,1,2,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,33024.40,\n"
            "abc,32,1,0,0,,,,,,,,,,,'abc' n'est pas une valeur en virgule flottante correcte.\n"
            "60000,40,2,1,abc,100%,80%,48000.00,960.00,7612.00,0.00,0.00,0.00,39428.00,,"
            "'abc' n'est pas une valeur entière correcte.\n"
            "1e400,20,1,0,0,,,,,,,,,,,Débordement en virgule flottante.\n"
            "60000,40,2,0,abc,100%,80%,48000.00,960.00,7612.00,0.00,0.00,0.00,39428.00,39428.00,"
            "\n");
}

TEST(Lot, PointVirguleColonnesEnPlusDansLDesordreSansEnfants) {
    const Resultat r = Lot("Nom;AllFam;SMB5A;Note;SF;NBA\r\n"
                           "Dupont;0;18750;a,b;1;32\r\n"
                           "Durand;0;20000;;0;$14\r\n");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.sortie,
              "Nom;AllFam;SMB5A;Note;SF;NBA;TxReel;TxMax;SalP;RSS;RIRG;MajC;Rev12;CompDif;NetM;"
              "NetMAF;Erreur\r\n"
              "Dupont;0;18750;a,b;1;32;80%;80%;15000.00;0.00;0.00;2500.00;0.00;0.00;17500.00;"
              "17500.00;\r\n"
              "Durand;0;20000;;0;$14;50%;50%;10000.00;0.00;0.00;0.00;1500.00;3500.00;15000.00;"
              "15000.00;\r\n");
}

TEST(Lot, TabulationAvecMarqueDOrdreDesOctets) {
    const Resultat r = Lot("\xEF\xBB\xBFSMB5A\tNBA\tSF\tAllFam\n0.74\t30\t0\t0");
    EXPECT_EQ(r.code, SortieSucces);
    EXPECT_EQ(r.sortie,
              "\xEF\xBB\xBFSMB5A\tNBA\tSF\tAllFam\t" +
                  std::string("TxReel\tTxMax\tSalP\tRSS\t"
                              "RIRG\tMajC\tRev12\tCompDif\tNetM\tNetMAF\tErreur\n") +
                  "0.74\t30\t0\t0\t75%\t75%\t.55\t0.00\t0.00\t0.00\t1500.00\t13499.44\t15000.00\t"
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
            "1500.00,3500.00,15000.00,15000.00,\n"
            "\"1,5\",20,1,0,Élodie,,,,,,,,,,,\"'1,5' n'est pas une valeur en virgule flottante "
            "correcte.\"\n"
            "15000,Années,1,0,\"deux\nlignes\",,,,,,,,,,,'Années' n'est pas une valeur entière "
            "correcte.\n");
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
            "20000,20,0,0,50%,50%,10000.00,0.00,0.00,0.00,1500.00,3500.00,15000.00,15000.00,\n");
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

TEST(Csv, EcritureReluePourChaqueTexte) {
    const std::vector<std::string> textes = {"",
                                             " ",
                                             "  15000  ",
                                             "\t5",
                                             "5\t",
                                             "a,b",
                                             "a;b",
                                             "a\tb",
                                             "\"",
                                             "\"\"x\"",
                                             "O'Brien",
                                             "deux\nlignes",
                                             "retour\r\nchariot",
                                             "Années é ß",
                                             "€",
                                             "fin\r",
                                             "=1+1"};
    for (const char sep : {',', ';', '\t'}) {
        std::string ligne;
        for (std::size_t i = 0; i < textes.size(); ++i) {
            if (i)
                ligne += sep;
            csv::EcrireChamp(ligne, textes[i], sep);
        }
        std::istringstream in(ligne + "\n");
        csv::SourceLignes source(in);
        csv::Lecteur lecteur(source, sep);
        csv::Enregistrement e;
        ASSERT_TRUE(lecteur.lire(e));
        EXPECT_EQ(e.probleme, csv::Probleme::Aucun);
        ASSERT_EQ(e.nbChamps, textes.size()) << "séparateur " << int(sep);
        for (std::size_t i = 0; i < textes.size(); ++i)
            EXPECT_EQ(e.champ(i), textes[i]) << "séparateur " << int(sep);
    }
}

TEST(Csv, LecturePourDesBlocsQuiCoupentLesLignes) {
    // Lines longer than the read block, and many of them.
    std::string entree;
    const std::string longue(100000, 'x');
    for (int i = 0; i < 5; ++i)
        entree += longue + "," + std::to_string(i) + "\r\n";
    std::istringstream in(entree);
    csv::SourceLignes source(in);
    csv::Lecteur lecteur(source, ',');
    csv::Enregistrement e;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(lecteur.lire(e));
        EXPECT_EQ(e.ligne, i + 1);
        ASSERT_EQ(e.nbChamps, 2u);
        EXPECT_EQ(e.champ(0), longue);
        EXPECT_EQ(e.champ(1), std::to_string(i));
    }
    EXPECT_FALSE(lecteur.lire(e));
}

} // namespace
} // namespace pension
