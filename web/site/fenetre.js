// The calculator window: its controls wired to the engine's rules (the
// exit rule, the presses, the commands, the banner), its closing, and its
// new start from a link or after it was closed.

import {
  afficherErreur,
  afficherMessage,
  boiteOuverte,
  boutonDetail,
  boutonRouvrir,
  commandesPage,
  definirClicAvale,
  definirFenetre,
  detail,
  detailOuvert,
  ecranFerme,
  fenetre,
  modele,
  moteur,
  pointeurEnfonce,
  support,
} from "./commun.js";
import { ouvrirVueDetail } from "./detail.js";
import { ecrireExplications, fermerMenu, suivreChampResultat } from "./explications.js";
import { ecrireAdresse } from "./liens.js";
import { comboSaisie, filtrerSalaire } from "./saisie.js";

// ---------------------------------------------------------------- leaving a control

// Runs the exit rule on the window's focus changes.
function suivreSorties(racine, smb5a, filtre) {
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
}

// ---------------------------------------------------------------- presses

// Gives the focus on the window's presses; returns what the page does on a
// press within the window.
function suivreAppuis(racine, combos) {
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
  return appui;
}

// ---------------------------------------------------------------- commands

// The window's commands on its controls.
function commandes(champs, smb5a, filtre, nba, nbrEnf, radios, indexChoisi) {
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

  return {
    calculer,
    effacer,
    ouvrirDetail,
    allocation,
    appliquerLien,
    lien,
    oublierCalcul,
    detailPossible: () => calculGarde !== null,
  };
}

// ---------------------------------------------------------------- the banner

// The banner's turning, started at once; `demarrer` puts the credits line
// in place, `arreter` stops it.
function bandeau(legende) {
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

  return {
    demarrer: demarrerBandeau,
    arreter() {
      clearInterval(minuterie);
      document.removeEventListener("visibilitychange", demarrerBandeau);
    },
  };
}

// ---------------------------------------------------------------- the window

export function ouvrirFenetre(racine) {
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

  suivreSorties(racine, smb5a, filtre);
  const appui = suivreAppuis(racine, combos);
  const { calculer, effacer, ouvrirDetail, allocation, appliquerLien, lien, oublierCalcul, detailPossible } =
    commandes(champs, smb5a, filtre, nba, nbrEnf, radios, indexChoisi);

  // -------- the result fields: explanations, menu, detail

  for (const champ of champs) suivreChampResultat(champ, detailPossible, ouvrirDetail);
  $("Calculer").addEventListener("click", calculer);
  $("Effacer").addEventListener("click", effacer);
  $("Fermer").addEventListener("click", fermerFenetre);
  racine.querySelector('[data-role="fermer-titre"]').addEventListener("click", fermerFenetre);
  for (const radio of radios("AllFam")) radio.addEventListener("change", allocation);

  const banniere = bandeau(legende);

  function fermerFenetre() {
    banniere.arreter();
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
  banniere.demarrer();

  return { racine, appui, ouvrirDetail, lien, appliquerLien, fermer: fermerFenetre };
}

// A new start of the calculator after it was closed.
export function rouvrir() {
  ecranFerme.hidden = true;
  support.hidden = false;
  commandesPage.hidden = false;
  const racine = modele.cloneNode(true);
  support.append(racine);
  definirFenetre(ouvrirFenetre(racine));
}

// A new link in the address (typed, or followed within the page): a new
// start of the calculator with its values.
export function suivreLien() {
  const etat = moteur.appliquerLien(location.hash);
  if (!etat.present || boiteOuverte()) return;
  if (detailOuvert()) detail.close();
  if (fenetre !== null) fenetre.fermer();
  rouvrir();
  fenetre.appliquerLien(etat);
}
