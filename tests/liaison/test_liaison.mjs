// The web page's interface to the engine, as the page calls it: texts and
// positions cross between JavaScript's UTF-16 strings and the engine, and
// every answer has the shape the page reads.
//   node --test tests/liaison/test_liaison.mjs   (CALCUL_PENSION_SITE: the built site)
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const site = process.env.CALCUL_PENSION_SITE ?? "build/web/site";
const { default: CalculPension } = await import(pathToFileURL(join(site, "calcul-pension.js")));
// The module is built for browsers, which fetch the .wasm beside it.
const moteur = await CalculPension({ wasmBinary: readFileSync(join(site, "calcul-pension.wasm")) });

const CHAMPS = ["TxReel", "TxMax", "SalP", "RSS", "RIRG", "MajC", "Rev12", "CompDif", "NetM", "NetMAF"];

test("titres, listes et textes fixes", () => {
  assert.equal(moteur.titreApplication(), "Calcul de Pension Retraite");
  assert.equal(moteur.titreFenetre(), "Calcul Pension de Retraite (Mr T. VARNOLEC) ");
  assert.deepEqual(moteur.listeAnnees(), Array.from({ length: 36 }, (_, i) => String(i + 5)));
  assert.deepEqual(moteur.listeEnfants(), Array.from({ length: 16 }, (_, i) => String(i)));
  assert.deepEqual(moteur.nomsChamps(), CHAMPS);
  assert.deepEqual(moteur.textesEffaces(), ["0.00%", "0.00%", ...Array(8).fill("0.00")]);
  assert.equal(moteur.libellesChamps()[4], "Retenue I.R.G:");
  const defil = moteur.texteDefil();
  assert.ok(defil.startsWith("\u00a7          Mr:  T.  VARNOLEC   email: "), defil);
  assert.ok(defil.endsWith("   ORBALINE          \u00a7"), defil);
});

test("calcul : textes écrits, message et erreurs", () => {
  const cas = [
    // salary, years, chosen, SF, AllFam, children → message, texts written, error
    [["40000", "32", true, 1, 1, "2"], "",
      ["80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40", "33024.40"], ""],
    [["40000", "32", true, 1, 1, "abc"], "",
      ["80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40"],
      "'abc' n'est pas une valeur entière correcte."],
    [["40000", "32", true, 1, 0, "abc"], "",
      ["80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40", "31824.40"], ""],
    [["0", "Années", false, 1, 0, "0"], "Choisir Nombre Années...", [], ""],
    [["", "Années", false, 1, 0, "0"], "", [], "'' n'est pas une valeur en virgule flottante correcte."],
    [["1.2.3", "20", true, 0, 0, "0"], "", [], "'1.2.3' n'est pas une valeur en virgule flottante correcte."],
    [["1" + "0".repeat(400), "20", true, 0, 0, "0"], "", [], "Débordement en virgule flottante."],
  ];
  for (const [entrees, message, textes, erreur] of cas) {
    const { explications, ...r } = moteur.calculer(...entrees);
    assert.deepEqual(r, { message, textes, erreur }, JSON.stringify(entrees));
    // An explanation for each field written.
    assert.equal(explications.length, textes.length, JSON.stringify(entrees));
    assert.ok(explications.every((e) => e.length > 0), JSON.stringify(entrees));
  }
  // Texts beyond Latin-1 reach the readers whole and come back in the error.
  assert.equal(moteur.calculer("1€", "20", true, 0, 0, "0").erreur,
    "'1€' n'est pas une valeur en virgule flottante correcte.");
});

test("complétion : positions en unités UTF-16", () => {
  const annees = moteur.listeAnnees();
  assert.deepEqual(moteur.completer(annees, "Années", 0, 6, "2"), { texte: "20", selDebut: 1, selFin: 2, index: 15 });
  assert.deepEqual(moteur.completer(annees, "20", 1, 2, "5"), { texte: "25", selDebut: 2, selFin: 2, index: 20 });
  assert.deepEqual(moteur.completer(annees, "40", 1, 2, "5"), { texte: "45", selDebut: 2, selFin: 2, index: -1 });
  // "é" is one unit, "😀" two: the caret lands after them as the page counts.
  assert.deepEqual(moteur.completer(annees, "é", 1, 1, "😀"), { texte: "é😀", selDebut: 3, selFin: 3, index: -1 });
  assert.deepEqual(moteur.completer(annees, "😀1", 2, 2, "x"), { texte: "😀x1", selDebut: 3, selFin: 3, index: -1 });
  assert.deepEqual(moteur.completer(["Été", "Non"], "", 0, 0, "é"), { texte: "Été", selDebut: 1, selFin: 3, index: 0 });
});

test("filtre, sortie, allocation et bandeau", () => {
  for (const c of ["0", "5", "9", ".", "\b"]) assert.equal(moteur.caractereAccepte(c), true, c);
  for (const c of ["a", "-", ",", " ", "٣", "\u0016", "", "12"]) assert.equal(moteur.caractereAccepte(c), false, c);
  assert.equal(moteur.texteAccepte("12.50"), true);
  assert.equal(moteur.texteAccepte("12,50"), false);
  assert.deepEqual(moteur.regleSortie("12.5"), { texte: "12.50", erreur: "" });
  assert.deepEqual(moteur.regleSortie("0.5"), { texte: ".50", erreur: "" });
  assert.deepEqual(moteur.regleSortie("1.2.3"),
    { texte: "1.2.3", erreur: "'1.2.3' n'est pas une valeur en virgule flottante correcte." });
  assert.deepEqual(moteur.regleAllocation(0), { change: true, actif: false, remettre: true, texte: "0" });
  assert.deepEqual(moteur.regleAllocation(1), { change: true, actif: true, remettre: false, texte: "" });
  assert.equal(moteur.tourBandeau(""), "");
  assert.equal(moteur.tourBandeau("§ab"), "ab§");
  let legende = moteur.texteDefil();
  for (let i = 0; i < legende.length; i++) legende = moteur.tourBandeau(legende);
  assert.equal(legende, moteur.texteDefil());
});

test("quitter un contrôle : quand la règle de sortie joue, et ce qu'elle laisse", () => {
  const rien = { regle: false, accepte: false, texte: "12.5", toutSelectionner: false, erreur: "", avalerAppui: false };
  // Leaving a control the rule does not watch does nothing to the average gross.
  for (const quitte of ["NBA", "NbrEnf", "Calculer", ""]) {
    assert.deepEqual(moteur.quitterControle(quitte, "12.5", 0, 4, true), rien, quitte);
  }
  // The average gross or a result field: reformatted, selected whole again
  // when it was selected whole (positions in UTF-16 units).
  assert.deepEqual(moteur.quitterControle("SMB5A", "12.5", 0, 4, false),
    { regle: true, accepte: true, texte: "12.50", toutSelectionner: true, erreur: "", avalerAppui: false });
  assert.deepEqual(moteur.quitterControle("NetMAF", "12.5", 0, 2, true),
    { regle: true, accepte: true, texte: "12.50", toutSelectionner: false, erreur: "", avalerAppui: false });
  // A refused text stays; the press that moved the focus goes with the box.
  assert.deepEqual(moteur.quitterControle("RSS", "", 0, 0, true),
    { regle: true, accepte: false, texte: "", toutSelectionner: false,
      erreur: "'' n'est pas une valeur en virgule flottante correcte.", avalerAppui: true });
  assert.equal(moteur.quitterControle("SMB5A", "é", 0, 1, false).avalerAppui, false);
  assert.equal(moteur.periodeBandeau(), 200);
});

// Texts of any characters cross the boundary whole: a lone surrogate is
// U+FFFD where the engine reads the text (one for each unit, never paired
// with its neighbour), NUL and U+FEFF stay, positions stay inside the text.
const HOSTILES = [
  ["haut seul", "\ud800", "\ufffd"],
  ["bas avant une lettre", "\udc00é", "\ufffdé"],
  ["deux hauts puis un bas", "\ud800\ud800\udc00", "\ufffd\u{10000}"],
  ["bas puis haut", "\udc00\ud800", "\ufffd\ufffd"],
  ["nul", "<script>x<script>-\r\u0000<script>", "<script>x<script>-\r\u0000<script>"],
  ["marques d'ordre", "\ufeff\ufeffa\ufeff", "\ufeff\ufeffa\ufeff"],
  ["paires", "😀𝄞", "😀𝄞"],
];

test("textes hostiles : cités entiers dans les messages", () => {
  for (const [nom, texte, lu] of HOSTILES) {
    assert.equal(moteur.calculer(texte, "20", true, 0, 0, "0").erreur,
      `'${lu}' n'est pas une valeur en virgule flottante correcte.`, nom);
    assert.equal(moteur.calculer("1", texte, true, 0, 0, "0").erreur, `'${lu}' n'est pas une valeur entière correcte.`, nom);
    assert.equal(moteur.calculer("1", "20", true, 0, 1, texte).erreur, `'${lu}' n'est pas une valeur entière correcte.`, nom);
    const sortie = moteur.regleSortie(texte);
    assert.deepEqual(sortie, { texte, erreur: `'${lu}' n'est pas une valeur en virgule flottante correcte.` }, nom);
    const quitter = moteur.quitterControle("SMB5A", texte, 0, texte.length, true);
    assert.equal(quitter.texte, texte, nom);
    assert.equal(quitter.erreur, sortie.erreur, nom);
    assert.equal(moteur.texteAccepte(texte), false, nom);
  }
});

test("textes hostiles : gardés par le bandeau et la complétion", () => {
  for (const [nom, texte] of HOSTILES) {
    // The banner turns units: a whole turn gives the text back as it was.
    let legende = texte;
    for (let i = 0; i < texte.length; i++) {
      legende = moteur.tourBandeau(legende);
      assert.equal(legende.length, texte.length, nom);
    }
    assert.equal(legende, texte, nom);
    // A character typed after the text, and inside its highlight: the
    // result holds the text, and the selection stays inside it.
    for (const [debut, fin] of [[texte.length, texte.length], [0, texte.length], [1, 1]]) {
      const r = moteur.completer(moteur.listeAnnees(), texte, debut, fin, "x");
      assert.ok(r.selDebut <= r.selFin && r.selFin <= r.texte.length, `${nom} ${JSON.stringify(r)}`);
      assert.equal(r.texte, texte.slice(0, debut) + "x" + texte.slice(fin), nom);
    }
  }
  // A lone surrogate typed is one unit: never accepted by the key filter.
  assert.equal(moteur.caractereAccepte("\ud800"), false);
});

test("textes hostiles : cités entiers par le détail, les courbes, le net visé et les liens", () => {
  for (const [nom, texte, lu] of HOSTILES) {
    const flottant = `'${lu}' n'est pas une valeur en virgule flottante correcte.`;
    const entier = `'${lu}' n'est pas une valeur entière correcte.`;
    assert.equal(moteur.detail(texte, "32", true, 1, 1, "2"), null, nom);
    assert.equal(moteur.etSi(texte, "32", true, 1, 1, "2").erreur, flottant, nom);
    assert.equal(moteur.etSi("40000", texte, true, 1, 1, "2").erreur, entier, nom);
    assert.deepEqual(moteur.netVise("40000", "32", true, 1, 1, "2", 0, texte),
      { erreur: flottant, phrase: "", courbe: null }, nom);
    // A link written from the text, and the text itself in an address, give
    // the text as the engine reads it.
    assert.equal(moteur.appliquerLien("#" + moteur.ecrireLien(texte, "32", 1, 1, "2")).erreur, flottant, nom);
    assert.equal(moteur.appliquerLien("#salaire=" + texte).erreur, flottant, nom);
  }
});

test("textes trop longs : coupés à ce qu'un champ contient, mémoire bornée", () => {
  const limite = moteur.longueurMaximaleTexte();
  assert.equal(limite, 32767);
  const avant = moteur.HEAP8.buffer.byteLength;
  const long = "9".repeat(8_000_000);
  const r = moteur.calculer("x" + long, "20", true, 0, 0, "0");
  assert.equal(r.erreur, `'x${"9".repeat(limite - 1)}' n'est pas une valeur en virgule flottante correcte.`);
  assert.equal(moteur.tourBandeau(long).length, limite);
  // A refused text stays as the page holds it.
  const sortie = moteur.quitterControle("SMB5A", long, 0, 0, false);
  assert.equal(sortie.erreur, `'${"9".repeat(limite)}' n'est pas une valeur en virgule flottante correcte.`);
  assert.equal(sortie.texte, long);
  assert.equal(moteur.HEAP8.buffer.byteLength, avant, "le module n'a pas grandi");
  // Values that are no texts are read as JavaScript writes them.
  assert.equal(moteur.calculer(42, "20", true, 0, 0, "0").textes[2], "21.00");
});

test("explications et détail : les textes et la cascade du modèle", () => {
  const cas = ["40000", "32", true, 1, 1, "2"];
  const { explications } = moteur.calculer(...cas);
  assert.equal(explications[0], "Taux Années de Travail : 32 années de travail à 2.5 % par année donnent 80%.");
  assert.equal(explications[9].split("\n").length, 2); // the allowance, then the last field
  const d = moteur.detail(...cas);
  assert.equal(d.explication, d.etapes.map((e) => `${e.nom} : ${e.phrase}\n`).join(""));
  assert.ok(explications.every((e) => e.split("\n").every((l) => d.explication.includes(`${l}\n`))));
  assert.deepEqual(d.donnees.map((l) => l.valeur), ["40000", "32", "Marié avec Conjoint à Charge (Conjoint non salarié)",
    "Oui", "2"]);
  assert.equal(d.resultats.length, 10);
  assert.deepEqual(d.barres.map((b) => b.genre), ["total", "baisse", "baisse", "hausse", "hausse", "hausse", "total",
    "hausse", "total"]);
  assert.deepEqual(d.barres.map((b) => b.etiquette), ["32000.00", "\u2212640.00", "\u22122035.60", "+2500.00", "0.00",
    "0.00", "31824.40", "+1200.00", "33024.40"]);
  // Each step starts where the one before ended.
  for (let i = 1; i < 6; i++) assert.equal(d.barres[i].debut, d.barres[i - 1].fin);
  assert.deepEqual(d.etendue, { bas: 0, haut: 33024.4 });
  assert.deepEqual(d.legende.map((l) => [l.genre, l.couleur]), [["total", "#2c5d9e"], ["baisse", "#c0392b"],
    ["hausse", "#2e8b3e"]]);
  assert.deepEqual(d.couleurs, { fond: "#ffffff", texte: "#000000", axe: "#888888", liaison: "#777777" });
  assert.ok(d.texte.endsWith(`\nExplication\n${d.explication}`));
  assert.ok(d.html.startsWith("<table>"));
  // Nothing to detail without a calculation.
  assert.equal(moteur.detail("x", "32", true, 1, 1, "2"), null);
  assert.equal(moteur.detail("1", "Années", false, 1, 1, "2"), null);
  assert.equal(moteur.dateEnFrancais(2027, 1, 1), "1er janvier 2027");
});

test("et si : les courbes, leurs marques et le net visé du modèle", () => {
  const cas = ["40000.00", "32", true, 1, 1, "2"];
  const v = moteur.etSi(...cas);
  assert.equal(v.titre, "Et si…");
  assert.equal(v.erreur, "");
  assert.deepEqual(v.choix, { nom: "Courbe", salaire: "Selon le mensuel moyen", annees: "Selon les années de travail" });
  assert.deepEqual(v.netVise, { libelle: "Net visé", nomChoix: "Net à atteindre", commande: "Chercher",
    nets: ["Mensuel Retraite Net", "Mensuel Retraite Net + Alloc. Fam."] });
  assert.equal(v.intertitreSeuils, "Seuils et zones");
  assert.deepEqual(v.couleurs, { fond: "#ffffff", texte: "#000000", axe: "#666666", netM: "#2c5d9e", netMAF: "#b35900",
    courant: "#7b2d8e", cible: "#c0392b", seuil: "#808080", zonePlate: "#e3ebf6", zoneDescendante: "#f8e1de" });
  const s = v.courbes.salaire;
  assert.equal(s.variable, "salaire");
  assert.deepEqual(s.axeX.graduations, [0, 0.25, 0.5, 0.75, 1].map((position, i) =>
    ({ position, texte: String(20000 * i) })));
  assert.deepEqual(s.series.map((x) => [x.nom, x.dessinee, x.element]), [["Mensuel Retraite Net", true, "netM"],
    ["Mensuel Retraite Net + Alloc. Fam.", true, "netMAF"]]);
  // Each point as the Calculate command gives its case, in increasing order.
  for (let i = 0; i < s.points.length; i++) {
    const p = s.points[i];
    const r = moteur.calculer(p.entree, "32", true, 1, 1, "2");
    assert.deepEqual(p.textes, r.textes.slice(8), p.entree);
    if (i > 0) assert.ok(p.x > s.points[i - 1].x);
    assert.equal(p.taux[0] === "", i === 0);
  }
  const courant = s.points[s.courant];
  assert.deepEqual({ ...courant, bulle: undefined }, { entree: "40000.00", x: 0.5, y: [(3182440 - 0) / 6000000,
    3302440 / 6000000], textes: ["31824.40", "33024.40"], taux: ["61.94%", "61.94%"], seuil: false, courant: true,
  cible: false, bulle: undefined });
  assert.equal(s.cible, null);
  assert.deepEqual(s.zones.map((z) => [z.element, z.texte]), [["zonePlate", "Net constant de 0.00 à 15624.99"]]);
  assert.equal(s.seuils.length, 13);
  assert.ok(s.points.some((p) => p.seuil && p.entree === s.seuils[0].montant));
  assert.deepEqual(s.lignes.slice(0, 2), ["Net constant de 0.00 à 15624.99", s.seuils[0].texte]);
  assert.deepEqual(s.legende.map((l) => l.element), ["netM", "netMAF", "courant", "seuil", "zonePlate"]);
  assert.equal(v.courbes.annees.points.length, 36);
  assert.equal(v.courbes.annees.points[v.courbes.annees.courant].entree, "32");

  // The target net: the model's sentence, its point marked.
  const n = moteur.netVise(...cas, 0, "30000");
  assert.equal(n.erreur, "");
  assert.equal(n.phrase, "Le mensuel moyen le plus bas qui donne un Mensuel Retraite Net d'au moins 30000.00 est " +
    "36670.92 (net de 30000.00 ; 29999.99 à 36670.91).");
  assert.equal(n.courbe.points[n.courbe.cible].entree, "36670.92");
  assert.equal(n.courbe.serieCible, 0);
  assert.equal(moteur.netVise(...cas, 1, "30000").courbe.serieCible, 1);
  assert.deepEqual(moteur.netVise(...cas, 0, "trente"),
    { erreur: "'trente' n'est pas une valeur en virgule flottante correcte.", phrase: "", courbe: null });
  // A case with no curve: the refusal, as the error box gives it.
  assert.deepEqual([moteur.etSi("1.2.3", "32", true, 1, 1, "2").erreur, moteur.etSi("1", "Années", false, 1, 0, "0").erreur,
    moteur.etSi("1", "Années", false, 1, 0, "0").courbes],
  ["'1.2.3' n'est pas une valeur en virgule flottante correcte.", "Choisir Nombre Années...", null]);
  // Without readable children, the net alone.
  assert.equal(moteur.etSi("40000.00", "32", true, 1, 1, "abc").courbes.salaire.series[1].dessinee, false);
});

test("liens : paramètres, écriture et application comme la saisie", () => {
  assert.deepEqual(moteur.parametresLien().map((p) => [p.nom, p.entree]), [["salaire", "SMB5A"], ["annees", "NBA"],
    ["situation", "SF"], ["allocation", "AllFam"], ["enfants", "NbrEnf"]]);
  assert.equal(moteur.ecrireLien("40000.00", "32", 1, 1, "2"),
    "salaire=40000.00&annees=32&situation=1&allocation=1&enfants=2");
  assert.equal(moteur.ecrireLien("é", "\ud800", 0, 0, "<"), "salaire=%C3%A9&annees=%EF%BF%BD&situation=0&allocation=0&enfants=%3C");
  assert.deepEqual(moteur.appliquerLien("#salaire=40000&annees=32&situation=1&allocation=1&enfants=2"), {
    present: true, salaire: "40000.00", annees: { texte: "32", selDebut: 2, selFin: 2, index: 27 }, situation: 1,
    allocation: 1, enfants: { texte: "2", selDebut: 1, selFin: 1, index: 2 }, erreur: "", calculer: true });
  assert.deepEqual(moteur.appliquerLien("#situation=7"), {
    present: true, salaire: null, annees: null, situation: null, allocation: null, enfants: null,
    erreur: "7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non salarié), " +
      "2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)", calculer: false });
  assert.equal(moteur.appliquerLien("").present, false);
  assert.equal(moteur.appliquerLien("#salaire=%F0%9F%98%80").erreur,
    "'😀' n'est pas une valeur en virgule flottante correcte.");
  // The address, like any text entering the module, is cut to what a field
  // holds: so is the value in it.
  assert.equal(moteur.appliquerLien("#annees=" + "x".repeat(100000)).annees.texte.length,
    moteur.longueurMaximaleTexte() - "#annees=".length);
});
