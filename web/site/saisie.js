// The window's input controls: the average gross through the engine's key
// filter, and the editable combo boxes through its completion.

import { boiteOuverte, moteur } from "./commun.js";

// ---------------------------------------------------------------- average gross

// The key filter: typed, pasted, dropped or composed text reaches the field
// only if the engine accepts each of its characters; the letter shortcuts
// (copy, cut, paste, undo, select all) and deleting a word are discarded as
// the control characters they carry. Text a phone's keyboard forces in
// anyway is taken back.
export function filtrerSalaire(champ) {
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
export function comboSaisie(racine, liste) {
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
    // The state typing left it in (a link's value typed into it).
    etat(e) {
      index = e.index;
      champ.value = e.texte;
      champ.setSelectionRange(e.selDebut, e.selFin, "backward");
      marquer();
    },
  };
}
