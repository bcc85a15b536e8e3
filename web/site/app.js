// The calculator window in the page. Every rule (texts, number reading and
// formatting, the calculation, the error texts, the completion of the combo
// boxes, the key filter, the exit rule and when it runs, the banner's turn
// and its period) is the front model's, in the WebAssembly module; the
// window's markup and places come from the window's layout, written into
// the page when it is built, and so do the one-column layout of a narrow
// screen, the result fields' explanations, their menu and the detail with
// its "Et si…" curves. The modules this one loads wire the page's controls
// to them; this one holds the page-wide events and starts the page.

import {
  boiteOuverte,
  boutonRouvrir,
  clicAvale,
  definirClicAvale,
  definirFenetre,
  definirMessages,
  definirMoteur,
  definirPointeurEnfonce,
  detailOuvert,
  fenetre,
  moteur,
} from "./commun.js";
// Every module named here, so that the browser fetches them all at once
// rather than one level of imports after another; they run in this order.
import "./saisie.js";
import "./explications.js";
import "./etsi.js";
import "./liens.js";
import "./detail.js";
import { ouvrirFenetre, rouvrir, suivreLien } from "./fenetre.js";

// ---------------------------------------------------------------- page-wide events

document.addEventListener(
  "pointerdown",
  (e) => {
    definirPointeurEnfonce(true);
    definirClicAvale(false);
    if (fenetre !== null && fenetre.racine.contains(e.target) && !boiteOuverte() && !detailOuvert()) fenetre.appui(e);
  },
  true,
);
// While a box is open, a press elsewhere than on its button leaves the
// focus on the box (a tap's late mouse events included).
document.addEventListener(
  "mousedown",
  (e) => {
    if (boiteOuverte() && !e.target.closest("dialog[open] button")) e.preventDefault();
  },
  true,
);
for (const type of ["pointerup", "pointercancel"]) {
  document.addEventListener(type, () => definirPointeurEnfonce(false), true);
}
document.addEventListener("keydown", () => definirClicAvale(false), true);
document.addEventListener(
  "click",
  (e) => {
    if (!clicAvale) return;
    definirClicAvale(false);
    e.preventDefault();
    e.stopImmediatePropagation();
  },
  true,
);
boutonRouvrir.addEventListener("click", rouvrir);

// ---------------------------------------------------------------- start

function enregistrerTravailleur() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("./sw.js", { scope: "./" }).catch((erreur) => {
    console.warn("Fonctionnement hors ligne indisponible :", erreur);
  });
}

// The engine's first calls prepare its code (the first calculation takes
// some milliseconds, the next ones a tenth of one): they are made once while
// the page is idle, so that the user's first click answers at once.
function preparerMoteur() {
  moteur.calculer("40000", "32", true, 1, 1, "2");
  moteur.calculer("0", "32", true, 1, 1, "x");
  moteur.calculer("x", "", false, 1, 0, "0");
  moteur.quitterControle("SMB5A", "1.5", 0, 3, false);
  moteur.completer(moteur.listeAnnees(), "", 0, 0, "2");
}

async function demarrer() {
  try {
    const { default: CalculPension } = await import("./calcul-pension.js");
    definirMoteur(await CalculPension());
  } catch (erreur) {
    console.error(erreur);
    document.documentElement.dataset.moteur = "echec";
    document.getElementById("echec-chargement").hidden = false;
    return;
  }
  definirMessages(moteur.messages());
  definirFenetre(ouvrirFenetre(document.getElementById("fenetre")));
  fenetre.appliquerLien(moteur.appliquerLien(location.hash));
  window.addEventListener("hashchange", suivreLien);
  document.documentElement.dataset.moteur = "pret";
  performance.mark("calculateur-pret");
  (window.requestIdleCallback ?? setTimeout)(preparerMoteur);
  enregistrerTravailleur();
}

demarrer();