#!/usr/bin/env python3
"""Instructions per CalculerPension, counted by callgrind.

Usage: instructions_calcul.py PROGRAMME [PROGRAMME...]

Runs each program (calcul-pension-instructions, from a build of the
benchmarks) under valgrind's callgrind, counting only inside
CalculerPension, and prints the instructions per call. The count is the same
for the same binary and inputs whatever the machine is doing: two builds
are compared by their counts, not by timings.
"""
import os
import re
import subprocess
import sys
import tempfile

APPELS = 4096


def compter(programme):
    with tempfile.TemporaryDirectory() as dossier:
        sortie = os.path.join(dossier, "callgrind.out")
        r = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={sortie}",
                            "--toggle-collect=pension::CalculerPension(*", programme],
                           capture_output=True, text=True, check=True)
    m = re.search(r"Collected : (\d+)", r.stderr)
    if not m:
        raise SystemExit(f"{programme} : pas de compte de callgrind\n{r.stderr}")
    return int(m.group(1))


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    for programme in sys.argv[1:]:
        total = compter(programme)
        print(f"{programme} : {total} instructions, {total / APPELS:.1f} par calcul")


if __name__ == "__main__":
    main()
