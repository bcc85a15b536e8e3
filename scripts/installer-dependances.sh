#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the
# program need, and does nothing when they are all there.
#   bash scripts/installer-dependances.sh              # this machine's build
#   bash scripts/installer-dependances.sh plateformes  # and the cross builds
#   bash scripts/installer-dependances.sh web          # and the web page
set -euo pipefail

PAQUETS=(
  g++ cmake ninja-build pkg-config
  libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-liberation2 fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
  # the window driven from outside in the end-to-end tests
  xvfb xauth xdotool x11-utils imagemagick python3-pyatspi python3-xlib at-spi2-core dbus dbus-x11
  # the window in a Wayland session: the toolkit's platform plugin, and a
  # compositor that runs without a screen for the tests
  qt6-wayland weston
  # desktop integration: validators and the Debian package
  desktop-file-utils appstream dpkg-dev
  # peak memory of the batch measures
  time
  # the detail's PDF sheet read back by the window tests (pdftotext, pdfinfo)
  poppler-utils
  # fuzzing: clang with libFuzzer and the sanitizer runtimes, the CSV reader
  # and the multiple-precision arithmetic (MPFR, GMP) of the independent checks
  clang libclang-rt-14-dev libcsv-dev libmpfr-dev libgmp-dev
  # the manual pages, written in French from the programs' help (help2man,
  # and the French locale's sources it is run in); the Debian packages
  # checked (lintian, file, readelf from binutils) and installed (man-db)
  help2man locales lintian file binutils man-db
)

# The builds for other systems and the emulators that run their tests
# (scripts/tester-plateformes.sh): Linux on 64-bit ARM under QEMU, Windows
# under Wine (wine64's loader, and the wine command to run the programs by
# hand); MPFR for the checks of the extended arithmetic.
PAQUETS_PLATEFORMES=(
  g++-aarch64-linux-gnu qemu-user-static
  g++-mingw-w64-x86-64-posix wine64 wine
  libmpfr-dev
)

# The web page (scripts/web.sh, scripts/tester-web.sh): the engine compiled
# to WebAssembly with the command-line calculator and the tests (CLI11 and
# GoogleTest's sources, built for WebAssembly), Node.js to run them and the
# page's tests, npm for the pinned test packages, Chromium driven headless by
# the end-to-end tests.
PAQUETS_WEB=(
  g++ cmake ninja-build python3 libcli11-dev nlohmann-json3-dev googletest
  emscripten chromium
  fonts-liberation2 fonts-dejavu-core
)
# Node.js and npm from Debian, unless the machine already has both (from
# another source whose packages Debian's npm would conflict with).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PAQUETS_WEB+=(nodejs npm)
fi

case "${1:-}" in
  "") ;;
  plateformes) PAQUETS+=("${PAQUETS_PLATEFORMES[@]}") ;;
  web) PAQUETS=("${PAQUETS_WEB[@]}") ;;
  *)
    echo "Utilisation : $0 [plateformes|web]" >&2
    exit 2
    ;;
esac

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
