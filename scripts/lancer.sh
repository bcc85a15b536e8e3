#!/usr/bin/env bash
# Builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/installer-dependances.sh
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target calcul-pension-cli

CLI=build/release/cli/calcul-pension-cli
echo
echo "Exemple : $CLI calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2"
echo
"$CLI" calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2
echo
"$CLI" --help
