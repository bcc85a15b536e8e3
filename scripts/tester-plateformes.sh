#!/usr/bin/env bash
# Builds the engine and the command-line calculator for two other systems and
# runs their tests through an emulator, on this machine:
#   1. Linux on 64-bit ARM (preset arm64): Debian's cross compiler, QEMU;
#   2. 64-bit Windows (preset windows): MinGW-w64, Wine.
# On each, in turn: the build, the engine tests (label calcul), the
# command-line tests (cli) and the comparison with the model (modele). Every
# part runs even when an earlier one fails; the summary gives the time and the
# outcome of each, and the status is 0 only when all passed.
#
# With arguments, only the presets named:
#   bash scripts/tester-plateformes.sh windows
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/installer-dependances.sh plateformes || exit 1

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(arm64 windows)

source scripts/parties.sh

# Wine's server for the tests stops now rather than a minute after the last
# program.
arreter_wine() { # build folder
  local serveur
  serveur="$(sed -n 's/^CALCUL_PENSION_WINESERVER:FILEPATH=//p' "$1/CMakeCache.txt" 2>/dev/null)"
  if [ -n "$serveur" ] && [ -d "$1/wine" ]; then
    WINEPREFIX="$PWD/$1/wine" "$serveur" -k 2>/dev/null || true
  fi
}

# The tests are deterministic: a fault fails every run. Under an emulator, a
# program can now and then fail to start at all (seen once under Wine: a
# test ended in 0.05 s without a word, and passed on every rerun), so a
# failed test runs a second time before it counts.
relancer=(--repeat until-pass:2)

for preset in "${presets[@]}"; do
  partie "construction ($preset)" construire "$preset"
  partie "tests calcul ($preset)" ctest --preset "$preset" -j 2 -L calcul --no-tests=error "${relancer[@]}"
  partie "tests présentation ($preset)" ctest --preset "$preset" -j 2 -L presentation --no-tests=error "${relancer[@]}"
  partie "tests cli ($preset)" ctest --preset "$preset" -L cli --no-tests=error "${relancer[@]}"
  partie "comparaison au modèle ($preset)" ctest --preset "$preset" -L modele --no-tests=error "${relancer[@]}"
  arreter_wine "build/$preset"
done

conclure
