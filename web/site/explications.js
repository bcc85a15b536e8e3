// The result fields' explanations, shown as tooltips, and their menu.

import { copier, fenetre, menuChamp, messages, moteur, pointeurEnfonce } from "./commun.js";

// ---------------------------------------------------------------- explanations

// Each result field's explanation shows beside it as a tooltip: on hover,
// on keyboard focus and on a long press; Escape, leaving or a press
// elsewhere hides it. Screen readers read it as the field's description.
const DELAI_SURVOL = 500;
const DELAI_APPUI_LONG = 500;
const bulles = new Map([...document.querySelectorAll(".bulle")].map((b) => [b.id.replace(/-explication$/, ""), b]));
let bulleMontree = null;
let finSurvol = 0;

export function cacherBulle() {
  if (bulleMontree === null) return;
  bulleMontree.hidden = true;
  bulleMontree = null;
}

function montrerBulle(champ) {
  const bulle = bulles.get(champ.id);
  clearTimeout(finSurvol);
  if (bulle === bulleMontree) return;
  cacherBulle();
  if (!bulle?.textContent) return;
  bulle.hidden = false;
  bulleMontree = bulle;
  // Below the field, or above it when the screen ends first; within the
  // screen's width.
  const r = champ.getBoundingClientRect();
  const largeur = document.documentElement.clientWidth;
  const b = bulle.getBoundingClientRect();
  const gauche = Math.max(4, Math.min(r.left, largeur - b.width - 4));
  const dessous = r.bottom + 4;
  const haut = dessous + b.height > window.innerHeight && r.top - b.height - 4 >= 0 ? r.top - b.height - 4 : dessous;
  bulle.style.left = `${gauche}px`;
  bulle.style.top = `${haut}px`;
}

for (const bulle of bulles.values()) {
  // The pointer may move onto the tooltip without it going.
  bulle.addEventListener("pointerenter", () => clearTimeout(finSurvol));
  bulle.addEventListener("pointerleave", () => (finSurvol = setTimeout(cacherBulle, 200)));
}
document.addEventListener("keydown", (e) => {
  if (e.key === "Escape" && bulleMontree !== null) cacherBulle();
});
window.addEventListener("scroll", cacherBulle, { passive: true });
// A press anywhere else hides a tooltip a long press showed.
document.addEventListener(
  "pointerdown",
  (e) => {
    if (bulleMontree !== null && !bulleMontree.contains(e.target) && !e.target.closest?.(".resultat")) cacherBulle();
  },
  true,
);
window.addEventListener("resize", cacherBulle);

export function ecrireExplications(explications) {
  moteur.nomsChamps().forEach((nom, i) => {
    const bulle = bulles.get(nom);
    const texte = explications[i] ?? "";
    if (bulle.textContent !== texte) bulle.textContent = texte;
  });
  cacherBulle();
}

// ---------------------------------------------------------------- context menu

// A result field's menu: "Copier" (the selection, or the whole value) and
// "Détail du calcul…", as in the desktop window.
let champDuMenu = null;
let selectionDuMenu = null;

export function fermerMenu(rendreFocus = true) {
  if (menuChamp.hidden) return;
  menuChamp.hidden = true;
  const champ = champDuMenu;
  champDuMenu = null;
  if (rendreFocus && champ?.isConnected) champ.focus({ preventScroll: true });
}

function ouvrirMenu(champ, x, y, detailPossible) {
  cacherBulle();
  champDuMenu = champ;
  selectionDuMenu = [champ.selectionStart, champ.selectionEnd];
  menuChamp.querySelector('[data-commande="detail"]').disabled = !detailPossible;
  menuChamp.hidden = false;
  const largeur = document.documentElement.clientWidth;
  const m = menuChamp.getBoundingClientRect();
  menuChamp.style.left = `${Math.max(0, Math.min(x, largeur - m.width))}px`;
  menuChamp.style.top = `${Math.max(0, Math.min(y, window.innerHeight - m.height))}px`;
  menuChamp.querySelector("button:not(:disabled)").focus({ preventScroll: true });
}

menuChamp.addEventListener("keydown", (e) => {
  const entrees = [...menuChamp.querySelectorAll("button:not(:disabled)")];
  const i = entrees.indexOf(document.activeElement);
  if (e.key === "ArrowDown" || e.key === "ArrowUp") {
    e.preventDefault();
    const pas = e.key === "ArrowDown" ? 1 : -1;
    entrees[(i + pas + entrees.length) % entrees.length].focus();
  } else if (e.key === "Escape") {
    e.preventDefault();
    e.stopPropagation();
    fermerMenu();
  } else if (e.key === "Tab") {
    e.preventDefault();
    fermerMenu();
  }
});
menuChamp.addEventListener("click", (e) => {
  const entree = e.target.closest("button");
  if (!entree || entree.disabled) return;
  const champ = champDuMenu;
  const [debut, fin] = selectionDuMenu;
  fermerMenu();
  if (entree.dataset.commande === "copier") {
    copier(debut !== fin ? champ.value.slice(debut, fin) : champ.value);
  } else {
    fenetre?.ouvrirDetail();
  }
});
document.addEventListener(
  "pointerdown",
  (e) => {
    if (!menuChamp.hidden && !menuChamp.contains(e.target)) fermerMenu(false);
  },
  true,
);

// ---------------------------------------------------------------- a result field

// A result field of the window: its explanation on hover, on keyboard focus
// and on a long press; its menu, whose "Détail du calcul…" is offered when
// `detailPossible()`; the detail's shortcut, which calls `ouvrirDetail`.
export function suivreChampResultat(champ, detailPossible, ouvrirDetail) {
  let survol = 0;
  let appuiLong = 0;
  let depart = null;
  champ.addEventListener("pointerenter", (e) => {
    if (e.pointerType === "touch") return;
    clearTimeout(survol);
    survol = setTimeout(() => montrerBulle(champ), DELAI_SURVOL);
  });
  champ.addEventListener("pointerleave", (e) => {
    clearTimeout(survol);
    if (e.pointerType !== "touch" && document.activeElement !== champ) {
      finSurvol = setTimeout(cacherBulle, 200);
    }
  });
  champ.addEventListener("focus", () => {
    if (!pointeurEnfonce) montrerBulle(champ);
  });
  champ.addEventListener("blur", () => {
    if (bulleMontree === bulles.get(champ.id)) cacherBulle();
  });
  // A long press shows the explanation and keeps it until the next press.
  champ.addEventListener("pointerdown", (e) => {
    if (e.pointerType !== "touch") return;
    depart = [e.clientX, e.clientY];
    clearTimeout(appuiLong);
    appuiLong = setTimeout(() => montrerBulle(champ), DELAI_APPUI_LONG);
  });
  champ.addEventListener("pointermove", (e) => {
    if (depart && Math.hypot(e.clientX - depart[0], e.clientY - depart[1]) > 10) clearTimeout(appuiLong);
  });
  for (const type of ["pointerup", "pointercancel"]) {
    champ.addEventListener(type, () => {
      clearTimeout(appuiLong);
      depart = null;
    });
  }
  champ.addEventListener("contextmenu", (e) => {
    e.preventDefault();
    // A long press on a touch screen is the explanation's, not the menu's.
    if (e.pointerType === "touch" || (e.sourceCapabilities?.firesTouchEvents ?? false)) {
      montrerBulle(champ);
      return;
    }
    const r = champ.getBoundingClientRect();
    const auClavier = e.clientX === 0 && e.clientY === 0;
    ouvrirMenu(champ, auClavier ? r.left : e.clientX, auClavier ? r.bottom : e.clientY, detailPossible());
  });
  champ.addEventListener("keydown", (e) => {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && e.key.toUpperCase() === messages.raccourciDetail) {
      e.preventDefault();
      ouvrirDetail();
    }
  });
}
