#!/usr/bin/env bash
# Resident memory of the program with its window on screen, and the time
# from launch to the window mapped, under a virtual X display.
# Usage: memoire_fenetre.sh PROGRAMME [TITRE]
set -euo pipefail
PROGRAMME="$1"
TITRE="${2:-Calcul Pension de Retraite}"

ecran=99
while [ -e "/tmp/.X11-unix/X$ecran" ] || [ -e "/tmp/.X$ecran-lock" ]; do ecran=$((ecran + 1)); done
Xvfb ":$ecran" -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$ecran"
export XDG_RUNTIME_DIR="$(mktemp -d)"
trap 'kill "$programme" "$xvfb" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

debut=$(date +%s.%N)
"$PROGRAMME" >/dev/null 2>&1 &
programme=$!
for _ in $(seq 600); do
  if xdotool search --onlyvisible --name "$TITRE" >/dev/null 2>&1; then break; fi
  sleep 0.01
done
fin=$(date +%s.%N)
sleep 1
rss=$(awk '/VmRSS/ {print $2}' "/proc/$programme/status")
awk -v d="$debut" -v f="$fin" -v r="$rss" \
  'BEGIN { printf "fenêtre affichée après %.0f ms ; mémoire résidente %.1f Mio\n", (f - d) * 1000, r / 1024 }'
