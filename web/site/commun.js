// What the page's modules share: its fixed elements, the engine and the
// open window, the state of the pointer, the message and error boxes, the
// clipboard, the announcements, and the building and measuring of the
// drawings' elements.

export const support = document.getElementById("support");
export const ecranFerme = document.getElementById("ecran-ferme");
export const boutonRouvrir = document.getElementById("rouvrir");
const boiteMessage = document.getElementById("boite-message");
const boiteErreur = document.getElementById("boite-erreur");
export const commandesPage = document.getElementById("commandes-page");
export const boutonDetail = document.getElementById("ouvrir-detail");
export const boutonPartager = document.getElementById("partager");
export const annonce = document.getElementById("annonce");
export const menuChamp = document.getElementById("menu-champ");
export const detail = document.getElementById("detail");
// An untouched copy of the window, for opening the calculator again.
export const modele = document.getElementById("fenetre").cloneNode(true);

export let moteur = null;
export let messages = null; // what the page says once a command is done
export let fenetre = null; // the open window, null once closed

// A pointer button is down: a focus change now comes from a press.
export let pointeurEnfonce = false;
// The press that moved the focus met a failed exit rule: its click goes.
export let clicAvale = false;

export function definirMoteur(m) {
  moteur = m;
}
export function definirMessages(m) {
  messages = m;
}
export function definirFenetre(f) {
  fenetre = f;
}
export function definirPointeurEnfonce(enfonce) {
  pointeurEnfonce = enfonce;
}
export function definirClicAvale(avale) {
  clicAvale = avale;
}

// ---------------------------------------------------------------- boxes

export function boiteOuverte() {
  return boiteMessage.open || boiteErreur.open;
}

// The detail, a view over the window: the window's rules wait while it is
// open.
export function detailOuvert() {
  return detail.open;
}

// A modal box: it takes the focus, and gives it back on closing to the
// control that had it.
export function ouvrirBoite(boite, texte) {
  boite.querySelector(".texte-boite").textContent = texte;
  const retour = document.activeElement;
  boite.addEventListener(
    "close",
    () => {
      if (retour instanceof HTMLElement && retour.isConnected) retour.focus({ preventScroll: true });
    },
    { once: true },
  );
  boite.showModal();
  boite.querySelector(".ok").focus();
}

export const afficherMessage = (texte) => ouvrirBoite(boiteMessage, texte);
export const afficherErreur = (texte) => ouvrirBoite(boiteErreur, texte);

// ---------------------------------------------------------------- clipboard

// Puts a text on the clipboard, and its HTML where the browser's clipboard
// takes it; through the copy command where the page may not use the
// clipboard itself (an address that is not secure). Tells whether it could.
export async function copier(texte, html = "") {
  try {
    if (html && navigator.clipboard?.write && typeof ClipboardItem !== "undefined") {
      await navigator.clipboard.write([new ClipboardItem({
        "text/plain": new Blob([texte], { type: "text/plain" }),
        "text/html": new Blob([html], { type: "text/html" }),
      })]);
      return true;
    }
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(texte);
      return true;
    }
  } catch {
    // The copy command below.
  }
  let copie = false;
  const remplir = (e) => {
    e.clipboardData.setData("text/plain", texte);
    if (html) e.clipboardData.setData("text/html", html);
    e.preventDefault();
    copie = true;
  };
  document.addEventListener("copy", remplir);
  try {
    document.execCommand("copy");
  } catch {
    copie = false;
  }
  document.removeEventListener("copy", remplir);
  return copie;
}

// What a command did, said where the user is (the detail, or the page) and
// read out by screen readers.
let finAnnonce = 0;
export function annoncer(texte) {
  const ou = detailOuvert() ? detail.querySelector(".annonce") : annonce;
  for (const a of [annonce, detail.querySelector(".annonce")]) if (a !== ou) a.textContent = "";
  ou.textContent = texte;
  clearTimeout(finAnnonce);
  finAnnonce = setTimeout(() => (ou.textContent = ""), 5000);
}

// ---------------------------------------------------------------- drawings

const SVG = "http://www.w3.org/2000/svg";

export function element(nom, attributs = {}, enfants = []) {
  const e = nom.startsWith("svg:") ? document.createElementNS(SVG, nom.slice(4)) : document.createElement(nom);
  for (const [cle, valeur] of Object.entries(attributs)) e.setAttribute(cle, String(valeur));
  e.append(...enfants);
  return e;
}

// The rows of the sheet: each caption with its value.
export function lignes(liste, classe) {
  return element("dl", { class: `lignes ${classe}` }, liste.map(({ libelle, valeur }) =>
    element("div", { class: "ligne" }, [element("dt", {}, [libelle]), element("dd", {}, [valeur])])));
}

// The width of a text in the drawing's font, for the labels to fit their
// slots as the desktop window's painter fits them.
const mesureur = document.createElement("canvas").getContext("2d");
export function largeurTexte(texte, taille, famille) {
  mesureur.font = `${taille}px ${famille}`;
  return mesureur.measureText(texte).width;
}
export function tailleQuiTient(textes, taille, largeur, famille) {
  for (let t = taille; t > 4; t--) if (textes.every((s) => largeurTexte(s, t, famille) <= largeur)) return t;
  return 4;
}
