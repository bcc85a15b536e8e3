#!/usr/bin/env bash
# Builds everything, optimised as users get it, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/installer-dependances.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2
ctest --preset dev -j 2 "$@"
