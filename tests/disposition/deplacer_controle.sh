#!/usr/bin/env bash
# The window's layout stands once, in the desktop window's stored layout:
# a control moved there moves in the window and on the page, with no other
# edit. In a scratch copy of the sources, the average gross's edit is moved
# and a caption reworded in ui/RetUnit.ui alone; the copy is built, and then
#   - the desktop window's test finds every control at the layout's place,
#     the edit at its new one and the caption with its new text;
#   - the page's window, written from the layout, has the edit at its new
#     place and the new caption;
#   - the command-line calculator prints the new caption.
#   bash deplacer_controle.sh SOURCES [DOSSIER_TRAVAIL]
set -euo pipefail
sources=$(cd "$1" && pwd)
travail=${2:-$(mktemp -d)}
mkdir -p "$travail"
copie=$travail/sources
construction=$travail/construction
rm -rf "$copie"
mkdir -p "$copie"
# The sources, without any build nor installed test packages.
tar -C "$sources" --exclude=./build --exclude=./.git --exclude=node_modules -cf - . |
  tar -C "$copie" -xf -

# SMB5A from (291, 22) to (311, 29); "Retenue I.R.G:" becomes "Impôt I.R.G:".
python3 - "$copie/ui/RetUnit.ui" <<'FIN'
import re, sys
chemin = sys.argv[1]
ui = open(chemin, encoding="utf-8").read()
ui, n = re.subn(r'(name="SMB5A">\s*<property name="geometry"><rect>)<x>291</x><y>22</y>',
                r'\1<x>311</x><y>29</y>', ui)
assert n == 1, "SMB5A introuvable"
ui, n = re.subn(r'<string>Retenue I\.R\.G:</string>', '<string>Impôt I.R.G:</string>', ui)
assert n == 1, "Retenue I.R.G introuvable"
open(chemin, "w", encoding="utf-8").write(ui)
FIN

cmake -S "$copie" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCALCUL_PENSION_BENCH=OFF -DCALCUL_PENSION_MANUELS=OFF >/dev/null
cmake --build "$construction" -j 2 \
  --target calcul-pension-tests-fenetre calcul-pension-page calcul-pension-cli >/dev/null

echecs=0
echec() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }

# The window: every control at the layout's place, captions on their fields.
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$construction/tests/calcul-pension-tests-fenetre" \
  controlesASaPlace libellesAlignesSurLeurChamp >"$travail/fenetre.log" 2>&1 ||
  { cat "$travail/fenetre.log"; echec "la fenêtre n'est pas à la disposition"; }
grep -q '{"SMB5A", Genre::Edition, "GroupBox1", {311, 29, 102, 24}' \
  "$construction/presentation/genere/DispositionGeneree.h" || echec "disposition : SMB5A pas en 311, 29"

# The page.
mkdir -p "$travail/site"
"$construction/web/calcul-pension-page" "$copie/web/index.html" "$travail/site" "$travail/disposition.json"
grep -q '^ *#SMB5A { left: 311px; top: 29px; width: 102px; height: 24px;' "$travail/site/fenetre.css" ||
  echec "page : SMB5A pas en 311, 29"
grep -q '<span class="libelle" id="Label3">Impôt I.R.G:</span>' "$travail/site/index.html" ||
  echec "page : libellé de RIRG inchangé"
grep -q '"nom": "SMB5A", .*"place": \[311, 43, 102, 24\]' "$travail/disposition.json" ||
  echec "données de la page : SMB5A pas en 311, 43 dans la fenêtre"

# The command line.
"$construction/cli/calcul-pension-cli" calcul --salaire 40000 --annees 32 |
  grep -q '^Impôt I.R.G: 2035.60$' || echec "calculateur en ligne de commande : libellé inchangé"

if [ "$echecs" -eq 0 ]; then
  echo "contrôle déplacé et libellé changé dans ui/RetUnit.ui seul : fenêtre, page et ligne de commande suivent"
fi
[ "$echecs" -eq 0 ]
