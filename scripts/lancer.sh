#!/usr/bin/env bash
# Builds the program and runs it: the calculator window where there is a
# display, the command-line calculator on an example case otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

# The programs as the release build makes them, without its tests and
# manual pages: no test tool is needed (preset programme).
bash scripts/installer-dependances.sh programme
# Configured once: the build configures again by itself when a CMakeLists.txt
# changes, and the presets are read again when they change.
if [ ! -f build/programme/build.ninja ] || [ CMakePresets.json -nt build/programme/CMakeCache.txt ]; then
  cmake --preset programme >/dev/null
fi
cmake --build --preset programme -j 2 --target calcul-pension calcul-pension-cli

CLI=build/programme/cli/calcul-pension-cli
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/programme/app/calcul-pension
fi

echo "Pas d'écran disponible : voici le calculateur en ligne de commande ($CLI)."
echo
echo "\$ $CLI calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2"
"$CLI" calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2
echo
"$CLI" --help
