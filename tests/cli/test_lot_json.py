#!/usr/bin/python3
"""lot --format json read back: every row of the data files and of a small
generated corpus against calcul --format json for the same texts.

  python3 test_lot_json.py CALCULATEUR DONNEES [LANCEUR...]

For each file, one JSON line per record of its CSV output, in order. A row
that is read is the object that calcul gives for its five texts (with
--detail too, its steps), followed by its line number and its other columns
(under their header names, as the CSV output gives them); a code outside its
meanings, which calcul refuses before computing, is the refusal calcul
gives, after its option. A malformed row has no results, and the problem
that the CSV output's error column gives. A calculator built for another
system runs through LANCEUR, its emulator and the emulator's options.
"""

import csv
import glob
import io
import json
import os
import subprocess
import sys
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "modele"))
import generer_corpus  # noqa: E402

CLI = sys.argv[1]
DONNEES = sys.argv[2]
LANCEUR = sys.argv[3:]
# Under an emulator every run costs much more: fewer generated rows.
LIGNES_GENEREES = 60 if LANCEUR else 300
# Windows takes its arguments in UTF-16: a text that is not UTF-8 cannot
# reach it as it is, nor can a NUL anywhere.
SOUS_WINE = any("wine" in mot for mot in LANCEUR)

OPTIONS = ["--salaire", "--annees", "--situation", "--allocation", "--enfants"]
COLONNES = ["SMB5A", "NBA", "SF", "AllFam", "NbrEnf"]
AJOUTS = ["ligne", "colonnes", "champs_en_trop"]

echecs = []
reussites = [0]


def verifier(nom, condition, detail=""):
    if condition:
        reussites[0] += 1
    else:
        echecs.append(nom)
        print("ÉCHEC %s : %s" % (nom, detail))


def lancer(*arguments):
    return subprocess.run(LANCEUR + [CLI] + list(arguments), capture_output=True)


def separateur(chemin):
    with open(chemin, encoding="utf-8", newline="") as f:
        entete = f.readline()
    return next((s for s in ("\t", ";", ",") if s in entete), ",")


def comparer(nom, chemin, detail):
    options = ["--detail"] if detail else []
    sortie_csv = lancer("lot", *options, chemin)
    sortie_json = lancer("lot", "--format", "json", *options, chemin)
    verifier(nom + " statut", sortie_json.returncode == sortie_csv.returncode,
             "%d au lieu de %d" % (sortie_json.returncode, sortie_csv.returncode))
    verifier(nom + " messages", sortie_json.stderr == sortie_csv.stderr,
             "%r au lieu de %r" % (sortie_json.stderr, sortie_csv.stderr))
    sep = separateur(chemin)
    rangees = list(csv.reader(io.StringIO(sortie_csv.stdout.decode("utf-8"), newline=""),
                              delimiter=sep))
    entete = rangees[0]
    nb_entree = entete.index("TxReel")
    erreur_csv = entete.index("Erreur")
    fin_csv = len(entete)
    objets = [json.loads(l) for l in sortie_json.stdout.decode("utf-8").split("\n") if l]
    verifier(nom + " lignes", len(objets) == len(rangees) - 1,
             "%d lignes JSON pour %d rangées" % (len(objets), len(rangees) - 1))
    positions = {c: entete.index(c) for c in COLONNES if c in entete[:nb_entree]}
    autres = [i for i in range(nb_entree) if i not in positions.values()]
    ligne_avant = 0
    for rangee, objet in zip(rangees[1:], objets):
        ou = "%s, ligne %s" % (nom, objet.get("ligne"))
        en_trop = rangee[fin_csv:] if len(rangee) > fin_csv else []
        cles = (["entrees", "resultats", "valeurs", "erreur", "option"] +
                (["etapes"] if detail else []) + ["ligne", "colonnes"] +
                (["champs_en_trop"] if en_trop else []))
        verifier(ou + " clés", list(objet) == cles, list(objet))
        verifier(ou + " numéro", isinstance(objet["ligne"], int) and objet["ligne"] > ligne_avant,
                 objet["ligne"])
        ligne_avant = objet["ligne"]
        illisible = rangee[erreur_csv].startswith("Ligne %d : " % objet["ligne"])
        # The CSV output writes a field that a malformed row lacks as an
        # empty one, JSON as null.
        colonnes = {entete[i]: rangee[i] for i in autres}
        obtenues = {k: "" if v is None and illisible else v for k, v in objet["colonnes"].items()}
        verifier(ou + " colonnes", obtenues == colonnes, objet["colonnes"])
        verifier(ou + " en trop", objet.get("champs_en_trop", []) == en_trop,
                 objet.get("champs_en_trop"))
        cas = {k: v for k, v in objet.items() if k not in AJOUTS}
        if illisible:
            verifier(ou + " mal formée", cas["erreur"] == rangee[erreur_csv] and
                     all(v is None for v in cas["resultats"].values()) and
                     all(v is None for v in cas["valeurs"].values()) and cas["option"] is None,
                     cas)
            continue
        textes = [rangee[positions[c]] if c in positions else "0" for c in COLONNES]
        if SOUS_WINE and any("\0" in t or "\ufffd" in t for t in textes):
            continue
        mots = ["%s=%s" % (o, t) for o, t in zip(OPTIONS, textes)]
        if any("\0" in m for m in mots):
            continue
        calcul = lancer("calcul", "--format", "json", *options, *mots)
        if calcul.returncode == 2:
            # A code outside its meanings or a negative value: the refusal of
            # calcul, after its option. A negative children count leaves the
            # nine first results, as a refused children text does.
            attendu = "calcul-pension-cli : %s : %s" % (cas["option"], cas["erreur"])
            premiere = calcul.stderr.decode("utf-8").split("\n")[0]
            ecrits = [v is not None for v in cas["resultats"].values()]
            verifier(ou + " refus de calcul",
                     ecrits == [cas["option"] == "--enfants"] * 9 + [False],
                     cas["resultats"])
            # calcul refuses a code outside its meanings as it reads its
            # command line, before any value is read: when the row holds both
            # a negative value and such a code, each names its own.
            code = premiere.startswith(("calcul-pension-cli : --situation : ",
                                        "calcul-pension-cli : --allocation : "))
            verifier(ou + " code refusé", premiere == attendu or
                     (code and cas["option"] not in ("--situation", "--allocation")),
                     "%r contre %r" % (calcul.stderr, attendu))
            continue
        attendu = json.loads(calcul.stdout)
        verifier(ou + " objet de calcul", cas == attendu and list(cas) == list(attendu),
                 "\n  lot    %r\n  calcul %r" % (cas, attendu))


with tempfile.TemporaryDirectory() as dossier:
    genere = os.path.join(dossier, "genere.csv")
    generer_corpus.main(["generer_corpus", genere, str(LIGNES_GENEREES), "--graine", "7",
                         "--colonnes-sup", "2", "--separateur", ";"])
    fichiers = sorted(glob.glob(os.path.join(DONNEES, "*.csv")))
    fichiers = [f for f in fichiers if not f.endswith(".attendu.csv")] + [genere]
    for chemin in fichiers:
        for detail in (False, True):
            comparer(os.path.basename(chemin) + (" --detail" if detail else ""), chemin, detail)

print("%d passed, %d failed" % (reussites[0], len(echecs)))
sys.exit(1 if echecs else 0)
