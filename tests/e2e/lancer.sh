#!/usr/bin/env bash
# The calculator window driven like a user: a virtual X server, a session
# bus of its own with the accessibility bus, then test_fenetre.py.
#
#   bash lancer.sh PROGRAMME [CAPTURE]
#
# CAPTURE (or CAPTURE_FENETRE): where the screenshot goes, by default
# ${TMPDIR:-/tmp}/calcul-pension-fenetre.png. Runs from any directory, with
# no display nor user session (a temporary XDG_RUNTIME_DIR is made).
set -u

if [ $# -lt 1 ]; then
  echo "usage : bash lancer.sh PROGRAMME [CAPTURE]" >&2
  exit 2
fi
ICI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PROGRAMME="$(realpath -m -- "$1")"
CAPTURE="${2:-${CAPTURE_FENETRE:-${TMPDIR:-/tmp}/calcul-pension-fenetre.png}}"
case "$CAPTURE" in /*) ;; *) CAPTURE="$PWD/$CAPTURE" ;; esac
# Debian's interpreter: the accessibility bindings are packaged for it.
PYTHON=/usr/bin/python3

manque=""
for outil in Xvfb xdotool import dbus-run-session dbus-send; do
  command -v "$outil" >/dev/null 2>&1 || manque="$manque $outil"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || manque="$manque at-spi-bus-launcher"
"$PYTHON" -c 'import pyatspi' >/dev/null 2>&1 || manque="$manque python3-pyatspi"
if [ ! -f "$PROGRAMME" ] || [ ! -x "$PROGRAMME" ]; then
  echo "ÉCHEC programme introuvable ou non exécutable : $PROGRAMME"
  echo "0 passed, 1 failed"
  exit 1
fi
if [ -n "$manque" ]; then
  echo "ÉCHEC outils absents :$manque"
  echo "0 passed, 1 failed"
  exit 1
fi

TRAVAIL="$(mktemp -d "${TMPDIR:-/tmp}/calcul-pension-e2e.XXXXXX")"
trap 'rm -rf "$TRAVAIL"' EXIT
mkdir -m 700 "$TRAVAIL/runtime"

# Nothing of the caller's session is used.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE \
      SESSION_MANAGER XAUTHORITY
export XDG_RUNTIME_DIR="$TRAVAIL/runtime" TMPDIR="$TRAVAIL" FICHIER_PID="$TRAVAIL/pid"
export LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8 PYTHONDONTWRITEBYTECODE=1 CAPTURE_FENETRE="$CAPTURE"

dbus-run-session -- "$PYTHON" "$ICI/test_fenetre.py" "$PROGRAMME" "$CAPTURE" &
enfant=$!
# On a termination request the test stops what it started, then ends.
arreter() { [ -s "$FICHIER_PID" ] && kill -TERM "$(cat "$FICHIER_PID")" 2>/dev/null; }
trap arreter TERM INT HUP
while :; do
  wait "$enfant"
  statut=$?
  kill -0 "$enfant" 2>/dev/null || break
done
exit "$statut"
