// The detail's "Et si…" view and "Net visé".

import { afficherErreur, element, largeurTexte, moteur, pointeurEnfonce } from "./commun.js";

// ---------------------------------------------------------------- what if

// The "Et si…" view: the net and the net with the allowance against the
// average gross or the years, drawn in SVG from the module's data as the
// desktop window draws them: the zones shaded, the thresholds as dashed
// uprights, the axes with their ticks and captions, the net as a line, the
// net with the allowance dashed, the case ringed, the target as a diamond.
// A point shows on hover, on a tap, or from the keyboard on the curve's
// cursor: picked out, its words in a tooltip and as the cursor's value.
// "Net visé" asks the module for the smallest average gross that reaches a
// net, writes its sentence and marks it on the curve.
const LARGEUR_ECHANTILLON = 1.8; // a legend's sample, in lines

// A legend's sample: the line, the mark or the zone it stands for.
function echantillon(nom, k) {
  const h = 12, l = h * LARGEUR_ECHANTILLON, c = k[nom];
  const dessins = {
    netM: () => element("svg:line", { x1: 0, x2: l, y1: h / 2, y2: h / 2, stroke: c, "stroke-width": 2 }),
    netMAF: () => element("svg:line", { x1: 0, x2: l, y1: h / 2, y2: h / 2, stroke: c, "stroke-width": 2,
      "stroke-dasharray": "5 3" }),
    courant: () => element("svg:circle", { cx: l / 2, cy: h / 2, r: h * 0.3, stroke: c, "stroke-width": 2, fill: k.fond }),
    cible: () => element("svg:polygon", { points: losange(l / 2, h / 2, h * 0.4), fill: c }),
    seuil: () => element("svg:line", { x1: l / 2, x2: l / 2, y1: 0, y2: h, stroke: c, "stroke-dasharray": "3 2" }),
    zonePlate: () => element("svg:rect", { x: 0, y: h * 0.15, width: l, height: h * 0.7, fill: c }),
    zoneDescendante: () => element("svg:rect", { x: 0, y: h * 0.15, width: l, height: h * 0.7, fill: c }),
  };
  return element("svg:svg", { viewBox: `0 0 ${l} ${h}`, class: "echantillon", "aria-hidden": "true", focusable: "false" },
    [dessins[nom]()]);
}

function losange(x, y, r) {
  return `${x},${y - r} ${x + r},${y} ${x},${y + r} ${x - r},${y}`;
}

function legendeCourbe(c, k) {
  return element("ul", { class: "legende legende-etsi" }, c.legende.map(({ element: nom, mots }) =>
    element("li", { "data-element": nom }, [echantillon(nom, k), mots])));
}

// The area of the axes in a drawing L wide and H high, as the desktop
// window's painter lays it out: the nets' caption above it, the ticks'
// texts on its left and below it, the caption of the average gross or the
// years under them.
function traceCourbe(c, L, H, taille, famille) {
  const h = taille * 1.2;
  const gauche = Math.max(0, ...c.axeY.graduations.map((g) => largeurTexte(g.texte, taille, famille))) + h * 0.5;
  const derniere = c.axeX.graduations.at(-1);
  const droite = Math.max(derniere ? largeurTexte(derniere.texte, taille, famille) / 2 : h, h * 0.3);
  const haut = h * 1.6;
  return { gauche, haut, largeur: L - droite - gauche, hauteur: H - h * 2.5 - haut, h };
}

function courbeSvg(c, k, L, H, taille, famille, classe) {
  const t = traceCourbe(c, L, H, taille, famille);
  const X = (f) => t.gauche + f * t.largeur;
  const Y = (f) => t.haut + (1 - f) * t.hauteur;
  const epaisseur = Math.max(1.5, t.h / 7);
  const marque = t.h * 0.25;
  const svg = element("svg:svg", { viewBox: `0 0 ${L} ${H}`, class: `courbe-etsi ${classe}`, role: "img",
    "font-family": famille, "font-size": taille, "data-gauche": t.gauche, "data-haut": t.haut,
    "data-largeur": t.largeur, "data-hauteur": t.hauteur });
  svg.append(element("svg:title", {}, [c.titre]), element("svg:desc", {}, [c.description]));
  for (const z of c.zones) {
    svg.append(element("svg:rect", { x: X(z.x0), y: t.haut, width: Math.max(X(z.x1) - X(z.x0), 1), height: t.hauteur,
      fill: k[z.element], class: "zone", "data-element": z.element }));
  }
  for (const s of c.seuils) {
    svg.append(element("svg:line", { x1: X(s.x), x2: X(s.x), y1: t.haut, y2: t.haut + t.hauteur, stroke: k.seuil,
      "stroke-dasharray": "4 3", class: "seuil" }));
  }
  const bas = t.haut + t.hauteur;
  svg.append(element("svg:line", { x1: t.gauche, x2: t.gauche + t.largeur, y1: bas, y2: bas, stroke: k.axe, class: "axe" }),
    element("svg:line", { x1: t.gauche, x2: t.gauche, y1: t.haut, y2: bas, stroke: k.axe, class: "axe" }));
  // The ticks' texts, each left out where it would run into the one before.
  let finTexte = -Infinity;
  for (const g of c.axeX.graduations) {
    const x = X(g.position), l = largeurTexte(g.texte, taille, famille);
    svg.append(element("svg:line", { x1: x, x2: x, y1: bas, y2: bas + marque, stroke: k.axe, class: "axe" }));
    if (x - l / 2 < finTexte + taille * 0.5) continue;
    finTexte = x + l / 2;
    svg.append(element("svg:text", { x, y: bas + marque + taille, "text-anchor": "middle", fill: k.texte,
      class: "graduation graduation-x" }, [g.texte]));
  }
  for (const g of c.axeY.graduations) {
    const y = Y(g.position);
    svg.append(element("svg:line", { x1: t.gauche - marque, x2: t.gauche, y1: y, y2: y, stroke: k.axe, class: "axe" }),
      element("svg:text", { x: t.gauche - marque - 1, y: y + taille * 0.35, "text-anchor": "end", fill: k.texte,
        class: "graduation graduation-y" }, [g.texte]));
  }
  svg.append(element("svg:text", { x: 0, y: taille, fill: k.texte, class: "libelle-axe" }, [c.axeY.libelle]),
    element("svg:text", { x: X(0.5), y: H - t.h * 0.3, "text-anchor": "middle", fill: k.texte, class: "libelle-axe" },
      [c.axeX.libelle]));
  // The lines, each series where it is written.
  c.series.forEach((serie, s) => {
    if (!serie.dessinee) return;
    let trait = [];
    const tracer = () => {
      if (trait.length > 0) {
        svg.append(element("svg:polyline", { points: trait.join(" "), fill: "none", stroke: k[serie.element],
          "stroke-width": epaisseur, "stroke-linejoin": "round", class: "serie", "data-serie": s,
          ...(s === 1 ? { "stroke-dasharray": "6 4" } : {}) }));
      }
      trait = [];
    };
    for (const p of c.points) {
      if (p.y[s] === null) tracer();
      else trait.push(`${X(p.x)},${Y(p.y[s])}`);
    }
    tracer();
  });
  const rayon = t.h * 0.32;
  const dessinees = (p) => c.series.map((serie, s) => s).filter((s) => c.series[s].dessinee && p.y[s] !== null);
  if (c.courant !== null) {
    const p = c.points[c.courant];
    svg.append(element("svg:line", { x1: X(p.x), x2: X(p.x), y1: t.haut, y2: bas, stroke: k.courant,
      "stroke-dasharray": "1 2", class: "courant" }));
    for (const s of dessinees(p)) {
      svg.append(element("svg:circle", { cx: X(p.x), cy: Y(p.y[s]), r: rayon, fill: k.fond, stroke: k.courant,
        "stroke-width": epaisseur, class: "courant" }));
    }
  }
  if (c.cible !== null) {
    const p = c.points[c.cible];
    const s = p.y[c.serieCible] !== null ? c.serieCible : 0;
    svg.append(element("svg:polygon", { points: losange(X(p.x), Y(p.y[s]), rayon * 1.4), fill: k.cible, class: "cible" }));
  }
  // The point shown, drawn when one is.
  svg.append(element("svg:g", { class: "montre" }));
  svg.montrer = (i) => {
    const g = svg.querySelector(".montre");
    if (i === null) {
      g.replaceChildren();
      return null;
    }
    const p = c.points[i];
    g.replaceChildren(element("svg:line", { x1: X(p.x), x2: X(p.x), y1: t.haut, y2: bas, stroke: k.axe }),
      ...dessinees(p).map((s) => element("svg:circle", { cx: X(p.x), cy: Y(p.y[s]), r: rayon * 0.8,
        fill: k[c.series[s].element] })));
    return { x: X(p.x), y: Y(p.y[dessinees(p)[0] ?? 0] ?? 0) };
  };
  svg.fraction = (xSvg) => (xSvg - t.gauche) / t.largeur;
  return svg;
}

// The view's page-wide listeners, taken away when it is filled again and
// when the detail closes.
let finEtSi = null;

export function arreterEtSi() {
  finEtSi?.abort();
}

export function vueEtSi(conteneur, d, entrees) {
  const v = moteur.etSi(...entrees);
  if (v.courbes === null) {
    conteneur.replaceChildren(element("p", { class: "refus-etsi" }, [v.erreur]));
    return;
  }
  const k = v.couleurs;
  const courbes = { ...v.courbes };
  let choisie = "salaire";
  let montre = null;
  const famille = getComputedStyle(conteneur).fontFamily;
  const taille = parseFloat(getComputedStyle(conteneur).fontSize);

  const choix = element("fieldset", { class: "choix-courbe" }, [element("legend", {}, [v.choix.nom]),
    ...["salaire", "annees"].map((variable) => element("label", { class: "choix" }, [
      element("input", { type: "radio", name: "courbe-etsi", value: variable,
        ...(variable === choisie ? { checked: "" } : {}) }), v.choix[variable]]))]);
  const titre = element("p", { class: "titre-courbe" });
  const legende = element("div", { class: "place-legende" });
  const curseur = element("div", { class: "curseur-etsi", role: "slider", tabindex: 0, "aria-valuemin": 0 });
  const bulle = element("div", { class: "bulle-etsi", role: "tooltip" });
  bulle.hidden = true;
  const graphique = element("div", { class: "graphique-etsi" }, [curseur, bulle]);
  const titreSeuils = element("h4", { class: "intertitre-seuils" }, [v.intertitreSeuils]);
  const seuils = element("ul", { class: "seuils-etsi" });
  const champ = element("input", { type: "text", id: "net-vise", class: "champ-net-vise", inputmode: "decimal",
    autocomplete: "off", spellcheck: "false", maxlength: moteur.longueurMaximaleTexte() });
  const net = element("select", { id: "net-vise-champ", "aria-label": v.netVise.nomChoix },
    v.netVise.nets.map((nom, i) => element("option", { value: i }, [nom])));
  const formulaire = element("form", { class: "net-vise" }, [element("label", { for: "net-vise" }, [v.netVise.libelle]),
    champ, net, element("button", { type: "submit", class: "bouton" }, [v.netVise.commande])]);
  const reponse = element("p", { class: "reponse-cible", role: "status" });
  // Paper carries the curve against the average gross, with the target.
  const impression = element("div", { class: "impression-etsi" });

  function svgMontre() {
    return [...graphique.querySelectorAll("svg")].find((s) => s.getBoundingClientRect().width > 0) ?? null;
  }

  function cacher() {
    montre = null;
    for (const svg of graphique.querySelectorAll("svg")) svg.montrer(null);
    bulle.hidden = true;
    curseur.removeAttribute("aria-valuetext");
  }

  function montrer(i) {
    const c = courbes[choisie];
    montre = Math.max(0, Math.min(c.points.length - 1, i));
    const p = c.points[montre];
    curseur.setAttribute("aria-valuenow", montre);
    curseur.setAttribute("aria-valuetext", p.bulle);
    let place = null;
    for (const svg of graphique.querySelectorAll("svg")) {
      const q = svg.montrer(montre);
      if (svg === svgMontre()) place = q;
    }
    bulle.textContent = p.bulle;
    bulle.hidden = false;
    const svg = svgMontre();
    if (svg === null || place === null) return;
    // Beside the point, within the drawing.
    const r = svg.getBoundingClientRect(), g = graphique.getBoundingClientRect();
    const echelle = r.width / svg.viewBox.baseVal.width;
    const x = r.left - g.left + place.x * echelle, y = r.top - g.top + place.y * echelle;
    const b = bulle.getBoundingClientRect();
    const gauche = x + 12 + b.width <= g.width ? x + 12 : Math.max(0, x - 12 - b.width);
    bulle.style.left = `${gauche}px`;
    bulle.style.top = `${Math.max(0, Math.min(y - b.height / 2, g.height - b.height))}px`;
  }

  // The point nearest a place of the screen across the axis.
  function pointPres(clientX) {
    const svg = svgMontre();
    if (svg === null) return null;
    const r = svg.getBoundingClientRect();
    const f = svg.fraction(((clientX - r.left) * svg.viewBox.baseVal.width) / r.width);
    const points = courbes[choisie].points;
    let bas = 0, haut = points.length - 1;
    while (haut - bas > 1) {
      const m = (bas + haut) >> 1;
      if (points[m].x < f) bas = m;
      else haut = m;
    }
    return f - points[bas].x <= points[haut].x - f ? bas : haut;
  }

  function dessiner() {
    const c = courbes[choisie];
    cacher();
    titre.textContent = c.titre;
    legende.replaceChildren(legendeCourbe(c, k));
    for (const svg of graphique.querySelectorAll("svg")) svg.remove();
    graphique.prepend(courbeSvg(c, k, 760, 320, 12, famille, "courbe-large"),
      courbeSvg(c, k, 360, 360, taille, famille, "courbe-etroite"));
    curseur.setAttribute("aria-label", c.titre);
    curseur.setAttribute("aria-valuemax", c.points.length - 1);
    curseur.setAttribute("aria-valuenow", c.courant ?? 0);
    seuils.replaceChildren(...c.lignes.map((l) => element("li", {}, [l])));
    titreSeuils.hidden = c.lignes.length === 0;
    const s = courbes.salaire;
    impression.replaceChildren(element("p", { class: "titre-courbe" }, [s.titre]), legendeCourbe(s, k),
      courbeSvg(s, k, 760, 250, 12, famille, "courbe-impression"));
  }

  function choisir(variable) {
    choisie = variable;
    choix.querySelector(`input[value="${variable}"]`).checked = true;
    dessiner();
  }

  choix.addEventListener("change", (e) => choisir(e.target.value));
  curseur.addEventListener("pointermove", (e) => {
    if (e.pointerType !== "touch") montrer(pointPres(e.clientX));
  });
  curseur.addEventListener("pointerleave", (e) => {
    if (e.pointerType !== "touch" && document.activeElement !== curseur) cacher();
  });
  // A tap shows the point under the finger, until a tap elsewhere.
  curseur.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "touch") montrer(pointPres(e.clientX));
  });
  curseur.addEventListener("focus", () => {
    if (!pointeurEnfonce) montrer(montre ?? courbes[choisie].courant ?? 0);
  });
  curseur.addEventListener("blur", cacher);
  curseur.addEventListener("keydown", (e) => {
    const n = courbes[choisie].points.length;
    const i = montre ?? courbes[choisie].courant ?? 0;
    const pas = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[e.key];
    if (pas !== undefined) montrer(montre === null ? i : i + pas);
    else if (e.key === "Home") montrer(0);
    else if (e.key === "End") montrer(n - 1);
    else if (e.key === "Escape" && montre !== null) {
      cacher();
      e.stopPropagation();
    } else return;
    e.preventDefault();
  });
  finEtSi?.abort();
  finEtSi = new AbortController();
  document.addEventListener("pointerdown", (e) => {
    if (montre !== null && e.target !== curseur && document.activeElement !== curseur) cacher();
  }, { capture: true, signal: finEtSi.signal });
  formulaire.addEventListener("submit", (e) => {
    e.preventDefault();
    const r = moteur.netVise(...entrees, net.selectedIndex, champ.value);
    if (r.erreur) {
      afficherErreur(r.erreur);
      return;
    }
    reponse.textContent = r.phrase;
    courbes.salaire = r.courbe;
    choisir("salaire");
  });

  dessiner();
  conteneur.replaceChildren(choix, titre, legende, graphique, titreSeuils, seuils, impression, formulaire, reponse);
}
