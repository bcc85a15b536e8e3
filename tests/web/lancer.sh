#!/usr/bin/env bash
# The page's end-to-end, offline and accessibility tests, in Debian's
# Chromium without a display, against the site served on the loopback.
#   tests/web/lancer.sh [DOSSIER_SITE]     (default: build/web/site)
# Options for node's test runner and test files can follow the site, e.g.
#   tests/web/lancer.sh build/web/site --test-name-pattern=allocation
#   tests/web/lancer.sh build/web/site hors-ligne.test.mjs
# Exit status: 0 when every test passes.
set -euo pipefail

ici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
racine=$(cd "$ici/../.." && pwd)
site=${1:-$racine/build/web/site}
shift || true
if [[ ! -f $site/index.html || ! -f $site/calcul-pension.js || ! -f $site/calcul-pension.wasm ]]; then
  echo "site incomplet dans $site : construire d'abord la page (scripts/web.sh)" >&2
  exit 2
fi
site=$(cd "$site" && pwd)

# The pinned test packages, installed again when the lock file changed.
if [[ ! -f $ici/node_modules/.package-lock.json || $ici/package-lock.json -nt $ici/node_modules/.package-lock.json ]]; then
  (cd "$ici" && npm ci --no-audit --no-fund)
fi

travail=$(mktemp -d)
serveur=
arreter() {
  if [[ -n $serveur ]]; then
    kill "$serveur" 2>/dev/null || true
    wait "$serveur" 2>/dev/null || true
  fi
  rm -rf "$travail"
}
trap arreter EXIT
trap 'exit 130' INT TERM

python3 "$racine/web/servir.py" "$site" 0 >"$travail/adresse" 2>"$travail/serveur.log" &
serveur=$!
adresse=
for _ in $(seq 100); do
  adresse=$(head -n 1 "$travail/adresse")
  [[ -n $adresse ]] && break
  if ! kill -0 "$serveur" 2>/dev/null; then
    echo "le serveur du site s'est arrêté :" >&2
    cat "$travail/serveur.log" >&2
    exit 2
  fi
  sleep 0.1
done
if [[ -z $adresse ]]; then
  echo "le serveur du site ne donne pas son adresse" >&2
  exit 2
fi

options=()
fichiers=()
for argument in "$@"; do
  if [[ $argument == -* ]]; then options+=("$argument"); else fichiers+=("$argument"); fi
done
cd "$ici"
(( ${#fichiers[@]} )) || fichiers=(./*.test.mjs)
# One test file at a time: each drives its own browser.
ADRESSE_SITE=$adresse DOSSIER_SITE=$site node --test --test-concurrency=1 "${options[@]}" "${fichiers[@]}"
