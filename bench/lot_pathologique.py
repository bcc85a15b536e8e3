#!/usr/bin/env python3
"""Time and memory of the batch mode on hostile files, against a clean file
of the same size.

Usage: lot_pathologique.py CALCUL_PENSION_CLI [MEGAOCTETS [OPTION DE LOT...]]

Writes files of about MEGAOCTETS megabytes each (16 by default): typical
cases, and files that once made the batch mode crawl or swell (a quote left
open on every row, CR-only line ends, fields of a million digits, fields
longer than the line limit), or that make it hold the most memory it can: a
header as long as a line may be, of empty columns, over rows as long, of
empty fields, of fields that the writing doubles (a field a" is written
with its quote doubled, between quotes) or of one such field; an average
gross of a MiB of quotes, refused and quoted in the error; rows as long
that leave a quote open at their end, so that the look-ahead holds the next
one too; a header without a line end, which ends the batch at once; fields
of a MiB of control characters, which JSON writes six bytes each; files of
Windows-1252, decoded as they are read and encoded back as they are written:
typical cases, and rows whose accents make them as long as a line may be
once in UTF-8. Runs `calcul-pension-cli lot` three times on each, with the
options given after the size (--format json, --taches 8...), and prints the
best time, its
ratio to the clean file's, the peak resident memory, the status, and the
rows read back from the output (one for each record of the file, so one for
each line but where a quoted field runs over lines). The aim: no file more
than 3 times the clean one; the highest peak is the bound the README gives.
"""
import os
import random
import subprocess
import sys
import tempfile
import time


def propre(alea):
    return "%d.%02d,%d,%d,%d,%d\n" % (alea.randint(1000, 400000), alea.randint(0, 99),
                                      alea.randint(5, 40), alea.randint(0, 4),
                                      alea.randint(0, 1), alea.randint(0, 15))


# The longest line the batch reads whole.
MIO = 1 << 20
EN_TETE = "SMB5A,NBA,SF,AllFam"
# A header of a whole MiB: the columns, then empty ones.
EN_TETE_LONG = EN_TETE + "," * (MIO - len(EN_TETE))
CHAMPS_A = ('a",' * (MIO // 3 + 1))[:MIO - 1]
# Control characters but the line ends, nearly a MiB of them.
CONTROLES = "".join(chr(c) for c in range(1, 32) if c not in (10, 13)) * ((MIO - 64) // 29)

# name: (header, one row, its line end ending the header too); no row: the
# header alone, without a line end.
FICHIERS = {
    "propre": ("SMB5A,NBA,SF,AllFam,NbrEnf", propre),
    "retour-chariot": ("SMB5A,NBA,SF,AllFam,NbrEnf", lambda a: propre(a).replace("\n", "\r")),
    "guillemet-ouvert": ("SMB5A,NBA,SF,AllFam,Nom",
                         lambda a: '15000,20,1,0,Dupont "Jean","n1\n'),
    "virgule-guillemet": ("SMB5A,NBA,SF,AllFam", lambda a: 'x","\n'),
    # Every row opens a quote that the rows after it keep open, and one row
    # in a thousand closes it: each look-ahead runs up to a thousand rows.
    "guillemet-ferme-loin": ("SMB5A,NBA,SF,AllFam",
                             lambda a: 'x","\n' if a.random() < 0.999 else 'y",1\n'),
    "million-de-chiffres": ("SMB5A,NBA,SF,AllFam",
                            lambda a: "7" * 1_000_000 + ",20,0,0\n"),
    "million-de-zeros": ("SMB5A,NBA,SF,AllFam", lambda a: "0" * 1_000_000 + ",20,0,0\n"),
    "champ-trop-long": ("SMB5A,NBA,SF,AllFam,Note",
                        lambda a: "15000,20,0,0," + "n" * 3_000_000 + "\n"),
    "en-tete-long-vides": (EN_TETE_LONG, lambda a: "," * MIO + "\n"),
    "en-tete-long-a": (EN_TETE_LONG, lambda a: CHAMPS_A + "\n"),
    "en-tete-long-guillemets": (EN_TETE_LONG, lambda a: "a" + '"' * (MIO - 1) + "\n"),
    "en-tete-long-coupees": (EN_TETE_LONG, lambda a: "," * (MIO + 10) + "\n"),
    "smb5a-guillemets": (EN_TETE, lambda a: "a" + '"' * (MIO - 20) + ",20,0,0\n"),
    "guillemet-en-fin-vides": (EN_TETE, lambda a: "," * (MIO - 1) + '"\n'),
    "guillemet-en-fin-a": (EN_TETE, lambda a: CHAMPS_A + '"\n'),
    "smb5a-controles": (EN_TETE, lambda a: CONTROLES + ",20,0,0\n"),
    "champ-controles": ("SMB5A,NBA,SF,AllFam,Note", lambda a: "15000,20,0,0," + CONTROLES + "\n"),
    "en-tete-sans-fin": (EN_TETE, None),
    # Windows-1252: "é" takes one byte in the file, two once read.
    "windows-1252": ("SMB5A,NBA,SF,AllFam,NbrEnf,Nom", lambda a: propre(a)[:-1] + ",Clément\n",
                     "windows-1252"),
    "windows-1252-accents": ("SMB5A,NBA,SF,AllFam,Nom",
                             lambda a: "15000,20,0,0," + "é" * (MIO // 2 - 20) + "\n",
                             "windows-1252"),
    "windows-1252-trop-longues": ("SMB5A,NBA,SF,AllFam,Nom",
                                  lambda a: "15000,20,0,0," + "é" * (MIO // 2 + 10) + "\n",
                                  "windows-1252"),
}


def ecrire(chemin, en_tete, ligne, taille, encodage):
    alea = random.Random(1962)
    lignes = 0
    with open(chemin, "w", encoding=encodage, newline="") as f:
        if ligne is None:
            f.write(en_tete + "7" * (taille - len(en_tete)))
            return 0
        ecrit = f.write(en_tete + ("\r" if ligne(alea).endswith("\r") else "\n"))
        bloc = []
        while ecrit < taille:
            texte = ligne(alea)
            bloc.append(texte)
            ecrit += len(texte)
            lignes += 1
            if len(bloc) >= 10000 or len(texte) > 100000:
                f.write("".join(bloc))
                bloc.clear()
        f.write("".join(bloc))
    return lignes


def mesurer(cli, options, chemin, sortie):
    """Wall time, peak resident memory (KiB) and exit status of one run.
    The memory is read by GNU time: a process started from Python would
    count Python's own memory in its peak."""
    memoire = sortie + ".memoire"
    with open(chemin, "rb") as entree, open(sortie, "wb") as out:
        debut = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-o", memoire, "-f", "%M", cli, "lot"] + options,
                              stdin=entree, stdout=out, stderr=subprocess.DEVNULL)
        duree = time.perf_counter() - debut
    with open(memoire) as f:
        pic = int(f.read().split()[-1])
    return duree, pic, proc.returncode


def compter_lignes(chemin, encodage, json):
    """Output rows, read back as CSV records (quoted fields may hold line
    breaks), or JSON lines."""
    if json:
        with open(chemin, "rb") as f:
            return sum(1 for _ in f)
    import csv
    csv.field_size_limit(1 << 30)
    with open(chemin, encoding=encodage, newline="") as f:
        return max(0, sum(1 for _ in csv.reader(f)) - 1)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    taille = int(float(sys.argv[2]) * 1e6) if len(sys.argv) > 2 else 16_000_000
    options = sys.argv[3:]
    json = "json" in options
    reference = None
    with tempfile.TemporaryDirectory() as dossier:
        print(f"{'fichier':<26}{'lignes':>9}{'Mo':>7}{'temps (s)':>11}{'rapport':>9}"
              f"{'mémoire (Mio)':>15}{'statut':>8}{'relues':>9}")
        for nom, (en_tete, ligne, *encodage) in FICHIERS.items():
            encodage = encodage[0] if encodage else "utf-8"
            chemin = os.path.join(dossier, nom + ".csv")
            sortie = os.path.join(dossier, nom + ".out")
            lignes = ecrire(chemin, en_tete, ligne, taille, encodage)
            mesures = [mesurer(cli, options, chemin, sortie) for _ in range(3)]
            duree = min(m[0] for m in mesures)
            memoire = max(m[1] for m in mesures) / 1024
            statut = mesures[0][2]
            if reference is None:
                reference = duree
            relues = compter_lignes(sortie, encodage, json)
            print(f"{nom:<26}{lignes:>9}{os.path.getsize(chemin) / 1e6:>7.1f}{duree:>11.3f}"
                  f"{duree / reference:>9.2f}{memoire:>15.1f}{statut:>8}{relues:>9}")
            os.remove(chemin)
            os.remove(sortie)


if __name__ == "__main__":
    main()
