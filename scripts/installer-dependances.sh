#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the
# program need, and does nothing when they are all there.
set -euo pipefail

PAQUETS=(
  g++ cmake ninja-build pkg-config
  libcli11-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-liberation2 fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
  # the window driven from outside in the end-to-end tests
  xvfb xauth xdotool x11-utils imagemagick python3-pyatspi python3-xlib at-spi2-core dbus dbus-x11
  # desktop integration: validators and the Debian package
  desktop-file-utils appstream dpkg-dev
  # peak memory of the batch measures
  time
  # fuzzing: clang with libFuzzer and the sanitizer runtimes, the CSV reader
  # and the multiple-precision arithmetic (MPFR, GMP) of the independent checks
  clang libclang-rt-14-dev libcsv-dev libmpfr-dev libgmp-dev
)

manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

echo "Installation des paquets manquants : ${manquants[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Il faut être root (ou avoir sudo) pour installer : ${manquants[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
