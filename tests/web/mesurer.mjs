// Measures of the page against its budget: the whole site's size once
// compressed, the time from navigation to the first calculation possible,
// the time "Calculer" takes to write the ten fields, and the time the
// detail takes to open with its "Et si…" view (and the module's share of
// it), in Debian's Chromium without a display.
//   node tests/web/mesurer.mjs [DOSSIER_SITE] [CHARGEMENTS] [CALCULS] [OUVERTURES]
import { spawn } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { constants, brotliCompressSync, gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

const ici = dirname(fileURLToPath(import.meta.url));
const racine = resolve(ici, "..", "..");
const site = resolve(process.argv[2] ?? join(racine, "build", "web", "site"));
const CHARGEMENTS = Number(process.argv[3] ?? 9);
const CALCULS = Number(process.argv[4] ?? 2000);
const OUVERTURES = Number(process.argv[5] ?? 20);
const BUDGET = { octets: 400 * 1024, premierCalcul: 1000, calculer: 5, ouvrirDetail: 200 };

const mediane = (valeurs) => {
  const v = [...valeurs].sort((a, b) => a - b);
  const m = v.length >> 1;
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
};
const ko = (octets) => `${(octets / 1024).toFixed(1)} Ko`;
const verdict = (valeur, budget) => (valeur < budget ? "dans le budget" : "HORS BUDGET");

// -------------------------------------------------------------- sizes

function fichiers(dossier) {
  return readdirSync(dossier).flatMap((nom) => {
    const chemin = join(dossier, nom);
    return statSync(chemin).isDirectory() ? fichiers(chemin) : [chemin];
  });
}

const tailles = fichiers(site).sort().map((chemin) => {
  const contenu = readFileSync(chemin);
  return {
    nom: relative(site, chemin),
    brut: contenu.length,
    gzip: gzipSync(contenu, { level: 9 }).length,
    brotli: brotliCompressSync(contenu, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: contenu.length },
    }).length,
  };
});
const total = (cle) => tailles.reduce((s, t) => s + t[cle], 0);

console.log(`Site : ${site}`);
console.log("fichier                      brut      gzip -9    brotli 11");
for (const t of tailles) {
  console.log(`${t.nom.padEnd(26)} ${ko(t.brut).padStart(10)} ${ko(t.gzip).padStart(10)} ${ko(t.brotli).padStart(10)}`);
}
console.log(`${"total".padEnd(26)} ${ko(total("brut")).padStart(10)} ${ko(total("gzip")).padStart(10)} ${ko(total("brotli")).padStart(10)}`);
console.log(`taille compressée : ${ko(total("gzip"))} (gzip), ${ko(total("brotli"))} (brotli) ; budget ${ko(BUDGET.octets)} : ` +
  verdict(total("gzip"), BUDGET.octets));

// -------------------------------------------------------------- times

function demarrerServeur() {
  const serveur = spawn("python3", [join(racine, "web", "servir.py"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resoudre, rejeter) => {
    let lu = "";
    serveur.stdout.on("data", (morceau) => {
      lu += morceau;
      if (lu.includes("\n")) resoudre({ serveur, adresse: lu.split("\n")[0].trim() });
    });
    serveur.on("exit", (code) => rejeter(new Error(`serveur arrêté (statut ${code})`)));
  });
}

const { serveur, adresse } = await demarrerServeur();
const navigateur = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  // Each load in a new context: nothing cached, no service worker.
  const premiers = [];
  for (let i = 0; i < CHARGEMENTS + 1; i++) {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: "block" });
    const page = await contexte.newPage();
    await page.goto(adresse);
    await page.waitForFunction(() => document.documentElement.dataset.moteur === "pret");
    const ms = await page.evaluate(() => performance.getEntriesByName("calculateur-pret")[0].startTime);
    if (i > 0) premiers.push(ms); // the first load also warms the browser itself
    await contexte.close();
  }
  const premier = mediane(premiers);
  console.log(`navigation -> premier calcul possible : médiane ${premier.toFixed(0)} ms sur ${premiers.length} chargements ` +
    `(de ${Math.min(...premiers).toFixed(0)} à ${Math.max(...premiers).toFixed(0)} ms) ; budget ${BUDGET.premierCalcul} ms : ` +
    verdict(premier, BUDGET.premierCalcul));

  // "Calculer" on the typical case, timed in the page from the click to
  // the ten fields written.
  const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: "block" });
  const page = await contexte.newPage();
  await page.goto(adresse);
  await page.waitForFunction(() => document.documentElement.dataset.moteur === "pret");
  await page.keyboard.type("40000");
  await page.click("#NBA");
  await page.keyboard.press("Home");
  await page.keyboard.press("Shift+End");
  await page.keyboard.type("32");
  await page.click("#AllFam .entree:nth-child(2)");
  await page.click("#NbrEnf");
  await page.keyboard.press("Home");
  await page.keyboard.press("Shift+End");
  await page.keyboard.type("2");
  await page.focus("#Calculer");
  // The browser gives times to 0.1 ms: the first click is timed alone,
  // the others in runs of a hundred, each run's mean per click kept.
  const { premier: premierClic, moyennes } = await page.evaluate((n) => {
    const bouton = document.getElementById("Calculer");
    const champs = ["TxReel", "TxMax", "SalP", "RSS", "RIRG", "MajC", "Rev12", "CompDif", "NetM", "NetMAF"]
      .map((id) => document.getElementById(id));
    const cliquer = () => {
      for (const champ of champs) champ.value = "";
      const debut = performance.now();
      bouton.click();
      const fin = performance.now();
      if (champs.some((c) => c.value === "")) throw new Error("champs non écrits");
      return fin - debut;
    };
    const premier = cliquer();
    const moyennes = [];
    for (let serie = 0; serie < n / 100; serie++) {
      let somme = 0;
      for (let i = 0; i < 100; i++) somme += cliquer();
      moyennes.push(somme / 100);
    }
    return { premier, moyennes };
  }, CALCULS);
  const calcul = mediane(moyennes);
  console.log(`Calculer -> dix champs écrits : médiane ${(calcul * 1000).toFixed(0)} µs par clic ` +
    `(séries de 100, ${moyennes.length * 100} calculs ; de ${(Math.min(...moyennes) * 1000).toFixed(0)} ` +
    `à ${(Math.max(...moyennes) * 1000).toFixed(0)} µs), premier clic ${(premierClic * 1000).toFixed(0)} µs ; ` +
    `budget ${BUDGET.calculer} ms : ${verdict(calcul, BUDGET.calculer)}`);

  // "Détail du calcul…" on the same case, from the click to the dialog
  // filled and open (the explanation, the waterfall and the "Et si…"
  // curves), the first time and then opened again; beside it, the module's
  // "Et si…" data alone.
  const ouvertures = await page.evaluate(async (n) => {
    const bouton = document.getElementById("ouvrir-detail");
    const detail = document.getElementById("detail");
    const ouvrir = () => {
      const debut = performance.now();
      bouton.click();
      const fin = performance.now();
      if (!detail.open) throw new Error("détail non ouvert");
      detail.close();
      return fin - debut;
    };
    const premiere = ouvrir();
    const suivantes = [];
    for (let i = 0; i < n; i++) suivantes.push(ouvrir());
    const { default: F } = await import("./calcul-pension.js");
    const m = await F();
    const module = [];
    for (let i = 0; i < n + 1; i++) {
      const debut = performance.now();
      m.etSi("40000.00", "32", true, 1, 1, "2");
      module.push(performance.now() - debut);
    }
    return { premiere, suivantes, premierModule: module[0], module: module.slice(1) };
  }, OUVERTURES);
  const ouverture = mediane(ouvertures.suivantes);
  console.log(`Détail du calcul… -> vue ouverte avec « Et si… » : médiane ${ouverture.toFixed(1)} ms sur ` +
    `${ouvertures.suivantes.length} ouvertures, première ${ouvertures.premiere.toFixed(1)} ms ; dont le module ` +
    `(etSi) : médiane ${mediane(ouvertures.module).toFixed(1)} ms, premier appel ${ouvertures.premierModule.toFixed(1)} ms ; ` +
    `budget ${BUDGET.ouvrirDetail} ms : ${verdict(Math.max(ouverture, ouvertures.premiere), BUDGET.ouvrirDetail)}`);
  await contexte.close();
} finally {
  await navigateur.close();
  serveur.kill();
}
