#!/usr/bin/env bash
# Builds everything and runs every test, in seven parts:
#   1. the release build, as users get it (hardened, with the manual pages):
#      every test; the packages of part 5 are made from this same build;
#   2. the software extended format (portable form, as MSVC compiles it):
#      the engine tests, the command-line tests and the model comparison;
#   3. AddressSanitizer and UndefinedBehaviorSanitizer: the engine, the
#      command-line calculator, the window tests and the end-to-end runs of
#      the real program (leaks inside the system's libraries named in
#      tests/e2e/fuites-bibliotheques.supp);
#   4. the fuzzing harnesses, about a minute each;
#   5. the two Debian packages from the release build: lintian, contents,
#      installed, used and purged, scripts/tester-paquets.sh;
#   6. the builds for other systems under their emulators (Linux on ARM
#      64 bits, Windows), scripts/tester-plateformes.sh;
#   7. the web page (WebAssembly, Node.js, headless Chromium),
#      scripts/tester-web.sh.
# Every part runs even when an earlier one fails; the summary gives the time
# and the outcome of each, and the status is 0 only when all passed.
#
# With arguments, only the first part runs, on the development build (dev),
# and the arguments go to ctest:
#   bash scripts/tester.sh -L calcul
#   bash scripts/tester.sh -L "cli|modele"
# Tests chosen by label (-L REGEX, --label-regex REGEX) get only what they
# need built: the targets cibles-LABEL of the labels matched
# (cmake/CiblesEtiquettes.cmake). Otherwise everything is built, and every
# test is checked to find its programs among its labels' targets.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
  bash scripts/installer-dependances.sh paquets || exit 1
else
  bash scripts/installer-dependances.sh tests || exit 1
fi

source scripts/parties.sh
source scripts/etiquettes.sh

mapfile -t regex < <(regex_etiquettes "$@")
if [ ${#regex[@]} -gt 0 ]; then
  partie "construction pour -L ${regex[*]} (dev)" construire_etiquettes dev "${regex[@]}"
  partie "tests (dev)" ctest --preset dev -j 2 "$@"
elif [ $# -gt 0 ]; then
  partie "construction optimisée (dev)" construire dev
  partie "cibles des étiquettes (dev)" verifier_cibles build/dev
  partie "tests (dev)" ctest --preset dev -j 2 "$@"
else
  partie "construction distribuée (release)" construire release
  partie "cibles des étiquettes (release)" verifier_cibles build/release
  partie "tests (release)" ctest --preset release -j 2
fi
if [ $# -eq 0 ]; then
  partie "construction format logiciel (logiciel)" construire logiciel
  partie "tests calcul, présentation, cli et modèle (logiciel)" ctest --preset logiciel -j 2 -L "calcul|presentation|cli|modele"
  partie "construction avec assainisseurs (asan)" construire asan
  partie "tests calcul, présentation, cli, ui et e2e (asan)" ctest --preset asan -j 2 -L "calcul|presentation|cli|ui|e2e"
  partie "fuzzing (60 s par harnais)" bash scripts/fuzzer.sh 60
  partie "paquets Debian (release)" bash scripts/tester-paquets.sh
  partie "autres plateformes (arm64, windows)" bash scripts/tester-plateformes.sh
  partie "page web (WebAssembly, Chromium)" bash scripts/tester-web.sh
fi

conclure
