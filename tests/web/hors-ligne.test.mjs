// After a first visit, the site opens and calculates with no network: the
// service worker has kept every file.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { CHAMPS, TEXTES_CAS, appuyer, attendrePret, lancerNavigateur, ouvrirCalculateur, saisirCas, valeurs } from "./outils.mjs";

for (const vue of ["bureau", "telephone"]) {
  describe(`hors ligne (${vue})`, () => {
    let navigateur;
    before(async () => {
      navigateur = await lancerNavigateur();
    });
    after(async () => {
      await navigateur.close();
    });

    it("se recharge et calcule sans réseau après une première visite", async () => {
      const ecran = await ouvrirCalculateur(navigateur, vue, { serviceWorkers: "allow" });
      const { page, contexte } = ecran;
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

      await contexte.setOffline(true);
      // Nothing reaches the server any more, whatever the browser's own
      // caches hold.
      const fetchDirect = await page.evaluate(() => fetch(`index.html?${Date.now()}`, { cache: "no-store" })
        .then(() => "servi par le travailleur", () => "refusé"));
      assert.equal(fetchDirect, "servi par le travailleur");
      await page.reload();
      await attendrePret(page);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      assert.deepEqual(ecran.erreurs, []);
      // An address of the site the worker has not kept fails as offline.
      const absent = await page.evaluate(() => fetch("absent.txt").then(() => "servi", () => "refusé"));
      assert.equal(absent, "refusé");
      await contexte.close();
    });
  });
}
