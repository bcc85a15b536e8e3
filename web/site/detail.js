// The detail of the last calculation: its dialog, its sheet and its views,
// the waterfall among them, and its commands (Copier, Imprimer, Partager).

import { annoncer, copier, detail, element, largeurTexte, lignes, messages, moteur, tailleQuiTient } from "./commun.js";
import { arreterEtSi, vueEtSi } from "./etsi.js";
import { cacherBulle } from "./explications.js";
import { partager } from "./liens.js";

// ---------------------------------------------------------------- the detail

// The detail of the last calculation: the sheet (title, date, inputs,
// results) and its views, each a section of the dialog that the page was
// written with, filled here from the module's detail. A new view is a
// section of the dialog (web/Page.cpp) and its entry in VUES_DETAIL.

// The waterfall, as the desktop window draws it: the bars from left to
// right, each amount above its bar, each name below the zero line, a dashed
// connector from each bar to the next at the level it ends.
function cascadeVerticale(d, famille) {
  const L = 760, H = 300, marge = 8, taille = 12;
  const n = d.barres.length;
  const fente = (L - 2 * marge) / n;
  const largeurBarre = fente * 0.62;
  const tMontant = tailleQuiTient(d.barres.map((b) => b.etiquette), taille, fente * 0.96, famille);
  const tNom = tailleQuiTient(d.barres.flatMap((b) => b.nom.split(" ")), taille, fente * 0.96, famille);
  const hMontant = tMontant * 1.2, hNom = tNom * 1.2;
  const haut = marge + hMontant * 1.2, bas = H - marge - hNom * 3 - hMontant * 0.5;
  const { bas: min, haut: max } = d.etendue;
  const y = (v) => bas - Math.min(1, Math.max(0, Number.isFinite(v) ? (v - min) / (max - min) : 0)) * (bas - haut);
  const svg = element("svg:svg", { viewBox: `0 0 ${L} ${H}`, class: "cascade-large", role: "img",
    "font-family": famille });
  svg.append(element("svg:line", { x1: marge, x2: L - marge, y1: y(0), y2: y(0), stroke: d.couleurs.axe, class: "axe" }));
  d.barres.forEach((b, i) => {
    const gauche = marge + fente * i + (fente - largeurBarre) / 2;
    const y1 = y(b.debut), y2 = y(b.fin);
    const sommet = Math.min(y1, y2), hauteur = Math.abs(y2 - y1);
    svg.append(hauteur >= 1
      ? element("svg:rect", { x: gauche, y: sommet, width: largeurBarre, height: hauteur, fill: b.couleur,
        class: "barre", "data-genre": b.genre })
      : element("svg:rect", { x: gauche, y: y2 - 1, width: largeurBarre, height: 2, fill: b.couleur,
        class: "barre nulle", "data-genre": b.genre }));
    if (i + 1 < n) {
      svg.append(element("svg:line", { x1: gauche + largeurBarre, x2: gauche + fente, y1: y2, y2: y2,
        stroke: d.couleurs.liaison, "stroke-dasharray": "4 3", class: "liaison" }));
    }
    const centre = marge + fente * (i + 0.5);
    svg.append(element("svg:text", { x: centre, y: sommet - hMontant * 0.35, "text-anchor": "middle",
      "font-size": tMontant, fill: d.couleurs.texte, class: "etiquette" }, [b.etiquette]));
    svg.append(element("svg:text", { x: centre, y: bas + hMontant * 0.4 + tNom, "text-anchor": "middle",
      "font-size": tNom, fill: d.couleurs.texte, class: "nom" },
    b.nom.split(" ").map((mot, j) => element("svg:tspan", { x: centre, dy: j === 0 ? 0 : hNom }, [mot]))));
  });
  return svg;
}

// On a narrow screen the same bars lie across, one a row: the name, the bar
// from its level, its amount at the end of the row; texts at the page's
// size.
function cascadeHorizontale(d, famille, taille) {
  const L = 360, ligne = Math.round(taille * 2.9), n = d.barres.length;
  const colonneNom = L * 0.36, colonneMontant = L * 0.26;
  const debut = colonneNom + 6, fin = L - colonneMontant - 6;
  const { bas: min, haut: max } = d.etendue;
  const x = (v) => debut + Math.min(1, Math.max(0, Number.isFinite(v) ? (v - min) / (max - min) : 0)) * (fin - debut);
  const H = n * ligne;
  const svg = element("svg:svg", { viewBox: `0 0 ${L} ${H}`, class: "cascade-etroite", role: "img",
    "font-family": famille });
  svg.append(element("svg:line", { x1: x(0), x2: x(0), y1: 0, y2: H, stroke: d.couleurs.axe, class: "axe" }));
  d.barres.forEach((b, i) => {
    const haut = i * ligne + ligne * 0.25, epaisseur = ligne * 0.5;
    const x1 = x(b.debut), x2 = x(b.fin);
    const gauche = Math.min(x1, x2), largeur = Math.abs(x2 - x1);
    svg.append(element("svg:rect", largeur >= 1
      ? { x: gauche, y: haut, width: largeur, height: epaisseur, fill: b.couleur, class: "barre", "data-genre": b.genre }
      : { x: x2 - 1, y: haut, width: 2, height: epaisseur, fill: b.couleur, class: "barre nulle", "data-genre": b.genre }));
    if (i + 1 < n) {
      svg.append(element("svg:line", { x1: x2, x2: x2, y1: haut + epaisseur, y2: (i + 1) * ligne + ligne * 0.25,
        stroke: d.couleurs.liaison, "stroke-dasharray": "4 3", class: "liaison" }));
    }
    // The name on one line, or on two where it is too wide for its column.
    const mots = b.nom.split(" ");
    let lignesNom = [b.nom];
    if (largeurTexte(b.nom, taille, famille) > colonneNom && mots.length > 1) {
      const coupure = Math.ceil(mots.length / 2);
      lignesNom = [mots.slice(0, coupure).join(" "), mots.slice(coupure).join(" ")];
    }
    const milieu = i * ligne + ligne / 2 + taille * 0.35;
    svg.append(element("svg:text", { x: 0, y: milieu - (lignesNom.length - 1) * taille * 0.6, "font-size": taille,
      fill: d.couleurs.texte, class: "nom" },
    lignesNom.map((l, j) => element("svg:tspan", { x: 0, dy: j === 0 ? 0 : taille * 1.2 }, [l]))));
    svg.append(element("svg:text", { x: L, y: milieu, "text-anchor": "end", "font-size": taille,
      fill: d.couleurs.texte, class: "etiquette" }, [b.etiquette]));
  });
  return svg;
}

function vueCascade(conteneur, d) {
  const famille = getComputedStyle(conteneur).fontFamily;
  const taille = parseFloat(getComputedStyle(conteneur).fontSize);
  const legende = element("ul", { class: "legende" }, d.legende.map(({ genre, mots, couleur }) => {
    const carre = element("span", { class: "carre", "aria-hidden": "true" });
    carre.style.backgroundColor = couleur;
    return element("li", { "data-genre": genre }, [carre, mots]);
  }));
  const graphiques = [cascadeVerticale(d, famille), cascadeHorizontale(d, famille, taille)];
  for (const g of graphiques) {
    g.prepend(element("svg:title", {}, [d.titreCascade]), element("svg:desc", {}, [d.description]));
  }
  conteneur.replaceChildren(legende, ...graphiques);
}

const VUES_DETAIL = {
  donnees: (conteneur, d) => conteneur.replaceChildren(lignes(d.donnees, "donnees")),
  resultats: (conteneur, d) => conteneur.replaceChildren(lignes(d.resultats, "resultats")),
  explication: (conteneur, d) => conteneur.replaceChildren(element("ol", { class: "etapes" }, d.etapes.map(
    ({ nom, phrase }) => element("li", {}, [element("strong", {}, [nom]), ` : ${phrase}`])))),
  cascade: vueCascade,
  etsi: vueEtSi,
};

let detailCourant = null;
let retourDetail = null;

// The detail `d` of the calculation of `entrees` (the arguments the module
// was given for it).
export function ouvrirVueDetail(d, entrees) {
  detailCourant = d;
  const maintenant = new Date();
  document.getElementById("detail-date").textContent =
    moteur.dateEnFrancais(maintenant.getFullYear(), maintenant.getMonth() + 1, maintenant.getDate());
  for (const [id, remplir] of Object.entries(VUES_DETAIL)) {
    remplir(document.querySelector(`#vue-${id} .contenu-vue`), d, entrees);
  }
  cacherBulle();
  retourDetail = document.activeElement;
  document.documentElement.dataset.detail = "ouvert";
  detail.showModal();
  document.getElementById("corps-detail").scrollTo(0, 0);
  document.getElementById("detail-fermer").focus({ preventScroll: true });
}

detail.addEventListener("close", () => {
  arreterEtSi();
  delete document.documentElement.dataset.detail;
  detailCourant = null;
  if (retourDetail instanceof HTMLElement && retourDetail.isConnected) retourDetail.focus({ preventScroll: true });
});
document.getElementById("detail-fermer").addEventListener("click", () => detail.close());
document.getElementById("detail-copier").addEventListener("click", async () => {
  if (detailCourant === null) return;
  annoncer((await copier(detailCourant.texte, detailCourant.html)) ? messages.ficheCopiee : messages.copieImpossible);
});
document.getElementById("detail-imprimer").addEventListener("click", () => window.print());
document.getElementById("detail-partager").addEventListener("click", () => partager());
