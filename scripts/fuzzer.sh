#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz preset) and runs each of them for a
# given time, two at a time (one per core).
#
#   bash scripts/fuzzer.sh [SECONDES] [HARNAIS...]
#
# SECONDES: time given to each harness, 600 by default (60 for a short run).
# HARNAIS: among lecture_nombre, lecture_entier, textes, calcul, lot, unicode;
# all by default.
#
# Each harness grows a scratch corpus in build/fuzz/corpus/<harness> and also
# reads the seeds of tests/fuzz/corpus/<harness>, which it never writes. An
# input that breaks a property, crashes, leaks or hangs is kept in
# build/fuzz/artefacts/, shown in hexadecimal with the harness's message, and
# the script ends with status 1. The whole output of each run is in
# build/fuzz/journaux/<harness>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

TOUS=(lecture_nombre lecture_entier textes calcul lot unicode)

duree=600
if [ $# -gt 0 ]; then
  duree=$1
  shift
fi
if ! [[ "$duree" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage : bash scripts/fuzzer.sh [SECONDES] [HARNAIS...] (harnais : ${TOUS[*]})" >&2
  exit 2
fi
harnais=("$@")
if [ ${#harnais[@]} -eq 0 ]; then
  harnais=("${TOUS[@]}")
fi
for h in "${harnais[@]}"; do
  if [[ " ${TOUS[*]} " != *" $h "* ]]; then
    echo "harnais inconnu : $h (harnais : ${TOUS[*]})" >&2
    exit 2
  fi
done

debut=$(date +%s)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2
echo "Construction : $(($(date +%s) - debut)) s"

BUILD=build/fuzz
mkdir -p "$BUILD/artefacts" "$BUILD/journaux"

# A broken property aborts with its message; the sanitizers stop at the first
# fault and print the stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Options of each harness: the longest input worth trying.
options() {
  case "$1" in
    textes) echo "-max_len=8" ;;            # the 8 bytes of one double
    lecture_nombre) echo "-max_len=12288" ;; # long enough to leave the extended range digit by digit
    *) echo "-max_len=4096" ;;
  esac
}

lancer() {
  local h=$1
  local programme=$BUILD/tests/fuzz/fuzz-$h
  local corpus=$BUILD/corpus/$h
  local dictionnaire=()
  mkdir -p "$corpus"
  if [ -f "tests/fuzz/$h.dict" ]; then
    dictionnaire=(-dict="tests/fuzz/$h.dict")
  fi
  # shellcheck disable=SC2046
  "$programme" -max_total_time="$duree" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD/artefacts/$h-" "${dictionnaire[@]}" $(options "$h") \
    "$corpus" "tests/fuzz/corpus/$h" >"$BUILD/journaux/$h.log" 2>&1
}

# The outcome of one run, from its log.
bilan() {
  local h=$1 statut=$2 secondes=$3
  local journal=$BUILD/journaux/$h.log
  local executions vitesse
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -1)
  vitesse=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$journal" | tail -1)
  if [ "$statut" -eq 0 ]; then
    printf '%-15s %4d s, %s exécutions, %s exec/s : aucune violation\n' \
      "$h" "$secondes" "${executions:-?}" "${vitesse:-?}"
    return 0
  fi
  printf '%-15s %4d s : ÉCHEC (statut %d)\n' "$h" "$secondes" "$statut"
  grep -E -A1 'Propriété violée' "$journal" | head -20 || true
  grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error|ERROR: libFuzzer|SUMMARY' "$journal" | head -10 || true
  local artefact
  artefact=$(sed -n 's/.*Test unit written to //p' "$journal" | tail -1)
  if [ -n "$artefact" ] && [ -f "$artefact" ]; then
    echo "Entrée fautive : $artefact ($(stat -c %s "$artefact") octets)"
    od -A x -t x1z -v "$artefact" | head -32
    echo "Pour la rejouer : $BUILD/tests/fuzz/fuzz-$h $artefact"
  fi
  echo "Journal complet : $journal"
  return 1
}

echo "Fuzzing : ${harnais[*]}, $duree s chacun, deux à la fois"
echecs=0
declare -A nom=() depart=()

# Waits for the next run to end and gives its outcome.
attendre_un() {
  local fini="" statut=0
  wait -n -p fini || statut=$?
  local h=${nom[$fini]}
  unset "nom[$fini]"
  bilan "$h" "$statut" $(($(date +%s) - ${depart[$h]})) || echecs=$((echecs + 1))
}

for h in "${harnais[@]}"; do
  if [ "${#nom[@]}" -ge 2 ]; then
    attendre_un
  fi
  depart[$h]=$(date +%s)
  lancer "$h" &
  nom[$!]=$h
done
while [ "${#nom[@]}" -gt 0 ]; do
  attendre_un
done

echo "Durée totale : $(($(date +%s) - debut)) s"
if [ "$echecs" -gt 0 ]; then
  echo "$echecs harnais en échec" >&2
  exit 1
fi
