#!/usr/bin/env bash
# The bash completion of calcul-pension-cli: for each command line typed so
# far, the words offered for the last one.
#   bash test_completion.sh COMPLETION
# Each line is completed twice: with "=" breaking the words, as bash does by
# default (COMP_WORDBREAKS), and without.
set -u
COMPLETION="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
# The files "lot" offers.
mkdir "$TMP/donnees"
touch "$TMP/cas.csv" "$TMP/cas 2.csv" "$TMP/autre.txt"
cd "$TMP" || exit 1
# shellcheck source=/dev/null
source "$COMPLETION"
echecs=0

if [ "$(complete -p calcul-pension-cli 2>/dev/null)" != "complete -F _calcul_pension_cli calcul-pension-cli" ]; then
  echo "ÉCHEC la complétion n'est pas déclarée pour calcul-pension-cli"
  echecs=$((echecs + 1))
fi

completer() { # mode (coupe|entier), ligne tapée, mots attendus séparés par "|"
  local mode="$1" ligne="$2" attendu="$3"
  local -a mots=()
  read -r -a mots <<<"$ligne"
  # A blank at the end: a new word, empty so far.
  [[ $ligne == *" " ]] && mots+=("")
  if [ "$mode" = coupe ]; then
    local -a coupes=()
    local m
    for m in "${mots[@]}"; do
      if [[ $m == *=* ]]; then
        coupes+=("${m%%=*}" "=")
        [ -n "${m#*=}" ] && coupes+=("${m#*=}")
      else
        coupes+=("$m")
      fi
    done
    mots=("${coupes[@]}")
  else
    # The word itself carries what comes before its "=".
    local dernier=${mots[${#mots[@]} - 1]}
    if [[ $dernier == --*=* ]] && [ -n "$attendu" ]; then
      local prefixe="${dernier%%=*}="
      attendu=$prefixe${attendu//|/|$prefixe}
    fi
  fi
  COMP_WORDS=("${mots[@]}")
  COMP_CWORD=$((${#mots[@]} - 1))
  COMPREPLY=()
  _calcul_pension_cli
  # In any order: bash sorts them before showing them.
  local obtenu
  obtenu=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
  if [ "$obtenu" != "$attendu" ]; then
    echo "ÉCHEC ($mode) « $ligne » : « $obtenu » au lieu de « $attendu »"
    echecs=$((echecs + 1))
  fi
}

# Typed so far, then the words offered, "|" between them (none: nothing).
while IFS=';' read -r ligne attendu; do
  [ -z "$ligne" ] && continue
  completer coupe "$ligne" "$attendu"
  completer entier "$ligne" "$attendu"
done <<'FIN'
calcul-pension-cli ;bareme|calcul|cible|help|lot|modele
calcul-pension-cli c;calcul|cible
calcul-pension-cli h;help
calcul-pension-cli l;lot
calcul-pension-cli x;
calcul-pension-cli -;--help|--version
calcul-pension-cli --v;--version
calcul-pension-cli calcul ;--allocation|--annees|--decimale|--detail|--enfants|--format|--help|--salaire|--situation
calcul-pension-cli calcul --s;--salaire|--situation
calcul-pension-cli calcul --salaire ;
calcul-pension-cli calcul --salaire 4;
calcul-pension-cli calcul --annees ;
calcul-pension-cli calcul --enfants ;
calcul-pension-cli calcul --situation ;0|1|2|3|4
calcul-pension-cli calcul --situation 3;3
calcul-pension-cli calcul --allocation ;0|1
calcul-pension-cli calcul --allocation 2;
calcul-pension-cli calcul --format ;json|texte
calcul-pension-cli calcul --format j;json
calcul-pension-cli calcul --decimale ;point|virgule
calcul-pension-cli calcul --decimale=v;virgule
calcul-pension-cli calcul --salaire 40000,50 --decimale virgule --annees 32 --d;--detail
calcul-pension-cli calcul --situation=;0|1|2|3|4
calcul-pension-cli calcul --format=t;texte
calcul-pension-cli calcul --allocation=1;1
calcul-pension-cli calcul --salaire=4;
calcul-pension-cli calcul --salaire 40000 --annees 32 --s;--situation
calcul-pension-cli calcul --salaire=40000 --annees=32 --;--allocation|--decimale|--detail|--enfants|--format|--help|--situation
calcul-pension-cli calcul --detail --format json --decimale point --d;
calcul-pension-cli calcul -h --h;
calcul-pension-cli lot -;--colonne|--decimale|--detail|--encodage|--format|--help|--silencieux|--strict|--taches
calcul-pension-cli lot --strict --;--colonne|--decimale|--detail|--encodage|--format|--help|--silencieux|--taches
calcul-pension-cli lot --colonne SMB5A=Brut --;--colonne|--decimale|--detail|--encodage|--format|--help|--silencieux|--strict|--taches
calcul-pension-cli lot --colonne ;
calcul-pension-cli lot --colonne SMB5A=Brut ;autre.txt|cas 2.csv|cas.csv|donnees
calcul-pension-cli lot --encodage ;auto|utf-8|windows-1252
calcul-pension-cli lot --encodage=w;windows-1252
calcul-pension-cli m;modele
calcul-pension-cli modele ;--decimale|--encodage|--help|--separateur
calcul-pension-cli modele -;--decimale|--encodage|--help|--separateur
calcul-pension-cli modele --separateur ;,|;|tab
calcul-pension-cli modele --separateur t;tab
calcul-pension-cli modele --encodage ;utf-8|windows-1252
calcul-pension-cli modele --decimale v;virgule
calcul-pension-cli modele --decimale virgule --;--encodage|--help|--separateur
calcul-pension-cli lot --decimale ;point|virgule
calcul-pension-cli lot --decimale v;virgule
calcul-pension-cli lot --decimale=p;point
calcul-pension-cli lot ;autre.txt|cas 2.csv|cas.csv|donnees
calcul-pension-cli lot c;cas 2.csv|cas.csv
calcul-pension-cli lot --detail c;cas 2.csv|cas.csv
calcul-pension-cli lot --decimale virgule d;donnees
calcul-pension-cli lot cas.csv ;
calcul-pension-cli lot -- -;
calcul-pension-cli lot -- c;cas 2.csv|cas.csv
calcul-pension-cli lot cas.csv --;--colonne|--decimale|--detail|--encodage|--format|--help|--silencieux|--strict|--taches
calcul-pension-cli help ;bareme|calcul|cible|help|lot|modele
calcul-pension-cli help l;lot
calcul-pension-cli help -;--help
calcul-pension-cli help calcul ;
calcul-pension-cli help calcul -;--help
calcul-pension-cli help --help ;bareme|calcul|cible|help|lot|modele
calcul-pension-cli help -- c;calcul|cible
calcul-pension-cli lot --format ;csv|json
calcul-pension-cli lot --format=j;json
calcul-pension-cli lot --taches ;1|2|4|8|auto
calcul-pension-cli lot --taches a;auto
calcul-pension-cli lot --taches 4 c;cas 2.csv|cas.csv
calcul-pension-cli lot --silencieux --format json --t;--taches
calcul-pension-cli b;bareme
calcul-pension-cli bareme ;--allocation|--annees|--annees-a|--annees-de|--decimale|--enfants|--format|--help|--pas|--salaire|--salaire-a|--salaire-de|--seuils|--situation
calcul-pension-cli bareme --salaire-de 0 --salaire-a 10 --pas 1 --s;--salaire|--seuils|--situation
calcul-pension-cli bareme --salaire-de ;
calcul-pension-cli bareme --pas=;
calcul-pension-cli bareme --format ;csv|json
calcul-pension-cli bareme --decimale=v;virgule
calcul-pension-cli bareme --situation ;0|1|2|3|4
calcul-pension-cli bareme --seuils --format json --;--allocation|--annees|--annees-a|--annees-de|--decimale|--enfants|--help|--pas|--salaire|--salaire-a|--salaire-de|--situation
calcul-pension-cli cible ;--allocation|--annees|--decimale|--enfants|--format|--help|--net|--situation|--sur
calcul-pension-cli cible --net ;
calcul-pension-cli cible --sur ;NetM|NetMAF
calcul-pension-cli cible --sur=NetMA;NetMAF
calcul-pension-cli cible --format ;json|texte
calcul-pension-cli cible --allocation ;0|1
calcul-pension-cli cible --net 30000 --annees 32 --;--allocation|--decimale|--enfants|--format|--help|--situation|--sur
calcul-pension-cli help c;calcul|cible
FIN

if [ $echecs -ne 0 ]; then
  echo "$echecs échec(s)"
  exit 1
fi
echo "complétion : tout passe"
