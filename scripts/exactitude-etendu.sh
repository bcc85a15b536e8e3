#!/usr/bin/env bash
# The long campaign of the software extended format: N random operations
# (100 million by default) through the x87 unit, the software format, its
# portable form and MPFR, bit for bit; prints the count, the time and the
# digest of the results.
#   bash scripts/exactitude-etendu.sh [OPERATIONS] [GRAINE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer-dependances.sh tests
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target calcul-pension-exactitude
exec build/dev/tests/exactitude/calcul-pension-exactitude \
  --operations "${1:-100000000}" --graine "${2:-$(date +%s)}"
