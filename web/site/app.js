// The calculator window in the page. Every rule (texts, number reading and
// formatting, the calculation, the error texts, the completion of the combo
// boxes, the key filter, the exit rule and when it runs, the banner's turn
// and its period) is the front model's, in the WebAssembly module; the
// window's markup and places come from the window's layout, written into
// the page when it is built, and so do the one-column layout of a narrow
// screen, the result fields' explanations, their menu and the detail with
// its "Et si…" curves. This module wires the page's controls to them.

import {
  afficherErreur,
  afficherMessage,
  boiteOuverte,
  boutonDetail,
  boutonRouvrir,
  clicAvale,
  commandesPage,
  definirClicAvale,
  definirFenetre,
  definirMessages,
  definirMoteur,
  definirPointeurEnfonce,
  detail,
  detailOuvert,
  ecranFerme,
  fenetre,
  messages,
  modele,
  moteur,
  pointeurEnfonce,
  support,
} from "./commun.js";
import { ouvrirVueDetail } from "./detail.js";
import { ecrireExplications, fermerMenu, suivreChampResultat } from "./explications.js";
import { ecrireAdresse } from "./liens.js";
import { comboSaisie, filtrerSalaire } from "./saisie.js";

// ---------------------------------------------------------------- the window

function ouvrirFenetre(racine) {
  const $ = (id) => racine.querySelector(`#${CSS.escape(id)}`);
  const smb5a = $("SMB5A");
  const champs = moteur.nomsChamps().map($);
  const nba = comboSaisie($("NBA-combo"), moteur.listeAnnees());
  const nbrEnf = comboSaisie($("NbrEnf-combo"), moteur.listeEnfants());
  const combos = [nba, nbrEnf];
  const legende = racine.querySelector(".legende-bandeau");
  const filtre = filtrerSalaire(smb5a);
  const radios = (nom) => [...racine.querySelectorAll(`input[name="${nom}"]`)];
  const indexChoisi = (nom) => radios(nom).findIndex((r) => r.checked);

  // -------- leaving a control

  // The focus went from one control of the window to another (not to a box,
  // nor away from the page and back to the same control): the model says
  // what leaving it does.
  function quitter(ancien) {
    const s = moteur.quitterControle(ancien.id, smb5a.value, smb5a.selectionStart, smb5a.selectionEnd,
      pointeurEnfonce);
    if (!s.regle) return;
    if (!s.accepte) {
      afficherErreur(s.erreur);
      if (s.avalerAppui) definirClicAvale(true);
      return;
    }
    smb5a.value = s.texte;
    if (s.toutSelectionner) smb5a.setSelectionRange(0, smb5a.value.length);
    filtre.memoriser();
  }

  let precedent = null;
  racine.addEventListener("focusin", (e) => {
    const ancien = precedent;
    precedent = e.target;
    if (ancien === null || ancien === e.target || boiteOuverte()) return;
    quitter(ancien);
  });

  // -------- presses

  // The control a press gives the focus to: none for captions, the picture,
  // the frame, empty places, the title bar and the lists' entries.
  function cibleFocus(element) {
    if (element.closest(".barre-titre, .liste")) return null;
    const combo = element.closest(".combo");
    if (combo) {
      const champ = combo.querySelector("input");
      return champ.disabled ? null : champ;
    }
    const entree = element.closest(".entree");
    if (entree) return entree.querySelector("input");
    const controle = element.closest("input, button");
    return controle && !controle.disabled ? controle : null;
  }
  const saisiePressee = (cible, e) => cible === e.target && cible.matches("input:not([type=radio])");

  // A press on a button, a radio button or a drop-down button gives it the
  // focus before anything else, whatever the browser does by itself, so that
  // the exit rule runs before the control's command.
  function appui(e) {
    for (const combo of combos) if (combo.ouvert && !combo.racine.contains(e.target)) combo.fermer();
    if (e.button !== 0) return;
    const cible = cibleFocus(e.target);
    if (cible === null || saisiePressee(cible, e)) return;
    if (document.activeElement === cible) return;
    cible.focus({ preventScroll: true });
    // A combo box entered through its drop-down button has its text selected.
    if (cible.getAttribute("role") === "combobox" && !boiteOuverte()) cible.select();
  }
  // Only a press on a text field moves the focus by itself.
  racine.addEventListener("mousedown", (e) => {
    const cible = cibleFocus(e.target);
    if (cible === null || !saisiePressee(cible, e)) e.preventDefault();
  });

  // -------- commands

  // The calculation kept for the explanations and the detail: its inputs
  // as they were read; none once the fields no longer show its figures.
  let calculGarde = null;

  function retenirCalcul(entrees, explications) {
    calculGarde = entrees;
    ecrireExplications(explications);
    boutonDetail.disabled = false;
  }

  function oublierCalcul() {
    calculGarde = null;
    ecrireExplications([]);
    boutonDetail.disabled = true;
  }

  const entrees = () => [smb5a.value, nba.champ.value, nba.index >= 0, indexChoisi("SF"), indexChoisi("AllFam"),
    nbrEnf.champ.value];

  function lien() {
    const [salaire, annees, , situation, alloc, enfants] = entrees();
    return moteur.ecrireLien(salaire, annees, situation, alloc, enfants);
  }

  function calculer() {
    const lues = entrees();
    const r = moteur.calculer(...lues);
    if (r.message) {
      oublierCalcul();
      afficherMessage(r.message);
      return;
    }
    r.textes.forEach((texte, i) => (champs[i].value = texte));
    if (r.textes.length > 0) {
      retenirCalcul(lues, r.explications);
      ecrireAdresse(lien());
    } else {
      oublierCalcul();
    }
    if (r.erreur) afficherErreur(r.erreur);
  }

  function effacer() {
    oublierCalcul();
    moteur.textesEffaces().forEach((texte, i) => (champs[i].value = texte));
  }

  function ouvrirDetail() {
    if (calculGarde === null || boiteOuverte() || detailOuvert()) return;
    const d = moteur.detail(...calculGarde);
    if (d !== null) ouvrirVueDetail(d, calculGarde);
  }

  function allocation() {
    const r = moteur.regleAllocation(indexChoisi("AllFam"));
    nbrEnf.activer(r.actif);
    if (r.remettre) nbrEnf.ecrire(r.texte);
  }

  // A link's values, typed into the controls as the model says, then the
  // calculation, or the box of the value it refused.
  function appliquerLien(etat) {
    if (!etat.present) return;
    if (etat.salaire !== null) {
      smb5a.value = etat.salaire;
      if (document.activeElement === smb5a) smb5a.select();
      filtre.memoriser();
    }
    if (etat.annees !== null) nba.etat(etat.annees);
    if (etat.situation !== null) radios("SF")[etat.situation].checked = true;
    if (etat.allocation !== null) {
      radios("AllFam")[etat.allocation].checked = true;
      allocation();
    }
    if (etat.enfants !== null) nbrEnf.etat(etat.enfants);
    if (etat.erreur) afficherErreur(etat.erreur);
    else if (etat.calculer) calculer();
  }

  // -------- the result fields: explanations, menu, detail

  for (const champ of champs) suivreChampResultat(champ, () => calculGarde !== null, ouvrirDetail);
  $("Calculer").addEventListener("click", calculer);
  $("Effacer").addEventListener("click", effacer);
  $("Fermer").addEventListener("click", fermerFenetre);
  racine.querySelector('[data-role="fermer-titre"]').addEventListener("click", fermerFenetre);
  for (const radio of radios("AllFam")) radio.addEventListener("change", allocation);

  // -------- the banner

  // The credits line is put in place when the window is first shown, and
  // turns every 200 ms from the window's creation on.
  let bandeauDemarre = false;
  function demarrerBandeau() {
    if (bandeauDemarre || document.visibilityState !== "visible") return;
    bandeauDemarre = true;
    document.removeEventListener("visibilitychange", demarrerBandeau);
    legende.textContent = moteur.texteDefil();
  }
  const minuterie = setInterval(() => {
    legende.textContent = moteur.tourBandeau(legende.textContent);
  }, moteur.periodeBandeau());
  document.addEventListener("visibilitychange", demarrerBandeau);

  function fermerFenetre() {
    clearInterval(minuterie);
    document.removeEventListener("visibilitychange", demarrerBandeau);
    oublierCalcul();
    fermerMenu(false);
    racine.remove();
    definirFenetre(null);
    // The closed screen stands where the window was.
    support.hidden = true;
    commandesPage.hidden = true;
    ecranFerme.hidden = false;
    boutonRouvrir.focus();
  }

  // -------- shown

  racine.removeAttribute("inert");
  racine.removeAttribute("aria-busy");
  smb5a.focus({ preventScroll: true });
  smb5a.select();
  filtre.memoriser();
  demarrerBandeau();

  return { racine, appui, ouvrirDetail, lien, appliquerLien, fermer: fermerFenetre };
}

// A new start of the calculator after it was closed.
function rouvrir() {
  ecranFerme.hidden = true;
  support.hidden = false;
  commandesPage.hidden = false;
  const racine = modele.cloneNode(true);
  support.append(racine);
  definirFenetre(ouvrirFenetre(racine));
}

// A new link in the address (typed, or followed within the page): a new
// start of the calculator with its values.
function suivreLien() {
  const etat = moteur.appliquerLien(location.hash);
  if (!etat.present || boiteOuverte()) return;
  if (detailOuvert()) detail.close();
  if (fenetre !== null) fenetre.fermer();
  rouvrir();
  fenetre.appliquerLien(etat);
}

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