#!/usr/bin/env bash
# The command-line calculator as a user runs it: texts on stdout, messages on
# stderr, exit statuses.
#   bash test_cli.sh CALCULATEUR DONNEES [LANCEUR...]
# A calculator built for another system runs through LANCEUR, its emulator
# and the emulator's options: qemu-aarch64-static -L /usr/aarch64-linux-gnu.
set -u
CLI="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
DONNEES="$2"
shift 2
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
LANCEUR_CLI=""
if [ $# -gt 0 ]; then
  LANCEUR_CLI="$1"
  # The calculator as the tests call it: a program that runs it through the
  # emulator.
  mkdir "$TMP/lanceur"
  { echo "#!$BASH"; printf 'exec'; printf ' %q' "$@" "$CLI"; echo ' "$@"'; } \
    >"$TMP/lanceur/calcul-pension-cli"
  chmod +x "$TMP/lanceur/calcul-pension-cli"
  CLI="$TMP/lanceur/calcul-pension-cli"
fi
echecs=0
reussites=0
# Node.js opens /dev/null in place of a closed standard stream before the
# program starts: under it, a closed output cannot be told from an empty one.
sortie_fermee_visible=1
if [ $# -gt 0 ] && { [ "$(basename "$1")" = node ] || [ "$(basename "$1")" = nodejs ]; }; then
  sortie_fermee_visible=0
fi
# Windows hands a program its arguments in UTF-16, not as the bytes given: a
# byte that is not UTF-8 cannot reach it as such. Wine reads the words and the
# file names of this side in the charset of the locale, which must be UTF-8
# for them to reach the program as they are.
arguments_en_octets=1
sous_wine=0
case " $* " in *wine*)
  arguments_en_octets=0
  sous_wine=1
  export LC_ALL=C.UTF-8
  ;;
esac

verifier() { # nom, statut attendu, fichier attendu de stdout ou "-", texte attendu de stderr ou "*"
  local nom="$1" statut="$2" sortie="$3" erreurs="$4"; shift 4
  "$@" >"$TMP/out" 2>"$TMP/err"
  local rc=$?
  local ok=1
  if [ "$rc" -ne "$statut" ]; then echo "ÉCHEC $nom : statut $rc au lieu de $statut"; ok=0; fi
  if [ "$sortie" != "-" ] && ! cmp -s "$sortie" "$TMP/out"; then
    echo "ÉCHEC $nom : sortie inattendue"; diff "$sortie" "$TMP/out" | head -20; ok=0
  fi
  if [ "$erreurs" != "*" ] && [ "$(cat "$TMP/err")" != "$erreurs" ]; then
    echo "ÉCHEC $nom : messages « $(cat "$TMP/err") » au lieu de « $erreurs »"; ok=0
  fi
  if [ $ok -eq 1 ]; then reussites=$((reussites + 1)); else echecs=$((echecs + 1)); fi
}

contient() { # nom, motif, fichier
  if grep -q -- "$2" "$3"; then reussites=$((reussites + 1)); else
    echo "ÉCHEC $1 : « $2 » absent"; echecs=$((echecs + 1)); fi
}

# One case, the ten fields in the window's order.
cat >"$TMP/dix" <<'FIN'
Taux Années de Travail: 80%
Taux de Calcul(80% Max): 80%
Salaire Principal: 32000.00
Retenue Sécurité Sociale: 640.00
Retenue I.R.G: 2035.60
Majoration Conjoint: 2500.00
Complément Différenciel: 0.00
Revalorisation 2012: 0.00
Mensuel Retraite Net: 31824.40
Mensuel Retraite Net + Alloc. Fam.: 33024.40
FIN
verifier calcul-complet 0 "$TMP/dix" "" \
  "$CLI" calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2
head -n 9 "$TMP/dix" >"$TMP/neuf"
verifier calcul-enfants-refuses 1 "$TMP/neuf" "calcul-pension-cli : --enfants : 'deux' n'est pas une valeur entière correcte." \
  "$CLI" calcul --salaire 40000 --annees 32 --allocation 1 --enfants deux
: >"$TMP/vide"
verifier calcul-salaire-refuse 1 "$TMP/vide" "calcul-pension-cli : --salaire : '1.5x' n'est pas une valeur en virgule flottante correcte." \
  "$CLI" calcul --salaire 1.5x --annees 32
verifier calcul-debordement 1 "$TMP/vide" "calcul-pension-cli : --salaire : Débordement en virgule flottante." \
  "$CLI" calcul --salaire 1e400 --annees 32
# A negative value is a misuse, where the calculation reads it (the average
# gross before the years, the children only with the allowance): status 2,
# the value quoted as given, nothing on the standard output, in either
# format. "-0" and years above 40 are computed.
for cas in "--salaire=-15000 --annees x|--salaire : la valeur '-15000' ne peut pas être négative" \
           "--salaire -1e-3 --annees 20|--salaire : la valeur '-1e-3' ne peut pas être négative" \
           "--salaire 15000 --annees=-5 --situation 0|--annees : la valeur '-5' ne peut pas être négative" \
           "--salaire 15000 --annees \$FFFFFFFF|--annees : la valeur '\$FFFFFFFF' ne peut pas être négative" \
           "--salaire 15000 --annees 20 --allocation 1 --enfants=-2|--enfants : la valeur '-2' ne peut pas être négative" \
           "--salaire 15000 --annees 20 --allocation 1 --enfants=-2 --format json --detail|--enfants : la valeur '-2' ne peut pas être négative"; do
  options="${cas%%|*}"
  # shellcheck disable=SC2086
  verifier "calcul-negatif $options" 2 "$TMP/vide" "calcul-pension-cli : ${cas#*|}
Pour l'aide : calcul-pension-cli calcul --help" "$CLI" calcul $options
done
verifier calcul-salaire-refuse-avant-annees-negatives 1 "$TMP/vide" \
  "calcul-pension-cli : --salaire : 'x' n'est pas une valeur en virgule flottante correcte." \
  "$CLI" calcul --salaire x --annees -5
verifier calcul-enfants-negatifs-non-lus 0 - "" \
  "$CLI" calcul --salaire 40000 --annees 32 --enfants=-2
verifier calcul-zero-negatif 0 - "" "$CLI" calcul --salaire -0 --annees -0 --allocation 1 --enfants -0
contient calcul-zero-negatif-net "^Mensuel Retraite Net + Alloc. Fam.: 2500.00$" "$TMP/out"
verifier calcul-plus-de-40-ans 0 - "" "$CLI" calcul --salaire 40000 --annees 45
contient calcul-plus-de-40-ans-taux "^Taux Années de Travail: 112.5%$" "$TMP/out"
# A refused average gross gets lot's hints: the decimal comma's option, the
# text without its blanks of thousands, both joined.
refuse="n'est pas une valeur en virgule flottante correcte."
nbsp=$'\xc2\xa0'  # U+00A0
nnbsp=$'\xe2\x80\xaf' # U+202F
for cas in "1,5|--salaire : '1,5' $refuse (virgule décimale ? essayez --decimale virgule)" \
           "40 000,50|--salaire : '40 000,50' $refuse (séparateur de milliers ? écrivez 40000,50 ; virgule décimale ? essayez --decimale virgule)" \
           "40${nbsp}000.50|--salaire : '40${nbsp}000.50' $refuse (séparateur de milliers ? écrivez 40000.50)" \
           "1${nnbsp}234${nnbsp}567|--salaire : '1${nnbsp}234${nnbsp}567' $refuse (séparateur de milliers ? écrivez 1234567)" \
           "1.000,50|--salaire : '1.000,50' $refuse" \
           "4 0000|--salaire : '4 0000' $refuse"; do
  verifier "calcul-indice ${cas%%|*}" 1 "$TMP/vide" "calcul-pension-cli : ${cas#*|}" \
    "$CLI" calcul --salaire "${cas%%|*}" --annees 32
done
verifier calcul-indice-sous-virgule 1 "$TMP/vide" \
  "calcul-pension-cli : --salaire : '40 000,50' $refuse (séparateur de milliers ? écrivez 40000,50)" \
  "$CLI" calcul --decimale virgule --salaire "40 000,50" --annees 32
verifier calcul-point-sous-virgule 1 "$TMP/vide" "calcul-pension-cli : --salaire : '40000.50' $refuse" \
  "$CLI" calcul --decimale virgule --salaire 40000.50 --annees 32
# With the decimal comma, the amounts and rates as lot writes them.
cat >"$TMP/virgule" <<'FIN'
Taux Années de Travail: 62,5%
Taux de Calcul(80% Max): 62,5%
Salaire Principal: 25000,31
Retenue Sécurité Sociale: 500,01
Retenue I.R.G: 740,04
Majoration Conjoint: 2500,00
Complément Différenciel: 0,00
Revalorisation 2012: 0,00
Mensuel Retraite Net: 26260,27
Mensuel Retraite Net + Alloc. Fam.: 26260,27
FIN
verifier calcul-virgule-decimale 0 "$TMP/virgule" "" "$CLI" calcul --salaire 40000,50 --annees 25 --decimale virgule
"$CLI" calcul --salaire 40000,50 --annees 25 --decimale virgule --detail >"$TMP/detail-virgule"
contient calcul-virgule-detail "^Salaire Principal : 62,5% du mensuel moyen des bruts de 40000,50 : 25000,31.$" "$TMP/detail-virgule"
verifier calcul-decimale-point 0 - "" "$CLI" calcul --salaire 40000.50 --annees 25 --decimale point
contient calcul-decimale-point-salaire "^Salaire Principal: 25000.31$" "$TMP/out"
# "--enfants=" is an emptied field, as in the window: refused after nine results.
verifier calcul-enfants-vide 1 "$TMP/neuf" "calcul-pension-cli : --enfants : '' n'est pas une valeur entière correcte." \
  "$CLI" calcul --salaire 40000 --annees 32 --allocation 1 --enfants=
verifier calcul-salaire-vide 1 "$TMP/vide" "calcul-pension-cli : --salaire : '' n'est pas une valeur en virgule flottante correcte." \
  "$CLI" calcul --salaire= --annees 32
if [ -w /dev/full ]; then
  verifier calcul-ecriture-impossible 2 - "calcul-pension-cli : erreur d'écriture des résultats" \
    sh -c "\"\$0\" calcul --salaire 40000 --annees 32 >/dev/full" "$CLI"
fi
printf 'Taux Années de Travail: 50%%\n' >"$TMP/defaut"
"$CLI" calcul --salaire 20000 --annees 20 | head -n 1 | cmp -s - "$TMP/defaut" \
  && reussites=$((reussites + 1)) || { echo "ÉCHEC calcul-defauts"; echecs=$((echecs + 1)); }
"$CLI" calcul --salaire 26000 --annees 20 | grep -q "^Majoration Conjoint: 2500.00$" \
  && reussites=$((reussites + 1)) || { echo "ÉCHEC situation-par-defaut"; echecs=$((echecs + 1)); }

# The explanation: the ten lines, a blank line, then one step a line; in JSON,
# the inputs as given, the texts byte for byte, the error or null, the steps.
"$CLI" calcul --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2 --detail \
  >"$TMP/detail"
head -n 10 "$TMP/detail" | cmp -s - "$TMP/dix" && [ "$(sed -n 11p "$TMP/detail")" = "" ] \
  && reussites=$((reussites + 1)) || { echo "ÉCHEC detail-apres-les-dix"; echecs=$((echecs + 1)); }
contient detail-irg "^Retenue I.R.G : Assiette 31360.00, impôt brut 4408.00, moins l'abattement général 1500.00, moins l'abattement retraité 872.40 : 2035.60.$" "$TMP/detail"
contient detail-allocation "^Allocation familiale : 2 enfants à 600.00 : 1200.00.$" "$TMP/detail"
verifier detail-enfants-refuses 1 - "calcul-pension-cli : --enfants : 'deux' n'est pas une valeur entière correcte." \
  "$CLI" calcul --salaire 40000 --annees 32 --allocation 1 --enfants deux --detail
if grep -q "Allocation familiale" "$TMP/out"; then
  echo "ÉCHEC detail-enfants-refuses : l'allocation est expliquée"; echecs=$((echecs + 1))
else reussites=$((reussites + 1)); fi

json() { # nom, statut attendu, code Python sur d (l'objet lu), arguments...
  local nom="$1" statut="$2" code="$3"; shift 3
  "$CLI" calcul --format json "$@" >"$TMP/json" 2>/dev/null
  local rc=$?
  if [ "$rc" -ne "$statut" ]; then echo "ÉCHEC $nom : statut $rc au lieu de $statut"; echecs=$((echecs + 1)); return; fi
  if python3 -c "import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
$code" "$TMP/json"; then reussites=$((reussites + 1)); else
    echo "ÉCHEC $nom"; cat "$TMP/json"; echecs=$((echecs + 1)); fi
}
json json-complet 0 "assert d == {'entrees': {'salaire': '40000', 'annees': '32', 'situation': '1', 'allocation': '1', 'enfants': '2'},
  'resultats': {'TxReel': '80%', 'TxMax': '80%', 'SalP': '32000.00', 'RSS': '640.00', 'RIRG': '2035.60', 'MajC': '2500.00',
                'CompDif': '0.00', 'Rev12': '0.00', 'NetM': '31824.40', 'NetMAF': '33024.40'},
  'valeurs': {'TxReel': 80, 'TxMax': 80, 'SalP': 32000, 'RSS': 640, 'RIRG': 2035.6, 'MajC': 2500,
              'CompDif': 0, 'Rev12': 0, 'NetM': 31824.4, 'NetMAF': 33024.4}, 'erreur': None, 'option': None}, d
assert list(d['resultats']) == list(d['valeurs']) == ['TxReel', 'TxMax', 'SalP', 'RSS', 'RIRG', 'MajC', 'CompDif', 'Rev12', 'NetM', 'NetMAF'], d" \
  --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2
json json-detail 0 "e = d['etapes']
assert [x['nom'] for x in e][:3] == ['Taux Années de Travail', 'Taux de Calcul', 'Salaire Principal'], e
assert all(set(x) == {'nom', 'champ', 'montant', 'phrase'} for x in e), e
propres = {x['champ']: x['montant'] for x in e if x['champ']}
assert propres == d['resultats'], (propres, d['resultats'])" \
  --salaire 40000 --annees 32 --situation 1 --allocation 1 --enfants 2 --detail
json json-enfants-refuses 1 "assert d['resultats']['NetMAF'] is None and d['resultats']['NetM'] == '31824.40', d
assert d['erreur'] == \"'a\\\\b\\\"c' n'est pas une valeur entière correcte.\", d['erreur']
assert d['entrees']['enfants'] == 'a\\\\b\\\"c'
assert 'NetMAF' not in {x['champ'] for x in d['etapes']}" \
  --salaire 40000 --annees 32 --allocation 1 --enfants 'a\b"c' --detail
json json-salaire-refuse 1 "assert all(v is None for v in d['resultats'].values()) and d['etapes'] == [], d
assert d['entrees']['salaire'] == 'abc'" --salaire abc --annees 32 --detail
json json-virgule-decimale 0 "assert d['resultats']['SalP'] == '25000,31' and d['resultats']['TxReel'] == '62,5%', d" \
  --salaire 40000,50 --annees 25 --decimale=virgule
json json-texte-utf8 1 "assert d['entrees']['salaire'] == 'é€' and d['erreur'].startswith(\"'é€'\"), d" \
  --salaire 'é€' --annees 32
if [ "$arguments_en_octets" -eq 1 ]; then
  json json-octet-pas-utf8 1 "assert d['entrees']['salaire'] == 'é\\ufffd', d" --salaire $'é\xff' --annees 32
fi

# Any character, on every system: in the words of the command line (the
# engine gets them in UTF-8 and the JSON gives them back as they are, byte
# for byte), in the names of the files read, in the messages that quote them.
# Accents, a letter outside Latin-1, ideographs, U+2028 (a line separator
# that JSON leaves as it is), characters outside the basic plane.
ls_u2028=$'\u2028'
cat >"$TMP/modele.json" <<'FIN'
{
  "entrees": {
    "salaire": "@TEXTE@",
    "annees": "32",
    "situation": "1",
    "allocation": "0",
    "enfants": "0"
  },
  "resultats": {
    "TxReel": null,
    "TxMax": null,
    "SalP": null,
    "RSS": null,
    "RIRG": null,
    "MajC": null,
    "CompDif": null,
    "Rev12": null,
    "NetM": null,
    "NetMAF": null
  },
  "valeurs": {
    "TxReel": null,
    "TxMax": null,
    "SalP": null,
    "RSS": null,
    "RIRG": null,
    "MajC": null,
    "CompDif": null,
    "Rev12": null,
    "NetM": null,
    "NetMAF": null
  },
  "erreur": "'@TEXTE@' n'est pas une valeur en virgule flottante correcte.",
  "option": "--salaire"
}
FIN
modele="$(cat "$TMP/modele.json")"
mkdir "$TMP/noms"
for texte in "Clément" "é" "ł" "日本" "😀" "𝄞" "a${ls_u2028}b" "«Noël» ß"; do
  printf '%s\n' "${modele//@TEXTE@/$texte}" >"$TMP/attendu.json"
  refus="calcul-pension-cli : --salaire : '$texte' n'est pas une valeur en virgule flottante correcte."
  verifier "json-caractere $texte" 1 "$TMP/attendu.json" "$refus" \
    "$CLI" calcul "--salaire=$texte" --annees 32 --format json
  verifier "json-caractere-mot-suivant $texte" 1 "$TMP/attendu.json" "$refus" \
    "$CLI" calcul --format json --salaire "$texte" --annees 32
  verifier "option-inconnue $texte" 2 "$TMP/vide" "calcul-pension-cli : option inconnue : --$texte
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire 1 --annees 20 "--$texte=$texte"
  verifier "decimale $texte" 2 "$TMP/vide" "calcul-pension-cli : --decimale : '$texte' n'est pas une valeur possible (point, virgule)
Pour l'aide : calcul-pension-cli --help" "$CLI" lot "--decimale=$texte" -
  # A file of that name is read, from its full path or from its folder; a
  # folder or a missing file of that name is named as given.
  nom="cas-$texte.csv"
  printf 'SMB5A,NBA,SF,AllFam,Nom\n15000,20,1,0,%s\n' "$texte" >"$TMP/noms/$nom"
  printf 'SMB5A,NBA,SF,AllFam,Nom,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur\n15000,20,1,0,%s,50%%,50%%,7500.00,0.00,0.00,2500.00,3500.00,1500.00,15000.00,15000.00,\n' \
    "$texte" >"$TMP/attendu.csv"
  verifier "lot-nom $texte" 0 "$TMP/attendu.csv" "" "$CLI" lot "$TMP/noms/$nom"
  verifier "lot-nom-relatif $texte" 0 "$TMP/attendu.csv" "" \
    sh -c 'cd "$1" && "$0" lot "$2"' "$CLI" "$TMP/noms" "$nom"
  mkdir "$TMP/noms/dossier-$texte"
  verifier "lot-dossier $texte" 2 "$TMP/vide" "calcul-pension-cli : « $TMP/noms/dossier-$texte » : c'est un dossier, pas un fichier" \
    "$CLI" lot "$TMP/noms/dossier-$texte"
  verifier "lot-absent $texte" 2 "$TMP/vide" "calcul-pension-cli : « $TMP/noms/absent-$texte.csv » : fichier introuvable" \
    "$CLI" lot "$TMP/noms/absent-$texte.csv"
done
# On a console of Windows, the messages show their characters whatever the
# console's code page (Wine gives a program run on a terminal a console that
# writes to it in UTF-8; it draws the spaces by moving the cursor).
if [ "$sous_wine" -eq 1 ] && command -v script >/dev/null 2>&1; then
  timeout 120 script -qec "$(printf '%q ' "$CLI" lot "$TMP/noms/absent-Clément 😀.csv")" /dev/null \
    </dev/null >"$TMP/console" 2>&1
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$TMP/console" >"$TMP/console.texte"
  contient console-guillemets "«" "$TMP/console.texte"
  contient console-nom "absent-Clément" "$TMP/console.texte"
  contient console-introuvable "introuvable" "$TMP/console.texte"
fi
verifier format-inconnu 2 "$TMP/vide" "calcul-pension-cli : --format : 'xml' n'est pas une valeur possible (texte, json)
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire 1 --annees 20 --format xml
verifier decimale-inconnue 2 "$TMP/vide" "calcul-pension-cli : --decimale : 'x' n'est pas une valeur possible (point, virgule)
Pour l'aide : calcul-pension-cli --help" "$CLI" lot --decimale x -
verifier format-lot-inconnu 2 "$TMP/vide" "calcul-pension-cli : --format : 'texte' n'est pas une valeur possible (csv, json)
Pour l'aide : calcul-pension-cli --help" "$CLI" lot --format texte -
# The threads of "lot": 1 to 64 in digits, or auto.
for taches in 0 65 -1 x "" 1.5 " 2" 064; do
  verifier "taches-refusees $taches" 2 "$TMP/vide" "calcul-pension-cli : --taches : '$taches' n'est pas un nombre de tâches possible (de 1 à 64, ou auto)
Pour l'aide : calcul-pension-cli lot --help" "$CLI" lot "--taches=$taches" -
done
printf 'SMB5A,NBA,SF,AllFam\n15000,20,1,0\n' >"$TMP/un.csv"
for taches in 1 2 64 auto 08; do
  verifier "taches $taches" 0 - "" "$CLI" lot --taches "$taches" --silencieux "$TMP/un.csv"
  contient "taches-resultat $taches" "^15000,20,1,0,50%,50%,7500.00," "$TMP/out"
done
printf 'SMB5A;NBA;SF;AllFam\r\n40000,50;25;1;0\r\n' >"$TMP/tableur.csv"
printf 'SMB5A;NBA;SF;AllFam;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;Erreur\r\n40000,50;25;1;0;62,5%%;62,5%%;25000,31;500,01;740,04;2500,00;0,00;0,00;26260,27;26260,27;\r\n' >"$TMP/tableur.attendu"
verifier lot-virgule-decimale 0 "$TMP/tableur.attendu" "" "$CLI" lot --decimale virgule "$TMP/tableur.csv"
# The same file without the option: the amount is refused, with the option
# suggested in its row and once in the messages; --strict makes it status 1.
printf "SMB5A;NBA;SF;AllFam;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;Erreur\r\n40000,50;25;1;0;;;;;;;;;;;SMB5A : '40000,50' n'est pas une valeur en virgule flottante correcte. (virgule décimale ? essayez --decimale virgule)\r\n" >"$TMP/tableur.refuse"
for strict in "" --strict; do
  verifier "lot-virgule-decimale-suggeree$strict" "$([ -n "$strict" ] && echo 1 || echo 0)" "$TMP/tableur.refuse" \
    "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)
calcul-pension-cli : des montants SMB5A sont refusés pour leur virgule décimale ; essayez --decimale virgule" \
    "$CLI" lot $strict "$TMP/tableur.csv"
done

# Files as spreadsheets export them: Windows-1252 comes back in Windows-1252
# (its accents in the names, in the texts the error column quotes, in the
# program's own texts), from a file or through a pipe; messages stay UTF-8.
printf 'Pr\xe9nom;Smb5a;Nbr Ann\xe9\x65s;SF;All Fam\r\n\xc9lodie;40000;32;1;0\r\nChlo\xe9;4O000\xe9;32;7;0\r\n' >"$TMP/ansi.csv"
printf 'Pr\xe9nom;Smb5a;Nbr Ann\xe9\x65s;SF;All Fam;TxReel;TxMax;SalP;RSS;RIRG;MajC;CompDif;Rev12;NetM;NetMAF;Erreur\r\n\xc9lodie;40000;32;1;0;80%%;80%%;32000.00;640.00;2035.60;2500.00;0.00;0.00;31824.40;31824.40;\r\nChlo\xe9;4O000\xe9;32;7;0;;;;;;;;;;;SMB5A : '"'"'4O000\xe9'"'"' n'"'"'est pas une valeur en virgule flottante correcte.\r\n' >"$TMP/ansi.attendu"
un_refus="calcul-pension-cli : 1 ligne sur 2 en erreur (voir la colonne Erreur)"
verifier lot-windows-1252 0 "$TMP/ansi.attendu" "$un_refus" \
  "$CLI" lot --colonne "NBA=Nbr Années" "$TMP/ansi.csv"
verifier lot-windows-1252-tube 0 "$TMP/ansi.attendu" "$un_refus" \
  sh -c '"$0" lot --colonne "NBA=nbr annees" --encodage windows-1252 < "$1"' "$CLI" "$TMP/ansi.csv"
# On a console of Windows, which shows characters rather than bytes, the
# results of a file of Windows-1252 show their accents.
if [ "$sous_wine" -eq 1 ] && command -v script >/dev/null 2>&1; then
  timeout 120 script -qec "$(printf '%q ' "$CLI" lot --colonne "NBA=Nbr Années" "$TMP/ansi.csv")" /dev/null \
    </dev/null >"$TMP/console-ansi" 2>&1
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$TMP/console-ansi" >"$TMP/console-ansi.texte"
  contient console-windows-1252-nom "Chloé;4O000é;32;7;0" "$TMP/console-ansi.texte"
  contient console-windows-1252-resultat "Élodie;40000;32;1;0;80%" "$TMP/console-ansi.texte"
fi
# Named wrongly on purpose, as UTF-8: the bytes pass as they are, with the
# program's own texts in UTF-8.
verifier lot-windows-1252-lu-en-utf-8 2 "$TMP/vide" \
  "calcul-pension-cli : colonnes manquantes dans l'en-tête : NBA (attendues : SMB5A, NBA, SF, AllFam et, au choix, NbrEnf ; séparateur virgule, point-virgule ou tabulation)" \
  "$CLI" lot --encodage utf-8 "$TMP/ansi.csv"
# UTF-8 with its mark: the mark and UTF-8 in the output.
printf '\xef\xbb\xbfNom,SMB5A,NBA,SF,AllFam\n\xc3\x89lodie,40000,32,9,0\n' >"$TMP/marque.csv"
printf '\xef\xbb\xbfNom,SMB5A,NBA,SF,AllFam,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur\n\xc3\x89lodie,40000,32,9,0,,,,,,,,,,,"SF : 9 n'"'"'est pas une valeur possible (0 C\xc3\xa9libataire, 1 Mari\xc3\xa9 avec Conjoint \xc3\xa0 Charge (Conjoint non salari\xc3\xa9), 2 Mari\xc3\xa9 avec Conjoint \xc3\xa0 Charge, 3 Divorc\xc3\xa9, 4 Veuf)"\n' >"$TMP/marque.attendu"
verifier lot-utf-8-marque 0 "$TMP/marque.attendu" "calcul-pension-cli : 1 ligne sur 1 en erreur (voir la colonne Erreur)" \
  "$CLI" lot "$TMP/marque.csv"
# Named wrongly on purpose, as Windows-1252: each byte comes back as itself,
# the program's texts in Windows-1252.
printf '\xef\xbb\xbfNom,SMB5A,NBA,SF,AllFam,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur\n\xc3\x89lodie,40000,32,9,0,,,,,,,,,,,"SF : 9 n'"'"'est pas une valeur possible (0 C\xe9libataire, 1 Mari\xe9 avec Conjoint \xe0 Charge (Conjoint non salari\xe9), 2 Mari\xe9 avec Conjoint \xe0 Charge, 3 Divorc\xe9, 4 Veuf)"\n' >"$TMP/marque-ansi.attendu"
verifier lot-utf-8-lu-en-windows-1252 0 "$TMP/marque-ansi.attendu" "*" \
  "$CLI" lot --encodage windows-1252 "$TMP/marque.csv"
# Headers that cannot be told apart, and the misuses of --colonne.
printf 'smb5a;S.M.B.5.A;NBA;SF;AllFam\n1;40000;32;1;0\n' >"$TMP/ambigu.csv"
verifier lot-colonnes-ambigues 2 "$TMP/vide" \
  "calcul-pension-cli : les en-têtes « smb5a » et « S.M.B.5.A » désignent tous deux la colonne SMB5A ; choisissez avec --colonne SMB5A=EN-TÊTE" \
  "$CLI" lot "$TMP/ambigu.csv"
verifier lot-colonnes-departagees 0 - "" "$CLI" lot --colonne SMB5A=S.M.B.5.A "$TMP/ambigu.csv"
verifier lot-colonne-absente 2 "$TMP/vide" \
  "calcul-pension-cli : pas de colonne « Salaire » dans l'en-tête (--colonne SMB5A=Salaire)" \
  "$CLI" lot --colonne SMB5A=Salaire "$TMP/ambigu.csv"
for cas in "Salaire=SMB5A|--colonne : 'Salaire' n'est pas une entrée possible (SMB5A, NBA, SF, AllFam, NbrEnf)" \
           "SMB5A|--colonne : 'SMB5A' n'est pas de la forme ENTRÉE=EN-TÊTE (ENTRÉE : SMB5A, NBA, SF, AllFam ou NbrEnf)" \
           "NBA=|--colonne : 'NBA=' ne nomme aucun en-tête"; do
  verifier "lot-colonne-mal-formee ${cas%%|*}" 2 "$TMP/vide" "calcul-pension-cli : ${cas#*|}
Pour l'aide : calcul-pension-cli lot --help" "$CLI" lot --colonne "${cas%%|*}" "$TMP/ambigu.csv"
done
verifier lot-colonne-deux-fois 2 "$TMP/vide" "calcul-pension-cli : --colonne : l'entrée SMB5A est donnée deux fois
Pour l'aide : calcul-pension-cli lot --help" "$CLI" lot --colonne SMB5A=smb5a --colonne smb5a=S.M.B.5.A "$TMP/ambigu.csv"
verifier lot-encodage-inconnu 2 "$TMP/vide" "calcul-pension-cli : --encodage : 'latin1' n'est pas une valeur possible (auto, utf-8, windows-1252)
Pour l'aide : calcul-pension-cli --help" "$CLI" lot --encodage latin1 "$TMP/ambigu.csv"

# The template, in every form it takes, read back by the batch as it is:
# status 0 under --strict, the results of its two examples, its Codes column
# passed through, its bytes in the encoding asked for.
for separateur in , ";" tab; do
  for decimale in point virgule; do
    for encodage in utf-8 windows-1252; do
      nom="modele $separateur $decimale $encodage"
      options=(--separateur "$separateur" --decimale "$decimale" --encodage "$encodage")
      verifier "$nom" 0 - "" "$CLI" modele "${options[@]}"
      cp "$TMP/out" "$TMP/modele.csv"
      for lu in auto "$encodage"; do
        verifier "$nom relu ($lu)" 0 - "" "$CLI" lot --strict --decimale "$decimale" --encodage "$lu" "$TMP/modele.csv"
        if python3 - "$TMP/modele.csv" "$TMP/out" "$separateur" "$decimale" "$encodage" <<'FIN'
import csv, io, sys
modele, sortie, sep, decimale, encodage = sys.argv[1:]
sep = "\t" if sep == "tab" else sep
brut = open(modele, "rb").read()
# The encoding asked for, and the characters of the meanings in it.
assert ("Célibataire".encode(encodage)) in brut, brut
if encodage == "windows-1252":
    assert b"\xc3" not in brut
lire = lambda b: list(csv.reader(io.StringIO(b.decode(encodage), newline=""), delimiter=sep))
entree, resultats = lire(brut), lire(open(sortie, "rb").read())
assert entree[0] == ["SMB5A", "NBA", "SF", "AllFam", "NbrEnf", "Codes"], entree[0]
assert resultats[0][:6] == entree[0] and resultats[0][-1] == "Erreur", resultats[0]
attendus = [["62.5%", "62.5%", "15625.31", "312.51", "0.00", "0.00", "0.00", "0.00", "15312.81", "15312.81", ""],
            ["80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40", "33024.40", ""]]
assert len(resultats) == 3, resultats
for e, r, a in zip(entree[1:], resultats[1:], attendus):
    if decimale == "virgule":
        a = [t.replace(".", ",") for t in a]
    assert r[:6] == e, (r, e)
    assert r[6:] == a, (r[6:], a)
assert entree[1][5].startswith("SF (") and "4 Veuf" in entree[1][5], entree[1][5]
assert entree[2][5].startswith("AllFam (") and "1 Oui" in entree[2][5], entree[2][5]
FIN
        then reussites=$((reussites + 1)); else echo "ÉCHEC $nom relu ($lu) : résultats"; echecs=$((echecs + 1)); fi
      done
    done
  done
done

# A command mistyped is named, with the nearest command when it is a slip.
verifier commande-proche 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : calc (vouliez-vous dire « calcul » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" calc --salaire 1 --annees 20
verifier commande-proche-lot 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : lots (vouliez-vous dire « lot » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" lots cas.csv
verifier commande-lointaine 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : pension (commandes : calcul, lot, bareme, cible, modele, help)
Pour l'aide : calcul-pension-cli --help" "$CLI" pension
# Codes outside their meanings are refused with the meanings; a code that is
# not a number is the calculation's refusal, after its option.
for cas in "--situation 5|--situation : 5 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)" \
           "--situation -1|--situation : -1 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)" \
           "--allocation 2|--allocation : 2 n'est pas une valeur possible (0 Non, 1 Oui)" \
           "--allocation \$10|--allocation : \$10 n'est pas une valeur possible (0 Non, 1 Oui)"; do
  options="${cas%%|*}"
  # shellcheck disable=SC2086
  verifier "code-hors-sens $options" 2 "$TMP/vide" "calcul-pension-cli : ${cas#*|}
Pour l'aide : calcul-pension-cli calcul --help" "$CLI" calcul --salaire 40000 --annees 32 $options
done
verifier situation-pas-un-nombre 1 "$TMP/vide" "calcul-pension-cli : --situation : 'x' n'est pas une valeur entière correcte." \
  "$CLI" calcul --salaire 40000 --annees 32 --situation x
verifier situation-hexadecimale 0 - "" "$CLI" calcul --salaire 40000 --annees 32 --situation '$4'
# The commands, as the program's help lists them.
"$CLI" --help >"$TMP/aide-programme"
commandes=$(sed -n '/^Commandes :$/,/^$/s/^  \([a-z]\+\) .*/\1/p' "$TMP/aide-programme")
[ "$(echo $commandes)" = "calcul lot bareme cible modele help" ] && reussites=$((reussites + 1)) ||
  { echo "ÉCHEC aide-commandes : « $(echo $commandes) »"; echecs=$((echecs + 1)); }
# "help COMMANDE" prints what "COMMANDE --help" prints, for every command;
# "help" alone, the program's help; a word that names no command, the misuse
# of an unknown command.
verifier help-seul 0 "$TMP/aide-programme" "" "$CLI" help
for commande in $commandes; do
  "$CLI" "$commande" --help >"$TMP/aide-$commande"
  verifier "help-$commande" 0 "$TMP/aide-$commande" "" "$CLI" help "$commande"
done
verifier help-inconnu 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : calc (vouliez-vous dire « calcul » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" help calc
verifier help-deux-commandes 2 "$TMP/vide" "calcul-pension-cli : argument inattendu : lot
Pour l'aide : calcul-pension-cli --help" "$CLI" help calcul lot
# A mistyped option gets the nearest of its command's.
verifier option-proche 2 "$TMP/vide" "calcul-pension-cli : option inconnue : --frmat (vouliez-vous dire « --format » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire 1 --annees 20 --frmat json
verifier option-proche-lot 2 "$TMP/vide" "calcul-pension-cli : option inconnue : --stirct (vouliez-vous dire « --strict » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" lot --stirct cas.csv
verifier option-proche-programme 2 "$TMP/vide" "calcul-pension-cli : option inconnue : --verison (vouliez-vous dire « --version » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" --verison
# Every message is one line after the program's name: a line break in the
# text it quotes is written "\n".
verifier message-une-ligne-valeur 1 "$TMP/vide" "calcul-pension-cli : --salaire : 'a\\nb' n'est pas une valeur en virgule flottante correcte." \
  "$CLI" calcul --salaire $'a\nb' --annees 20
# (A file name cannot hold a line break on every system: whatever the reason
# given, the message is one line.)
"$CLI" lot "$TMP/a"$'\r\n'b >"$TMP/out" 2>"$TMP/err"
if [ $? -eq 2 ] && [ "$(wc -l <"$TMP/err")" -eq 1 ] && grep -q '^calcul-pension-cli : « .*a\\r\\nb » : ' "$TMP/err"; then
  reussites=$((reussites + 1))
else
  echo "ÉCHEC message-une-ligne-fichier : « $(cat "$TMP/err") »"; echecs=$((echecs + 1))
fi
verifier message-une-ligne-commande 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : calc\\nul (vouliez-vous dire « calcul » ?)
Pour l'aide : calcul-pension-cli --help" "$CLI" $'calc\nul'
# The help fits 80 columns; the version gives the licence.
for aide in "--help" "calcul --help" "lot --help" "modele --help" "help --help"; do
  # shellcheck disable=SC2086
  "$CLI" $aide >"$TMP/aide"
  if python3 -c "import sys
trop = [l for l in open(sys.argv[1], encoding='utf-8').read().splitlines() if len(l) > 80]
print(*trop, sep='\n')
sys.exit(bool(trop))" "$TMP/aide"; then
    reussites=$((reussites + 1))
  else
    echo "ÉCHEC aide-80-colonnes $aide"; echecs=$((echecs + 1))
  fi
done
verifier version-licence 0 - "" "$CLI" --version
contient version-copyright "^Copyright (C) 2026 T. Varnolec$" "$TMP/out"
contient version-gpl "^Licence GPLv3+ : GNU GPL version 3 ou ultérieure,$" "$TMP/out"

# Misuse.
verifier sans-commande 2 "$TMP/vide" "*" "$CLI"
verifier option-manquante 2 "$TMP/vide" "*" "$CLI" calcul --salaire 15000
verifier option-inconnue 2 "$TMP/vide" "calcul-pension-cli : option inconnue : --foo
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire 15000 --annees 20 --foo=3
verifier option-en-double 2 "$TMP/vide" "calcul-pension-cli : l'option --salaire est donnée plus d'une fois
Pour l'aide : calcul-pension-cli calcul --help" "$CLI" calcul --salaire 1 --annees 20 --salaire 2
verifier egal-vide-puis-mot 2 "$TMP/vide" "calcul-pension-cli : argument inattendu : abc
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire= abc --annees 20
verifier valeur-manquante 2 "$TMP/vide" "*" "$CLI" calcul --annees 20 --salaire
verifier aide 0 - "" "$CLI" --help
contient aide-francaise "Utilisation" "$TMP/out"
verifier aide-calcul 0 - "" "$CLI" calcul --help
contient aide-calcul-salaire "--salaire" "$TMP/out"
verifier version 0 - "" "$CLI" --version
contient version-nom "calcul-pension-cli 1.0.0" "$TMP/out"

# Batch mode on a file with extra columns, a semicolon separator, CRLF line
# ends, odd texts and malformed rows.
verifier lot-fichier 1 "$DONNEES/cas-pointvirgule.attendu.csv" \
  "calcul-pension-cli : 2 lignes illisibles (voir la colonne Erreur)
calcul-pension-cli : des montants SMB5A sont refusés pour leur virgule décimale ; essayez --decimale virgule" \
  "$CLI" lot "$DONNEES/cas-pointvirgule.csv"
verifier lot-entree-standard 1 "$DONNEES/cas-pointvirgule.attendu.csv" "*" \
  sh -c "\"$CLI\" lot - < \"$DONNEES/cas-pointvirgule.csv\""
verifier lot-entree-standard-implicite 1 "$DONNEES/cas-pointvirgule.attendu.csv" "*" \
  sh -c "\"$CLI\" lot < \"$DONNEES/cas-pointvirgule.csv\""
verifier lot-introuvable 2 "$TMP/vide" "calcul-pension-cli : « $TMP/absent.csv » : fichier introuvable" \
  "$CLI" lot "$TMP/absent.csv"
verifier lot-dossier 2 "$TMP/vide" "*" "$CLI" lot "$TMP"
# Batch detail: the quantities after the error column, empty where the row was
# not computed, the allowance empty where the children count was refused;
# the fields of a malformed row beyond its header follow them.
printf 'SMB5A,NBA,SF,AllFam,NbrEnf\n40000,32,1,1,2\nabc,32,1,0,0\n40000,32,1,1,x\n20000,20,0,1,8\n1,2,3,4,5,6\n' >"$TMP/detail.csv"
cat >"$TMP/detail.attendu" <<'FIN'
SMB5A,NBA,SF,AllFam,NbrEnf,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur,Assiette,Tranche,ImpotBrut,AbattementGeneral,AbattementRetraite,NetAvantComplements,AllocFam
40000,32,1,1,2,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,33024.40,,31360.00,30%,4408.00,1500.00,872.40,31824.40,1200.00
abc,32,1,0,0,,,,,,,,,,,SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.,,,,,,,
40000,32,1,1,x,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,,NbrEnf : 'x' n'est pas une valeur entière correcte.,31360.00,30%,4408.00,1500.00,872.40,31824.40,
20000,20,0,1,8,50%,50%,10000.00,0.00,0.00,0.00,3500.00,1500.00,15000.00,18900.00,,10000.00,0%,0.00,0.00,0.00,10000.00,3900.00
1,2,3,4,5,,,,,,,,,,,Ligne 6 : 6 champs au lieu de 5,,,,,,,,6
FIN
verifier lot-detail 1 "$TMP/detail.attendu" "*" "$CLI" lot --detail "$TMP/detail.csv"
# "lot" reading a terminal says so before it waits; from a file or a pipe it
# says nothing (the batch tests above check its messages).
if command -v script >/dev/null 2>&1 && [ "$sortie_fermee_visible" -eq 1 ] && [ -z "${LANCEUR_CLI:-}" ]; then
  printf 'SMB5A,NBA,SF,AllFam\n40000,32,1,0\n\004' |
    timeout 20 script -qec "$(printf '%q' "$CLI") lot" /dev/null >"$TMP/terminal" 2>&1
  contient lot-au-clavier "lecture des cas au clavier (en-tête, puis une ligne par cas ; Ctrl+D pour finir)" "$TMP/terminal"
  contient lot-au-clavier-resultat "^40000,32,1,0,80%,80%,32000.00" "$TMP/terminal"
fi
printf 'A,B\n1,2\n' >"$TMP/mauvais.csv"
verifier lot-en-tete-incomplet 2 "$TMP/vide" "*" "$CLI" lot "$TMP/mauvais.csv"
# The header's limit holds as it is read: an input without end, or a file of
# gigabytes without a line end (sparse: it takes no room), ends the batch at
# once. (The timeout only keeps a fault from hanging the tests.)
trop_long="calcul-pension-cli : ligne d'en-tête trop longue (plus de 1 Mio)"
truncate -s 5G "$TMP/sans-fin.csv"
verifier lot-en-tete-sans-fin-de-ligne 2 "$TMP/vide" "$trop_long" timeout 600 "$CLI" lot "$TMP/sans-fin.csv"
rm -f "$TMP/sans-fin.csv"
# (Through a pipe: Windows takes a character device such as /dev/zero for a
# console, and the batch then prints its keyboard hint.)
verifier lot-en-tete-zeros 2 "$TMP/vide" "$trop_long" \
  sh -c 'cat /dev/zero | "$0" lot' "$CLI"
verifier lot-en-tete-lignes-vides 2 "$TMP/vide" \
  "calcul-pension-cli : pas de ligne d'en-tête dans le premier Mio (que des lignes vides)" \
  sh -c 'yes "" | "$0" lot' "$CLI"
if [ -r /dev/zero ] && [ "$sous_wine" -eq 0 ]; then
  verifier lot-dev-zero 2 "$TMP/vide" "$trop_long" timeout 600 "$CLI" lot /dev/zero
fi
printf 'SMB5A,NBA,SF,AllFam\n15000,20,1,0\n' >"$TMP/bon.csv"
verifier lot-sans-erreur 0 - "" "$CLI" lot "$TMP/bon.csv"

# The results end their lines as the header does, byte for byte, from a file
# or from the standard input: LF, CR LF, or CR alone, as older spreadsheet
# and accounting exports write. No CR is added or taken away on the way in or
# out, as the text mode of Windows' streams would.
for fin in lf crlf cr; do
  case $fin in
    lf) nl=$'\n' ;;
    crlf) nl=$'\r\n' ;;
    cr) nl=$'\r' ;;
  esac
  printf "%s$nl" "SMB5A,NBA,SF,AllFam,NbrEnf" "40000,32,1,1,2" "15000,20,0,0,0" >"$TMP/$fin.csv"
  printf "%s$nl" "SMB5A,NBA,SF,AllFam,NbrEnf,TxReel,TxMax,SalP,RSS,RIRG,MajC,CompDif,Rev12,NetM,NetMAF,Erreur" \
    "40000,32,1,1,2,80%,80%,32000.00,640.00,2035.60,2500.00,0.00,0.00,31824.40,33024.40," \
    "15000,20,0,0,0,50%,50%,7500.00,0.00,0.00,0.00,6000.00,1500.00,15000.00,15000.00," >"$TMP/$fin.attendu"
  verifier "lot-fin-de-ligne-$fin" 0 "$TMP/$fin.attendu" "" "$CLI" lot "$TMP/$fin.csv"
  verifier "lot-fin-de-ligne-$fin-entree-standard" 0 "$TMP/$fin.attendu" "" \
    sh -c "\"\$0\" lot < \"\$1\"" "$CLI" "$TMP/$fin.csv"
done

# A word that starts with "/" is a file name, never an option (Windows'
# programs often take "/h" for an option): an absolute path is read, and
# "/h" is a file like any other.
case "$TMP" in
  /*) verifier lot-chemin-absolu 0 "$TMP/lf.attendu" "" "$CLI" lot "$TMP/lf.csv" ;;
  *) echo "ÉCHEC lot-chemin-absolu : $TMP n'est pas un chemin absolu"; echecs=$((echecs + 1)) ;;
esac
for mot in /h /help /version; do
  verifier "lot-barre-$mot" 2 "$TMP/vide" "calcul-pension-cli : « $mot » : fichier introuvable" \
    "$CLI" lot "$mot"
done
verifier barre-version 2 "$TMP/vide" "calcul-pension-cli : commande inconnue : /version (commandes : calcul, lot, bareme, cible, modele, help)
Pour l'aide : calcul-pension-cli --help" "$CLI" /version
verifier calcul-barre-salaire 2 "$TMP/vide" "calcul-pension-cli : argument inattendu : /salaire:40000
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --annees 32 /salaire:40000

# "--" ends the options: what follows is the file, even "-" or a name that
# starts with "-".
verifier lot-fin-des-options-entree-standard 0 - "" sh -c "\"\$0\" lot -- - < \"\$1\"" "$CLI" "$TMP/bon.csv"
cp "$TMP/bon.csv" "$TMP/-tiret.csv"
verifier lot-fin-des-options-fichier 0 - "" sh -c "cd \"\$1\" && \"\$0\" lot -- -tiret.csv" "$CLI" "$TMP"
contient lot-fin-des-options-resultat "^15000,20,1,0,50%,50%,7500.00," "$TMP/out"
verifier lot-fin-des-options-deux-fichiers 2 "$TMP/vide" "calcul-pension-cli : argument inattendu : -tiret.csv
Pour l'aide : calcul-pension-cli --help" "$CLI" lot "$TMP/bon.csv" -- -tiret.csv
verifier calcul-fin-des-options 2 "$TMP/vide" "calcul-pension-cli : argument inattendu : 12
Pour l'aide : calcul-pension-cli --help" "$CLI" calcul --salaire 1 --annees 20 -- 12

# A write that fails, on a full disk or a closed standard output, is never
# taken for success: status 2 and a message, whatever the size of the output.
for lignes in 0 2 300 20000; do
  { echo "SMB5A,NBA,SF,AllFam"; for ((i = 0; i < lignes; i++)); do echo "40000,32,1,0"; done; } >"$TMP/l$lignes.csv"
  if [ -w /dev/full ]; then
    verifier "lot-$lignes-lignes-disque-plein" 2 - "calcul-pension-cli : erreur d'écriture des résultats" \
      sh -c "\"\$0\" lot \"\$1\" >/dev/full" "$CLI" "$TMP/l$lignes.csv"
  fi
  if [ "$sortie_fermee_visible" -eq 1 ]; then
    verifier "lot-$lignes-lignes-sortie-fermee" 2 - "calcul-pension-cli : erreur d'écriture des résultats" \
      sh -c "\"\$0\" lot \"\$1\" >&-" "$CLI" "$TMP/l$lignes.csv"
  fi
done
for commande in "calcul --salaire 40000 --annees 32" "--help" "--version" "lot --help" "modele"; do
  if [ "$sortie_fermee_visible" -eq 1 ]; then
    verifier "sortie-fermee-$commande" 2 - "calcul-pension-cli : erreur d'écriture des résultats" \
      sh -c "\"\$0\" $commande >&-" "$CLI"
  fi
  if [ -w /dev/full ]; then
    verifier "disque-plein-$commande" 2 - "calcul-pension-cli : erreur d'écriture des résultats" \
      sh -c "\"\$0\" $commande >/dev/full" "$CLI"
  fi
done

# bareme: every row is lot's row for the same inputs (the batch's columns,
# byte for byte), followed by the marginal rate, and every point's results are
# those of calcul for its case; the rows stop at the last step within the end.
baremes=(
  "--salaire-de 20000 --salaire-a 22000 --pas 500 --annees 32"
  "--salaire-de 0 --salaire-a 40 --pas 7.5 --annees 15 --situation 0"
  "--salaire-de 18749.99 --salaire-a 18750.03 --pas 0.01 --annees 32"
  "--salaire-de 60000 --salaire-a 61000 --pas 250 --annees 40 --situation 2 --allocation 1 --enfants 6"
  "--salaire-de 20000,5 --salaire-a 20003 --pas 0,75 --annees 32 --decimale virgule"
  "--annees-de 5 --annees-a 40 --pas 7 --salaire 40000"
  "--annees-de 30 --annees-a 33 --salaire 15000,50 --decimale virgule --allocation 1 --enfants 2"
  "--salaire-de 1 --salaire-a 3 --pas 1 --annees abc"
  "--salaire-de 1 --salaire-a 3 --pas 1 --annees 32 --allocation 1 --enfants x"
)
lignes_attendues=(6 7 6 6 5 7 5 4 4)
for i in "${!baremes[@]}"; do
  b="${baremes[$i]}"
  # shellcheck disable=SC2086
  "$CLI" bareme $b >"$TMP/bareme" 2>"$TMP/bareme.err"
  rc=$?
  case "$b" in *abc* | *" x"*) attendu=1 ;; *) attendu=0 ;; esac
  [ "$rc" -eq "$attendu" ] && [ "$(wc -l <"$TMP/bareme")" -eq "${lignes_attendues[$i]}" ] &&
    reussites=$((reussites + 1)) ||
    { echo "ÉCHEC bareme « $b » : statut $rc, $(wc -l <"$TMP/bareme") lignes"; echecs=$((echecs + 1)); }
  decimale=(); sep=,
  case "$b" in *virgule*) decimale=(--decimale virgule); sep=';' ;; esac
  tr -d '\r' <"$TMP/bareme" | cut -d "$sep" -f 1-5 | sed 's/$/\r/' >"$TMP/bareme-cas.csv"
  sed "s/$sep[^$sep]*\r\$/\r/" "$TMP/bareme" >"$TMP/bareme-lot"
  verifier "bareme-comme-lot « $b »" 0 "$TMP/bareme-lot" "*" "$CLI" lot "${decimale[@]}" "$TMP/bareme-cas.csv"
  head -n 1 "$TMP/bareme" | grep -q "${sep}Erreur${sep}TauxMarginal"$'\r'"\$" &&
    reussites=$((reussites + 1)) || { echo "ÉCHEC bareme-en-tete « $b »"; echecs=$((echecs + 1)); }
  while IFS="$sep" read -r -a champs; do
    "$CLI" calcul --salaire "${champs[0]}" --annees "${champs[1]}" --situation "${champs[2]}" \
      --allocation "${champs[3]}" --enfants "${champs[4]}" "${decimale[@]}" 2>/dev/null |
      sed 's/.*: //' >"$TMP/calcul-point"
    printf '%s\n' "${champs[@]:5:10}" | sed '/^$/d' >"$TMP/bareme-point"
    cmp -s "$TMP/calcul-point" "$TMP/bareme-point" && reussites=$((reussites + 1)) ||
      { echo "ÉCHEC bareme-comme-calcul « $b » ${champs[*]:0:5}"; echecs=$((echecs + 1)); }
  done < <(tail -n +2 "$TMP/bareme" | tr -d '\r')
done
# The marginal rate: the change of the net shown over the change of the
# average gross, rounded to two decimals of percent (a cent of net over a
# cent of gross is 100 %; the fall at the social-security threshold loses
# 299.99); none on the first point, nor in a sweep of years.
"$CLI" bareme --salaire-de 18749.99 --salaire-a 18750.03 --pas 0.01 --annees 32 |
  tr -d '\r' | awk -F, '{print $NF}' >"$TMP/taux"
printf 'TauxMarginal\n\n100%%\n-2999900%%\n100%%\n0%%\n' | cmp -s - "$TMP/taux" && reussites=$((reussites + 1)) ||
  { echo "ÉCHEC bareme-taux : $(tr '\n' ' ' <"$TMP/taux")"; echecs=$((echecs + 1)); }
"$CLI" bareme --annees-de 5 --annees-a 7 --salaire 40000 | tr -d '\r' | awk -F, 'NR > 1 && $NF != ""' >"$TMP/taux"
verifier bareme-annees-sans-taux 0 "$TMP/vide" "" cat "$TMP/taux"
verifier bareme-refus-message 1 - "calcul-pension-cli : --annees : 'abc' n'est pas une valeur entière correcte." \
  "$CLI" bareme --salaire-de 1 --salaire-a 3 --pas 1 --annees abc
# The JSON sweep: calcul's object for each point, with its marginal rate.
"$CLI" bareme --salaire-de 20000 --salaire-a 21000 --pas 500 --annees 32 --format json >"$TMP/bareme.json"
if python3 - "$CLI" "$TMP/bareme.json" <<'FIN'
import json, subprocess, sys
points = json.load(open(sys.argv[2], encoding="utf-8"))
assert [p["entrees"]["salaire"] for p in points] == ["20000.00", "20500.00", "21000.00"], points
assert [p["taux_marginal"] for p in points] == [None, "78.4%", "78.4%"]
for p in points:
    seul = json.loads(subprocess.run([sys.argv[1], "calcul", "--salaire", p["entrees"]["salaire"],
                                      "--annees", "32", "--format", "json"],
                                     capture_output=True, check=True).stdout)
    del p["taux_marginal"]
    assert p == seul, (p, seul)
FIN
then reussites=$((reussites + 1)); else echo "ÉCHEC bareme-json"; echecs=$((echecs + 1)); fi
# Refusals of the sweep: misuses of the command, with its help.
for cas in \
  "--salaire-de 0 --salaire-a 10 --pas 0.001 --annees 32|--pas : '0.001' n'est pas un montant au centime près" \
  "--salaire-de 0 --salaire-a 1000000 --pas 0.01 --annees 32|Le balayage compterait 100000001 points ; il en compte au plus 100000." \
  "--salaire-de 0 --salaire-a 10 --pas 1 --annees 32 --annees-de 5|un barème fait varier le mensuel moyen (--salaire-de, --salaire-a) ou le nombre d'années (--annees-de, --annees-a), pas les deux" \
  "--annees 32|indiquez --salaire-de et --salaire-a (avec --annees), ou --annees-de et --annees-a (avec --salaire)" \
  "--salaire-de 0 --salaire-a 10 --pas 1 --annees -3|--annees : la valeur '-3' ne peut pas être négative"; do
  # shellcheck disable=SC2086
  verifier "bareme-refuse ${cas%%|*}" 2 "$TMP/vide" "calcul-pension-cli : ${cas#*|}
Pour l'aide : calcul-pension-cli bareme --help" "$CLI" bareme ${cas%%|*}
done
# The thresholds list: at each fall, the net a cent below and at the amount
# are calcul's; the JSON list says the same as the CSV one.
"$CLI" bareme --salaire-de 0 --salaire-a 100000 --annees 32 --seuils >"$TMP/seuils"
head -n 1 "$TMP/seuils" | cmp -s - <(printf 'Element,Debut,Fin,Genre,Libelle,NetDebut,NetFin,Baisse\r\n') &&
  reussites=$((reussites + 1)) || { echo "ÉCHEC seuils-en-tete"; echecs=$((echecs + 1)); }
contient seuils-securite-sociale $'^Seuil,18750.01,,Sécurité sociale,Retenue sécurité sociale de 2 % : le salaire principal dépasse 15000.00.,,,\r$' "$TMP/seuils"
contient seuils-zone-plancher $'^Zone,0.00,12500.00,Net constant,,15000.00,15000.00,\r$' "$TMP/seuils"
[ "$(grep -c '^Chute,' "$TMP/seuils")" -gt 2 ] && reussites=$((reussites + 1)) ||
  { echo "ÉCHEC seuils-chutes"; echecs=$((echecs + 1)); }
net_de() { "$CLI" calcul --salaire "$1" --annees 32 | sed -n 's/^Mensuel Retraite Net: //p'; }
while IFS=, read -r _ montant _ _ _ avant apres baisse; do
  dessous=$(awk -v m="$montant" 'BEGIN { printf "%.2f", m - 0.01 }')
  baisse_calculee=$(awk -v a="$avant" -v b="$apres" 'BEGIN { printf "%.2f", a - b }')
  [ "$(net_de "$dessous")" = "$avant" ] && [ "$(net_de "$montant")" = "$apres" ] &&
    [ "$baisse_calculee" = "$baisse" ] && reussites=$((reussites + 1)) ||
    { echo "ÉCHEC seuils-chute $montant"; echecs=$((echecs + 1)); }
done < <(grep '^Chute,' "$TMP/seuils" | tr -d '\r')
# Within the bounds only.
"$CLI" bareme --salaire-de 20000 --salaire-a 30000 --annees 32 --seuils | tr -d '\r' |
  awk -F, 'NR > 1 && $1 != "Zone" && ($2 < 20000 || $2 > 30000)' >"$TMP/hors"
verifier seuils-dans-les-bornes 0 "$TMP/vide" "" cat "$TMP/hors"
"$CLI" bareme --salaire-de 0 --salaire-a 100000 --annees 32 --seuils --format json >"$TMP/seuils.json"
if python3 - "$TMP/seuils" "$TMP/seuils.json" <<'FIN'
import csv, json, sys
lignes = list(csv.DictReader(open(sys.argv[1], encoding="utf-8", newline="")))
j = json.load(open(sys.argv[2], encoding="utf-8"))
assert [[s["montant"], s["genre"], s["libelle"]] for s in j["seuils"]] == \
    [[l["Debut"], l["Genre"], l["Libelle"]] for l in lignes if l["Element"] == "Seuil"]
assert [[z["debut"], z["fin"], z["genre"], z["net_debut"], z["net_fin"]] for z in j["zones"]] == \
    [[l["Debut"], l["Fin"], l["Genre"], l["NetDebut"], l["NetFin"]] for l in lignes if l["Element"] == "Zone"]
assert [[c["montant"], c["net_avant"], c["net_apres"], c["baisse"]] for c in j["chutes"]] == \
    [[l["Debut"], l["NetDebut"], l["NetFin"], l["Baisse"]] for l in lignes if l["Element"] == "Chute"]
assert j["seuils"] and j["chutes"]
FIN
then reussites=$((reussites + 1)); else echo "ÉCHEC seuils-json"; echecs=$((echecs + 1)); fi

# cible: the amount found reaches the target, and the amount a cent below,
# run through calcul, does not; the ten lines after it are calcul's for it.
cibles=(
  "--net 30000 --annees 32"
  "--net 15000 --annees 32"
  "--net 17300 --annees 32"
  "--net 20000 --annees 10 --situation 0"
  "--net 35000,5 --annees 40 --situation 2 --allocation 1 --enfants 3 --sur NetMAF --decimale virgule"
)
for c in "${cibles[@]}"; do
  # shellcheck disable=SC2206
  mots=($c)
  fixes=(); vise=""; champ="Mensuel Retraite Net"
  for ((k = 0; k < ${#mots[@]}; k += 2)); do
    case "${mots[$k]}" in
      --net) vise="${mots[$((k + 1))]}" ;;
      --sur) champ="Mensuel Retraite Net + Alloc. Fam." ;;
      *) fixes+=("${mots[$k]}" "${mots[$((k + 1))]}") ;;
    esac
  done
  "$CLI" cible "${mots[@]}" >"$TMP/cible" 2>"$TMP/cible.err"
  rc=$?
  montant=$(head -n 1 "$TMP/cible" | sed 's/.*: //')
  "$CLI" calcul --salaire "$montant" "${fixes[@]}" >"$TMP/cible-calcul"
  { head -n 1 "$TMP/cible"; cat "$TMP/cible-calcul"; } | cmp -s - "$TMP/cible" && [ "$rc" -eq 0 ] &&
    reussites=$((reussites + 1)) || { echo "ÉCHEC cible-comme-calcul « $c »"; echecs=$((echecs + 1)); }
  atteint() { # montant: whether the net of that average gross reaches the target
    local net
    net=$("$CLI" calcul --salaire "$1" "${fixes[@]}" | grep -F "$champ:" | tail -n 1 | sed 's/.*: //')
    awk -v n="${net/,/.}" -v v="${vise/,/.}" 'BEGIN { exit !(n + 0 >= v + 0) }'
  }
  dessous=$(awk -v m="${montant/,/.}" 'BEGIN { printf "%.2f", m - 0.01 }')
  case "$c" in *virgule*) dessous="${dessous/./,}" ;; esac
  if atteint "$montant" && { [ "$montant" = 0.00 ] || ! atteint "$dessous"; }; then
    reussites=$((reussites + 1))
  else
    echo "ÉCHEC cible « $c » : $montant (dessous $dessous)"; echecs=$((echecs + 1))
  fi
  # The JSON answer: calcul's object for the amount, under entrees.salaire,
  # with the target and the sentence.
  if python3 - "$CLI" "$montant" "${mots[@]}" <<'FIN'
import json, subprocess, sys
cli, montant, mots = sys.argv[1], sys.argv[2], sys.argv[3:]
r = json.loads(subprocess.run([cli, "cible", *mots, "--format", "json"], capture_output=True,
                              check=True).stdout)
fixes = [m for i, m in enumerate(mots) if mots[i - (i % 2)] not in ("--net", "--sur")]
seul = json.loads(subprocess.run([cli, "calcul", "--salaire", montant, *fixes, "--format", "json"],
                                 capture_output=True, check=True).stdout)
assert r["entrees"]["salaire"] == montant
assert {k: v for k, v in r.items() if k not in ("net", "sur", "phrase")} == seul, (r, seul)
assert r["sur"] == ("NetMAF" if "NetMAF" in mots else "NetM")
assert " est " + montant + " " in r["phrase"], r["phrase"]
FIN
  then reussites=$((reussites + 1)); else echo "ÉCHEC cible-json « $c »"; echecs=$((echecs + 1)); fi
done
verifier cible-inatteignable 1 "$TMP/vide" "calcul-pension-cli : Net visé de 900000000.00 inatteignable : le Mensuel Retraite Net le plus haut est 509615000.00, pour un mensuel moyen de 1000000000.00." \
  "$CLI" cible --net 900000000 --annees 32
verifier cible-inatteignable-json 1 "$TMP/vide" "*" "$CLI" cible --net 900000000 --annees 32 --format json
verifier cible-net-refuse 1 "$TMP/vide" "*" "$CLI" cible --net abc --annees 32
contient cible-net-refuse-option "^calcul-pension-cli : --net : 'abc'" "$TMP/err"
verifier cible-negatif 2 "$TMP/vide" "calcul-pension-cli : --annees : la valeur '-3' ne peut pas être négative
Pour l'aide : calcul-pension-cli cible --help" "$CLI" cible --net 1000 --annees -3

# The reader goes away before the end (the results go into "head"): the
# calculator ends quietly, with the status of a program that SIGPIPE stops
# (141), whether the signal stops it, as on Linux, or not, on Windows, which
# has none, or when the caller ignores it. What was read is the start of the
# results.
"$CLI" lot "$TMP/l20000.csv" >"$TMP/l20000.resultats"
head -c 1000 "$TMP/l20000.resultats" >"$TMP/debut"
for ignorer in "" "trap '' PIPE;"; do
  verifier "lot-lecteur-parti${ignorer:+-signal-ignore}" 141 "$TMP/debut" "" \
    "$BASH" -c "$ignorer"' "$0" lot "$1" | head -c 1000; exit "${PIPESTATUS[0]}"' \
    "$CLI" "$TMP/l20000.csv"
done

# A refused text writes nothing: its status stays that of the refusal.
verifier calcul-refuse-sortie-fermee 1 - "calcul-pension-cli : --salaire : 'abc' n'est pas une valeur en virgule flottante correcte." \
  sh -c "\"\$0\" calcul --salaire abc --annees 32 >&-" "$CLI"

echo "$reussites passed, $echecs failed"
[ "$echecs" -eq 0 ]
