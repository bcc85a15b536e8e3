// The CSV reader and writer: line ends of every kind, lines too long, quoted
// fields over several lines, and the look-ahead shared between records.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Csv.h"

namespace pension::csv {
namespace {

// ------------------------------------------------------------ lines

struct LigneAttendue {
    std::string texte;
    std::string fin;
    bool coupee = false;
};

// The physical lines of a text by the plain definition: LF, CR LF and CR
// alone end a line; a line longer than `limite` keeps its beginning.
std::vector<LigneAttendue> Decouper(const std::string& t, std::size_t limite) {
    std::vector<LigneAttendue> lignes;
    std::size_t debut = 0;
    while (debut < t.size()) {
        std::size_t i = t.find_first_of("\r\n", debut);
        LigneAttendue l;
        std::size_t suite;
        if (i == std::string::npos) {
            i = t.size();
            suite = i;
        } else if (t.compare(i, 2, "\r\n") == 0) {
            l.fin = "\r\n";
            suite = i + 2;
        } else {
            l.fin = t.substr(i, 1);
            suite = i + 1;
        }
        l.texte = t.substr(debut, std::min(i - debut, limite));
        l.coupee = i - debut > limite;
        lignes.push_back(l);
        debut = suite;
    }
    return lignes;
}

std::vector<LigneAttendue> Lire(const std::string& t, std::size_t limite) {
    std::istringstream in(t);
    SourceLignes source(in, limite);
    std::vector<LigneAttendue> lignes;
    SourceLignes::Ligne l;
    while (source.suivante(l)) {
        EXPECT_EQ(l.numero, static_cast<long long>(lignes.size() + 1));
        lignes.push_back({l.texte, std::string(l.fin), l.coupee});
    }
    return lignes;
}

void ComparerLignes(const std::string& t, std::size_t limite) {
    const auto attendues = Decouper(t, limite);
    const auto lues = Lire(t, limite);
    ASSERT_EQ(lues.size(), attendues.size());
    for (std::size_t i = 0; i < lues.size(); ++i) {
        EXPECT_EQ(lues[i].texte, attendues[i].texte) << "ligne " << i + 1;
        EXPECT_EQ(lues[i].fin, attendues[i].fin) << "ligne " << i + 1;
        EXPECT_EQ(lues[i].coupee, attendues[i].coupee) << "ligne " << i + 1;
    }
}

TEST(SourceLignes, ChaqueFinDeLigneEtLeurMelange) {
    const std::vector<std::string> textes = {
        "a\nb\n",   "a\r\nb\r\n", "a\rb\r", "a\nb\r\nc\rd", "\r\r\n\n\r", "a\n\rb",      "a\r\r\nb",
        "sans fin", "",           "\r",     "x\r\n\r\ny\r", "\n\n",       "a,\"b\rc\"\r"};
    for (const auto& t : textes) {
        SCOPED_TRACE(testing::PrintToString(t));
        ComparerLignes(t, LongueurMaximale);
    }
}

// Lines are read in blocks of 64 KiB that grow for a long line: a CR at the
// end of a block may be followed by the LF of the next.
TEST(SourceLignes, FinDeLigneAChevalSurDeuxBlocs) {
    for (const std::size_t longueur : {65534, 65535, 65536, 131070, 131071, 131072}) {
        for (const char* fin : {"\r\n", "\r", "\n", "\r\r\n"}) {
            SCOPED_TRACE(std::to_string(longueur) + " " + testing::PrintToString(fin));
            ComparerLignes(std::string(longueur, 'x') + fin + "suite\r\nfin", LongueurMaximale);
        }
    }
}

TEST(SourceLignes, LigneTropLongueCoupeeSansPerdreLaSuite) {
    for (const std::size_t limite :
         {std::size_t{1}, std::size_t{5}, std::size_t{1000}, std::size_t{70000}}) {
        for (const std::size_t longueur :
             {limite, limite + 1, 3 * limite + 2, std::size_t{200000}}) {
            for (const char* fin : {"\r\n", "\r", "\n", ""}) {
                SCOPED_TRACE(std::to_string(limite) + " " + std::to_string(longueur) + " " +
                             testing::PrintToString(fin));
                ComparerLignes("court\n" + std::string(longueur, 'y') + fin + "apres\rfin", limite);
            }
        }
    }
}

// A line too long whose rest is left unread: the reading stops at the limit,
// on a stream without end too, and holds no more than the limit and a block.
TEST(SourceLignes, ResteLaisseSArreteALaLimite) {
    const std::string sansFin(std::size_t{8} << 20, '\0');
    for (const std::size_t limite : {std::size_t{5}, std::size_t{70000}, LongueurMaximale}) {
        SCOPED_TRACE(limite);
        std::istringstream in(sansFin);
        SourceLignes source(in, limite);
        SourceLignes::Ligne l;
        ASSERT_TRUE(source.suivante(l, SourceLignes::Reste::Laisser));
        EXPECT_TRUE(l.coupee);
        EXPECT_EQ(l.texte, std::string(limite, '\0'));
        EXPECT_EQ(l.numero, 1);
        EXPECT_LE(static_cast<std::size_t>(in.tellg()), limite + (std::size_t{1} << 17));
    }
    // A line within the limit is read as ever.
    std::istringstream in("court\r\nsuite");
    SourceLignes source(in, 5);
    SourceLignes::Ligne l;
    ASSERT_TRUE(source.suivante(l, SourceLignes::Reste::Laisser));
    EXPECT_FALSE(l.coupee);
    EXPECT_EQ(l.texte, "court");
    EXPECT_EQ(l.fin, "\r\n");
}

// ------------------------------------------------------------ records

struct Attendu {
    std::vector<std::string> champs;
    long long ligne = 0;
    Probleme probleme = Probleme::Aucun;
};

// Reads one line into the record as the rules say: a quote opens a quoted
// field only at the start of a field; inside, "" is a quote and a lone quote
// closes it; text after a closing quote is kept and is a problem.
struct Analyse {
    std::vector<std::string> champs{""};
    bool dansGuillemets = false;
    bool apresGuillemet = false;
    bool probleme = false;

    void ligne(const std::string& s, char sep) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (dansGuillemets) {
                if (c != '"')
                    champs.back() += c;
                else if (i + 1 < s.size() && s[i + 1] == '"')
                    champs.back() += s[++i];
                else {
                    dansGuillemets = false;
                    apresGuillemet = true;
                }
            } else if (c == sep) {
                champs.emplace_back();
                apresGuillemet = false;
            } else if (c == '"' && champs.back().empty() && !apresGuillemet) {
                dansGuillemets = true;
            } else {
                probleme |= apresGuillemet;
                champs.back() += c;
            }
        }
    }
};

// The records by the plain definition, trying each record's continuation
// over the following lines anew (quadratic, for small texts).
std::vector<Attendu> Enregistrements(const std::string& t, char sep, std::size_t attendus,
                                     Limites limites, std::size_t limiteLigne) {
    const auto lignes = Decouper(t, limiteLigne);
    std::vector<Attendu> resultat;
    std::size_t i = 0;
    while (i < lignes.size()) {
        const LigneAttendue& l = lignes[i];
        if (l.texte.empty() && !l.coupee) {
            ++i;
            continue;
        }
        Attendu r;
        r.ligne = static_cast<long long>(i + 1);
        Analyse a;
        a.ligne(l.texte, sep);
        if (l.coupee) {
            a.champs.back().clear();
            r.champs = a.champs;
            r.probleme = Probleme::LigneTropLongue;
            resultat.push_back(r);
            ++i;
            continue;
        }
        std::size_t suivante = i + 1;
        if (a.dansGuillemets) {
            Analyse suite = a;
            std::size_t octets = l.texte.size() + l.fin.size();
            std::size_t j = i + 1;
            bool ferme = false;
            for (; !lignes[j - 1].fin.empty() && j < lignes.size() && !lignes[j].coupee &&
                   j - i <= limites.lignesSuite;
                 ++j) {
                octets += lignes[j].texte.size() + lignes[j].fin.size();
                if (octets > limites.octets)
                    break;
                suite.champs.back() += lignes[j - 1].fin;
                suite.ligne(lignes[j].texte, sep);
                if (!suite.dansGuillemets) {
                    ferme = true;
                    break;
                }
            }
            if (ferme && !suite.probleme && (attendus == 0 || suite.champs.size() == attendus)) {
                a = suite;
                suivante = j + 1;
            } else {
                r.probleme = Probleme::GuillemetNonFerme;
            }
        }
        if (r.probleme == Probleme::Aucun && a.probleme)
            r.probleme = Probleme::CaractereApresGuillemet;
        r.champs = a.champs;
        resultat.push_back(r);
        i = suivante;
    }
    return resultat;
}

std::vector<Attendu> LireEnregistrements(const std::string& t, char sep, std::size_t attendus,
                                         Limites limites, std::size_t limiteLigne) {
    std::istringstream in(t);
    SourceLignes source(in, limiteLigne);
    Lecteur lecteur(source, sep, attendus, limites);
    std::vector<Attendu> lus;
    Enregistrement e;
    while (lecteur.lire(e)) {
        Attendu a;
        for (std::size_t i = 0; i < e.nbChamps; ++i)
            a.champs.emplace_back(e.champ(i));
        a.ligne = e.ligne;
        a.probleme = e.probleme;
        lus.push_back(a);
    }
    return lus;
}

void ComparerEnregistrements(const std::string& t, char sep, std::size_t attendus, Limites limites,
                             std::size_t limiteLigne) {
    const auto attendu = Enregistrements(t, sep, attendus, limites, limiteLigne);
    const auto lu = LireEnregistrements(t, sep, attendus, limites, limiteLigne);
    ASSERT_EQ(lu.size(), attendu.size()) << testing::PrintToString(t);
    for (std::size_t i = 0; i < lu.size(); ++i) {
        EXPECT_EQ(lu[i].ligne, attendu[i].ligne) << testing::PrintToString(t);
        EXPECT_EQ(lu[i].probleme, attendu[i].probleme)
            << "ligne " << lu[i].ligne << " de " << testing::PrintToString(t);
        EXPECT_EQ(lu[i].champs, attendu[i].champs)
            << "ligne " << lu[i].ligne << " de " << testing::PrintToString(t);
    }
}

// Quotes opened and closed over many lines, with limits small enough to be
// met: the reader, which works out each line once for all the records that
// reach it, gives the records that trying every record anew gives.
TEST(Lecteur, CommeEnRelisantChaqueEnregistrement) {
    std::mt19937 alea(1962);
    const std::vector<std::string> morceaux = {"\"", "\"",   "\"\"", ",",  ",",   "x",   "yz",
                                               "\n", "\r\n", "\r",   "\n", "\",", ",\"", "\"\n"};
    const Limites limites[] = {{1000, 10000}, {12, 10000}, {1000, 1}, {30, 2}, {6, 3}};
    for (int essai = 0; essai < 20000; ++essai) {
        std::string t;
        const int n = std::uniform_int_distribution<>(0, 40)(alea);
        for (int k = 0; k < n; ++k)
            t += morceaux[std::uniform_int_distribution<std::size_t>(0, morceaux.size() - 1)(alea)];
        const Limites l = limites[essai % 5];
        const std::size_t attendus = static_cast<std::size_t>(essai % 4);
        const std::size_t limiteLigne = essai % 7 == 0 ? 5 : 1000;
        ComparerEnregistrements(t, ',', attendus, l, limiteLigne);
        if (HasFailure())
            return;
    }
}

// Pathological files: every row leaves a quote open, and the look-ahead of
// one row runs over all the rows after it.
TEST(Lecteur, GuillemetsOuvertsAChaqueLigne) {
    for (const std::string& motif : {std::string("15000,20,1,0,Dupont \"Jean\",\"n1\n"),
                                     std::string("x\",\"\n"), std::string("x\",\"\r")}) {
        std::string t;
        for (int i = 0; i < 300; ++i)
            t += motif;
        ComparerEnregistrements(t, ',', 5, {}, LongueurMaximale);
        ComparerEnregistrements(t, ',', 0, {200, 10}, LongueurMaximale);
    }
}

// A record refused over a run of lines and the next record, which reaches
// the same run from its second line and is accepted there.
TEST(Lecteur, SuiteRefuseePuisAccepteePourLaLigneSuivante) {
    const std::string t = "1,2,\"x\n"   // 3 fields so far; closes on line 3 with 6 fields
                          "y\",3,\"z\n" // alone: 3 fields, its quote open
                          "w\",5\n"     // closes the quotes: 4 fields from line 2
                          "6,7,8,9\n";
    const auto lus = LireEnregistrements(t, ',', 4, {}, LongueurMaximale);
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[0].probleme, Probleme::GuillemetNonFerme);
    EXPECT_EQ(lus[0].champs, (std::vector<std::string>{"1", "2", "x"}));
    EXPECT_EQ(lus[1].probleme, Probleme::Aucun);
    EXPECT_EQ(lus[1].ligne, 2);
    EXPECT_EQ(lus[1].champs, (std::vector<std::string>{"y\"", "3", "z\nw", "5"}));
    EXPECT_EQ(lus[2].ligne, 4);
    EXPECT_EQ(lus[2].champs, (std::vector<std::string>{"6", "7", "8", "9"}));
}

TEST(Lecteur, ChampEntreGuillemetsGardeChaqueFinDeLigne) {
    for (const char* fin : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(fin));
        const std::string t = std::string("a,\"un") + fin + "deux" + fin + "\"" + fin + "b,c" + fin;
        const auto lus = LireEnregistrements(t, ',', 2, {}, LongueurMaximale);
        ASSERT_EQ(lus.size(), 2u);
        EXPECT_EQ(lus[0].champs,
                  (std::vector<std::string>{"a", std::string("un") + fin + "deux" + fin}));
        EXPECT_EQ(lus[1].ligne, 4);
    }
}

TEST(Lecteur, LigneTropLongueGardeLesChampsAvantLaCoupure) {
    const std::string longue = "a,bb,\"c" + std::string(100, 'c') + "\",d\n";
    const auto lus = LireEnregistrements("1,2\n" + longue + "3,4\n", ',', 2, {}, 20);
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[1].probleme, Probleme::LigneTropLongue);
    EXPECT_EQ(lus[1].champs, (std::vector<std::string>{"a", "bb", ""}));
    EXPECT_EQ(lus[2].champs, (std::vector<std::string>{"3", "4"}));

    // A quote that would close only after a line too long stays unclosed.
    const auto apres = LireEnregistrements("1,\"2\n" + longue + "3\",4\n", ',', 0, {}, 20);
    ASSERT_EQ(apres.size(), 3u);
    EXPECT_EQ(apres[0].probleme, Probleme::GuillemetNonFerme);
    EXPECT_EQ(apres[2].champs, (std::vector<std::string>{"3\"", "4"}));
}

// A line too long names the field to blame: one longer than the limit
// (the first), else one longer than the rest of the line together, measured
// in the file's bytes with the quotes; otherwise the line as a whole. The
// fields kept are those before the one the cut falls in, as ever.
TEST(Lecteur, LigneTropLongueNommeLeChampEnCause) {
    const std::string x20(20, 'x');
    struct {
        std::string ligne; // with a limit of 20 bytes
        NumeroChamp champ;
        std::string message;
    } const cas[] = {
        // The cut falls in field 5, after a long field 1 (17 of 25 bytes).
        {std::string(17, 'a') + ",b,c,d,e", 1,
         "Ligne 2 : champ 1 trop long (une ligne est limitée à 1 Mio)"},
        // No field takes most of the line.
        {"a,b,c,d,e,f,g,h,i,j,k,l", 0, "Ligne 2 : trop longue (une ligne est limitée à 1 Mio)"},
        {"aaaaa,bbbbb,ccccc,ddddd", 0, "Ligne 2 : trop longue (une ligne est limitée à 1 Mio)"},
        // Longer than the limit on its own, after the cut: named though
        // shorter than the rest of the line.
        {"a,b," + x20 + "x," + x20 + x20, 3,
         "Ligne 2 : champ 3 trop long (une ligne est limitée à 1 Mio)"},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,y,z,1,2,3,4,5," + x20 + "x", 31,
         "Ligne 2 : champ 31 trop long (une ligne est limitée à 1 Mio)"},
        // Separators and doubled quotes inside quotes belong to the field.
        {"\"x,x,x,x,x,x,x,x,x\",b", 1, ""},
        {"a,\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\",b", 2, ""},
        // A quote within a field's text, or text after a closing quote, does
        // not open quotes: the separators after it end fields.
        {"ab\"c,d,e,f,g,h,i,j,k,l,m", 0, ""},
        {"\"ab\"c,d,e,f,g,h,i,j,k,l,m", 0, ""},
        {"\"ab\"c" + std::string(15, 'd') + ",e", 1, ""},
        // A quote left open runs to the end of the line.
        {"a,b,\"c,d,e,f,g,h,i,j,k,l,m", 3, ""},
    };
    for (const auto& c : cas) {
        for (const char* fin : {"\n", "\r\n", "\r", ""}) {
            SCOPED_TRACE(c.ligne + testing::PrintToString(fin));
            ASSERT_GT(c.ligne.size(), 20u);
            std::istringstream in("1,2\n" + c.ligne + fin + (*fin ? "3,4\n" : ""));
            SourceLignes source(in, 20);
            Lecteur lecteur(source, ',');
            Enregistrement e;
            ASSERT_TRUE(lecteur.lire(e));
            ASSERT_TRUE(lecteur.lire(e));
            EXPECT_EQ(e.probleme, Probleme::LigneTropLongue);
            EXPECT_EQ(e.champTropLong, c.champ);
            if (!c.message.empty()) {
                EXPECT_EQ(DecrireProbleme(e, 2), c.message);
            }
            if (*fin) {
                ASSERT_TRUE(lecteur.lire(e));
                EXPECT_EQ(e.champ(0), "3");
            }
        }
    }
}

// The fields of a line far longer than a block are measured across the
// blocks: a field that runs over several, quotes that close in the next, a
// separator right after a block's end.
TEST(Lecteur, ChampEnCauseMesureParDelaLesBlocs) {
    const std::size_t limite = 1000;
    for (const std::size_t avant :
         {std::size_t{0}, std::size_t{65535}, std::size_t{65536}, std::size_t{131071}}) {
        for (const bool guillemets : {false, true}) {
            SCOPED_TRACE(std::to_string(avant) + (guillemets ? " entre guillemets" : ""));
            // Short fields up to `avant` bytes, then a long field (quoted:
            // with a doubled quote and separators inside), then short ones.
            std::string ligne;
            std::size_t courts = 0;
            while (ligne.size() + 2 <= avant) {
                ligne += "a,";
                ++courts;
            }
            const std::string longChamp = guillemets ? "\"" + std::string(70000, 'x') + "\"\",,,\""
                                                     : std::string(300000, 'y');
            ligne += longChamp + ",b,c";
            std::istringstream in(ligne + "\nfin\n");
            SourceLignes source(in, limite);
            Lecteur lecteur(source, ',');
            Enregistrement e;
            ASSERT_TRUE(lecteur.lire(e));
            EXPECT_EQ(e.probleme, Probleme::LigneTropLongue);
            EXPECT_EQ(e.champTropLong, courts + 1);
            ASSERT_TRUE(lecteur.lire(e));
            EXPECT_EQ(e.champ(0), "fin");
        }
    }
}

// ------------------------------------------------------------ writing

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
                                             "retour\rseul",
                                             "Années é ß",
                                             "€",
                                             "fin\r",
                                             "=1+1"};
    for (const char sep : {',', ';', '\t'}) {
        std::string ligne;
        for (std::size_t i = 0; i < textes.size(); ++i) {
            if (i)
                ligne += sep;
            EcrireChamp(ligne, textes[i], sep);
        }
        std::istringstream in(ligne + "\n");
        SourceLignes source(in);
        Lecteur lecteur(source, sep);
        Enregistrement e;
        ASSERT_TRUE(lecteur.lire(e));
        EXPECT_EQ(e.probleme, Probleme::Aucun);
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
    SourceLignes source(in);
    Lecteur lecteur(source, ',');
    Enregistrement e;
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
} // namespace pension::csv
