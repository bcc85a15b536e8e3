# The build targets of the tests' labels, for the test scripts: the tests of
# a label L need what the target cibles-L builds, and nothing more
# (cmake/CiblesEtiquettes.cmake, the labels' targets declared in
# tests/CMakeLists.txt).

# The label regexes among ctest's arguments (-L REGEX, --label-regex REGEX),
# one a line.
regex_etiquettes() { # arguments de ctest...
  while [ $# -gt 0 ]; do
    case "$1" in
      -L | --label-regex)
        [ $# -ge 2 ] && printf '%s\n' "$2"
        shift
        ;;
    esac
    shift
  done
}

# The labels that a configured build folder has targets for, one a line.
etiquettes_declarees() { # dossier
  ninja -C "$1" -t targets all | sed -n 's/^cibles-\([^:]*\): phony$/\1/p'
}

# The labels of the tests that ctest knows before anything is built: those
# of the tests declared one by one (a GoogleTest program's tests are known
# only once it is built).
etiquettes_des_tests() { # dossier
  ctest --test-dir "$1" --print-labels | sed -n '/^All Labels:/,$ s/^  *//p'
}

# Configures a preset and builds the targets of the labels that one of the
# regexes matches, as ctest -L matches them; then checks them.
construire_etiquettes() { # preset, regex...
  local preset="$1"
  shift
  local dossier="build/$preset" etiquette regex
  local -a choisies=() cibles=() declarees=()
  cmake --preset "$preset" >/dev/null || return 1
  mapfile -t declarees < <(etiquettes_declarees "$dossier")
  for etiquette in "${declarees[@]}"; do
    for regex in "$@"; do
      if [[ $etiquette =~ $regex ]]; then
        choisies+=("$etiquette")
        cibles+=("cibles-$etiquette")
        break
      fi
    done
  done
  # A label of tests that has no targets declared fails here, not by
  # running its tests without their programs.
  local manque=0
  while read -r etiquette; do
    for regex in "$@"; do
      if [[ $etiquette =~ $regex ]] && [[ " ${declarees[*]} " != *" $etiquette "* ]]; then
        echo "Étiquette $etiquette : aucune cible déclarée (cibles_etiquette dans tests/CMakeLists.txt)" >&2
        manque=1
        break
      fi
    done
  done < <(etiquettes_des_tests "$dossier")
  [ "$manque" -eq 0 ] || return 1
  if [ ${#cibles[@]} -eq 0 ]; then
    echo "Aucune étiquette ne correspond à : $*"
    return 0
  fi
  echo "Étiquettes : ${choisies[*]} ; construction de ${cibles[*]}"
  cmake --build --preset "$preset" -j 2 --target "${cibles[@]}" || return 1
  verifier_cibles "$dossier" "${choisies[@]}"
}

# Checks that each test of the labels given (of every label without any)
# finds among its labels' targets the programs and generated files that its
# command and its environment name in the build folder. The tests of a
# GoogleTest program are checked once it is built: after the whole build,
# every test is.
verifier_cibles() { # dossier, étiquette...
  python3 - "$@" <<'FIN'
import json
import os
import re
import subprocess
import sys

dossier = os.path.realpath(sys.argv[1])
choisies = sys.argv[2:]


def sortie(*commande):
    return subprocess.run(commande, check=True, capture_output=True, text=True).stdout


# Every file that the build makes, relative to the build folder.
construits = {ligne.rsplit(": ", 1)[0] for ligne in sortie("ninja", "-C", dossier, "-t", "targets", "all").splitlines()}
declarees = {c[len("cibles-"):] for c in construits if c.startswith("cibles-")}
tests = json.loads(sortie("ctest", "--test-dir", dossier, "-N", "--show-only=json-v1"))["tests"]


def proprietes(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


etiquettes = set(choisies)
if not choisies:
    etiquettes = set(declarees)
    for test in tests:
        etiquettes.update(proprietes(test).get("LABELS", []))

# A node of ninja's graph that is a file, not a rule.
noeud = re.compile(r'^"0x[0-9a-f]+" \[label="(.*)"\]$')
erreurs = 0
verifies = set()
for etiquette in sorted(etiquettes):
    if etiquette not in declarees:
        print(f"Étiquette {etiquette} : aucune cible déclarée (cibles_etiquette dans tests/CMakeLists.txt)")
        erreurs += 1
        continue
    graphe = sortie("ninja", "-C", dossier, "-t", "graph", f"cibles-{etiquette}")
    fournis = {m.group(1) for ligne in graphe.splitlines() if (m := noeud.match(ligne))}
    # Each file missing, with the tests that need it.
    manquants = {}
    for test in tests:
        p = proprietes(test)
        if etiquette not in p.get("LABELS", []):
            continue
        verifies.add(test["name"])
        mots = list(test.get("command") or [])
        for variable in p.get("ENVIRONMENT", []):
            mots += variable.partition("=")[2].split(os.pathsep)
        for mot in mots:
            if not mot.startswith(dossier + os.sep):
                continue
            chemin = os.path.relpath(mot, dossier)
            if chemin in construits and chemin not in fournis:
                manquants.setdefault(chemin, []).append(test["name"])
    for chemin, besoins in sorted(manquants.items()):
        autres = f" et {len(besoins) - 1} autre{'s' if len(besoins) > 2 else ''}" if len(besoins) > 1 else ""
        print(f"Étiquette {etiquette} : {chemin}, dont a besoin {besoins[0]}{autres}, n'est pas "
              f"construit par cibles-{etiquette} (cibles_etiquette dans tests/CMakeLists.txt)")
        erreurs += 1

print(f"Cibles des étiquettes {', '.join(sorted(etiquettes))} : {len(verifies)} tests vérifiés, "
      f"{erreurs} manque{'s' if erreurs > 1 else ''}")
sys.exit(1 if erreurs else 0)
FIN
}
