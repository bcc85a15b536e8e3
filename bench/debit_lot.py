#!/usr/bin/env python3
"""Throughput and memory of the batch mode on a file of typical cases.

Usage: debit_lot.py CALCUL_PENSION_CLI [LIGNES ...] [--taches 1,2,auto]
                    [--format csv|json] [--garder DOSSIER]

Writes a CSV file of typical rows (amounts with cents, years 5 to 40, the
family situations, the allowance with 0 to 15 children), runs
`calcul-pension-cli lot --taches N` on it three times for each number of
threads asked (1 and auto by default), and prints the best rate in rows per
second, its ratio to the first number's, and the peak resident memory of
the process. Several sizes show whether memory stays flat as the file
grows. With --garder, the files are kept in DOSSIER (cas-LIGNES.csv), for
timing the whole run by other means:

  /usr/bin/time -v calcul-pension-cli lot --taches 2 DOSSIER/cas-1000000.csv >/dev/null
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time


def ecrire_corpus(chemin, lignes):
    alea = random.Random(1962)
    with open(chemin, "w", encoding="utf-8", newline="") as f:
        f.write("SMB5A,NBA,SF,AllFam,NbrEnf\n")
        bloc = []
        for i in range(lignes):
            montant = alea.randint(1000, 400000)
            forme = alea.randint(0, 9)
            if forme < 4:
                texte = f"{montant}.{alea.randint(0, 99):02d}"
            elif forme < 6:
                texte = f"{montant}.{alea.randint(0, 9)}"
            else:
                texte = str(montant)
            bloc.append(f"{texte},{alea.randint(5, 40)},{alea.randint(0, 4)},"
                        f"{alea.randint(0, 1)},{alea.randint(0, 15)}\n")
            if len(bloc) == 10000:
                f.write("".join(bloc))
                bloc.clear()
        f.write("".join(bloc))


def mesurer(commande, chemin):
    """Wall time and peak resident memory (KiB) of one run. The memory is read
    by GNU time: a process started from Python would count Python's own
    memory in its peak."""
    with tempfile.NamedTemporaryFile() as memoire, open(chemin, "rb") as entree, \
            open(os.devnull, "wb") as nul:
        debut = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-o", memoire.name, "-f", "%M"] + commande,
                              stdin=entree, stdout=nul)
        duree = time.perf_counter() - debut
        pic = int(open(memoire.name).read().split()[-1])
    if proc.returncode != 0:
        sys.exit(f"calcul-pension-cli a échoué (statut {proc.returncode})")
    return duree, pic


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("cli")
    p.add_argument("lignes", nargs="*", type=int)
    p.add_argument("--taches", default="1,auto")
    p.add_argument("--format", default="csv", choices=["csv", "json"])
    p.add_argument("--garder")
    a = p.parse_args()
    tailles = a.lignes or [1_000_000]
    with tempfile.TemporaryDirectory() as temporaire:
        dossier = a.garder or temporaire
        os.makedirs(dossier, exist_ok=True)
        for lignes in tailles:
            chemin = os.path.join(dossier, f"cas-{lignes}.csv")
            ecrire_corpus(chemin, lignes)
            reference = None
            for taches in a.taches.split(","):
                commande = [a.cli, "lot", "--format", a.format, "--taches", taches]
                mesures = [mesurer(commande, chemin) for _ in range(3)]
                duree = min(m[0] for m in mesures)
                memoire = max(m[1] for m in mesures)
                reference = reference or duree
                print(f"{lignes} lignes ({os.path.getsize(chemin) / 1e6:.1f} Mo), {a.format}, "
                      f"--taches {taches} : {duree:.3f} s, "
                      f"{lignes / duree / 1e6:.2f} million de lignes par seconde "
                      f"({reference / duree:.2f} fois la première), "
                      f"mémoire résidente maximale {memoire / 1024:.1f} Mio")


if __name__ == "__main__":
    main()
