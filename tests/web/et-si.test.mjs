// The detail's "Et si…" view on a desktop screen and on a phone: the curves
// drawn in SVG where the module places their points, zones, thresholds and
// marks; a point's figures and marginal rate on hover, on a tap and from the
// keyboard; "Net visé" answering with the model's sentence and marking its
// answer; the printed sheet carrying the curve on its one A4 page; axe-core
// on the view.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { AXE, DISPOSITION, appuyer, capture, lancerNavigateur, ouvrirCalculateur, saisirCas } from "./outils.mjs";

const SOURCE_AXE = readFileSync(AXE, "utf8");
const NORMES = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
// The case of saisirCas, as the page hands it to the module.
const ENTREES = ["40000.00", "32", true, 1, 1, "2"];

async function violations(page) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(SOURCE_AXE);
  const r = await page.evaluate((normes) => window.axe.run(document, { runOnly: { type: "tag", values: normes },
    resultTypes: ["violations"] }), NORMES);
  return r.violations.map((v) => `${v.id} : ${v.help} — ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

// What the module itself answers, from a fresh instance in the page.
function module(page, fonction, ...args) {
  return page.evaluate(async ([fonction, args]) => {
    const { default: F } = await import("./calcul-pension.js");
    const m = await F();
    return m[fonction](...args);
  }, [fonction, args]);
}

// The curve drawn on screen: the drawing's area, its lines' points, its
// zones, thresholds, marks and texts, in the drawing's own units.
function courbeVue(page) {
  return page.evaluate(() => {
    const svg = [...document.querySelectorAll("#vue-etsi .graphique-etsi svg")]
      .find((s) => s.getBoundingClientRect().width > 0);
    const nombres = (e, noms) => noms.map((n) => Number(e.getAttribute(n)));
    const r = svg.getBoundingClientRect();
    return {
      classe: svg.getAttribute("class"),
      visibles: [...document.querySelectorAll("#vue-etsi .graphique-etsi svg")].filter((s) => s.getBoundingClientRect().width > 0).length,
      trace: nombres(svg, ["data-gauche", "data-haut", "data-largeur", "data-hauteur"]),
      echelle: r.width / svg.viewBox.baseVal.width,
      coin: [r.left, r.top],
      largeur: r.width,
      series: [...svg.querySelectorAll("polyline.serie")].map((l) => ({ serie: Number(l.dataset.serie),
        points: l.getAttribute("points").split(" ").map((p) => p.split(",").map(Number)) })),
      zones: [...svg.querySelectorAll("rect.zone")].map((z) => ({ element: z.dataset.element, ...Object.fromEntries(
        ["x", "width"].map((n) => [n, Number(z.getAttribute(n))])), fill: z.getAttribute("fill") })),
      seuils: [...svg.querySelectorAll("line.seuil")].map((l) => Number(l.getAttribute("x1"))),
      anneaux: [...svg.querySelectorAll("circle.courant")].map((c) => nombres(c, ["cx", "cy"])),
      cible: [...svg.querySelectorAll("polygon.cible")].length,
      graduations: [...svg.querySelectorAll("text.graduation-x")].map((t) => t.textContent),
      graduationsY: [...svg.querySelectorAll("text.graduation-y")].map((t) => t.textContent),
      titre: svg.querySelector("title").textContent,
      description: svg.querySelector("desc").textContent,
      tailleTexte: Math.min(...[...svg.querySelectorAll("text")].map((t) => t.getBoundingClientRect().height)),
      legende: [...document.querySelectorAll("#vue-etsi .place-legende li")].map((l) => [l.dataset.element, l.textContent]),
      lignes: [...document.querySelectorAll("#vue-etsi .seuils-etsi li")].map((l) => l.textContent),
      titreCourbe: document.querySelector("#vue-etsi .graphique-etsi").previousElementSibling.previousElementSibling.textContent,
    };
  });
}

// The places the module gives, in the drawing's units.
const place = ([gauche, haut, largeur, hauteur], x, y) => [gauche + x * largeur, haut + (1 - y) * hauteur];
const proche = (a, b, nom) => assert.ok(Math.abs(a - b) < 0.01, `${nom} : ${a} au lieu de ${b}`);

// The drawn curve against the module's.
function comparer(vu, c) {
  assert.equal(vu.visibles, 1);
  assert.equal(vu.titre, c.titre);
  assert.equal(vu.description, c.description);
  assert.equal(vu.titreCourbe, c.titre);
  const dessinees = c.series.map((s, i) => [s, i]).filter(([s]) => s.dessinee).map(([, i]) => i);
  assert.deepEqual(vu.series.map((s) => s.serie), dessinees);
  for (const { serie, points } of vu.series) {
    const attendus = c.points.filter((p) => p.y[serie] !== null);
    assert.equal(points.length, attendus.length, `série ${serie}`);
    points.forEach(([x, y], i) => {
      const [ax, ay] = place(vu.trace, attendus[i].x, attendus[i].y[serie]);
      proche(x, ax, `x du point ${attendus[i].entree}`);
      proche(y, ay, `y du point ${attendus[i].entree}`);
    });
  }
  assert.equal(vu.zones.length, c.zones.length);
  vu.zones.forEach((z, i) => {
    assert.equal(z.element, c.zones[i].element);
    proche(z.x, place(vu.trace, c.zones[i].x0, 0)[0], "début de zone");
    assert.ok(z.width >= 1);
  });
  assert.equal(vu.seuils.length, c.seuils.length);
  vu.seuils.forEach((x, i) => proche(x, place(vu.trace, c.seuils[i].x, 0)[0], `seuil ${c.seuils[i].montant}`));
  // The case ringed on each line drawn.
  assert.notEqual(c.courant, null);
  const courant = c.points[c.courant];
  assert.equal(vu.anneaux.length, dessinees.length);
  vu.anneaux.forEach(([x, y], i) => {
    const [ax, ay] = place(vu.trace, courant.x, courant.y[dessinees[i]]);
    proche(x, ax, "anneau");
    proche(y, ay, "anneau");
  });
  assert.deepEqual(vu.graduationsY, c.axeY.graduations.map((g) => g.texte));
  for (const t of vu.graduations) assert.ok(c.axeX.graduations.some((g) => g.texte === t), t);
  assert.deepEqual(vu.legende, c.legende.map((l) => [l.element, l.mots]));
  assert.deepEqual(vu.lignes, c.lignes);
}

// The error box over the detail: its text and whether it holds the focus.
function boiteErreur(page) {
  return page.evaluate(() => {
    const boite = document.getElementById("boite-erreur");
    return boite.open ? { texte: boite.querySelector(".texte-boite").textContent, modale: boite.matches(":modal"),
      focus: boite.contains(document.activeElement) } : null;
  });
}

// The tooltip shown and the cursor's value.
function bulle(page) {
  return page.evaluate(() => {
    const b = document.querySelector("#vue-etsi .bulle-etsi");
    const curseur = document.querySelector("#vue-etsi .curseur-etsi");
    return { visible: !b.hidden && b.getBoundingClientRect().width > 0, texte: b.innerText, valeur: curseur.getAttribute("aria-valuetext"),
      rang: curseur.getAttribute("aria-valuenow") };
  });
}

// The screen place of a point of the curve drawn.
function surEcran(vu, point, serie = 0) {
  const [x, y] = place(vu.trace, point.x, point.y[serie]);
  return { x: vu.coin[0] + x * vu.echelle, y: vu.coin[1] + y * vu.echelle };
}

for (const vue of ["bureau", "telephone"]) {
  describe(`« Et si… » (${vue})`, () => {
    let navigateur;
    before(async () => {
      navigateur = await lancerNavigateur();
    });
    after(async () => {
      await navigateur.close();
    });
    async function ouvrirEtSi() {
      const ecran = await ouvrirCalculateur(navigateur, vue);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await appuyer(ecran, "#ouvrir-detail");
      await ecran.page.waitForSelector("#detail[open]");
      await ecran.page.locator("#vue-etsi .graphique-etsi").scrollIntoViewIfNeeded();
      return ecran;
    }
    async function finir(ecran) {
      assert.deepEqual(ecran.erreurs, []);
      await ecran.contexte.close();
    }

    it("dessine les courbes du module, et montre le taux marginal d'un point", async () => {
      const ecran = await ouvrirEtSi();
      const { page } = ecran;
      const v = await module(page, "etSi", ...ENTREES);
      assert.equal(await page.textContent("#vue-etsi-titre"), "Et si…");
      assert.equal(v.titre, "Et si…");
      const c = v.courbes.salaire;
      const vu = await courbeVue(page);
      assert.equal(vu.classe, `courbe-etsi courbe-${vue === "bureau" ? "large" : "etroite"}`);
      comparer(vu, c);
      assert.ok(vu.largeur <= DISPOSITION.uneColonne.largeur || vue === "bureau");
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), true);
      if (ecran.tactile) assert.ok(vu.tailleTexte >= DISPOSITION.uneColonne.texte - 0.5, `textes de la courbe : ${vu.tailleTexte}`);

      // The case's point, under the pointer or the finger: its figures and
      // the marginal rate of the segment that ends there.
      const courant = c.points[c.courant];
      assert.match(courant.bulle, /\nTaux marginal depuis 39600\.00 : 61\.94%\n/);
      const { x, y } = surEcran(vu, courant);
      if (ecran.tactile) await page.touchscreen.tap(x, y);
      else await page.mouse.move(x, y);
      await page.waitForFunction(() => !document.querySelector("#vue-etsi .bulle-etsi").hidden);
      assert.deepEqual(await bulle(page), { visible: true, texte: courant.bulle, valeur: courant.bulle, rang: String(c.courant) });
      await capture(page, `et-si-${vue}.png`);
      assert.deepEqual(await violations(page), []);
      if (ecran.tactile) {
        // A tap elsewhere takes it away.
        await page.touchscreen.tap(5, 5);
        assert.equal((await bulle(page)).visible, false);
      } else {
        // Halfway between two points, the nearer one; away, nothing.
        const apres = surEcran(vu, c.points[c.courant + 1]);
        await page.mouse.move(x + (apres.x - x) * 0.7, y);
        assert.equal((await bulle(page)).texte, c.points[c.courant + 1].bulle);
        await page.mouse.move(5, 5);
        assert.equal((await bulle(page)).visible, false);
        // From the keyboard: the cursor starts on the case, the arrows step.
        await page.focus("#vue-etsi .curseur-etsi");
        assert.equal((await bulle(page)).texte, courant.bulle);
        await page.keyboard.press("ArrowRight");
        assert.equal((await bulle(page)).valeur, c.points[c.courant + 1].bulle);
        assert.ok((await bulle(page)).texte.includes(`Taux marginal depuis 40000.00 : ${c.points[c.courant + 1].taux[0]}`));
        await page.keyboard.press("End");
        assert.equal((await bulle(page)).rang, String(c.points.length - 1));
        await page.keyboard.press("Escape");
        assert.equal((await bulle(page)).visible, false);
        assert.equal(await page.isVisible("#detail"), true);
      }

      // Against the years: a point for each entry of the list.
      await appuyer(ecran, '#vue-etsi .choix-courbe input[value="annees"]');
      const annees = await courbeVue(page);
      comparer(annees, v.courbes.annees);
      assert.equal(annees.series[0].points.length, 36);
      assert.deepEqual(annees.lignes, ["Net constant de 32 à 40 années"]);
      if (ecran.tactile) {
        // Everything one taps in the view is large enough.
        const petites = await page.evaluate((cible) => [...document.querySelectorAll(
          "#vue-etsi .choix, #vue-etsi input:not([type=radio]), #vue-etsi select, #vue-etsi button")]
          .map((e) => [e.className || e.id || e.localName, e.getBoundingClientRect()])
          .filter(([, r]) => r.width < cible - 0.5 || r.height < cible - 0.5).map(([n, r]) => `${n} ${r.width}×${r.height}`),
        DISPOSITION.uneColonne.cible);
        assert.deepEqual(petites, []);
      }
      await finir(ecran);
    });

    it("trouve le net visé comme le modèle et le marque sur la courbe", async () => {
      const ecran = await ouvrirEtSi();
      const { page } = ecran;
      for (const [champ, texte] of [[0, "30000"], [1, "45000.5"], [0, "900000000"]]) {
        await page.locator("#net-vise").scrollIntoViewIfNeeded();
        await page.selectOption("#net-vise-champ", String(champ));
        await page.fill("#net-vise", texte);
        if (champ === 1) await appuyer(ecran, "#vue-etsi .net-vise button");
        else await page.press("#net-vise", "Enter");
        const attendu = await module(page, "netVise", ...ENTREES, champ, texte);
        assert.equal(attendu.erreur, "");
        assert.ok(attendu.phrase.length > 0);
        assert.equal(await page.textContent("#vue-etsi .reponse-cible"), attendu.phrase);
        const vu = await courbeVue(page);
        comparer(vu, attendu.courbe);
        assert.equal(vu.cible, 1);
        assert.ok(vu.legende.some(([element, mots]) => element === "cible" && mots === "Net visé"));
      }
      assert.equal(await page.isChecked('#vue-etsi .choix-courbe input[value="salaire"]'), true);
      // A refused target: the error box, the answer kept.
      const avant = await page.textContent("#vue-etsi .reponse-cible");
      await page.fill("#net-vise", "trente");
      await page.press("#net-vise", "Enter");
      assert.deepEqual(await boiteErreur(page),
        { texte: "'trente' n'est pas une valeur en virgule flottante correcte.", modale: true, focus: true });
      await page.keyboard.press("Enter");
      assert.equal(await boiteErreur(page), null);
      assert.equal(await page.isVisible("#detail"), true);
      assert.equal(await page.evaluate(() => document.activeElement.id), "net-vise");
      assert.equal(await page.textContent("#vue-etsi .reponse-cible"), avant);
      assert.deepEqual(await violations(page), []);
      await finir(ecran);
    });

    it("imprime la courbe et la réponse du net visé sur la page A4", async () => {
      const ecran = await ouvrirEtSi();
      const { page } = ecran;
      await page.fill("#net-vise", "30000");
      await page.press("#net-vise", "Enter");
      const attendu = await module(page, "netVise", ...ENTREES, 0, "30000");
      const dossier = mkdtempSync(join(tmpdir(), "et-si-pdf-"));
      try {
        const chemin = join(dossier, "detail.pdf");
        writeFileSync(chemin, await page.pdf({ preferCSSPageSize: true }));
        assert.match(execFileSync("pdfinfo", [chemin], { encoding: "utf8" }), /^Pages: +1$/m);
        const texte = execFileSync("pdftotext", ["-layout", chemin, "-"], { encoding: "utf8" });
        const mots = texte.replace(/\s+/g, " ");
        for (const present of ["Et si…", attendu.courbe.titre, attendu.courbe.axeX.libelle, attendu.courbe.axeY.libelle,
          "Ce cas", "Net visé", ...attendu.courbe.axeX.graduations.map((g) => g.texte), attendu.phrase,
          "Du salaire principal au net"]) {
          assert.ok(mots.includes(present), `« ${present} » absent :\n${texte}`);
        }
        // The curve's controls stay on screen.
        for (const absent of ["Chercher", "Selon les années de travail", "Seuils et zones", "Taux marginal"]) {
          assert.ok(!mots.includes(absent), `« ${absent} » imprimé`);
        }
      } finally {
        rmSync(dossier, { recursive: true, force: true });
      }
      await finir(ecran);
    });
  });
}
