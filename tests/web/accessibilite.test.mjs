// The page under axe-core's checks of WCAG 2.0 and 2.1, levels A and AA, in
// each of the states a user meets: the window as it opens, a list dropped
// down, each box open, the closed screen.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import { AXE, appuyer, lancerNavigateur, ouvrirCalculateur, saisir } from "./outils.mjs";

const NORMES = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

// The page's policy refuses inline scripts: axe is evaluated through the
// browser's debugging protocol instead of a script tag.
const SOURCE_AXE = readFileSync(AXE, "utf8");

async function violations(page) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(SOURCE_AXE);
  const resultat = await page.evaluate(
    (normes) => window.axe.run(document, { runOnly: { type: "tag", values: normes }, resultTypes: ["violations"] }),
    NORMES,
  );
  return resultat.violations.map((v) => `${v.id} (${v.impact}) : ${v.help}\n` +
    v.nodes.map((n) => `    ${n.target.join(" ")} — ${n.failureSummary.replace(/\s+/g, " ")}`).join("\n"));
}

// The states, each reached from the one before in the same page.
const ETATS = [
  ["la fenêtre à l'ouverture", async () => {}],
  ["la liste des années déroulée", async (ecran) => appuyer(ecran, "#NBA-combo .deroulant")],
  ["la boîte de message", async (ecran) => appuyer(ecran, "#Calculer")],
  ["la boîte d'erreur", async (ecran) => {
    await ecran.page.keyboard.press("Escape");
    await appuyer(ecran, "#AllFam .entree:nth-child(2)");
    await saisir(ecran, "#NBA", "32");
    await saisir(ecran, "#NbrEnf", "abc");
    await appuyer(ecran, "#Calculer");
  }],
  ["l'écran fermé", async (ecran) => {
    await ecran.page.keyboard.press("Enter");
    await appuyer(ecran, "#Fermer");
  }],
];

for (const vue of ["bureau", "telephone"]) {
  describe(`accessibilité (${vue})`, () => {
    let navigateur;
    let ecran;
    before(async () => {
      navigateur = await lancerNavigateur();
      ecran = await ouvrirCalculateur(navigateur, vue);
    });
    after(async () => {
      await navigateur.close();
    });

    for (const [etat, atteindre] of ETATS) {
      it(`aucune violation : ${etat}`, async () => {
        await atteindre(ecran);
        assert.deepEqual(await violations(ecran.page), []);
      });
    }
  });
}
