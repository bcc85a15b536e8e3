#!/usr/bin/env bash
# Builds the calculator's web page and serves it on this machine:
#   bash scripts/web.sh            # then open http://127.0.0.1:8080/
#   bash scripts/web.sh --port 9000
#   bash scripts/web.sh --construire-seulement
# The set-up script installs what the build needs (emscripten, Node.js);
# the site is built into build/web/site/, static files only: any web server
# can serve that folder as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
servir=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --construire-seulement) servir=0; shift ;;
    *) echo "Utilisation : $0 [--port N] [--construire-seulement]" >&2; exit 2 ;;
  esac
done

bash scripts/installer-dependances.sh web
cmake --preset web >/dev/null
cmake --build --preset web -j 2 --target calcul-pension-site

if [ "$servir" -eq 0 ]; then
  echo "Site construit dans build/web/site/"
  exit 0
fi
echo "Calculateur servi sur http://127.0.0.1:$port/ (Ctrl+C pour arrêter)"
exec python3 web/servir.py build/web/site "$port"
