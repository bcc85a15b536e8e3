#!/usr/bin/env bash
# Installs the Debian 12 packages that a part of the work needs, and does
# nothing when they are all there. The packages come in groups, named on the
# command line:
#   programme    building and running the program: the window and the
#                command-line calculator (scripts/lancer.sh)
#   tests        the tests of this machine's build, its benchmarks and the
#                fuzzing harnesses, with what the program needs
#                (scripts/tester.sh)
#   paquets      the manual pages and the Debian packages, with what the
#                release build and its tests need (scripts/tester-paquets.sh)
#   plateformes  the builds for other systems and their emulators, whole
#                (scripts/tester-plateformes.sh)
#   web          the web page, whole (scripts/web.sh, scripts/tester-web.sh)
#
#   bash scripts/installer-dependances.sh programme
#   bash scripts/installer-dependances.sh tests
#   bash scripts/installer-dependances.sh              # programme, tests and paquets
#   bash scripts/installer-dependances.sh plateformes web
set -euo pipefail

# Building and running the program.
PAQUETS_PROGRAMME=(
  g++ cmake ninja-build pkg-config
  # the window's layout is read from its stored layout when the program is
  # built
  python3
  # the command line's JSON: its texts, and its numbers in their shortest
  # form (header-only {fmt})
  nlohmann-json3-dev libfmt-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-liberation2 fonts-dejavu-core
  # the window in a Wayland session: the toolkit's platform plugin
  qt6-wayland
)

# The tests of this machine's build and its benchmarks.
PAQUETS_TESTS=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
  # the window driven from outside in the end-to-end tests
  xvfb xauth xdotool x11-utils imagemagick python3-pyatspi python3-xlib at-spi2-core dbus dbus-x11
  # the window in a Wayland session: a compositor that runs without a screen
  # for the tests
  weston
  # desktop integration: validators
  desktop-file-utils appstream
  # peak memory of the batch measures
  time
  # the detail's PDF sheet read back by the window tests (pdftotext, pdfinfo)
  poppler-utils
  # fuzzing: clang with libFuzzer and the sanitizer runtimes, the CSV reader
  # and the multiple-precision arithmetic (MPFR, GMP) of the independent checks
  clang libclang-rt-14-dev libcsv-dev libmpfr-dev libgmp-dev
)

# The Debian packages, made from the release build.
PAQUETS_DEBIAN=(
  # desktop integration: the Debian package
  dpkg-dev
  # the manual pages, written in French from the programs' help (help2man,
  # and the French locale's sources it is run in); the Debian packages
  # checked (lintian, file, readelf from binutils) and installed (man-db)
  help2man locales lintian file binutils man-db
)

# The builds for other systems and the emulators that run their tests
# (scripts/tester-plateformes.sh): Linux on 64-bit ARM under QEMU, Windows
# under Wine (wine64's loader, and the wine command to run the programs by
# hand); MPFR for the checks of the extended arithmetic. The engine, the
# command-line calculator and the tests are built with the cross compilers,
# GoogleTest from its sources; the model comparison runs in Python.
PAQUETS_PLATEFORMES=(
  g++ cmake ninja-build python3 nlohmann-json3-dev libfmt-dev googletest
  g++-aarch64-linux-gnu qemu-user-static
  g++-mingw-w64-x86-64-posix wine64 wine
  libmpfr-dev
)

# The web page (scripts/web.sh, scripts/tester-web.sh): the engine compiled
# to WebAssembly with the command-line calculator and the tests (GoogleTest's
# sources, built for WebAssembly), Node.js to run them and the
# page's tests, npm for the pinned test packages, Chromium driven headless by
# the end-to-end tests, poppler-utils to read back the sheet it prints.
PAQUETS_WEB=(
  g++ cmake ninja-build python3 nlohmann-json3-dev libfmt-dev googletest
  emscripten chromium
  fonts-liberation2 fonts-dejavu-core
  # the detail's A4 sheet, printed by Chromium, read back by the page's tests
  # (pdftotext, pdfinfo)
  poppler-utils
)
# Node.js and npm from Debian, unless the machine already has both (from
# another source whose packages Debian's npm would conflict with).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PAQUETS_WEB+=(nodejs npm)
fi

groupes=("$@")
[ ${#groupes[@]} -gt 0 ] || groupes=(programme tests paquets)

# The tests build the program, and the release build that makes the Debian
# packages builds its tests too.
PAQUETS=()
for groupe in "${groupes[@]}"; do
  case "$groupe" in
    programme) PAQUETS+=("${PAQUETS_PROGRAMME[@]}") ;;
    tests) PAQUETS+=("${PAQUETS_PROGRAMME[@]}" "${PAQUETS_TESTS[@]}") ;;
    paquets) PAQUETS+=("${PAQUETS_PROGRAMME[@]}" "${PAQUETS_TESTS[@]}" "${PAQUETS_DEBIAN[@]}") ;;
    plateformes) PAQUETS+=("${PAQUETS_PLATEFORMES[@]}") ;;
    web) PAQUETS+=("${PAQUETS_WEB[@]}") ;;
    *)
      echo "Utilisation : $0 [programme|tests|paquets|plateformes|web]..." >&2
      exit 2
      ;;
  esac
done
mapfile -t PAQUETS < <(printf '%s\n' "${PAQUETS[@]}" | sort -u)

# The packages installed among them, in one query; dpkg-query fails when one
# of them is unknown to it, which only means that it is missing.
declare -A installe=()
while read -r etat paquet; do
  if [ "$etat" = installed ]; then
    installe[$paquet]=1
  fi
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${PAQUETS[@]}" 2>/dev/null || true)

manquants=()
for p in "${PAQUETS[@]}"; do
  [ -n "${installe[$p]:-}" ] || manquants+=("$p")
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
