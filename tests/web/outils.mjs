// What the page's tests share: the browser, the two screen sizes, the page
// opened on the calculator, and the ways a user acts on it.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const ici = dirname(fileURLToPath(import.meta.url));

export const ADRESSE = process.env.ADRESSE_SITE;
if (!ADRESSE) throw new Error("ADRESSE_SITE manque : lancer les tests par tests/web/lancer.sh");

export const DOSSIER_SITE = process.env.DOSSIER_SITE;
export const DOSSIER_CAPTURES = process.env.DOSSIER_CAPTURES ?? join(ici, "..", "..", "build", "web", "captures");
export const AXE = join(ici, "node_modules", "axe-core", "axe.min.js");

// The window's layout, as the page was built from it (written beside the
// site): the tests take the places, the order, the titles and the first
// texts they expect from it.
export const DISPOSITION = JSON.parse(
  readFileSync(join(DOSSIER_SITE ?? join(ici, "..", "..", "build", "web", "site"), "..", "disposition.json"), "utf8"),
);

export const VUES = {
  bureau: { viewport: { width: 1280, height: 800 } },
  telephone: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
};

export function lancerNavigateur() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

export const CHAMPS = DISPOSITION.champs;
export const TEXTES_INITIAUX = DISPOSITION.textesInitiaux;
// A married worker with a dependent spouse, 40000 of average gross, 32
// years of work, the family allowance and two children.
export const TEXTES_CAS = ["80%", "80%", "32000.00", "640.00", "2035.60", "2500.00", "0.00", "0.00", "31824.40", "33024.40"];

export const TITRE_BOITES = DISPOSITION.titreApplication;
export const TITRE_FENETRE = DISPOSITION.titreFenetre;

// A new browsing context on the calculator, ready for a first calculation;
// what the page reports as errors (script errors, refused content) is kept.
export async function ouvrirCalculateur(navigateur, vue, options = {}) {
  const contexte = await navigateur.newContext({ serviceWorkers: "block", ...VUES[vue], ...options });
  contexte.setDefaultTimeout(5000);
  const page = await contexte.newPage();
  const erreurs = [];
  page.on("pageerror", (e) => erreurs.push(String(e)));
  page.on("console", (m) => {
    if (m.type() === "error") erreurs.push(m.text());
  });
  await page.goto(ADRESSE);
  await attendrePret(page);
  return { contexte, page, erreurs, tactile: Boolean(VUES[vue].hasTouch) };
}

export async function attendrePret(page) {
  await page.waitForFunction(() => document.documentElement.dataset.moteur === "pret");
}

// A press on a control, by finger on a touch screen, by mouse otherwise.
export async function appuyer(ecran, selecteur, options = {}) {
  if (ecran.tactile) await ecran.page.tap(selecteur, options);
  else await ecran.page.click(selecteur, options);
}

// The control is entered and its whole text selected from the keyboard
// (Home, then Shift+End), then the text typed over it.
export async function saisir(ecran, selecteur, texte) {
  await appuyer(ecran, selecteur);
  await ecran.page.keyboard.press("Home");
  await ecran.page.keyboard.press("Shift+End");
  await ecran.page.keyboard.type(texte);
}

export function valeurs(page, ids) {
  return page.evaluate((ids) => ids.map((id) => document.getElementById(id).value), ids);
}

// The control that has the focus: its id, or its group's for a radio
// button, or the element's name.
export function focusSur(page) {
  return page.evaluate(() => {
    const f = document.activeElement;
    if (f === null) return null;
    if (f.type === "radio") return f.closest("fieldset").id;
    return f.id || f.localName;
  });
}

// The open box, if any: which one, its title, its text, whether its icon
// shows, and whether it holds the focus.
export function boiteOuverte(page) {
  return page.evaluate(() => {
    const boite = document.querySelector("dialog[open]");
    if (!boite) return null;
    const icone = boite.querySelector(".icone-erreur");
    return {
      id: boite.id,
      modale: boite.matches(":modal"),
      titre: document.getElementById(boite.getAttribute("aria-labelledby")).textContent,
      texte: document.getElementById(boite.getAttribute("aria-describedby")).textContent,
      icone: icone !== null && icone.getBoundingClientRect().width > 0,
      focus: boite.contains(document.activeElement) && document.activeElement.textContent === "OK",
    };
  });
}

export async function saisirCas(ecran) {
  const { page } = ecran;
  await saisir(ecran, "#SMB5A", "40000");
  await saisir(ecran, "#NBA", "32");
  await appuyer(ecran, "#AllFam .entree:nth-child(2)");
  await saisir(ecran, "#NbrEnf", "2");
  assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["40000.00", "32", "2"]);
}

export function capture(page, nom) {
  mkdirSync(DOSSIER_CAPTURES, { recursive: true });
  return page.screenshot({ path: join(DOSSIER_CAPTURES, nom) });
}
