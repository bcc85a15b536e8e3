// The calculator window in the page, driven as a user would, on a desktop
// screen with mouse and keyboard and on a phone's screen by touch.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import {
  CHAMPS,
  DISPOSITION,
  TEXTES_CAS,
  TEXTES_INITIAUX,
  TITRE_BOITES,
  TITRE_FENETRE,
  appuyer,
  boiteOuverte,
  capture,
  focusSur,
  lancerNavigateur,
  ouvrirCalculateur,
  saisir,
  saisirCas,
  valeurs,
} from "./outils.mjs";

const MESSAGE_ANNEES = "Choisir Nombre Années...";
const ERREUR_SALAIRE_VIDE = "'' n'est pas une valeur en virgule flottante correcte.";
const TAUX_25_ANS = "62.5%";
const ERREUR_ENFANTS_ABC = "'abc' n'est pas une valeur entière correcte.";

// The place and size of each control in the client area, as the window's
// layout gives them (the group boxes' children moved by their group's
// place); captions only where they start, their width being that of their
// text.
const PLACES = DISPOSITION.controles.map(({ element, genre, place }) =>
  genre === "Libelle" ? [element, place[0], place[1]] : [element, ...place]);

// The controls Tab goes through, the disabled children count aside.
const ORDRE_TABULATION = DISPOSITION.ordreTabulation.filter(
  (nom) => DISPOSITION.controles.find((c) => c.nom === nom).actif);

for (const vue of ["bureau", "telephone"]) {
  describe(`fenêtre du calculateur (${vue})`, () => {
    // Cases of a physical keyboard's own keys and shortcuts.
    const CLAVIER = { skip: vue === "telephone" && "touches d'un clavier de bureau" };
    let navigateur;
    const ecrans = [];
    before(async () => {
      navigateur = await lancerNavigateur();
    });
    after(async () => {
      await navigateur.close();
    });
    // Each case starts the calculator afresh; at the end of each, the page
    // has reported no error (a script error, content the page's policy
    // refused).
    async function calculateur() {
      const ecran = await ouvrirCalculateur(navigateur, vue);
      ecrans.push(ecran);
      return ecran;
    }
    async function finir(ecran) {
      assert.deepEqual(ecran.erreurs, []);
      await ecran.contexte.close();
    }

    it("s'ouvre dans son état initial, le bandeau tournant", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const etat = await page.evaluate(() => ({
        titre: document.title,
        barre: document.querySelector(".titre-fenetre").textContent,
        situation: [...document.querySelectorAll("input[name=SF]")].findIndex((r) => r.checked),
        allocation: [...document.querySelectorAll("input[name=AllFam]")].findIndex((r) => r.checked),
        enfantsActif: !document.getElementById("NbrEnf").disabled,
        selection: [document.activeElement.selectionStart, document.activeElement.selectionEnd],
      }));
      // The page's title cannot end with a blank: the browser trims it.
      assert.equal(etat.titre, TITRE_FENETRE.trim());
      assert.equal(etat.barre, TITRE_FENETRE);
      assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["0", "Années", "0"]);
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
      assert.equal(etat.situation, 1);
      assert.equal(etat.allocation, 0);
      assert.equal(etat.enfantsActif, false);
      assert.equal(await focusSur(page), "SMB5A");
      assert.deepEqual(etat.selection, [0, 1]);

      // The credits line, turned left by a whole number of characters, and
      // turning on.
      const defil = await page.evaluate(async () => {
        const { default: F } = await import("./calcul-pension.js");
        return (await F()).texteDefil();
      });
      const legende = () => page.textContent("#DefilInfo");
      const premiere = await legende();
      const tournee = (s) => s.length === defil.length && (defil + defil).includes(s);
      assert.ok(tournee(premiere), `bandeau « ${premiere} »`);
      await page.waitForTimeout(450);
      const suivante = await legende();
      assert.notEqual(suivante, premiere);
      assert.ok(tournee(suivante), `bandeau « ${suivante} »`);
      await finir(ecran);
    });

    it("garde sa disposition dessinée sur un écran large", { skip: vue === "telephone" && "une colonne sur un écran étroit" }, async () => {
      const ecran = await calculateur();
      const mesures = await ecran.page.evaluate((ids) => {
        const client = document.querySelector(".client").getBoundingClientRect();
        return {
          client: [client.left, client.width, client.height],
          largeurPage: document.documentElement.clientWidth,
          debordement: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          boites: ids.map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [(r.left - client.left), (r.top - client.top), r.width, r.height];
          }),
        };
      }, PLACES.map(([id]) => id));
      const [gauche, largeur, hauteur] = mesures.client;
      const echelle = largeur / DISPOSITION.largeur;
      assert.equal(echelle, 1);
      assert.ok(Math.abs(hauteur - DISPOSITION.hauteur * echelle) < 0.5, `client ${largeur} × ${hauteur}`);
      assert.equal(mesures.debordement, false);
      // Centred on the page.
      assert.ok(Math.abs(gauche + largeur / 2 - mesures.largeurPage / 2) < 4, `client à ${gauche}`);
      PLACES.forEach(([id, ...attendu], i) => {
        const mesure = mesures.boites[i].slice(0, attendu.length).map((v) => v / echelle);
        mesure.forEach((v, j) => assert.ok(Math.abs(v - attendu[j]) < 0.6, `${id} : ${mesure} au lieu de ${attendu}`));
      });
      await finir(ecran);
    });

    it("se range en une colonne sur un écran étroit", { skip: vue === "bureau" && "fenêtre dessinée sur un écran large" }, async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const { cible, texte } = DISPOSITION.uneColonne;
      const m = await page.evaluate(() => {
        const boite = (e) => {
          const r = e.getBoundingClientRect();
          return { nom: e.id || e.closest("[id]")?.id || e.localName, x: r.left, y: r.top + scrollY, l: r.width, h: r.height,
            droite: r.right, bas: r.bottom + scrollY };
        };
        const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
        // Every text shown, with its size.
        const tailles = [];
        const marcheur = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        while (marcheur.nextNode()) {
          const n = marcheur.currentNode;
          const parent = n.parentElement;
          if (!n.textContent.trim() || !visible(parent) || parent.closest("[hidden], dialog:not([open]), .bulle, .menu")) continue;
          tailles.push([parent.id || parent.className || parent.localName, parseFloat(getComputedStyle(parent).fontSize)]);
        }
        // And the texts of the fields.
        for (const e of document.querySelectorAll("input:not([type=radio])")) {
          if (visible(e)) tailles.push([e.id, parseFloat(getComputedStyle(e).fontSize)]);
        }
        // Everything one taps: fields, buttons (the drop-down ones and the
        // title bar's among them), the radio entries' rows.
        const cibles = [...document.querySelectorAll("input:not([type=radio]), button, .entree")]
          .filter((e) => visible(e) && !e.closest("dialog, .menu")).map(boite);
        const champ = (id) => boite(document.getElementById(id));
        const libelle = (id) => boite(document.getElementById(document.getElementById(id).getAttribute("aria-labelledby")));
        return {
          largeur: document.documentElement.clientWidth,
          defilement: document.documentElement.scrollWidth,
          hauteurEcran: innerHeight,
          tailles,
          cibles,
          paires: [...document.querySelectorAll(".client [aria-labelledby]")].filter((e) => e.closest(".combo, .client"))
            .map((e) => [libelle(e.id), champ(e.closest(".combo") ? e.closest(".combo").id : e.id)]),
          places: Object.fromEntries(["SMB5A", "NBA-combo", "SF", "AllFam", "NbrEnf-combo", "Calculer", "Effacer", "Fermer",
            "TxReel", "TxMax", "SalP", "RSS", "RIRG", "MajC", "CompDif", "Rev12", "NetM", "NetMAF"].map((id) => [id, champ(id)])),
          salaire: document.getElementById("SMB5A").getAttribute("inputmode"),
          lisibles: [...document.querySelectorAll(".resultat")].map((e) => e.scrollWidth <= e.clientWidth),
        };
      });
      assert.ok(m.defilement <= m.largeur, `défilement horizontal : ${m.defilement} pour ${m.largeur}`);
      const petits = m.tailles.filter(([, t]) => t < texte);
      assert.deepEqual(petits, [], "textes de moins de 16 pixels");
      assert.ok(m.tailles.length > 40);
      const etroites = m.cibles.filter((c) => c.l < cible - 0.5 || c.h < cible - 0.5).map((c) => `${c.nom} ${c.l}×${c.h}`);
      assert.deepEqual(etroites, [], "cibles de moins de 44 × 44");
      assert.ok(m.cibles.length >= 27, `${m.cibles.length} cibles`);
      for (const c of m.cibles) assert.ok(c.droite <= m.largeur + 0.5, `${c.nom} dépasse l'écran`);
      // Each caption on its field's row, before it.
      for (const [l, c] of m.paires) {
        assert.ok(l.y < c.bas && c.y < l.bas && l.droite <= c.x + 0.5, `${l.nom} à côté de ${c.nom}`);
      }
      assert.ok(m.paires.length >= 13, `${m.paires.length} libellés`);
      // Read from top to bottom: the inputs in the order they are read, the
      // buttons, then the results in the window's order.
      const dessus = (a, b) => assert.ok(m.places[a].bas <= m.places[b].y + 0.5, `${a} au-dessus de ${b}`);
      const resultats = DISPOSITION.controles.filter((c) => CHAMPS.includes(c.nom)).sort((a, b) => a.place[1] - b.place[1])
        .map((c) => c.nom);
      const ordre = ["SMB5A", "NBA-combo", "SF", "AllFam", "NbrEnf-combo", "Calculer", ...resultats];
      for (let i = 0; i + 1 < ordre.length; i++) dessus(ordre[i], ordre[i + 1]);
      assert.ok(Math.abs(m.places.Calculer.y - m.places.Fermer.y) < 1 && Math.abs(m.places.Effacer.y - m.places.Calculer.y) < 1);
      // No empty half screen: controls down to the bottom of the first
      // screen; every result readable whole.
      const enBas = Object.values(m.places).filter((p) => p.y >= m.hauteurEcran / 2 && p.y < m.hauteurEcran);
      assert.ok(enBas.length >= 3, `${enBas.length} contrôles dans la moitié basse`);
      assert.equal(m.salaire, "decimal");
      assert.ok(m.lisibles.every(Boolean));
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      assert.ok((await page.$$eval(".resultat", (c) => c.every((e) => e.scrollWidth <= e.clientWidth))));
      await capture(page, "une-colonne.png");
      await finir(ecran);
    });

    it("calcule le cas type et remet le salaire en forme en le quittant", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisir(ecran, "#SMB5A", "40000");
      assert.deepEqual(await valeurs(page, ["SMB5A"]), ["40000"]);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["40000.00", "32", "2"]);
      assert.equal(await boiteOuverte(page), null);
      // The same inputs give the same texts again.
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      await capture(page, `fenetre-${vue}.png`);

      // "Effacer" gives the ten fields their first texts; the inputs stay.
      await appuyer(ecran, "#Effacer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
      assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["40000.00", "32", "2"]);
      await finir(ecran);
    });

    it("ne laisse entrer dans le salaire que des chiffres et des points", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const salaire = () => valeurs(page, ["SMB5A"]).then(([v]) => v);
      await appuyer(ecran, "#SMB5A");
      await page.keyboard.press("End");
      // Typed keys, a phone keyboard's inserted text, a composed text.
      for (const refuse of ["a", "-", ",", "e", " ", "+"]) await page.keyboard.type(refuse);
      assert.equal(await salaire(), "0");
      await page.keyboard.insertText("12a");
      assert.equal(await salaire(), "0");
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Input.imeSetComposition", { text: "x", selectionStart: 1, selectionEnd: 1 });
      await cdp.send("Input.insertText", { text: "x" });
      assert.equal(await salaire(), "0");
      if (!ecran.tactile) {
        // Pasted text: the paste shortcut is discarded with the other letter
        // shortcuts; pasting otherwise lets only digits and points in.
        await page.evaluate(() => navigator.clipboard.writeText("abc"));
        await page.keyboard.press("ControlOrMeta+V");
        await page.keyboard.press("Shift+Insert");
        assert.equal(await salaire(), "0");
        await page.evaluate(() => navigator.clipboard.writeText("7.25"));
        await page.keyboard.press("ControlOrMeta+V");
        assert.equal(await salaire(), "0");
        await page.keyboard.press("Shift+Insert");
        assert.equal(await salaire(), "07.25");
        await page.keyboard.press("Home");
        await page.keyboard.press("Delete");
        assert.equal(await salaire(), "7.25");
        // Deleting a word is discarded too.
        await page.keyboard.press("End");
        await page.keyboard.press("Control+Backspace");
        assert.equal(await salaire(), "7.25");
      }
      // Backspace edits as usual; 1.5 reads 1.50 once the field is left.
      await page.keyboard.press("End");
      for (let i = 0; i < 4; i++) await page.keyboard.press("Backspace");
      assert.equal(await salaire(), "");
      await page.keyboard.type("1.5");
      assert.equal(await salaire(), "1.5");
      if (ecran.tactile) await appuyer(ecran, "#RSS");
      else await page.keyboard.press("Tab");
      assert.equal(await salaire(), "1.50");
      assert.equal(await focusSur(page), ecran.tactile ? "RSS" : "SF");
      await finir(ecran);
    });

    it("complète les années comme le bureau et demande les années manquantes", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const selection = () => page.$eval("#NBA", (c) => [c.value, c.selectionStart, c.selectionEnd, c.selectionDirection]);

      // A fresh window: leaving the average gross for the button reformats
      // it, then the years message.
      await appuyer(ecran, "#Calculer");
      let boite = await boiteOuverte(page);
      assert.deepEqual(boite, { id: "boite-message", modale: true, titre: TITRE_BOITES, texte: MESSAGE_ANNEES,
        icone: false, focus: true });
      assert.deepEqual(await valeurs(page, ["SMB5A"]), ["0.00"]);
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
      await page.keyboard.press("Enter");
      assert.equal(await boiteOuverte(page), null);
      assert.equal(await focusSur(page), "Calculer");

      // 2 selects the entry 20, its added 0 highlighted; 5 then 25.
      await saisir(ecran, "#NBA", "2");
      assert.deepEqual(await selection(), ["20", 1, 2, "backward"]);
      await appuyer(ecran, "#Calculer");
      assert.equal(await boiteOuverte(page), null);
      assert.equal((await valeurs(page, ["TxReel"]))[0], "50%");
      await saisir(ecran, "#NBA", "25");
      assert.deepEqual((await selection()).slice(0, 3), ["25", 2, 2]);
      await appuyer(ecran, "#Calculer");
      assert.equal(await boiteOuverte(page), null);
      assert.equal((await valeurs(page, ["TxReel"]))[0], TAUX_25_ANS);
      await appuyer(ecran, "#NBA");
      await page.keyboard.press("End");
      // Backspace leaves no entry selected, even when the text it leaves is
      // an entry's.
      await page.keyboard.type("5");
      assert.equal((await selection())[0], "255");
      await page.keyboard.press("Backspace");
      assert.equal((await selection())[0], "25");
      await appuyer(ecran, "#Calculer");
      assert.equal((await boiteOuverte(page))?.texte, MESSAGE_ANNEES);
      await page.keyboard.press("Escape");
      assert.equal(await boiteOuverte(page), null);

      // 4 then 5: no entry begins with 45, none is selected.
      await saisir(ecran, "#NBA", "45");
      assert.deepEqual((await selection()).slice(0, 3), ["45", 2, 2]);
      await appuyer(ecran, "#Calculer");
      assert.equal((await boiteOuverte(page))?.texte, MESSAGE_ANNEES);
      await page.keyboard.press("Escape");
      await finir(ecran);
    });

    it("choisit les années dans la liste déroulante", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await appuyer(ecran, "#NBA-combo .deroulant");
      const liste = await page.$eval("#NBA-liste", (l) => ({
        visible: !l.hidden,
        entrees: [...l.children].map((e) => e.textContent),
        lignes: Math.round(l.clientHeight / l.children[0].offsetHeight),
        hauteurLigne: l.children[0].offsetHeight,
      }));
      assert.deepEqual(liste, { visible: true, entrees: Array.from({ length: 36 }, (_, i) => String(i + 5)),
        lignes: 8, hauteurLigne: vue === "bureau" ? 16 : DISPOSITION.uneColonne.cible });
      assert.equal(await page.getAttribute("#NBA", "aria-expanded"), "true");
      // The press took the focus to the text, wholly selected, leaving the
      // average gross reformatted.
      assert.equal(await focusSur(page), "NBA");
      assert.deepEqual(await page.$eval("#NBA", (c) => [c.selectionStart, c.selectionEnd]), [0, 6]);
      assert.deepEqual(await valeurs(page, ["SMB5A"]), ["0.00"]);
      await page.locator("#NBA-liste li", { hasText: /^32$/ }).scrollIntoViewIfNeeded();
      await appuyer(ecran, "#NBA-entree-27");
      assert.deepEqual(await valeurs(page, ["NBA"]), ["32"]);
      assert.equal(await page.$eval("#NBA-liste", (l) => l.hidden), true);
      await appuyer(ecran, "#Calculer");
      assert.equal(await boiteOuverte(page), null);
      assert.equal((await valeurs(page, ["TxReel"]))[0], "80%");
      if (!ecran.tactile) {
        // From the keyboard: the arrows step through the entries, Alt+Down
        // opens the list, Enter closes it.
        await page.focus("#NBA");
        await page.keyboard.press("ArrowDown");
        assert.deepEqual(await valeurs(page, ["NBA"]), ["33"]);
        await page.keyboard.press("Alt+ArrowDown");
        assert.equal(await page.getAttribute("#NBA", "aria-activedescendant"), "NBA-entree-28");
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("Enter");
        assert.deepEqual(await valeurs(page, ["NBA"]), ["31"]);
        assert.equal(await page.$eval("#NBA-liste", (l) => l.hidden), true);
      }
      await finir(ecran);
    });

    it("active et remet à zéro le nombre d'enfants selon l'allocation", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const enfants = () => page.$eval("#NbrEnf", (c) => [c.value, !c.disabled]);
      await appuyer(ecran, "#AllFam .entree:nth-child(2)");
      assert.deepEqual(await enfants(), ["0", true]);
      await saisir(ecran, "#NbrEnf", "7");
      assert.deepEqual(await enfants(), ["7", true]);
      await appuyer(ecran, "#AllFam .entree:nth-child(1)");
      assert.deepEqual(await enfants(), ["0", false]);
      await appuyer(ecran, "#AllFam .entree:nth-child(2)");
      assert.deepEqual(await enfants(), ["0", true]);
      // The frame behind the children stays greyed.
      assert.equal(await page.$eval("#GroupBox3", (g) => g.disabled), true);
      await finir(ecran);
    });

    it("écrit neuf champs puis signale un nombre d'enfants illisible", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisirCas(ecran);
      await saisir(ecran, "#NbrEnf", "abc");
      assert.deepEqual(await valeurs(page, ["NbrEnf"]), ["abc"]);
      await appuyer(ecran, "#Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), [...TEXTES_CAS.slice(0, 9), "0.00"]);
      const boite = await boiteOuverte(page);
      assert.deepEqual(boite, { id: "boite-erreur", modale: true, titre: TITRE_BOITES, texte: ERREUR_ENFANTS_ABC,
        icone: true, focus: true });
      await appuyer(ecran, "#boite-erreur .ok");
      assert.equal(await boiteOuverte(page), null);
      assert.equal(await focusSur(page), "Calculer");
      // With "Non", the children text is not read at all.
      await appuyer(ecran, "#AllFam .entree:nth-child(1)");
      await appuyer(ecran, "#Calculer");
      const [net, netAlloc] = await valeurs(page, ["NetM", "NetMAF"]);
      assert.equal(netAlloc, net);
      await finir(ecran);
    });

    it("signale un salaire vide en le quittant, et la boîte est modale", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await appuyer(ecran, "#SMB5A");
      await page.keyboard.press("End");
      await page.keyboard.press("Backspace");
      assert.deepEqual(await valeurs(page, ["SMB5A"]), [""]);

      // Pressing "Calculer": the exit rule fails first and the press goes
      // with it; one box, nothing written.
      await appuyer(ecran, "#Calculer");
      let boite = await boiteOuverte(page);
      assert.deepEqual(boite, { id: "boite-erreur", modale: true, titre: TITRE_BOITES, texte: ERREUR_SALAIRE_VIDE,
        icone: true, focus: true });
      // Nothing else of the page answers while the box is open.
      const effacer = await page.locator("#Effacer").boundingBox();
      await page.mouse.click(effacer.x + effacer.width / 2, effacer.y + effacer.height / 2);
      await page.keyboard.type("9");
      assert.equal((await boiteOuverte(page))?.id, "boite-erreur");
      assert.deepEqual(await valeurs(page, ["SMB5A"]), [""]);
      await page.keyboard.press("Escape");
      assert.equal(await boiteOuverte(page), null);
      assert.equal(await focusSur(page), "Calculer");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
      assert.deepEqual(await valeurs(page, ["SMB5A"]), [""]);

      // "Calculer" itself reads the empty text and fails the same way.
      await appuyer(ecran, "#Calculer");
      assert.equal((await boiteOuverte(page))?.texte, ERREUR_SALAIRE_VIDE);
      await page.keyboard.press("Enter");
      assert.equal(await focusSur(page), "Calculer");

      // Leaving a result field runs the rule on the average gross too.
      await appuyer(ecran, "#RSS");
      await appuyer(ecran, "#RIRG");
      assert.equal((await boiteOuverte(page))?.texte, ERREUR_SALAIRE_VIDE);
      await page.keyboard.press("Enter");
      assert.equal(await focusSur(page), "RIRG");
      await finir(ecran);
    });

    it("garde le focus où il est quand on touche un libellé ou le fond", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisir(ecran, "#SMB5A", "12");
      // The frames' empty places: inside the designed frames, or in the
      // column's margin.
      const fonds = vue === "bureau"
        ? [["#GroupBox1", { position: { x: 10, y: 150 } }], ["#GroupBox3", { position: { x: 5, y: 45 } }]]
        : [["#GroupBox1", { position: { x: 3, y: 40 } }], ["#GroupBox3", { position: { x: 5, y: 5 } }]];
      const ailleurs = [["#Label1"], ["#Label13"], ["#Image1"], ["#DefilInfo"], ["#GroupBox2 legend"],
        ...fonds, ["#NbrEnf-combo", { force: true }], [".titre-fenetre"]];
      for (const [selecteur, options] of ailleurs) {
        await appuyer(ecran, selecteur, options);
        assert.equal(await focusSur(page), "SMB5A", selecteur);
      }
      assert.deepEqual(await valeurs(page, ["SMB5A"]), ["12"]);
      await finir(ecran);
    });

    it("suit l'ordre de tabulation et choisit tout le texte d'un champ atteint au clavier", CLAVIER, async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const ordre = [await focusSur(page)];
      for (let i = 1; i < ORDRE_TABULATION.length; i++) {
        await page.keyboard.press("Tab");
        ordre.push(await focusSur(page));
      }
      assert.deepEqual(ordre, ORDRE_TABULATION);
      assert.deepEqual(await page.$eval("#NetMAF", (c) => [c.selectionStart, c.selectionEnd]), [0, 4]);
      // Coming back to the average gross from a result field: reformatted,
      // and still wholly selected so that a digit replaces it.
      await page.keyboard.press("Shift+Tab");
      await page.focus("#SMB5A");
      assert.deepEqual(await page.$eval("#SMB5A", (c) => [c.value, c.selectionStart, c.selectionEnd]), ["0.00", 0, 4]);
      await finir(ecran);
    });

    it("se ferme sur un écran qui rouvre un calculateur neuf", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      const haut = await page.$eval("#fenetre", (f) => f.getBoundingClientRect().top);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await appuyer(ecran, "#Fermer");
      assert.equal(await page.$("#fenetre"), null);
      assert.equal(await page.isVisible("#ecran-ferme"), true);
      // The closed screen stands where the window was, the page no longer
      // holding the window's place.
      const ferme = await page.evaluate(() => ({
        haut: document.getElementById("ferme-titre").getBoundingClientRect().top,
        defile: document.documentElement.scrollHeight > innerHeight,
      }));
      assert.ok(ferme.haut < haut + 40, `écran fermé à ${ferme.haut}, fenêtre à ${haut}`);
      assert.equal(ferme.defile, false);
      assert.equal(await focusSur(page), "rouvrir");
      await appuyer(ecran, "#rouvrir");
      assert.equal(await page.isVisible("#ecran-ferme"), false);
      assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["0", "Années", "0"]);
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
      assert.equal(await focusSur(page), "SMB5A");
      assert.equal(await page.$eval("#NbrEnf", (c) => c.disabled), true);
      // A new start: the years chosen before are gone with the old window.
      await appuyer(ecran, "#Calculer");
      assert.equal((await boiteOuverte(page))?.texte, MESSAGE_ANNEES);
      await page.keyboard.press("Enter");
      // The title bar's close button closes the same way.
      await appuyer(ecran, ".fermer-titre");
      assert.equal(await page.isVisible("#ecran-ferme"), true);
      await finir(ecran);
    });
  });
}
