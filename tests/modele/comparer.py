#!/usr/bin/python3
"""Compare la sortie du traitement par lot du programme à celle du modèle.

  python3 comparer.py BINAIRE CORPUS.csv [--max-affichees 20] [--lanceur COMMANDE]
        [--taches 2,3,8,auto]

Lance `BINAIRE lot --taches 1 CORPUS.csv`, lit sa sortie standard comme un CSV
du même séparateur et du même encodage que le corpus et vérifie, ligne par
ligne, l'en-tête, les colonnes d'entrée recopiées et chacun des onze textes de
résultat. Le corpus est en UTF-8 s'il commence par la marque d'ordre des
octets ou si ses 256 premiers Kio en sont, en Windows-1252 sinon ; chaque
entrée est lue dans la colonne de son nom, ou sinon dans celle dont le nom a
la même forme simple (lettres sans casse ni accents, chiffres, rien d'autre).
Puis `--format json`, toujours en UTF-8 : chaque ligne JSON, l'objet du cas
(textes, valeurs numériques dans leur forme la plus courte, erreur, option),
le numéro de sa ligne et ses autres colonnes. Enfin chaque nombre de tâches de
--taches doit donner, en CSV comme en JSON, les mêmes octets, messages et
statut qu'une seule. Un programme construit pour un autre système passe par
un émulateur, --lanceur, écrit comme dans un shell :
--lanceur "qemu-aarch64-static -L /usr/aarch64-linux-gnu".
Code de sortie : 0 si tout est identique, 1 sinon.
"""

import argparse
import csv
import hashlib
import io
import json
import os
import pickle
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


class Attendu:
    """Ce que le modèle rend pour une ligne : les dix textes, les dix valeurs
    (des doubles, ou None), la colonne et le message du refus et l'indice qui
    le suit."""

    __slots__ = ("textes", "valeurs", "colonne", "message", "indice")

    def __init__(self, ligne):
        self.textes = ligne.textes
        self.valeurs = [None if v is None else float(v) for v in ligne.valeurs]
        self.colonne, self.message, self.indice = ligne.colonne, ligne.message, ligne.indice

    def resultats(self):
        """Les onze textes de la sortie CSV : les dix champs et Erreur."""
        return self.textes + [modele.Ligne.erreur(self)]


def attendus_du_modele(lignes, sep, cache):
    """Le modèle sur chaque ligne d'entrées (leurs cinq textes), une seule
    fois par corpus : la comparaison CSV et la comparaison JSON lisent la
    même liste. Avec un dossier de cache, la liste y est gardée sous une
    clé faite des sources du modèle, du séparateur et des entrées, et relue
    par les constructions suivantes qui comparent le même corpus."""
    chemin = None
    if cache:
        cle = hashlib.sha256()
        for source in (modele.__file__, os.path.abspath(__file__)):
            with open(source, "rb") as f:
                cle.update(f.read())
        cle.update(repr((sep, lignes)).encode("utf-8", "surrogatepass"))
        chemin = os.path.join(cache, cle.hexdigest() + ".pickle")
        try:
            with open(chemin, "rb") as f:
                return pickle.load(f)
        except (OSError, EOFError, pickle.UnpicklingError):
            pass
    attendus = [Attendu(modele.calculer_ligne_detaillee(*t, separateur=sep)) for t in lignes]
    if chemin:
        os.makedirs(cache, exist_ok=True)
        provisoire = "%s.%d" % (chemin, os.getpid())
        with open(provisoire, "wb") as f:
            pickle.dump(attendus, f, protocol=pickle.HIGHEST_PROTOCOL)
        os.replace(provisoire, chemin)
    return attendus


# Les options de calcul dont les entrées portent le nom, dans l'ordre des
# colonnes d'entrée.
OPTIONS = {'SMB5A': '--salaire', 'NBA': '--annees', 'SF': '--situation',
           'AllFam': '--allocation', 'NbrEnf': '--enfants'}
CLES = ['entrees', 'resultats', 'valeurs', 'erreur', 'option', 'ligne', 'colonnes']


def chiffres_significatifs(texte):
    """Les chiffres d'un nombre écrit, sans zéros de tête ni de queue ; None
    s'il en écrit plus qu'il n'en faut (un zéro à la fin de ses décimales,
    un zéro en tête de sa partie entière)."""
    mantisse = texte.lower().split('e')[0].lstrip('-')
    entiere, _, decimales = mantisse.partition('.')
    if (mantisse.partition('.')[1] and (not decimales or decimales.endswith('0'))) or \
            (len(entiere) > 1 and entiere.startswith('0')):
        return None
    return (entiere + decimales).strip('0')


def comparer_json(sortie_texte, entree, attendus, signaler):
    """Chaque ligne JSON contre le modèle (attendus, un par ligne) et les
    lignes du corpus (entree : en-tête puis lignes, chacune avec le numéro
    de la ligne où elle commence)."""
    lignes_json = sortie_texte.split("\n")
    if lignes_json and lignes_json[-1] == "":
        lignes_json.pop()
    entete = entree[0][1]
    if len(lignes_json) != len(entree) - 1:
        signaler("json : %d lignes pour %d lignes du corpus" % (len(lignes_json), len(entree) - 1))
    pos = positions_de(entete)
    autres = [i for i in range(len(entete)) if i not in pos.values()]
    noms = modele.COLONNES_RESULTAT[:10]
    for (debut, ligne_e), attendu, texte in zip(entree[1:], attendus, lignes_json):
        def ecart(quoi, obtenu, attendu):
            signaler("json ligne %d : %s : programme %r, modèle %r" % (debut, quoi, obtenu, attendu))
        try:
            d = json.loads(texte, parse_float=lambda t: ('nombre', t),
                           parse_int=lambda t: ('nombre', t))
        except ValueError as e:
            ecart("JSON illisible (%s)" % e, texte[:200], None)
            continue
        if list(d) != CLES:
            ecart("clés", list(d), CLES)
            continue
        textes = [ligne_e[pos[n]] if n in pos else "0" for n in modele.COLONNES_ENTREE]
        entrees = dict(zip([o[2:] for o in OPTIONS.values()], textes))
        if d['entrees'] != entrees:
            ecart("entrees", d['entrees'], entrees)
        if list(d['resultats']) != noms or list(d['valeurs']) != noms:
            ecart("ordre des champs", (list(d['resultats']), list(d['valeurs'])), noms)
            continue
        for nom, t, v in zip(noms, attendu.textes, attendu.valeurs):
            if d['resultats'][nom] != (t if t != "" else None):
                ecart("resultats." + nom, d['resultats'][nom], t)
            obtenu = d['valeurs'][nom]
            if v is None or obtenu is None:
                if obtenu is not None or v is not None:
                    ecart("valeurs." + nom, obtenu, v)
                continue
            # La valeur exacte du double, dans sa forme la plus courte qui
            # se relit en lui.
            nombre = float(obtenu[1])
            if nombre != float(v) or chiffres_significatifs(obtenu[1]) != \
                    chiffres_significatifs(repr(nombre).replace('.0e', 'e').removesuffix('.0')):
                ecart("valeurs." + nom, obtenu[1], repr(float(v)))
        if d['erreur'] != attendu.message:
            ecart("erreur", d['erreur'], attendu.message)
        option = OPTIONS.get(attendu.colonne) if attendu.message is not None else None
        if d['option'] != option:
            ecart("option", d['option'], option)
        if d['ligne'] != ('nombre', str(debut)):
            ecart("ligne", d['ligne'], debut)
        colonnes = {entete[i]: ligne_e[i] for i in autres}
        if d['colonnes'] != colonnes:
            ecart("colonnes", d['colonnes'], colonnes)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binaire")
    p.add_argument("corpus")
    p.add_argument("--max-affichees", type=int, default=20)
    p.add_argument("--lanceur", default="",
                   help="émulateur et ses options, devant le programme")
    p.add_argument("--taches", default="",
                   help="nombres de tâches à comparer à une seule, séparés par des virgules")
    p.add_argument("--cache", default="",
                   help="dossier où garder et relire ce que rend le modèle pour ce corpus")
    a = p.parse_args(argv[1:])

    encodage = encodage_de(a.corpus)
    sep = separateur_de(a.corpus, encodage)
    with open(a.corpus, encoding=encodage, newline="") as f:
        lecteur = csv.reader(f, delimiter=sep)
        # Chaque ligne avec le numéro de la ligne du fichier où elle commence ;
        # les lignes vides ne portent aucun cas.
        entree = []
        debut = 1
        for ligne in lecteur:
            if ligne:
                entree.append((debut, ligne))
            debut = lecteur.line_num + 1

    def lancer(*options):
        try:
            return subprocess.run(shlex.split(a.lanceur) + [a.binaire, "lot"] + list(options) +
                                  [a.corpus], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except OSError as e:
            print("impossible de lancer %s : %s" % (a.binaire, e))
            return None

    proc = lancer("--taches", "1")
    if proc is None:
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

    entete = entree[0][1]
    attendu_entete = entete + modele.COLONNES_RESULTAT
    if not sortie or sortie[0] != attendu_entete:
        signaler("en-tête : programme %r, attendu %r" % (sortie[0] if sortie else None,
                                                         attendu_entete))
    if len(sortie) != len(entree):
        signaler("nombre de lignes : programme %d, corpus %d (en-tête compris)"
                 % (len(sortie), len(entree)))

    pos = positions_de(entete)
    attendus = attendus_du_modele(
        [tuple(ligne_e[pos[n]] if n in pos else "0" for n in modele.COLONNES_ENTREE)
         for _, ligne_e in entree[1:]], sep, a.cache)
    nb = 0
    for i in range(1, min(len(entree), len(sortie))):
        ligne_e, ligne_s = entree[i][1], sortie[i]
        nb += 1
        textes = [ligne_e[pos[n]] if n in pos else "0" for n in modele.COLONNES_ENTREE]
        entrees_txt = ", ".join("%s=%r" % (n, t) for n, t in zip(modele.COLONNES_ENTREE, textes))
        if ligne_s[:len(ligne_e)] != ligne_e:
            signaler("ligne %d : colonnes d'entrée modifiées : %r au lieu de %r"
                     % (i + 1, ligne_s[:len(ligne_e)], ligne_e))
        attendu = attendus[i - 1].resultats()
        obtenu = ligne_s[len(ligne_e):]
        if len(obtenu) != len(attendu):
            signaler("ligne %d : %d colonnes de résultat au lieu de %d ; entrées %s"
                     % (i + 1, len(obtenu), len(attendu), entrees_txt))
            continue
        for nom, o, t in zip(modele.COLONNES_RESULTAT, obtenu, attendu):
            if o != t:
                signaler("ligne %d : %s : programme %r, modèle %r ; entrées %s"
                         % (i + 1, nom, o, t, entrees_txt))

    proc_json = lancer("--taches", "1", "--format", "json")
    if proc_json is None:
        return 1
    if proc_json.returncode != proc.returncode or proc_json.stderr != proc.stderr:
        signaler("json : statut %d et messages %r, au lieu de %d et %r"
                 % (proc_json.returncode, proc_json.stderr, proc.returncode, proc.stderr))
    try:
        comparer_json(proc_json.stdout.decode("utf-8"), entree, attendus, signaler)
    except UnicodeDecodeError as e:
        signaler("sortie JSON du programme pas en UTF-8 valide : %s" % e)

    # Plusieurs tâches : les mêmes octets qu'une seule.
    for taches in [t for t in a.taches.split(",") if t]:
        for reference, options in ((proc, []), (proc_json, ["--format", "json"])):
            autre = lancer("--taches", taches, *options)
            if autre is None:
                return 1
            if (autre.stdout, autre.stderr, autre.returncode) != \
                    (reference.stdout, reference.stderr, reference.returncode):
                signaler("--taches %s %s : sortie, messages ou statut autres qu'avec une "
                         "seule tâche" % (taches, " ".join(options)))
    print("%d lignes comparées, %d différences" % (nb, len(differences)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
