#!/usr/bin/env bash
# The window program where no display can be opened, and its command line,
# which needs none: French texts, exit statuses, never an abort.
#   bash test_sans_ecran.sh PROGRAMME VERSION
set -u
PROGRAMME="$1"
VERSION="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
echecs=0

echec() { echo "ÉCHEC $1"; echecs=$((echecs + 1)); }

# Runs the program with no display at all: neither X nor Wayland, whatever the
# caller's session, and a run-time folder of its own.
lancer() { # statut attendu, nom, variables et arguments...
  local attendu="$1" nom="$2"; shift 2
  mkdir -p "$TMP/run" && chmod 700 "$TMP/run"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$TMP/run" LC_ALL=C.UTF-8 "$@" >"$TMP/out" 2>"$TMP/err" </dev/null
  local rc=$?
  if [ "$rc" -ne "$attendu" ]; then
    echec "$nom : statut $rc au lieu de $attendu"
    sed 's/^/  | /' "$TMP/err" | head -10
  fi
}

lignes() { wc -l <"$1" | tr -d ' '; }

# No display: one French line on stderr, nothing on stdout, status 1.
while IFS='|' read -r nom motif variables arguments; do
  # shellcheck disable=SC2086 # the variables and arguments are words on purpose
  lancer 1 "$nom" $variables "$PROGRAMME" $arguments
  if [ "$(lignes "$TMP/err")" != 1 ]; then
    echec "$nom : $(lignes "$TMP/err") lignes sur la sortie d'erreur au lieu d'une"
    sed 's/^/  | /' "$TMP/err" | head -10
  fi
  if ! grep -q "^calcul-pension : la fenêtre ne peut s'ouvrir, " "$TMP/err" ||
    ! grep -qF "$motif" "$TMP/err"; then
    echec "$nom : message « $(head -1 "$TMP/err") »"
  fi
  [ -s "$TMP/out" ] && echec "$nom : sortie standard non vide"
done <<'FIN'
X sans DISPLAY|aucun écran n'est accessible (DISPLAY non défini)|QT_QPA_PLATFORM=xcb|
X sur un écran absent|aucun écran n'est accessible (DISPLAY=:97)|QT_QPA_PLATFORM=xcb DISPLAY=:97|
plateforme par option|aucun écran n'est accessible (DISPLAY non défini)|QT_QPA_PLATFORM=offscreen|-platform xcb
plateforme par défaut|aucun écran n'est accessible (DISPLAY non défini, WAYLAND_DISPLAY non défini)||
plateforme inconnue|la plateforme graphique « nulle-part » est introuvable|QT_QPA_PLATFORM=nulle-part|
FIN

# Help and version: French, on stdout, status 0, with no display at all.
for aide in --help -h; do
  lancer 0 "$aide" QT_QPA_PLATFORM=xcb "$PROGRAMME" "$aide"
  grep -q "^Utilisation : calcul-pension \[OPTION\]" "$TMP/out" || echec "$aide : pas d'utilisation"
  grep -q "Affiche la version et quitte" "$TMP/out" || echec "$aide : pas de --version"
  grep -q "calcul-pension-cli" "$TMP/out" || echec "$aide : le calcul sans écran n'est pas indiqué"
  # Where the window explains its results, and its keys.
  for mot in "bulle d'aide" "Détail du calcul…" "Ctrl+D" "Tab, Maj+Tab" "Entrée, Échap"; do
    grep -qF "$mot" "$TMP/out" || echec "$aide : « $mot » absent"
  done
  [ -s "$TMP/err" ] && echec "$aide : sortie d'erreur non vide"
done
lancer 0 --version QT_QPA_PLATFORM=xcb "$PROGRAMME" --version
[ "$(cat "$TMP/out")" = "calcul-pension $VERSION" ] ||
  echec "--version : « $(cat "$TMP/out") » au lieu de « calcul-pension $VERSION »"
[ -s "$TMP/err" ] && echec "--version : sortie d'erreur non vide"
# The toolkit's options before them change nothing.
lancer 0 "-style Fusion --version" QT_QPA_PLATFORM=xcb "$PROGRAMME" -style Fusion --version
[ "$(cat "$TMP/out")" = "calcul-pension $VERSION" ] || echec "-style Fusion --version"

# Refused command lines: the reason, then the hint, on stderr; status 2,
# before any display is looked for.
while IFS='|' read -r nom message arguments; do
  # shellcheck disable=SC2086
  lancer 2 "$nom" QT_QPA_PLATFORM=xcb "$PROGRAMME" $arguments
  printf 'calcul-pension : %s\nPour l%saide : calcul-pension --help\n' "$message" "'" >"$TMP/attendu"
  cmp -s "$TMP/attendu" "$TMP/err" || echec "$nom : messages « $(cat "$TMP/err") »"
  [ -s "$TMP/out" ] && echec "$nom : sortie standard non vide"
done <<'FIN'
option inconnue|option inconnue : --inconnue|--inconnue
option inconnue avec valeur|option inconnue : --couleur|--couleur=rouge
lettre inconnue|option inconnue : -x|-x
après une option de Qt|option inconnue : --aide|-reverse --aide
option de Qt sans sa valeur|l'option -style attend une valeur|-style
argument inattendu|argument inattendu : cas.csv|cas.csv
FIN

if [ $echecs -ne 0 ]; then
  echo "$echecs échec(s)"
  exit 1
fi
echo "programme sans écran : tout passe"
