// The calculator window in the page. Every rule (texts, number reading and
// formatting, the calculation, the error texts, the completion of the combo
// boxes, the key filter, the exit rule and when it runs, the banner's turn
// and its period) is the front model's, in the WebAssembly module; the
// window's markup and places come from the window's layout, written into
// the page when it is built. This module wires the page's controls to them.

const MARGES_PAGE = 8;

const support = document.getElementById("support");
const ecranFerme = document.getElementById("ecran-ferme");
const boutonRouvrir = document.getElementById("rouvrir");
const boiteMessage = document.getElementById("boite-message");
const boiteErreur = document.getElementById("boite-erreur");
// An untouched copy of the window, for opening the calculator again.
const modele = document.getElementById("fenetre").cloneNode(true);
// The window's designed width with its frame, before any scaling.
const largeurFenetre = document.getElementById("fenetre").offsetWidth;

let moteur = null;
let fenetre = null; // the open window, null once closed

// A pointer button is down: a focus change now comes from a press.
let pointeurEnfonce = false;
// The press that moved the focus met a failed exit rule: its click goes.
let clicAvale = false;

// ---------------------------------------------------------------- scale

// The window keeps its designed size on a large screen and is scaled down
// as a whole to fit a narrow one.
function ajusterEchelle() {
  const disponible = document.documentElement.clientWidth - MARGES_PAGE;
  const echelle = Math.max(0.1, Math.min(1, disponible / largeurFenetre));
  support.style.setProperty("--echelle", String(echelle));
}

// ---------------------------------------------------------------- boxes

function boiteOuverte() {
  return boiteMessage.open || boiteErreur.open;
}

// A modal box: it takes the focus, and gives it back on closing to the
// control that had it.
function ouvrirBoite(boite, texte) {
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

const afficherMessage = (texte) => ouvrirBoite(boiteMessage, texte);
const afficherErreur = (texte) => ouvrirBoite(boiteErreur, texte);

// ---------------------------------------------------------------- average gross

// The key filter: typed, pasted, dropped or composed text reaches the field
// only if the engine accepts each of its characters; the letter shortcuts
// (copy, cut, paste, undo, select all) and deleting a word are discarded as
// the control characters they carry. Text a phone's keyboard forces in
// anyway is taken back.
function filtrerSalaire(champ) {
  let texte = champ.value;
  let debut = champ.selectionStart;
  let fin = champ.selectionEnd;
  const memoriser = () => {
    texte = champ.value;
    debut = champ.selectionStart;
    fin = champ.selectionEnd;
  };

  champ.addEventListener("keydown", (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
    if (/^Key[A-Z]$/.test(e.code) || /^[a-z]$/i.test(e.key) || e.key === "Backspace") {
      e.preventDefault();
    }
  });
  champ.addEventListener("beforeinput", (e) => {
    memoriser();
    if (!e.inputType.startsWith("insert")) return; // deletions pass
    const insere = e.data ?? e.dataTransfer?.getData("text/plain") ?? "";
    const accepte =
      e.inputType === "insertText" && [...insere].length === 1
        ? moteur.caractereAccepte(insere)
        : moteur.texteAccepte(insere);
    if (!accepte) e.preventDefault();
  });
  champ.addEventListener("input", () => {
    if (moteur.texteAccepte(champ.value)) {
      memoriser();
      return;
    }
    champ.value = texte;
    champ.setSelectionRange(debut, fin);
  });
  return { memoriser };
}

// ---------------------------------------------------------------- combo boxes

// An editable combo box: a text with a drop-down list. Each typed character
// goes through the engine's completion; any other change of the text leaves
// no entry selected; choosing from the list selects the entry and sets the
// text.
function comboSaisie(racine, liste) {
  const champ = racine.querySelector("input");
  const bouton = racine.querySelector(".deroulant");
  const popup = racine.querySelector(".liste");
  let index = -1;
  let avantComposition = null;

  const options = liste.map((texte, i) => {
    const option = document.createElement("li");
    option.id = `${champ.id}-entree-${i}`;
    option.setAttribute("role", "option");
    option.setAttribute("aria-selected", "false");
    option.textContent = texte;
    option.addEventListener("click", () => {
      choisir(i);
      fermer();
    });
    return option;
  });
  popup.replaceChildren(...options);
  popup.tabIndex = -1;

  const ouvert = () => !popup.hidden;

  function montrer(i) {
    const haut = i * options[0].offsetHeight;
    const bas = haut + options[0].offsetHeight;
    if (haut < popup.scrollTop) popup.scrollTop = haut;
    else if (bas > popup.scrollTop + popup.clientHeight) popup.scrollTop = bas - popup.clientHeight;
  }

  function marquer() {
    options.forEach((option, i) => option.setAttribute("aria-selected", String(i === index)));
    if (ouvert() && index >= 0) {
      champ.setAttribute("aria-activedescendant", options[index].id);
      montrer(index);
    } else {
      champ.removeAttribute("aria-activedescendant");
    }
  }

  function choisir(i) {
    index = i;
    champ.value = liste[i];
    champ.setSelectionRange(0, champ.value.length);
    marquer();
  }

  function ouvrir() {
    if (champ.disabled) return;
    popup.hidden = false;
    champ.setAttribute("aria-expanded", "true");
    bouton.setAttribute("aria-expanded", "true");
    marquer();
  }

  function fermer() {
    popup.hidden = true;
    champ.setAttribute("aria-expanded", "false");
    bouton.setAttribute("aria-expanded", "false");
    champ.removeAttribute("aria-activedescendant");
  }

  function completer(caracteres, texte, debut, fin) {
    for (const c of caracteres) {
      const r = moteur.completer(liste, texte, debut, fin, c);
      ({ texte, selDebut: debut, selFin: fin, index } = r);
    }
    champ.value = texte;
    // The caret stays before the highlighted completed tail.
    champ.setSelectionRange(debut, fin, "backward");
    marquer();
  }

  champ.addEventListener("beforeinput", (e) => {
    if (e.inputType === "insertText" && e.data) {
      e.preventDefault();
      completer(e.data, champ.value, champ.selectionStart, champ.selectionEnd);
    } else if (e.inputType !== "insertCompositionText") {
      index = -1;
      marquer();
    }
  });
  // A phone keyboard may compose: the composed text is typed through the
  // completion once it is committed.
  champ.addEventListener("compositionstart", () => {
    avantComposition = [champ.value, champ.selectionStart, champ.selectionEnd];
  });
  champ.addEventListener("compositionend", (e) => {
    if (avantComposition === null) return;
    const [texte, debut, fin] = avantComposition;
    avantComposition = null;
    if (e.data) completer(e.data, texte, debut, fin);
  });

  champ.addEventListener("keydown", (e) => {
    if (e.isComposing) return;
    if ((e.key === "ArrowDown" && e.altKey) || e.key === "F4") {
      e.preventDefault();
      if (ouvert()) fermer();
      else ouvrir();
    } else if (e.key === "ArrowUp" && e.altKey) {
      e.preventDefault();
      fermer();
    } else if ((e.key === "ArrowDown" || e.key === "ArrowUp") && !e.ctrlKey && !e.metaKey) {
      // The arrows step through the list, open or not.
      e.preventDefault();
      const pas = e.key === "ArrowDown" ? 1 : -1;
      choisir(index < 0 ? 0 : Math.min(liste.length - 1, Math.max(0, index + pas)));
    } else if (ouvert() && (e.key === "Enter" || e.key === "Escape")) {
      e.preventDefault();
      fermer();
    }
  });
  champ.addEventListener("blur", fermer);

  bouton.addEventListener("click", () => {
    if (champ.disabled) return;
    if (document.activeElement !== champ) {
      champ.focus();
      if (boiteOuverte()) return;
    }
    if (ouvert()) fermer();
    else ouvrir();
  });

  return {
    champ,
    racine,
    fermer,
    get index() {
      return index;
    },
    get ouvert() {
      return ouvert();
    },
    activer(actif) {
      champ.disabled = !actif;
      bouton.disabled = !actif;
      if (!actif) fermer();
    },
    ecrire(texte) {
      champ.value = texte;
    },
  };
}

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
      if (s.avalerAppui) clicAvale = true;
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

  function calculer() {
    const r = moteur.calculer(
      smb5a.value,
      nba.champ.value,
      nba.index >= 0,
      indexChoisi("SF"),
      indexChoisi("AllFam"),
      nbrEnf.champ.value,
    );
    if (r.message) {
      afficherMessage(r.message);
      return;
    }
    r.textes.forEach((texte, i) => (champs[i].value = texte));
    if (r.erreur) afficherErreur(r.erreur);
  }

  function effacer() {
    moteur.textesEffaces().forEach((texte, i) => (champs[i].value = texte));
  }

  function allocation() {
    const r = moteur.regleAllocation(indexChoisi("AllFam"));
    nbrEnf.activer(r.actif);
    if (r.remettre) nbrEnf.ecrire(r.texte);
  }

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
    racine.remove();
    fenetre = null;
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

  return { racine, appui };
}

// A new start of the calculator after it was closed.
function rouvrir() {
  ecranFerme.hidden = true;
  const racine = modele.cloneNode(true);
  support.append(racine);
  fenetre = ouvrirFenetre(racine);
}

// ---------------------------------------------------------------- page-wide events

document.addEventListener(
  "pointerdown",
  (e) => {
    pointeurEnfonce = true;
    clicAvale = false;
    if (fenetre !== null && fenetre.racine.contains(e.target) && !boiteOuverte()) fenetre.appui(e);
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
  document.addEventListener(type, () => (pointeurEnfonce = false), true);
}
document.addEventListener("keydown", () => (clicAvale = false), true);
document.addEventListener(
  "click",
  (e) => {
    if (!clicAvale) return;
    clicAvale = false;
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
  ajusterEchelle();
  window.addEventListener("resize", ajusterEchelle);
  try {
    const { default: CalculPension } = await import("./calcul-pension.js");
    moteur = await CalculPension();
  } catch (erreur) {
    console.error(erreur);
    document.documentElement.dataset.moteur = "echec";
    document.getElementById("echec-chargement").hidden = false;
    return;
  }
  fenetre = ouvrirFenetre(document.getElementById("fenetre"));
  document.documentElement.dataset.moteur = "pret";
  performance.mark("calculateur-pret");
  (window.requestIdleCallback ?? setTimeout)(preparerMoteur);
  enregistrerTravailleur();
}

demarrer();
