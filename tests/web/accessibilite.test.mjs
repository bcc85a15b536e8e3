// The page under axe-core's checks of WCAG 2.0 and 2.1, levels A and AA, in
// each of the states a user meets: the window as it opens, a list dropped
// down, each box open, the closed screen.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import { AXE, TEXTES_INITIAUX, TITRE_BOITES, appuyer, lancerNavigateur, ouvrirCalculateur, saisir } from "./outils.mjs";

// The result fields by their captions, in writing order.
const LIBELLES_RESULTATS = ["Taux Années de Travail:", "Taux de Calcul(80% Max):", "Salaire Principal:",
  "Retenue Sécurité Sociale:", "Retenue I.R.G:", "Majoration Conjoint:", "Revalorisation 2012:",
  "Complément Différenciel:", "Mensuel Retraite Net:", "Mensuel Retraite Net + Alloc. Fam.:"];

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

    it("nomme chaque champ par son libellé", async () => {
      const { page } = ecran;
      const un = async (role, name, attendu = 1) => {
        const n = await page.getByRole(role, { name, exact: true }).count();
        assert.equal(n, attendu, `${role} « ${name} » : ${n}`);
        return page.getByRole(role, { name, exact: true });
      };
      assert.equal(await (await un("textbox", "Mensuel Moyen des Bruts des 5 Années:")).inputValue(), "0");
      assert.equal(await (await un("combobox", "Nombre Années de Travail:")).inputValue(), "Années");
      assert.equal(await (await un("combobox", "Nbr. Enfant")).inputValue(), "0");
      for (const groupe of ["Données à Choisir", "Résultat du Calcul", "Situation Familiale", "Allocation Fam."]) {
        await un("group", groupe);
      }
      assert.equal(await (await un("radio", "Marié avec Conjoint à Charge (Conjoint non salarié)")).isChecked(), true);
      assert.equal(await (await un("radio", "Non")).isChecked(), true);
      for (const bouton of ["Calculer", "Effacer", "Fermer"]) await un("button", bouton);
      const textes = [];
      for (const libelle of LIBELLES_RESULTATS) textes.push(await (await un("textbox", libelle)).inputValue());
      assert.deepEqual(textes, TEXTES_INITIAUX);
      // The banner turns without being read out.
      await un("dialog", TITRE_BOITES, 0);
      assert.equal(await page.getAttribute("#DefilInfo", "aria-hidden"), "true");
    });

    for (const [etat, atteindre] of ETATS) {
      it(`aucune violation : ${etat}`, async () => {
        await atteindre(ecran);
        assert.deepEqual(await violations(ecran.page), []);
      });
    }
  });
}
