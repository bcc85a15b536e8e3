#!/usr/bin/python3
"""Mesure le pouvoir de détection d'un corpus : on altère le modèle de
fautes plausibles (arrondis, comparaisons aux seuils) et on compte les lignes
du corpus dont le texte de résultat change. Une faute qui ne change aucune
ligne n'est pas détectée par ce corpus.

  python3 mutants.py CORPUS.csv [NB_LIGNES]
"""

import csv
import math
import sys
from fractions import Fraction

import comparer
import modele as m


def lignes_du_corpus(chemin, nb):
    sep = comparer.separateur_de(chemin, comparer.encodage_de(chemin))
    with open(chemin, encoding="utf-8", newline="") as f:
        lignes = list(csv.reader(f, delimiter=sep))
    entete = lignes[0]
    pos = {n: entete.index(n) for n in m.COLONNES_ENTREE if n in entete}
    corps = lignes[1:nb + 1] if nb else lignes[1:]
    return [[r[pos[n]] if n in pos else "0" for n in m.COLONNES_ENTREE] + [sep] for r in corps]


def lecture_correctement_arrondie(origine):
    def lire(t):
        v = origine(t)  # garde la syntaxe et les refus
        try:
            f = float(t.strip(' '))
        except ValueError:
            return v
        if math.isinf(f):
            raise m.Debordement()
        return Fraction(f)
    return lire


def forme_decimale_un_seul_arrondi(x, precision, decimales):
    """Arrondi demi-haut directement sur la valeur exacte, sans passer par
    les 18 chiffres."""
    x = Fraction(x)
    if x == 0:
        return (0, False, '')
    a = abs(x)
    E = math.floor(math.log10(float(a))) + 1
    while a >= Fraction(10) ** E:
        E += 1
    while a < Fraction(10) ** (E - 1):
        E -= 1
    k = 10 ** 9 if decimales is None else E + decimales
    if k < 0:
        return (0, False, '')
    k = min(k, precision)
    n = math.floor(a * Fraction(10) ** (k - E) + Fraction(1, 2))
    if n == 0:
        return (0, False, '')
    c = str(n)
    if len(c) > k:
        E += 1
    return (E, x < 0, c.rstrip('0'))


# altérations du texte de calculer_pension : (nom, avant, après)
ALTERATIONS_CALCUL = [
    ("exonération B < 20000 au lieu de B <= 20000",
     "if b <= 20000:\n        t = Fraction(0)", "if b < 20000:\n        t = Fraction(0)"),
    ("sécurité sociale dès SalP >= 15000", "if sal_p > 15000:", "if sal_p >= 15000:"),
    ("bande 0.8 fermée à droite exclue", "20000 < b <= 25000", "20000 < b < 25000"),
    ("bande 0.6 fermée à droite exclue", "25000 < b <= 30000", "25000 < b < 30000"),
    ("bande 0.3 fermée à droite exclue", "30000 < b <= 35000", "30000 < b < 35000"),
    ("bande 0.1 fermée à droite exclue", "35000 < b <= 40000", "35000 < b < 40000"),
    ("plafond 1500 de l'abattement oublié", "if a > 1500:\n        a = Fraction(1500)", "pass"),
    ("plafond 1000 de l'abattement retraité oublié",
     "if r > 1000:\n        r = Fraction(1000)", "pass"),
    ("revalorisation dès 14 ans", "if nba >= 15 and", "if nba >= 14 and"),
    ("majoration pour SF 2 aussi", "if sf == 1 else", "if sf in (1, 2) else"),
    ("N0 formé à partir de B", "n0 = _stocker(ext(ext(ext(sal_p - rss) - rirg) + maj_c))",
     "n0 = _stocker(ext(ext(b - rirg) + maj_c))"),
    ("SalP divisé avant multiplication", "sal_p = _stocker(ext(ext(smb5a * tx_max) / 100))",
     "sal_p = _stocker(ext(smb5a * ext(tx_max / 100)))"),
    ("SalP arrondi au double entre les deux opérations",
     "sal_p = _stocker(ext(ext(smb5a * tx_max) / 100))",
     "sal_p = _stocker(ext(dbl(smb5a * tx_max) / 100))"),
]

# altérations du texte de calculer_ligne : les codes hors de leurs valeurs
# possibles, les valeurs négatives et la virgule décimale suggérée
ALTERATIONS_LIGNE = [
    ("mensuel moyen négatif accepté", "if v_smb5a < 0:", "if False:"),
    ("années négatives acceptées", "if v_nba < 0:", "if False:"),
    ("zéro d'années refusé", "if v_nba < 0:", "if v_nba <= 0:"),
    ("enfants négatifs acceptés", "if v_nbrenf < 0:", "if False:"),
    ("situation 4 refusée", "lire_code(sf, 4, SENS_SF)", "lire_code(sf, 3, SENS_SF)"),
    ("situation 5 acceptée", "lire_code(sf, 4, SENS_SF)", "lire_code(sf, 5, SENS_SF)"),
    ("allocation 2 acceptée", "lire_code(allfam, 1, SENS_ALLFAM)",
     "lire_code(allfam, 2, SENS_ALLFAM)"),
    ("virgule décimale suggérée quel que soit le séparateur",
     'return separateur == ";" and', "return"),
    ("virgule décimale suggérée malgré un point", 'and "." not in smb5a', ""),
]

# altérations du texte de indices_montant : les chiffres groupés par milliers
ALTERATIONS_INDICES = [
    ("milliers reconnus sans blanc", "if groupes:", "if False:"),
]


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    lignes = lignes_du_corpus(argv[1], int(argv[2]) if len(argv) > 2 else 0)
    reference = [m.calculer_ligne(*t) for t in lignes]

    def compter(nom, appliquer, annuler):
        appliquer()
        try:
            n = sum(1 for t, r in zip(lignes, reference) if m.calculer_ligne(*t) != r)
        finally:
            annuler()
        print("%-55s %7d lignes changées" % (nom, n))

    lire_orig = m.lire_nombre
    compter("lecture correctement arrondie",
            lambda: setattr(m, "lire_nombre", lecture_correctement_arrondie(lire_orig)),
            lambda: setattr(m, "lire_nombre", lire_orig))

    taux = {k: getattr(m, k) for k in dir(m) if k.startswith("TX_")}

    def taux_double():
        for k in taux:
            setattr(m, k, m.dbl(Fraction(int(k[3:]), 100)))
    compter("taux décimaux en double", taux_double,
            lambda: [setattr(m, k, v) for k, v in taux.items()])

    ext_orig = m.ext

    def lire_en_etendu(t):
        m.ext = ext_orig
        try:
            return lire_orig(t)
        finally:
            m.ext = m.dbl

    def tout_double():
        m.ext = m.dbl
        m.lire_nombre = lire_en_etendu

    def retablir():
        m.ext = ext_orig
        m.lire_nombre = lire_orig
    compter("calcul tout en double", tout_double, retablir)

    vfd_orig = m.vers_forme_decimale
    compter("affichage arrondi en une seule étape",
            lambda: setattr(m, "vers_forme_decimale", forme_decimale_un_seul_arrondi),
            lambda: setattr(m, "vers_forme_decimale", vfd_orig))

    with open(m.__file__, encoding="utf-8") as f:
        source = f.read()
    # Each alteration of the model's source replaces one of its functions by
    # the altered one for the time of a comparison. An altered calculation
    # raises the model's own overflow, which the model's line catches.
    def alterer(fonction, alterations, debordement_du_modele):
        originale = getattr(m, fonction)
        for nom, avant, apres in alterations:
            assert avant in source, nom
            ns = {}
            exec(compile(source.replace(avant, apres).replace('if __name__ == "__main__":',
                                                              "if False:"),
                         "altéré", "exec"), ns)
            if debordement_du_modele:
                ns["Debordement"] = m.Debordement
            compter(nom, lambda ns=ns: setattr(m, fonction, ns[fonction]),
                    lambda: setattr(m, fonction, originale))

    alterer("calculer_pension", ALTERATIONS_CALCUL, True)
    alterer("calculer_ligne", ALTERATIONS_LIGNE, False)
    alterer("indices_montant", ALTERATIONS_INDICES, False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
