#!/usr/bin/python3
"""Compare la sortie du traitement par lot du programme à celle du modèle.

  python3 comparer.py BINAIRE CORPUS.csv [--max-affichees 20] [--lanceur COMMANDE]

Lance `BINAIRE lot CORPUS.csv`, lit sa sortie standard comme un CSV du même
séparateur que le corpus et vérifie, ligne par ligne, l'en-tête, les colonnes
d'entrée recopiées et chacun des onze textes de résultat. Un programme construit
pour un autre système passe par un émulateur, --lanceur, écrit comme dans un
shell : --lanceur "qemu-aarch64-static -L /usr/aarch64-linux-gnu".
Code de sortie : 0 si tout est identique, 1 sinon.
"""

import argparse
import csv
import io
import shlex
import subprocess
import sys

import modele


def separateur_de(chemin):
    with open(chemin, encoding="utf-8", newline="") as f:
        entete = f.readline()
    for s in ("\t", ";", ","):
        if s in entete:
            return s
    return ","


# Les montants de milliers de chiffres dépassent la taille de champ par défaut.
csv.field_size_limit(1 << 30)


def lire_csv(texte, sep):
    return list(csv.reader(io.StringIO(texte, newline=""), delimiter=sep))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binaire")
    p.add_argument("corpus")
    p.add_argument("--max-affichees", type=int, default=20)
    p.add_argument("--lanceur", default="",
                   help="émulateur et ses options, devant le programme")
    a = p.parse_args(argv[1:])

    sep = separateur_de(a.corpus)
    with open(a.corpus, encoding="utf-8", newline="") as f:
        entree = lire_csv(f.read(), sep)
    try:
        proc = subprocess.run(shlex.split(a.lanceur) + [a.binaire, "lot", a.corpus],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as e:
        print("impossible de lancer %s : %s" % (a.binaire, e))
        return 1
    try:
        sortie_texte = proc.stdout.decode("utf-8")
    except UnicodeDecodeError as e:
        print("sortie du programme pas en UTF-8 valide :", e)
        return 1
    sortie = lire_csv(sortie_texte, sep)

    differences = []

    def signaler(texte):
        differences.append(texte)
        if len(differences) <= a.max_affichees:
            print(texte)

    if proc.returncode != 0:
        signaler("le programme a rendu le code %d ; sortie d'erreur : %s"
                 % (proc.returncode, proc.stderr.decode("utf-8", "replace")[:2000]))

    entete = entree[0]
    attendu_entete = entete + modele.COLONNES_RESULTAT
    if not sortie or sortie[0] != attendu_entete:
        signaler("en-tête : programme %r, attendu %r" % (sortie[0] if sortie else None,
                                                         attendu_entete))
    if len(sortie) != len(entree):
        signaler("nombre de lignes : programme %d, corpus %d (en-tête compris)"
                 % (len(sortie), len(entree)))

    pos = {nom: entete.index(nom) for nom in modele.COLONNES_ENTREE if nom in entete}
    nb = 0
    for i in range(1, min(len(entree), len(sortie))):
        ligne_e, ligne_s = entree[i], sortie[i]
        nb += 1
        textes = [ligne_e[pos[n]] if n in pos else "0" for n in modele.COLONNES_ENTREE]
        entrees_txt = ", ".join("%s=%r" % (n, t) for n, t in zip(modele.COLONNES_ENTREE, textes))
        if ligne_s[:len(ligne_e)] != ligne_e:
            signaler("ligne %d : colonnes d'entrée modifiées : %r au lieu de %r"
                     % (i + 1, ligne_s[:len(ligne_e)], ligne_e))
        attendu = modele.calculer_ligne(*textes, separateur=sep)
        obtenu = ligne_s[len(ligne_e):]
        if len(obtenu) != len(attendu):
            signaler("ligne %d : %d colonnes de résultat au lieu de %d ; entrées %s"
                     % (i + 1, len(obtenu), len(attendu), entrees_txt))
            continue
        for nom, o, t in zip(modele.COLONNES_RESULTAT, obtenu, attendu):
            if o != t:
                signaler("ligne %d : %s : programme %r, modèle %r ; entrées %s"
                         % (i + 1, nom, o, t, entrees_txt))
    print("%d lignes comparées, %d différences" % (nb, len(differences)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
