#!/usr/bin/env bash
# The calculator as a web page, built with emscripten and tested on this
# machine:
#   1. the build (preset web): the page's WebAssembly module and the static
#      site, the command-line calculator and the tests for Node.js;
#   2. the engine's tests, the page's interface to it, the command-line tests
#      and the comparison with the model, all under Node.js;
#   3. the page itself in headless Chromium: end-to-end scenarios at desktop
#      and phone sizes, offline reload, accessibility check.
# Every part runs even when an earlier one fails; the summary gives the time
# and the outcome of each, and the status is 0 only when all passed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/installer-dependances.sh web || exit 1

source scripts/parties.sh

partie "construction (web)" construire web
partie "tests calcul (web, Node.js)" ctest --preset web -j 2 -L calcul --no-tests=error
partie "tests présentation (web, Node.js)" ctest --preset web -j 2 -L presentation --no-tests=error
partie "tests cli (web, Node.js)" ctest --preset web -L cli --no-tests=error
partie "comparaison au modèle (web, Node.js)" ctest --preset web -L modele --no-tests=error
partie "page dans Chromium (bout en bout)" bash tests/web/lancer.sh build/web/site

conclure
