#!/bin/sh
# Runs a Windows program under Wine, as the tests do:
#   lancer-wine.sh WINE64 WINESERVER PREFIXE PROGRAMME [ARGUMENTS...]
# Wine keeps its state (the prefix, a small Windows tree) in PREFIXE, says
# nothing of its own, and does not offer to install Mono or Gecko, which the
# programs do not use.
set -e
wine64=$1
wineserver=$2
export WINEPREFIX="$3" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
shift 3
mkdir -p "$WINEPREFIX"
# One Wine server and its session serve all the programs, side by side or
# one after the other, until a minute after the last one ends. The first program of a session
# starts Wine's services, which hold its standard streams open as long as
# they live: the session is opened here, away from the program's output
# (whoever reads it would wait for the services to stop), and the prefix is
# made if it is not there yet. Nothing is done while a server runs. The lock
# is not handed down to the server, which would hold it as long as it lives.
flock -o "$WINEPREFIX/.verrou" sh -c '"$1" -p60 || exit 0; exec "$0" wineboot --init' \
  "$wine64" "$wineserver" </dev/null >/dev/null 2>&1 || {
  echo "lancer-wine.sh : Wine n'a pas pu ouvrir de session dans $WINEPREFIX" >&2
  exit 1
}
exec "$wine64" "$@"
