// The case's link in the address, "Partager", and the page's command that
// opens the detail.

import { annoncer, boutonDetail, boutonPartager, copier, fenetre, messages } from "./commun.js";

// ---------------------------------------------------------------- links

// The address holds the inputs of the case calculated last; "Partager"
// gives it to another application where the browser can, or copies it.
export function ecrireAdresse(fragment) {
  if (location.hash !== `#${fragment}`) history.replaceState(history.state, "", `#${fragment}`);
}

export async function partager() {
  if (fenetre === null) return;
  ecrireAdresse(fenetre.lien());
  const adresse = location.href;
  if (navigator.share) {
    try {
      await navigator.share({ title: document.title, url: adresse });
      return;
    } catch (erreur) {
      if (erreur?.name === "AbortError") return; // the user closed the share sheet
    }
  }
  annoncer((await copier(adresse)) ? messages.lienCopie : messages.copieImpossible);
}
boutonPartager.addEventListener("click", () => partager());
boutonDetail.addEventListener("click", () => fenetre?.ouvrirDetail());
