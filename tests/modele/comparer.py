#!/usr/bin/python3
"""Compare la sortie du traitement par lot du programme à celle du modèle.

  python3 comparer.py BINAIRE CORPUS.csv [--max-affichees 20] [--lanceur COMMANDE]

Lance `BINAIRE lot CORPUS.csv`, lit sa sortie standard comme un CSV du même
séparateur et du même encodage que le corpus et vérifie, ligne par ligne,
l'en-tête, les colonnes d'entrée recopiées et chacun des onze textes de
résultat. Le corpus est en UTF-8 s'il commence par la marque d'ordre des
octets ou si ses 256 premiers Kio en sont, en Windows-1252 sinon ; chaque
entrée est lue dans la colonne de son nom, ou sinon dans celle dont le nom a
la même forme simple (lettres sans casse ni accents, chiffres, rien d'autre). Un programme construit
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
import unicodedata

import modele


EXAMEN = 256 * 1024


def encodage_de(chemin):
    """UTF-8 si le fichier commence par sa marque ou si ses premiers octets
    en sont (une séquence coupée à la fin de l'examen comptant pour bonne),
    Windows-1252 sinon."""
    with open(chemin, "rb") as f:
        debut = f.read(EXAMEN + 1)
    if debut.startswith(b"\xef\xbb\xbf"):
        return "utf-8"
    coupe = len(debut) > EXAMEN
    try:
        debut[:EXAMEN].decode("utf-8", errors="strict")
        return "utf-8"
    except UnicodeDecodeError as e:
        if coupe and e.reason == "unexpected end of data":
            return "utf-8"
        return "windows-1252"


# Les lettres que la décomposition d'Unicode ne ramène pas à une lettre
# latine de base.
LETTRES_A_PART = {"æ": "ae", "œ": "oe", "ß": "ss", "þ": "th", "ð": "d", "ø": "o", "ƒ": "f"}


def forme_simple(nom):
    """Le nom en lettres minuscules sans accents et en chiffres ; ce que
    Windows-1252 a d'autre (ponctuation, symboles, espaces) est ôté, un
    caractère qu'il n'a pas est gardé."""
    forme = []
    for c in nom:
        if c < "\x80":
            if c.isascii() and c.isalnum():
                forme.append(c.lower())
            continue
        try:
            octet = c.encode("cp1252")[0]
        except UnicodeEncodeError:
            forme.append(c)
            continue
        bas = c.lower()
        if bas in LETTRES_A_PART:
            forme.append(LETTRES_A_PART[bas])
        elif unicodedata.category(c).startswith("L") and (octet >= 0xC0 or c in "ŠšŒœŽžŸ"):
            forme.append(unicodedata.normalize("NFD", bas)[0])
    return "".join(forme)


def positions_de(entete):
    """La colonne de chaque entrée : son nom (blancs autour ôtés), sinon
    l'unique colonne de même forme simple."""
    noms = [n.strip(" \t") for n in entete]
    pos = {}
    for entree in modele.COLONNES_ENTREE:
        exacts = [i for i, n in enumerate(noms) if n == entree]
        simples = [i for i, n in enumerate(noms) if forme_simple(n) == forme_simple(entree)]
        trouves = exacts or simples
        if len(trouves) == 1:
            pos[entree] = trouves[0]
    return pos


def separateur_de(chemin, encodage):
    with open(chemin, encoding=encodage, newline="") as f:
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

    encodage = encodage_de(a.corpus)
    sep = separateur_de(a.corpus, encodage)
    with open(a.corpus, encoding=encodage, newline="") as f:
        entree = lire_csv(f.read(), sep)
    try:
        proc = subprocess.run(shlex.split(a.lanceur) + [a.binaire, "lot", a.corpus],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as e:
        print("impossible de lancer %s : %s" % (a.binaire, e))
        return 1
    try:
        sortie_texte = proc.stdout.decode(encodage)
    except UnicodeDecodeError as e:
        print("sortie du programme pas en %s valide :" % encodage, e)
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

    pos = positions_de(entete)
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
