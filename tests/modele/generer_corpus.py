#!/usr/bin/python3
"""Génère un corpus CSV (UTF-8) de saisies pour le traitement par lot.

  python3 generer_corpus.py SORTIE.csv N [--graine G] [--separateur ,|;|tab]
        [--melanger-colonnes] [--colonnes-sup K] [--sans-nbrenf] [--crlf]
        [--noms-libres] [--encodage utf-8|windows-1252]

En-tête : SMB5A,NBA,SF,AllFam,NbrEnf (dans cet ordre sauf --melanger-colonnes),
plus K colonnes libres avec --colonnes-sup ; avec --noms-libres, chaque nom
est écrit autrement (casse, accents, espaces, ponctuation : « Smb5a »,
« N.B.A. », « Nbr Enf »). Avec --encodage windows-1252, le fichier est écrit
comme l'exporte un tableur de Windows, un caractère que l'encodage n'a pas
devenant « ? ». Les textes sont ceux qu'un
utilisateur tape : surtout des montants réalistes, mais aussi des textes
étranges ou invalides, des montants à virgule décimale de tableur ou aux
chiffres groupés par milliers, des codes SF et AllFam hors de leurs valeurs
possibles, des valeurs négatives, et des montants posés sur les seuils du
calcul.
"""

import argparse
import csv
import random
import sys
from fractions import Fraction

import modele

sys.set_int_max_str_digits(0)

# ---------------------------------------------------------------------------
# Textes bizarres
# ---------------------------------------------------------------------------

SMB5A_ETRANGES = [
    "", " ", "   ", ".", "-.", "+.", "5.", ".5", "-.5", "+.5", "0", "-0", "+0",
    "00000", "0.", "0.0", "-0.0", "1e3", "1E3", "1e+3", "1E-3", "1e-3", "2.5e-3",
    "1e", "1e+", "1e-", "1E", ".e5", ".E5", "e5", "E5", "-e5", "1e400", "1e0500",
    "1e4932", "2e4932", "1e4999", "1e5000", "1e50000", "1e-400", "1e-5000",
    "1e-5120", "1e-5119", "1e308", "1.7976931348623157e308", "1.7976931348623158e308",
    "1.797693134862315807e308", "1.7976931348623159e308", "-1e308", "-1e400",
    "-1e-400", "-15 000", "15\u00a0000", "15\u202f000,50", "1 000 000", "1 000 000.", "15 00",
    "150 00", "1 5000", "+15 000.5 ",
    "4.9e-324", "2.4e-324", "2.5e-324", "1e-320", "1,5", "15,000", "15 000",
    "1 000", "\t5", "5\t", " \t5", "0x10", "$10", "1.2.3", "..", "--5", "++5",
    "+-5", "-+5", "+ 5", "- 5", "abc", "15000abc", "abc15000", "1e3.5", "1e3e3",
    "1e+-3", "1e--3", "1ee3", "e", "+", "-", "+e", "-.e", ".e", "15000 ", " 15000",
    "  15000  ", "15000.50", "15000.5", "+15000", "-15000", "007.50", "787.327337",
    "15000\u00a0", "\u00a015000", "١٢٣٤٥", "１５０００", "15000.", "0.005",
    "0.0050", "0.015", "1.005", "2.675", "0.125", "12.345", "9.999", "0.995",
    "18750", "18750.02", "40000", "25510.20408163265", "25510.22",
    "38265.30612244898", "38265.32", "44642.857142857145", "44642.87",
    "51020.4081632653", "51020.42", "153061.22448979592", "153061.24", "200000",
    "60000", "20000", "26000", "35999.97", "0.74", "50000", "Infinity", "inf",
    "NaN", "nan", "0e0", "0e500", "0e4999", "1e499", "1e500", "1e0", "1e00000000",
    "1e-0", "1.e2", "1.5e", "\"15000\"", "15000\"", "'15000'", "15;000", "15000,",
    ",5", ";", "1e4931", "1.1e4932", "1.18973e4932", "1.19e4932", "1e-4951",
    "1e-4950", "1e-4940", "3.6e-4951", "3.7e-4951", "1e309", "9e308", "1.8e308",
]

ENTIERS_ETRANGES = [
    "", " ", "  20", "20 ", " 20 ", "+20", "-20", "007", "0", "-0", "+0", "$14",
    "x14", "X14", "0x14", "0X14", "$ff", "$FF", "$1F", "$000000000001", "$FFFFFFFF",
    "$80000000", "$7FFFFFFF", "-$1", "-$FFFFFFFF", "-$80000000", "$100000000",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
    "99999999999999999999", "Années", "1.5", "1e3", "$", "0x", "x", "X", "0X",
    "- 5", "+-5", "-+5", "--5", "12abc", "\t5", "5\t", "abc", "$G", "0xG", "x-1",
    "$-1", "0x-1", "00x14", "0$14", "$ 14", "1,5", "١٢", "２０", "20\u00a0", "-",
    "+", "0b101", "0o17", "$0", "x0", "0x0", "$00000000FFFFFFFF", "$0000000100000000",
    "0000000000000000000000000000020", "-0000000000000002147483648", "+2147483647",
    "+2147483648", "$fffffffe", "0xFFFFFFFE", "x7fffffff", "-x7fffffff", "-0x80000000",
    "14", "15", "16", "31", "32", "33", "-15", "1000000", "Oui", "Non", "\"1\"",
    "0" * 400 + "7", "-" + "0" * 400 + "2147483648", "$" + "0" * 300 + "FF",
    "9" * 400, "0x" + "0" * 40 + "FFFFFFFF", " " * 50 + "1",
]


# ---------------------------------------------------------------------------
# Montants réalistes et seuils
# ---------------------------------------------------------------------------

def texte_decimal(q, decimales, mode):
    """Texte décimal de la fraction q avec `decimales` chiffres après le point,
    arrondi selon mode : 'proche', 'bas', 'haut'."""
    echelle = 10 ** decimales
    v = q * echelle
    if mode == 'bas':
        n = v.numerator // v.denominator
    elif mode == 'haut':
        n = -((-v.numerator) // v.denominator)
    else:
        n = round(v)
    negatif = n < 0
    n = abs(n)
    ent, frac = divmod(n, echelle)
    s = str(ent)
    if decimales:
        s += "." + str(frac).rjust(decimales, "0")
    return ("-" if negatif else "") + s


def taux_max(nba):
    return min(Fraction(nba) * Fraction(5, 2), Fraction(80))


# Valeurs de l'assiette B aux limites des tranches, des bandes et des
# plafonds d'abattement, puis le salaire principal qui les donne.
LIMITES_B = [Fraction(v) for v in (10000, 11000, 12500, 13500, 14700, 15000, 20000, 21250,
                                   22500, 25000, 28750, 30000, 35000, 40000, 120000)]
LIMITES_B.append(Fraction(30000) + Fraction(2500, 3))   # plafond de l'abattement retraité à 30 %
LIMITES_SALP = [Fraction(v) for v in (10000, 11000, 12500, 13500, 15000)]
for b in LIMITES_B:
    LIMITES_SALP.append(b if b <= Fraction(14700) else b / Fraction(98, 100))


def montant_realiste(alea):
    r = alea.random()
    if r < 0.15:
        v = alea.randint(0, 30000)
    elif r < 0.75:
        v = alea.randint(10000, 200000)
    elif r < 0.95:
        v = alea.randint(0, 600000)
    else:
        v = alea.randint(0, 100)
    r = alea.random()
    if r < 0.35:
        return str(v)
    if r < 0.6:
        return "%d.%02d" % (v, alea.randint(0, 99))
    if r < 0.75:
        return "%d.%d" % (v, alea.randint(0, 9))
    if r < 0.9:
        return "%d.%03d" % (v, alea.randint(0, 999))
    return "%d.%0*d" % (v, alea.randint(4, 9), alea.randint(0, 10 ** 4 - 1))


def montant_seuil(alea, nba):
    """Montant tapé pour que le salaire principal tombe sur une limite, ou
    tout près, pour les années nba."""
    tx = taux_max(nba)
    if tx <= 0:
        return montant_realiste(alea)
    s = alea.choice(LIMITES_SALP)
    q = s * 100 / tx
    r = alea.random()
    if r < 0.3:
        # la plus courte écriture du double le plus proche
        return repr(float(q))
    if r < 0.7:
        return texte_decimal(q, alea.randint(2, 18), alea.choice(('proche', 'bas', 'haut')))
    if r < 0.85:
        return texte_decimal(q + Fraction(alea.choice((-2, -1, 1, 2)), 100), 2, 'proche')
    return texte_decimal(q + Fraction(alea.randint(-50, 50), 10 ** alea.randint(6, 14)),
                         alea.randint(6, 16), 'proche')


def montant_demi_centime(alea, nba):
    """Montant dont le salaire principal exact tombe sur un demi-centime
    (seulement pour les taux 12.5, 25, 50, 62.5 et 80)."""
    tx = taux_max(nba)
    j = alea.randint(0, 25000000)
    q = Fraction(2 * j + 1, 200) * 100 / tx
    for d in range(0, 12):
        if (q * 10 ** d).denominator == 1:
            return texte_decimal(q, d, 'proche')
    return texte_decimal(q, 12, 'proche')


def montant_grand(alea, nba):
    """Montant qui donne un salaire principal entre 10^14 et 10^19 avec une
    partie fractionnaire en huitièmes : là, l'arrondi à 18 chiffres décide
    seul des centimes affichés."""
    tx = taux_max(nba)
    if tx <= 0 or tx not in (Fraction(25, 2), 25, 50, Fraction(125, 2), 80):
        tx = Fraction(80)
    salp = alea.randint(10 ** 14, 10 ** alea.randint(15, 19)) + Fraction(alea.randint(0, 7), 8)
    q = salp * 100 / tx
    for d in range(0, 12):
        if (q * 10 ** d).denominator == 1:
            return texte_decimal(q, d, 'proche')
    return texte_decimal(q, 12, 'proche')


def montant_long(alea):
    r = alea.random()
    if r < 0.3:
        return "".join(alea.choice("0123456789") for _ in range(alea.randint(16, 40)))
    if r < 0.5:
        return "%d.%s" % (alea.randint(0, 99999),
                          "".join(alea.choice("0123456789") for _ in range(alea.randint(15, 60))))
    if r < 0.65:
        return "".join(alea.choice("0123456789") for _ in range(alea.randint(300, 340)))
    if r < 0.75:
        return "1" + "0" * alea.randint(4900, 4960)
    if r < 0.85:
        return "0." + "0" * alea.randint(4000, 5200) + "1"
    if r < 0.92:
        return "1" * alea.randint(4928, 4940)
    return "1." + "0" * alea.randint(4925, 4940)


def chiffres(alea, n, alphabet="0123456789"):
    return "".join(alea.choices(alphabet, k=n))


def montant_milliers_de_chiffres(alea):
    """Textes de milliers à centaines de milliers de chiffres : autour de la
    limite de l'étendu (environ 4932 chiffres), bien au-delà, ramenés par un
    exposant, ou suivis d'un caractère qui les rend illisibles."""
    r = alea.random()
    if r < 0.3:
        return montant_long(alea)
    if r < 0.45:
        return chiffres(alea, alea.randint(4925, 4940), "123456789")
    if r < 0.55:
        n = alea.randint(4900, 4940)
        return "%s.%se-%d" % (chiffres(alea, n), chiffres(alea, alea.randint(0, 50)),
                              alea.randint(n - 40, n + 40))
    if r < 0.65:
        return chiffres(alea, alea.randint(5000, 200000), "123456789") + alea.choice(
            ["", "x", " ", ".", "e-4999", "e5", "  "])
    if r < 0.75:
        return "0." + "0" * alea.randint(1000, 100000) + chiffres(alea, alea.randint(1, 30))
    if r < 0.85:
        return alea.choice(["", " ", "-", "+"]) + "0" * alea.randint(1000, 100000) + \
            chiffres(alea, alea.randint(1, 20)) + alea.choice(["", ".5", "e3", " "])
    return "%d.%s" % (alea.randint(0, 99999), chiffres(alea, alea.randint(1000, 20000)))


def montant_exposant(alea):
    mant = alea.choice(["1", "2", "9.99", "1.5", "12345", ".5", "5.", "0", "7"])
    return "%s%s%s%d" % (mant, alea.choice("eE"), alea.choice(["", "+", "-"]),
                         alea.choice([0, 1, 2, 3, 4, 5, 300, 307, 308, 309, 320, 323, 324,
                                      400, 499, 500, 4931, 4932, 4933, 4950, 4951, 4999]))


def ecriture_scientifique(q, chiffres, mode='proche'):
    """q > 0 écrit avec `chiffres` chiffres significatifs, sous la forme
    d.ddd...eN."""
    e = len(str(q.numerator)) - len(str(q.denominator))
    while q >= Fraction(10) ** e:
        e += 1
    while q < Fraction(10) ** (e - 1):
        e -= 1
    mant = texte_decimal(q / Fraction(10) ** (e - 1), chiffres - 1, mode)
    if mant.startswith("10"):
        mant = texte_decimal(q / Fraction(10) ** e, chiffres - 1, mode)
        e += 1
    return "%se%d" % (mant, e - 1)


# bornes des formats : plus grand double, milieu avant l'infini, plus petit
# sous-normal, plus grand étendu
BORNES = [modele.DBL.max_fini, modele.DBL.seuil_infini - Fraction(2) ** 970,
          modele.DBL.plus_petit, modele.DBL.plus_petit / 2, 3 * modele.DBL.plus_petit / 2,
          Fraction(2) ** -1022, modele.EXT.max_fini, modele.EXT.seuil_infini - Fraction(2) ** 16319,
          modele.EXT.plus_petit, Fraction(2) ** -16382]


def montant_scientifique(alea):
    r = alea.random()
    if r < 0.6:
        chiffres = "".join(alea.choice("0123456789") for _ in range(alea.randint(1, 25)))
        point = alea.randint(0, len(chiffres))
        return "%s.%s%s%d" % (chiffres[:point], chiffres[point:], alea.choice("eE"),
                              alea.randint(-345, 315))
    q = alea.choice(BORNES)
    return ecriture_scientifique(q, alea.randint(1, 40), alea.choice(('proche', 'bas', 'haut')))


def habiller(alea, texte):
    """Espaces, signe, etc. autour d'un montant."""
    r = alea.random()
    if r < 0.3:
        return " " * alea.randint(1, 3) + texte
    if r < 0.5:
        return texte + " " * alea.randint(1, 3)
    if r < 0.6:
        return "+" + texte
    if r < 0.75:
        return "-" + texte
    if r < 0.8:
        return texte.replace(".", ",")
    if r < 0.85:
        return "\t" + texte
    if r < 0.9:
        return texte + "." if "." in texte else texte + ".5.5"
    if r < 0.95:
        i = alea.randint(0, len(texte))
        return texte[:i] + " " + texte[i:]
    return " " + texte + " "


def montant_tableur(alea):
    """Montant écrit par un tableur français : virgule décimale, parfois un
    point ou un blanc (espace, espace insécable, espace fine insécable) entre
    les milliers."""
    v = alea.randint(0, 200000)
    centimes = ",%02d" % alea.randint(0, 99)
    r = alea.random()
    if r < 0.5:
        return "%d%s" % (v, centimes)
    if r < 0.7:
        return "{:,}".format(v).replace(",", ".") + centimes
    if r < 0.9:
        blanc = alea.choice([" ", "\u00a0", "\u202f"])
        return "{:,}".format(v).replace(",", blanc) + alea.choice([centimes, "", ".50"])
    return "%d,%d" % (v, alea.randint(0, 9))


def texte_smb5a(alea, nba):
    r = alea.random()
    if r < 0.62:
        return montant_realiste(alea)
    if r < 0.77:
        return montant_seuil(alea, nba)
    if r < 0.81:
        if taux_max(nba) in (Fraction(25, 2), 25, 50, Fraction(125, 2), 80):
            return montant_demi_centime(alea, nba)
        return montant_realiste(alea)
    if r < 0.86:
        return alea.choice(SMB5A_ETRANGES)
    if r < 0.93:
        return habiller(alea, montant_realiste(alea))
    if r < 0.96:
        return montant_exposant(alea)
    if r < 0.98:
        return montant_scientifique(alea)
    if r < 0.99:
        return montant_grand(alea, nba)
    if r < 0.995:
        return "%s.%s" % (alea.randint(0, 100000), "".join(
            alea.choice("0123456789") for _ in range(alea.randint(5, 20))))
    if r < 0.999:
        return montant_tableur(alea)
    return montant_long(alea)


def nba_nombre(alea):
    r = alea.random()
    if r < 0.85:
        return alea.randint(5, 40)
    if r < 0.95:
        return alea.randint(-5, 60)
    return alea.choice([-2147483648, 2147483647, -1000000, 1000000, 858993459, -858993459])


def texte_entier(alea, valeur, p_etrange):
    r = alea.random()
    if r < p_etrange:
        return alea.choice(ENTIERS_ETRANGES)
    if r < p_etrange * 1.6:
        forme = alea.choice(["  %d", "+%d", "$%X", "x%x", "0x%X", "0X%x", "00%d", "$%08X"])
        if valeur < 0 and forme[0] in "$x0":
            return "-" + forme % -valeur
        return forme % valeur
    return str(valeur)


def ligne(alea):
    nba = nba_nombre(alea)
    smb5a = texte_smb5a(alea, nba)
    nba_t = texte_entier(alea, nba, 0.03)
    r = alea.random()
    sf = alea.randint(0, 4) if r < 0.97 else alea.choice([-1, 5, 7, 2147483647, -2147483648])
    sf_t = texte_entier(alea, sf, 0.02)
    r = alea.random()
    af = alea.randint(0, 1) if r < 0.97 else alea.choice([-1, 2, 3, 65537, -2147483647])
    af_t = texte_entier(alea, af, 0.02)
    r = alea.random()
    if r < 0.9:
        ne = alea.randint(0, 15)
    elif r < 0.97:
        ne = alea.randint(-20, 100)
    else:
        ne = alea.choice([-2147483648, 2147483647, 7158283, 7158284, -3579139, 1000000])
    ne_t = texte_entier(alea, ne, 0.04)
    return {'SMB5A': smb5a, 'NBA': nba_t, 'SF': sf_t, 'AllFam': af_t, 'NbrEnf': ne_t}


# Each input's name written another way, as a user's own header gives it.
NOMS_LIBRES = {
    'SMB5A': ["smb5a", "Smb5a", "S.M.B.5.A", "S M B 5 A", "smb5à", "SMB-5A"],
    'NBA': ["nba", "N.B.A.", "Nba", "N B A", "nbà"],
    'SF': ["sf", "S.F.", "S F", "Sf"],
    'AllFam': ["allfam", "All Fam", "ALL-FAM", "Âllfam", "all_fam"],
    'NbrEnf': ["nbrenf", "Nbr Enf", "Nbr. Enf.", "NBR_ENF", "Nbr Énf"],
}

TEXTES_LIBRES = ["Dupont", "Mme Durand, veuve", "M. \"Karim\" B.", "a;b;c", "tab\there",
                 "", " ", "Ø", "محمد", "1,5", "'", "\"\"", "x,y;z\tw"]


def main(argv):
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("sortie")
    p.add_argument("n", type=int)
    p.add_argument("--graine", type=int, default=20120101)
    p.add_argument("--separateur", default=",", choices=[",", ";", "tab"])
    p.add_argument("--melanger-colonnes", action="store_true")
    p.add_argument("--colonnes-sup", type=int, default=0)
    p.add_argument("--sans-nbrenf", action="store_true")
    p.add_argument("--crlf", action="store_true")
    p.add_argument("--cr", action="store_true", help="lignes terminées par CR seul")
    p.add_argument("--milliers-de-chiffres", action="store_true",
                   help="SMB5A de milliers de chiffres dans la plupart des lignes")
    p.add_argument("--noms-libres", action="store_true",
                   help="noms des colonnes écrits autrement")
    p.add_argument("--encodage", default="utf-8", choices=["utf-8", "windows-1252"])
    a = p.parse_args(argv[1:])

    alea = random.Random(a.graine)
    sep = "\t" if a.separateur == "tab" else a.separateur
    colonnes = list(modele.COLONNES_ENTREE)
    if a.sans_nbrenf:
        colonnes.remove('NbrEnf')
    colonnes += ["Libre%d" % (i + 1) for i in range(a.colonnes_sup)]
    if a.melanger_colonnes:
        alea.shuffle(colonnes)

    noms = {c: alea.choice(NOMS_LIBRES[c]) if a.noms_libres and c in NOMS_LIBRES else c
            for c in colonnes}
    with open(a.sortie, "w", encoding=a.encodage, errors="replace", newline="") as f:
        w = csv.writer(f, delimiter=sep,
                       lineterminator="\r\n" if a.crlf else "\r" if a.cr else "\n")
        w.writerow([noms[c] for c in colonnes])
        for _ in range(a.n):
            d = ligne(alea)
            if a.milliers_de_chiffres and alea.random() < 0.8:
                d['SMB5A'] = montant_milliers_de_chiffres(alea)
            for c in colonnes:
                if c.startswith("Libre"):
                    d[c] = alea.choice(TEXTES_LIBRES) if alea.random() < 0.5 else str(
                        alea.randint(0, 10 ** 6))
            w.writerow([d[c] for c in colonnes])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
