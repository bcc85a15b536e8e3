// Installable and offline: the manifest describes the application and its
// icons; after a first visit, the site opens and calculates with no
// network, the service worker having kept every file.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import {
  CHAMPS,
  DOSSIER_SITE,
  TEXTES_CAS,
  appuyer,
  attendrePret,
  lancerNavigateur,
  ouvrirCalculateur,
  saisirCas,
  valeurs,
} from "./outils.mjs";

describe("application installable", () => {
  let navigateur;
  before(async () => {
    navigateur = await lancerNavigateur();
  });
  after(async () => {
    await navigateur.close();
  });

  it("décrit l'application et ses icônes dans son manifeste", async () => {
    const ecran = await ouvrirCalculateur(navigateur, "bureau");
    const { page } = ecran;
    const manifeste = await page.evaluate(async () => {
      const adresse = new URL(document.querySelector('link[rel="manifest"]').getAttribute("href"), location.href);
      const m = await (await fetch(adresse)).json();
      // Each icon as the browser reads it, against the size it is given.
      const icones = await Promise.all(m.icons.map(async (icone) => {
        const image = new Image();
        image.src = new URL(icone.src, adresse).href;
        await image.decode();
        return [icone.sizes, icone.type, icone.sizes === "any" ? "any" : `${image.naturalWidth}x${image.naturalHeight}`];
      }));
      return { ...m, icons: icones };
    });
    assert.equal(manifeste.name, "Calcul de Pension Retraite");
    assert.ok(manifeste.short_name);
    assert.equal(manifeste.lang, "fr");
    assert.equal(manifeste.start_url, "./");
    assert.equal(manifeste.display, "standalone");
    assert.ok(manifeste.theme_color && manifeste.background_color);
    assert.deepEqual(manifeste.icons, [
      ["192x192", "image/png", "192x192"],
      ["512x512", "image/png", "512x512"],
      ["any", "image/svg+xml", "any"],
    ]);
    assert.deepEqual(ecran.erreurs, []);
    await ecran.contexte.close();
  });
});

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
      // Every file of the site is kept, whatever its kind (the browser
      // keeps the worker's own script).
      const gardes = await page.evaluate(async () => {
        const cles = [];
        for (const nom of await caches.keys()) {
          for (const requete of await (await caches.open(nom)).keys()) cles.push(new URL(requete.url).pathname);
        }
        return cles.map((chemin) => chemin.slice(new URL(".", location.href).pathname.length));
      });
      if (DOSSIER_SITE) {
        for (const fichier of readdirSync(DOSSIER_SITE).filter((f) => f !== "sw.js")) assert.ok(gardes.includes(fichier), `${fichier} non gardé`);
      }
      assert.ok(gardes.includes(""), "la page d'accueil du site non gardée");

      await contexte.setOffline(true);
      await page.reload();
      await attendrePret(page);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      assert.deepEqual(ecran.erreurs, []);
      // The network is really gone: what the worker has not kept fails.
      const absent = await page.evaluate(() => fetch("absent.txt").then(() => "servi", () => "refusé"));
      assert.equal(absent, "refusé");
      await contexte.close();
    });
  });
}
