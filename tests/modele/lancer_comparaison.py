#!/usr/bin/python3
"""Vérifie le modèle sur ses exemples connus, puis compare le traitement par
lot du programme au modèle sur plusieurs corpus générés.

  python3 lancer_comparaison.py [--lanceur COMMANDE] [--cache DOSSIER] BINAIRE DOSSIER
        [NB_LIGNES]

DOSSIER reçoit les corpus (créé au besoin). NB_LIGNES (200000 par défaut)
est la taille du corpus principal ; les variantes de séparateur, d'ordre des
colonnes, de colonnes supplémentaires, de noms écrits autrement et
d'encodage (Windows-1252) en ont chacune un cinquième.
Un programme construit pour un autre système passe par un émulateur,
--lanceur, écrit comme dans un shell :
  --lanceur "qemu-aarch64-static -L /usr/aarch64-linux-gnu"
Chaque corpus est aussi comparé en JSON, et avec 2, 3, 8 tâches et autant
que de cœurs contre une seule ; sous un émulateur, où chaque passage du
programme coûte cher, avec 2 tâches seulement (les autres nombres le sont
sur la construction native). Puis les barèmes et les nets visés du
programme (bareme, cible) sont comparés à ceux du modèle (etsi.py).
--cache garde dans un dossier ce que rend le modèle pour chaque corpus, sous
une clé faite de ses sources et des entrées : les constructions suivantes
(format logiciel, autres systèmes) qui comparent les mêmes corpus le
relisent au lieu de le recalculer.
Code de sortie : 0 si le modèle passe ses exemples et que toutes les
comparaisons sont identiques, 1 sinon.
"""

import os
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)

import comparer  # noqa: E402
import etsi  # noqa: E402
import generer_corpus  # noqa: E402
import modele  # noqa: E402

VARIANTES = [
    ("principal", 1, ["--graine", "20120101"]),
    ("point-virgule", 5, ["--graine", "2", "--separateur", ";", "--colonnes-sup", "2"]),
    ("tabulation", 5, ["--graine", "3", "--separateur", "tab", "--melanger-colonnes",
                       "--colonnes-sup", "1", "--crlf"]),
    ("sans-nbrenf", 5, ["--graine", "4", "--sans-nbrenf", "--melanger-colonnes"]),
    ("retour-chariot", 5, ["--graine", "5", "--cr", "--separateur", ";", "--colonnes-sup", "1"]),
    ("milliers-de-chiffres", 100, ["--graine", "6", "--milliers-de-chiffres"]),
    ("windows-1252", 5, ["--graine", "7", "--encodage", "windows-1252", "--noms-libres",
                         "--separateur", ";", "--melanger-colonnes", "--colonnes-sup", "2",
                         "--crlf"]),
    ("noms-libres", 5, ["--graine", "8", "--noms-libres", "--colonnes-sup", "1"]),
]


def main(argv):
    argv = list(argv)
    transmises = []
    while len(argv) > 2 and argv[1] in ("--lanceur", "--cache"):
        transmises.append(argv[1] + "=" + argv[2])
        del argv[1:3]
    if len(argv) < 3:
        print(__doc__)
        return 2
    binaire, dossier = argv[1], argv[2]
    lignes = int(argv[3]) if len(argv) > 3 else 200000
    os.makedirs(dossier, exist_ok=True)

    emule = any(o.startswith("--lanceur=") for o in transmises)
    taches = "2" if emule else "2,3,8,auto"
    echec = False
    print("== exemples connus du modèle")
    if modele._auto_tests() != 0:
        echec = True
    for nom, diviseur, options in VARIANTES:
        corpus = os.path.join(dossier, "corpus-%s.csv" % nom)
        n = max(1, lignes // diviseur)
        print("== corpus %s (%d lignes, %s)" % (nom, n, " ".join(options)))
        generer_corpus.main(["generer_corpus", corpus, str(n)] + options)
        sys.stdout.flush()
        if comparer.main(["comparer", binaire, corpus, "--taches", taches] + transmises) != 0:
            echec = True
        sys.stdout.flush()
    print("== barèmes et nets visés")
    lanceur = [o.split("=", 1)[1] for o in transmises if o.startswith("--lanceur=")]
    if etsi.main(["etsi"] + (["--lanceur", lanceur[0]] if lanceur else []) + [binaire]) != 0:
        echec = True
    return 1 if echec else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
