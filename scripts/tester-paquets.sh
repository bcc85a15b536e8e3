#!/usr/bin/env bash
# The two Debian packages, made from the release build and checked as a user
# gets them:
#   1. the release build (preset release, hardened);
#   2. the packages, made by cpack;
#   3. lintian --pedantic on both: no error, no warning (the tags that do
#      not apply are overridden in the packages themselves, with a reason);
#   4. their control fields and contents: the command-line calculator's
#      package free of Qt and fonts, stripped and hardened programs, manual
#      pages, completion, copyright and changelog;
#   5. both installed for real (apt-get, as root or through sudo), used, then
#      purged, and nothing of them left behind.
# Every part runs even when an earlier one fails; the summary gives the time
# and the outcome of each, and the status is 0 only when all passed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/installer-dependances.sh paquets || exit 1

source scripts/parties.sh

CONSTRUCTION=build/release
PAQUET_FENETRE=calcul-pension-retraite
PAQUET_CLI=calcul-pension-cli
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

echec() { echo "ÉCHEC $*"; erreurs=$((erreurs + 1)); }

# grep that reads all its input: "grep -q" stops at the first match, and the
# command before it, whose writes then find no reader, fails the pipeline.
contient() { grep "$@" >/dev/null; }

# The package file made by the last cpack run.
deb() { # paquet
  local f
  f=$(ls "$CONSTRUCTION/$1"_*.deb 2>/dev/null | head -1)
  [ -n "$f" ] && echo "$f"
}

faire_paquets() {
  rm -f "$CONSTRUCTION"/*.deb
  (cd "$CONSTRUCTION" && cpack -G DEB) || return 1
  [ -n "$(deb $PAQUET_FENETRE)" ] && [ -n "$(deb $PAQUET_CLI)" ]
}

verifier_lintian() {
  # Root gets a notice from lintian, nothing more.
  lintian --pedantic --info --display-experimental --fail-on error,warning \
    "$(deb $PAQUET_FENETRE)" "$(deb $PAQUET_CLI)"
}

# Dependencies of a package, one name a line.
dependances() { # fichier .deb, champ
  dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed 's/^ *//; s/[ (|].*//' | sed '/^$/d'
}

# A stripped program, hardened as Debian's are (what hardening-check and
# lintian look at): position-independent, relocations read-only and bound at
# start-up, stack protector and fortified C library calls in use.
verifier_programme() { # fichier ELF
  local p="$1" nom description en_tete dynamique segments symboles
  nom=$(basename "$p")
  description=$(file -b "$p")
  en_tete=$(readelf -hW "$p")
  dynamique=$(readelf -dW "$p")
  segments=$(readelf -lW "$p")
  symboles=$(readelf --dyn-syms -W "$p")
  grep -q ', stripped' <<<"$description" || echec "$nom : pas dépouillé de ses symboles ($description)"
  grep -q 'Type: *DYN' <<<"$en_tete" || echec "$nom : pas un exécutable indépendant de la position"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamique" || echec "$nom : pas marqué PIE"
  grep -q 'BIND_NOW' <<<"$dynamique" || echec "$nom : relocations non liées au lancement (BIND_NOW)"
  grep -q 'GNU_RELRO' <<<"$segments" || echec "$nom : pas de segment RELRO"
  grep -q '__stack_chk_fail' <<<"$symboles" || echec "$nom : sans protection de la pile"
  grep -qE '__[a-z]+_chk' <<<"$symboles" || echec "$nom : sans fonctions fortifiées"
}

# A file compressed as gzip -9n: no name, no time, maximum compression.
verifier_gzip() { # fichier
  local f="$1" entete
  gzip -t "$f" || { echec "$f : gzip illisible"; return; }
  entete=$(od -An -tx1 -N10 "$f" | tr -d ' \n')
  # Magic, deflate, no flags (no name), time 0, maximum compression.
  case $entete in
  1f8b0800000000000203 | 1f8b08000000000002ff) ;;
  *) echec "$f : en-tête gzip $entete (nom ou date présents, ou compression non maximale)" ;;
  esac
}

verifier_documentation() { # racine, paquet
  local doc="$1/usr/share/doc/$2"
  [ -f "$doc/copyright" ] || { echec "$2 : pas de fichier copyright"; return; }
  head -1 "$doc/copyright" | contient -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    echec "$2 : copyright pas au format lisible par la machine"
  grep -qx 'License: GPL-3+' "$doc/copyright" || echec "$2 : copyright sans License: GPL-3+"
  grep -q '/usr/share/common-licenses/GPL-3' "$doc/copyright" ||
    echec "$2 : copyright ne renvoie pas à /usr/share/common-licenses/GPL-3"
  [ -f "$doc/changelog.Debian.gz" ] || { echec "$2 : pas de changelog.Debian.gz"; return; }
  verifier_gzip "$doc/changelog.Debian.gz"
  zcat "$doc/changelog.Debian.gz" | head -1 | contient "^$PAQUET_FENETRE (1\.0\.0-1) " ||
    echec "$2 : première ligne du changelog « $(zcat "$doc/changelog.Debian.gz" | head -1) »"
  zcat "$doc/changelog.Debian.gz" >"$TMP/changelog"
  if ! dpkg-parsechangelog -l "$TMP/changelog" -S Maintainer >"$TMP/resp" 2>&1 ||
    [ "$(cat "$TMP/resp")" != "$(dpkg-deb -f "$(deb "$2")" Maintainer)" ]; then
    echec "$2 : changelog illisible ou d'un autre responsable ($(cat "$TMP/resp"))"
  fi
}

verifier_page() { # racine, programme
  local page="$1/usr/share/man/man1/$2.1.gz"
  [ -f "$page" ] || { echec "$2 : pas de page de manuel"; return; }
  verifier_gzip "$page"
  zcat "$page" | contient '^\.SH NOM$' || echec "$2 : page de manuel sans section NOM"
  zcat "$page" | contient '^\.SH "VOIR AUSSI"$' || echec "$2 : page de manuel sans VOIR AUSSI"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>"$TMP/avertissements" >/dev/null
  [ -s "$TMP/avertissements" ] && echec "$2 : avertissements de man : $(head -3 "$TMP/avertissements")"
}

# The command-line calculator's page gives every result column and every
# meaning of the codes, as the program itself writes them: the header of a
# batch with the detail, and the meanings its refusals of a code list.
verifier_tables_page() { # racine
  local page="$1/usr/share/man/man1/$PAQUET_CLI.1.gz" cli="$CONSTRUCTION/cli/calcul-pension-cli"
  local texte="$TMP/page-cli.txt" colonne sens
  LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l -Tutf8 "$page" 2>/dev/null | col -b | tr -s ' \t' ' ' >"$texte"
  printf 'SMB5A,NBA,SF,AllFam\n40000,32,9,0\n40000,32,1,9\n' >"$TMP/codes.csv"
  "$cli" lot --detail "$TMP/codes.csv" >"$TMP/codes.sortie" 2>/dev/null
  [ "$(head -1 "$TMP/codes.sortie" | tr ',' '\n' | wc -l)" -gt 20 ] ||
    { echec "$PAQUET_CLI : en-tête de lot --detail « $(head -1 "$TMP/codes.sortie") »"; return; }
  for colonne in $(head -1 "$TMP/codes.sortie" | tr -d '\r' | cut -d, -f5- | tr ',' ' '); do
    contient -w -- "$colonne" "$texte" || echec "man $PAQUET_CLI : colonne $colonne absente"
  done
  # "SF : 9 n'est pas une valeur possible (0 Célibataire, 1 ...)": each
  # code and its meaning, a line of the page.
  while IFS= read -r sens; do
    awk -v s="$sens" '{ gsub(/^ +| +$/, "") } $0 == s { trouve = 1 } END { exit !trouve }' "$texte" ||
      echec "man $PAQUET_CLI : code « $sens » absent"
  done < <(grep -o "n'est pas une valeur possible ([^\"]*)" "$TMP/codes.sortie" |
    sed "s/^n'est pas une valeur possible (//; s/)\$//; s/, \([0-9]\) /\n\1 /g")
  [ "$(grep -c "n'est pas une valeur possible" "$TMP/codes.sortie")" -eq 2 ] ||
    echec "$PAQUET_CLI : refus des codes « $(cat "$TMP/codes.sortie") »"
}

verifier_contenu() {
  erreurs=0
  local fenetre cli d
  fenetre=$(deb $PAQUET_FENETRE)
  cli=$(deb $PAQUET_CLI)

  # The command-line calculator needs the C and C++ runtime libraries only.
  for d in $(dependances "$cli" Depends) $(dependances "$cli" Recommends); do
    case $d in
    libc6 | libgcc-s1 | libstdc++6) ;;
    *) echec "$PAQUET_CLI dépend de $d" ;;
    esac
  done
  dpkg-deb -f "$cli" Depends Recommends Suggests | contient -iE 'qt|font' &&
    echec "$PAQUET_CLI dépend de Qt ou de polices : $(dpkg-deb -f "$cli" Depends)"
  # The window program: the platform plugins and fonts, explicitly; the
  # French texts of the toolkit, Wayland and the command-line calculator,
  # recommended; no need of the command-line calculator's package.
  for d in qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core libqt6widgets6; do
    dependances "$fenetre" Depends | contient -x "$d" || echec "$PAQUET_FENETRE ne dépend pas de $d"
  done
  dependances "$fenetre" Depends | contient -x "$PAQUET_CLI" && echec "$PAQUET_FENETRE dépend de $PAQUET_CLI"
  for d in qt6-translations-l10n qt6-wayland "$PAQUET_CLI"; do
    dependances "$fenetre" Recommends | contient -x "$d" || echec "$PAQUET_FENETRE ne recommande pas $d"
  done
  for f in "$fenetre" "$cli"; do
    [ "$(dpkg-deb -f "$f" Section)" != "" ] && [ "$(dpkg-deb -f "$f" Priority)" = optional ] ||
      echec "$(basename "$f") : section « $(dpkg-deb -f "$f" Section) », priorité « $(dpkg-deb -f "$f" Priority) »"
    [ "$(dpkg-deb -f "$f" Version)" = 1.0.0-1 ] || echec "$(basename "$f") : version $(dpkg-deb -f "$f" Version)"
  done

  rm -rf "$TMP/fenetre" "$TMP/cli"
  dpkg-deb -x "$fenetre" "$TMP/fenetre" && dpkg-deb -x "$cli" "$TMP/cli" || return 1
  # Each program in its own package only.
  [ -e "$TMP/fenetre/usr/bin/calcul-pension-cli" ] && echec "$PAQUET_FENETRE contient calcul-pension-cli"
  [ -e "$TMP/cli/usr/bin/calcul-pension" ] && echec "$PAQUET_CLI contient calcul-pension"
  [ "$(ls "$TMP/cli/usr/bin")" = calcul-pension-cli ] || echec "$PAQUET_CLI : programmes $(ls "$TMP/cli/usr/bin")"
  verifier_programme "$TMP/cli/usr/bin/calcul-pension-cli"
  verifier_programme "$TMP/fenetre/usr/bin/calcul-pension"
  verifier_page "$TMP/cli" calcul-pension-cli
  verifier_tables_page "$TMP/cli"
  verifier_page "$TMP/fenetre" calcul-pension
  [ -f "$TMP/cli/usr/share/bash-completion/completions/calcul-pension-cli" ] ||
    echec "$PAQUET_CLI : pas de complétion bash"
  verifier_documentation "$TMP/cli" $PAQUET_CLI
  verifier_documentation "$TMP/fenetre" $PAQUET_FENETRE
  ls "$TMP/fenetre"/usr/share/applications/*.desktop >/dev/null 2>&1 || echec "$PAQUET_FENETRE : pas d'entrée de bureau"
  ls "$TMP/fenetre"/usr/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || echec "$PAQUET_FENETRE : pas de métadonnées AppStream"
  [ $erreurs -eq 0 ]
}

# Files the packages put on the system, for the check that none is left.
FICHIERS_INSTALLES=(
  /usr/bin/calcul-pension /usr/bin/calcul-pension-cli
  /usr/share/man/man1/calcul-pension.1.gz /usr/share/man/man1/calcul-pension-cli.1.gz
  /usr/share/bash-completion/completions/calcul-pension-cli
  /usr/share/doc/$PAQUET_FENETRE /usr/share/doc/$PAQUET_CLI
  /usr/share/lintian/overrides/$PAQUET_FENETRE /usr/share/lintian/overrides/$PAQUET_CLI
)

verifier_installation() {
  erreurs=0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "Il faut être root (ou avoir sudo) pour installer les paquets" >&2
    return 1
  fi
  local fenetre cli
  fenetre="$(realpath "$(deb $PAQUET_FENETRE)")"
  cli="$(realpath "$(deb $PAQUET_CLI)")"
  # Minimal systems (containers) often leave manual pages and documentation
  # out of every package: these packages' own are kept.
  local garder=()
  for chemin in "/usr/share/man/man1/calcul-pension*" "/usr/share/doc/calcul-pension*"; do
    garder+=(-o "Dpkg::Options::=--path-include=$chemin")
  done
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends \
    "${garder[@]}" "$fenetre" "$cli" || return 1

  # The installed calculator gives what the built one gives: the ten lines.
  local cas=(calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2)
  "$CONSTRUCTION/cli/calcul-pension-cli" "${cas[@]}" >"$TMP/attendu"
  /usr/bin/calcul-pension-cli "${cas[@]}" >"$TMP/obtenu" || echec "calcul-pension-cli installé : statut $?"
  cmp -s "$TMP/attendu" "$TMP/obtenu" || { echec "calcul-pension-cli installé : sortie"; diff "$TMP/attendu" "$TMP/obtenu"; }
  [ "$(wc -l <"$TMP/obtenu")" -eq 10 ] || echec "calcul-pension-cli installé : $(wc -l <"$TMP/obtenu") lignes au lieu de dix"
  grep -qx 'Mensuel Retraite Net: 31824.40' "$TMP/obtenu" || echec "calcul-pension-cli installé : mensuel net"
  # The manual pages, found by man.
  local programme
  for programme in calcul-pension-cli calcul-pension; do
    [ "$(man -w "$programme" 2>/dev/null)" = "/usr/share/man/man1/$programme.1.gz" ] ||
      echec "man -w $programme : « $(man -w "$programme" 2>&1) »"
    LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man "$programme" 2>/dev/null | contient '^VOIR AUSSI' ||
      echec "man $programme n'affiche pas la page"
  done
  # The window's page names its explanations and its keys.
  LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man calcul-pension 2>/dev/null >"$TMP/page"
  for mot in "bulle d'aide" "Détail du calcul…" "Ctrl+D" "Touches"; do
    grep -qF "$mot" "$TMP/page" || echec "man calcul-pension : « $mot » absent"
  done
  # The window program answers with no display at all.
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 \
    /usr/bin/calcul-pension --version >"$TMP/version" 2>&1 </dev/null ||
    echec "calcul-pension --version : statut $?"
  [ "$(cat "$TMP/version")" = "calcul-pension 1.0.0" ] || echec "calcul-pension --version : « $(cat "$TMP/version") »"
  # The completion, where bash-completion looks for it.
  bash -c 'source /usr/share/bash-completion/completions/calcul-pension-cli && complete -p calcul-pension-cli' \
    >/dev/null 2>&1 || echec "complétion installée illisible"

  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get purge -y -qq "$PAQUET_FENETRE" "$PAQUET_CLI" || return 1
  local f
  for f in "${FICHIERS_INSTALLES[@]}"; do
    [ -e "$f" ] && echec "$f reste après la purge"
  done
  dpkg-query -W -f='${db:Status-Status}\n' "$PAQUET_FENETRE" "$PAQUET_CLI" 2>/dev/null |
    contient -vx 'not-installed' && echec "paquets encore connus de dpkg après la purge"
  ls /usr/share/applications/ | contient CalculPensionRetraite && echec "entrée de bureau restée après la purge"
  [ $erreurs -eq 0 ]
}

partie "construction (release)" construire release
partie "paquets Debian (cpack)" faire_paquets
partie "lintian --pedantic" verifier_lintian
partie "contenu des paquets" verifier_contenu
partie "installation et purge des paquets" verifier_installation

conclure
