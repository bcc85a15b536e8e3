#!/usr/bin/python3
"""Les « et si » du modèle, indépendants du programme : un barème (chaque
point calculé par le modèle, le taux marginal tiré des nets affichés) et la
recherche d'un net visé (un balayage centime par centime), comparés aux
commandes bareme et cible du programme sur des cas tirés au hasard.

  python3 etsi.py [--lanceur COMMANDE] BINAIRE [GRAINE]

Code de sortie : 0 si tout est identique, 1 sinon.
"""

import csv
import io
import random
import shlex
import subprocess
import sys
from fractions import Fraction

import modele


def texte_centimes(c):
    """Le texte d'un montant en centimes, tel qu'on le tape : 20500.00."""
    signe = "-" if c < 0 else ""
    return "%s%d.%02d" % (signe, abs(c) // 100, abs(c) % 100)


def centimes(texte):
    """Les centimes d'un montant affiché ("31824.40", ".50"), ou None."""
    if not texte:
        return None
    return int(Fraction(texte) * 100)


def taux_marginal(brut_avant, brut_apres, net_avant, net_apres):
    """100 × Δnet / Δbrut en pour cent, arrondi à deux décimales, la moitié
    loin de zéro, écrit comme le programme écrit un taux."""
    q = Fraction(10000 * (net_apres - net_avant), brut_apres - brut_avant)
    unites = int(abs(q) + Fraction(1, 2)) * (1 if q >= 0 else -1)
    return modele.format_taux(modele.dbl(Fraction(unites, 100)))


def balayer(de, a, pas, nba, sf, allfam, nbrenf):
    """Les lignes d'un barème du mensuel moyen : entrées, dix résultats,
    erreur, taux marginal du Mensuel Retraite Net."""
    lignes, avant = [], None
    for c in range(de, a + 1, pas):
        smb5a = texte_centimes(c)
        resultats = modele.calculer_ligne(smb5a, nba, sf, allfam, nbrenf)
        net = centimes(resultats[8])
        taux = ""
        if avant is not None and avant[1] is not None and net is not None:
            taux = taux_marginal(avant[0], c, avant[1], net)
        avant = (c, net)
        lignes.append([smb5a, nba, sf, allfam, nbrenf] + resultats + [taux])
    return lignes


def net_de(c, nba, sf, allfam, nbrenf, champ):
    return centimes(modele.calculer_ligne(texte_centimes(c), nba, sf, allfam, nbrenf)[champ])


def premier_atteignant(debut, fin, vise, *cas):
    """Le premier centime de debut à fin dont le net atteint vise, ou None."""
    for c in range(debut, fin + 1):
        net = net_de(c, *cas)
        if net is not None and net >= vise:
            return c
    return None


def main(argv):
    argv = list(argv)
    lanceur = []
    if len(argv) > 2 and argv[1] == "--lanceur":
        lanceur = shlex.split(argv[2])
        del argv[1:3]
    if len(argv) < 2:
        print(__doc__)
        return 2
    binaire = argv[1]
    hasard = random.Random(int(argv[2]) if len(argv) > 2 else 20120101)
    echecs = 0

    def lancer(*mots):
        r = subprocess.run(lanceur + [binaire] + list(mots), capture_output=True)
        return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8")

    def signaler(texte):
        nonlocal echecs
        echecs += 1
        if echecs <= 20:
            print("DIFFÉRENCE " + texte)

    # Des barèmes : bornes, pas et entrées fixes au hasard, dont des textes
    # refusés, autour des seuils comme au loin.
    nb_baremes = 12
    for _ in range(nb_baremes):
        de = hasard.choice([0, hasard.randrange(0, 6000000), hasard.randrange(0, 10 ** 11)])
        de = min(de, 10 ** 11 - 1000)
        pas = hasard.choice([1, 7, 100, 2500, hasard.randrange(1, 500000)])
        a = min(de + pas * hasard.randrange(1, 40) + hasard.randrange(0, pas), 10 ** 11)
        nba = hasard.choice([str(hasard.randrange(0, 46)), "32", "15", "abc"])
        sf = str(hasard.randrange(0, 5))
        allfam = str(hasard.randrange(0, 2))
        nbrenf = hasard.choice(["0", "2", "7", "x"])
        attendu = balayer(de, a, pas, nba, sf, allfam, nbrenf)
        rc, sortie, _ = lancer("bareme", "--salaire-de", texte_centimes(de), "--salaire-a",
                               texte_centimes(a), "--pas", texte_centimes(pas), "--annees", nba,
                               "--situation", sf, "--allocation", allfam, "--enfants", nbrenf)
        lignes = list(csv.reader(io.StringIO(sortie, newline="")))
        cas = "bareme %s à %s par %s, %s %s %s %s" % (texte_centimes(de), texte_centimes(a),
                                                      texte_centimes(pas), nba, sf, allfam, nbrenf)
        if not lignes or lignes[0] != modele.COLONNES_ENTREE + modele.COLONNES_RESULTAT + \
                ["TauxMarginal"]:
            signaler("%s : en-tête %r" % (cas, lignes[:1]))
            continue
        if lignes[1:] != attendu:
            for obtenue, voulue in zip(lignes[1:] + [None] * len(attendu), attendu):
                if obtenue != voulue:
                    signaler("%s : %r au lieu de %r" % (cas, obtenue, voulue))
                    break
        erreur = any(l[15] for l in attendu)
        if rc != (1 if erreur else 0):
            signaler("%s : statut %d" % (cas, rc))

    # Des nets visés à portée d'un balayage complet : le net d'un petit
    # mensuel moyen, peu d'années (sans le plancher), que le modèle cherche
    # centime par centime depuis 0.00.
    nb_cibles = 0
    for _ in range(4):
        nba = str(hasard.randrange(1, 15))
        sf, allfam, nbrenf = str(hasard.randrange(0, 5)), str(hasard.randrange(0, 2)), "3"
        sur, champ = hasard.choice([("NetM", 8), ("NetMAF", 9)])
        fin = hasard.randrange(100, 3000)
        vise = net_de(fin, nba, sf, allfam, nbrenf, champ) - hasard.randrange(0, 3)
        trouve = premier_atteignant(0, fin, vise, nba, sf, allfam, nbrenf, champ)
        rc, sortie, err = lancer("cible", "--net", texte_centimes(vise), "--sur", sur,
                                 "--annees", nba, "--situation", sf, "--allocation", allfam,
                                 "--enfants", nbrenf)
        obtenu = sortie.split("\n")[0].rsplit(" ", 1)[-1] if rc == 0 else err
        nb_cibles += 1
        if rc != 0 or obtenu != texte_centimes(trouve):
            signaler("cible %s sur %s (%s %s %s %s) : %r au lieu de %s" % (
                texte_centimes(vise), sur, nba, sf, allfam, nbrenf, obtenu,
                texte_centimes(trouve)))

    # Partout ailleurs : le net d'un mensuel moyen quelconque, un peu moins ;
    # le montant trouvé l'atteint, ne dépasse pas ce mensuel moyen, et aucun
    # des 300 centimes d'en dessous ne l'atteint.
    for _ in range(6):
        nba = str(hasard.randrange(0, 46))
        sf, allfam, nbrenf = str(hasard.randrange(0, 5)), str(hasard.randrange(0, 2)), "2"
        sur, champ = hasard.choice([("NetM", 8), ("NetMAF", 9)])
        depart = hasard.choice([hasard.randrange(0, 10000000), hasard.randrange(0, 10 ** 11)])
        vise = net_de(depart, nba, sf, allfam, nbrenf, champ) - hasard.randrange(0, 300)
        rc, sortie, err = lancer("cible", "--net", texte_centimes(vise), "--sur", sur,
                                 "--annees", nba, "--situation", sf, "--allocation", allfam,
                                 "--enfants", nbrenf)
        nb_cibles += 1
        cas = "cible %s sur %s (%s %s %s %s)" % (texte_centimes(vise), sur, nba, sf, allfam,
                                                 nbrenf)
        if rc != 0:
            signaler("%s : statut %d, %s" % (cas, rc, err))
            continue
        c = centimes(sortie.split("\n")[0].rsplit(" ", 1)[-1])
        cas_fixe = (nba, sf, allfam, nbrenf, champ)
        if c > depart or net_de(c, *cas_fixe) < vise or \
                premier_atteignant(max(0, c - 300), c - 1, vise, *cas_fixe) is not None:
            signaler("%s : %s (départ %s)" % (cas, texte_centimes(c), texte_centimes(depart)))

    print("et si : %d barèmes et %d nets visés comparés, %d différences" % (
        nb_baremes, nb_cibles, echecs))
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
