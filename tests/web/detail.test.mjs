// The why of every figure on the page, on a desktop screen and on a phone:
// each result's explanation (tooltip on hover, keyboard focus and long
// press, the field's description for screen readers), the detail (the
// explanation, the waterfall in SVG, Copier, the printed A4 sheet), the link
// of a case and Partager. The texts are compared with the command-line
// calculator's for the same case.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import {
  ADRESSE,
  AXE,
  CHAMPS,
  DOSSIER_SITE,
  TEXTES_CAS,
  TEXTES_INITIAUX,
  TITRE_BOITES,
  appuyer,
  attendrePret,
  boiteOuverte,
  capture,
  lancerNavigateur,
  ouvrirCalculateur,
  saisir,
  saisirCas,
  valeurs,
} from "./outils.mjs";

const LIEN_CAS = "#salaire=40000&annees=32&situation=1&allocation=1&enfants=2";
const SOURCE_AXE = readFileSync(AXE, "utf8");
const NORMES = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

// The command-line calculator of the same build (under Node.js), or the
// one CALCUL_PENSION_CLI names.
function cli(...args) {
  const programme = process.env.CALCUL_PENSION_CLI ?? join(DOSSIER_SITE, "..", "cli", "calcul-pension-cli.js");
  const commande = programme.endsWith(".js") ? [process.execPath, [programme, ...args]] : [programme, args];
  try {
    return execFileSync(commande[0], commande[1], { encoding: "utf8" });
  } catch (e) {
    return e.stdout; // a refused children count: the nine fields, then the status 1
  }
}

// The explanation part of `calcul --detail`: after the results and a blank
// line, one step a line.
function explicationCli(salaire, annees, situation, allocation, enfants) {
  const sortie = cli("calcul", "--salaire", salaire, "--annees", annees, "--situation", situation,
    "--allocation", allocation, "--enfants", enfants, "--detail");
  return sortie.slice(sortie.indexOf("\n\n") + 2);
}

async function violations(page) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(SOURCE_AXE);
  const r = await page.evaluate((normes) => window.axe.run(document, { runOnly: { type: "tag", values: normes },
    resultTypes: ["violations"] }), NORMES);
  return r.violations.map((v) => `${v.id} : ${v.help} — ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

// The shown tooltip: its text and the field it stands by, or null.
function bulleMontree(page) {
  return page.evaluate(() => {
    const b = [...document.querySelectorAll(".bulle")].find((e) => !e.hidden);
    return b ? { champ: b.id.replace(/-explication$/, ""), texte: b.textContent } : null;
  });
}

// Each result field's description, as screen readers read it (the element
// its aria-describedby names).
function descriptions(page) {
  return page.evaluate((ids) => ids.map((id) => {
    const champ = document.getElementById(id);
    return champ.getAttribute("aria-describedby").split(" ").map((d) => document.getElementById(d).textContent).join(" ");
  }), CHAMPS);
}

// A finger held on an element, without moving.
async function appuiLong(page, selecteur) {
  await page.locator(selecteur).scrollIntoViewIfNeeded();
  const r = await page.locator(selecteur).boundingBox();
  const point = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await page.waitForTimeout(800);
  const pendant = await bulleMontree(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  return pendant;
}

// The calculator opened afresh on a link.
async function ouvrirLien(page, lien) {
  await page.goto("about:blank");
  await page.goto(ADRESSE + lien);
  await attendrePret(page);
}

function lignesDe(texte) {
  return texte.split("\n").filter(Boolean);
}

for (const vue of ["bureau", "telephone"]) {
  describe(`pourquoi de chaque résultat (${vue})`, () => {
    let navigateur;
    before(async () => {
      navigateur = await lancerNavigateur();
    });
    after(async () => {
      await navigateur.close();
    });
    async function calculateur(options) {
      return ouvrirCalculateur(navigateur, vue, options);
    }
    async function finir(ecran) {
      assert.deepEqual(ecran.erreurs, []);
      await ecran.contexte.close();
    }
    // Opens the detail: by its command on a phone; from a result field's
    // menu or by Ctrl+D on a desktop.
    async function ouvrirDetail(ecran, moyen = "bouton") {
      const { page } = ecran;
      if (moyen === "menu") {
        await page.click("#RIRG", { button: "right" });
        assert.equal(await page.isVisible("#menu-champ"), true);
        await page.click('#menu-champ [data-commande="detail"]');
      } else if (moyen === "clavier") {
        await page.focus("#NetMAF");
        await page.keyboard.press("Control+D");
      } else {
        await appuyer(ecran, "#ouvrir-detail");
      }
      await page.waitForSelector("#detail[open]");
    }

    it("explique chaque champ écrit comme la bulle de la fenêtre, et Effacer l'enlève", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      assert.deepEqual(await descriptions(page), Array(10).fill(""));
      assert.equal(await page.isDisabled("#ouvrir-detail"), true);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      const explication = lignesDe(explicationCli("40000", "32", "1", "1", "2"));
      const textes = await descriptions(page);
      textes.forEach((texte, i) => {
        // The steps that lead to the field, each a line of the command
        // line's explanation, with the field's own figure.
        assert.ok(texte, CHAMPS[i]);
        for (const ligne of texte.split("\n")) assert.ok(explication.includes(ligne), `${CHAMPS[i]} : ${ligne}`);
        if (TEXTES_CAS[i] !== "0.00") assert.ok(texte.includes(TEXTES_CAS[i]), `${CHAMPS[i]} : ${texte}`);
      });
      assert.equal(textes[4].split("\n").length, 6); // the income tax, from its base to the deduction
      assert.equal(await page.isDisabled("#ouvrir-detail"), false);

      if (ecran.tactile) {
        // A long press shows the field's explanation; a tap elsewhere hides it.
        assert.deepEqual(await appuiLong(page, "#NetM"), { champ: "NetM", texte: textes[8] });
        await page.waitForTimeout(300);
        assert.equal((await bulleMontree(page))?.champ, "NetM");
        await capture(page, "bulle-telephone.png");
        assert.deepEqual(await violations(page), []);
        await appuyer(ecran, "#Label1");
        assert.equal(await bulleMontree(page), null);
      } else {
        // Hovering shows it, leaving hides it; the keyboard's focus shows it.
        await page.hover("#RIRG");
        await page.waitForFunction(() => !document.getElementById("RIRG-explication").hidden);
        assert.deepEqual(await bulleMontree(page), { champ: "RIRG", texte: textes[4] });
        const place = await page.evaluate(() => [document.getElementById("RIRG").getBoundingClientRect().bottom,
          document.getElementById("RIRG-explication").getBoundingClientRect().top]);
        assert.ok(place[1] >= place[0], "la bulle sous son champ");
        await page.mouse.move(5, 5);
        await page.waitForFunction(() => document.getElementById("RIRG-explication").hidden);
        await page.focus("#Calculer");
        await page.keyboard.press("Shift+Tab"); // MajC comes before Calculer in the tab order
        assert.deepEqual(await bulleMontree(page), { champ: "MajC", texte: textes[5] });
        await capture(page, "bulle-bureau.png");
        assert.deepEqual(await violations(page), []);
        await page.keyboard.press("Escape");
        assert.equal(await bulleMontree(page), null);
      }

      // "Effacer" takes them away, and the detail with them.
      await appuyer(ecran, "#Effacer");
      assert.deepEqual(await descriptions(page), Array(10).fill(""));
      assert.equal(await page.isDisabled("#ouvrir-detail"), true);
      if (!ecran.tactile) {
        await page.hover("#NetM");
        await page.waitForTimeout(700);
        assert.equal(await bulleMontree(page), null);
      }
      await finir(ecran);
    });

    it("retire les explications d'un calcul refusé et n'explique pas le dernier champ sans enfants lisibles", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await saisir(ecran, "#NbrEnf", "abc");
      await appuyer(ecran, "#Calculer");
      await page.keyboard.press("Enter");
      const neuf = await descriptions(page);
      assert.ok(neuf.slice(0, 9).every(Boolean));
      assert.equal(neuf[9], "");
      // A refused average gross: nothing written, nothing explained.
      await saisir(ecran, "#SMB5A", "1.2.3");
      await page.evaluate(() => document.getElementById("Calculer").click());
      assert.equal((await boiteOuverte(page))?.texte, "'1.2.3' n'est pas une valeur en virgule flottante correcte.");
      await page.keyboard.press("Enter");
      assert.deepEqual(await descriptions(page), Array(10).fill(""));
      assert.equal(await page.isDisabled("#ouvrir-detail"), true);
      await finir(ecran);
    });

    it("ouvre le détail : l'explication de la ligne de commande et la cascade du modèle", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await ouvrirDetail(ecran, ecran.tactile ? "bouton" : "menu");
      const vu = await page.evaluate(() => {
        const visibles = [...document.querySelectorAll("#vue-cascade svg")].filter((s) => s.getBoundingClientRect().width > 0);
        const svg = visibles[0];
        return {
          titre: document.getElementById("detail-titre").textContent,
          etapes: [...document.querySelectorAll("#vue-explication li")].map((li) => li.textContent),
          donnees: [...document.querySelectorAll("#vue-donnees .ligne")].map((l) => [l.children[0].textContent, l.children[1].textContent]),
          resultats: [...document.querySelectorAll("#vue-resultats dd")].map((d) => d.textContent),
          graphiques: visibles.length,
          largeurSvg: svg.getBoundingClientRect().width,
          largeurEcran: document.documentElement.clientWidth,
          genres: [...svg.querySelectorAll("rect.barre")].map((r) => r.dataset.genre),
          couleurs: [...svg.querySelectorAll("rect.barre")].map((r) => r.getAttribute("fill")),
          etiquettes: [...svg.querySelectorAll("text.etiquette")].map((t) => t.textContent),
          noms: [...svg.querySelectorAll("text.nom")].map((t) => [...t.children].map((s) => s.textContent).join(" ")),
          tailleTexte: Math.min(...[...svg.querySelectorAll("text")].map((t) => t.getBoundingClientRect().height)),
          legende: [...document.querySelectorAll("#vue-cascade .legende li")].map((l) => [l.dataset.genre, l.textContent]),
          nomSvg: svg.querySelector("title").textContent,
          description: svg.querySelector("desc").textContent,
          focus: document.activeElement.id,
        };
      });
      assert.equal(vu.titre, "Détail du calcul");
      assert.equal(vu.etapes.join("\n") + "\n", explicationCli("40000", "32", "1", "1", "2"));
      assert.deepEqual(vu.donnees, [["Mensuel Moyen des Bruts des 5 Années:", "40000.00"], ["Nombre Années de Travail:", "32"],
        ["Situation Familiale:", "Marié avec Conjoint à Charge (Conjoint non salarié)"], ["Allocation Fam.:", "Oui"],
        ["Nbr. Enfant:", "2"]]);
      // The ten results in the window's order from top to bottom, as the
      // command line lists them.
      const cliResultats = cli("calcul", "--salaire", "40000", "--annees", "32", "--situation", "1", "--allocation", "1",
        "--enfants", "2").trim().split("\n").map((l) => l.slice(l.lastIndexOf(" ") + 1));
      assert.deepEqual(vu.resultats, cliResultats);
      // One waterfall shown, within the screen: nine bars of their kinds,
      // each with its amount and its name; the colours and the legend's
      // words those of the desktop window's painter.
      assert.equal(vu.graphiques, 1);
      assert.ok(vu.largeurSvg <= vu.largeurEcran);
      assert.deepEqual(vu.genres, ["total", "baisse", "baisse", "hausse", "hausse", "hausse", "total", "hausse", "total"]);
      assert.deepEqual(vu.etiquettes, ["32000.00", "\u2212640.00", "\u22122035.60", "+2500.00", "0.00", "0.00", "31824.40",
        "+1200.00", "33024.40"]);
      assert.deepEqual(vu.noms, ["Salaire principal", "Sécurité sociale", "Impôt (I.R.G)", "Majoration conjoint",
        "Revalorisation 2012", "Complément différenciel", "Net mensuel", "Allocation familiale", "Net + allocation"]);
      assert.deepEqual([...new Set(vu.couleurs)], ["#2c5d9e", "#c0392b", "#2e8b3e"]);
      assert.deepEqual(vu.legende, [["total", "Montant"], ["baisse", "Retenue (en baisse)"], ["hausse", "Supplément (en hausse)"]]);
      assert.equal(vu.nomSvg, "Du salaire principal au net");
      assert.ok(vu.description.startsWith("Salaire principal 32000.00, Sécurité sociale \u2212640.00, "), vu.description);
      if (ecran.tactile) assert.ok(vu.tailleTexte >= 16, `textes de la cascade : ${vu.tailleTexte}`);
      assert.equal(vu.focus, "detail-fermer");
      await capture(page, `detail-${vue}.png`);
      assert.deepEqual(await violations(page), []);

      // Closed, the focus goes back where it was.
      await appuyer(ecran, "#detail-fermer");
      assert.equal(await page.isVisible("#detail"), false);
      if (!ecran.tactile) {
        // Ctrl+D from a result field opens it too; Escape closes it.
        await ouvrirDetail(ecran, "clavier");
        await page.keyboard.press("Escape");
        assert.equal(await page.isVisible("#detail"), false);
        assert.equal(await page.evaluate(() => document.activeElement.id), "NetMAF");
        // The menu's "Copier" copies the whole value when nothing is selected.
        await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
        await page.click("#NetM", { button: "right" });
        assert.deepEqual(await violations(page), []);
        await page.evaluate(() => document.getElementById("NetM").setSelectionRange(0, 0));
        await page.click('#menu-champ [data-commande="copier"]');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "31824.40");
        assert.equal(await page.isVisible("#menu-champ"), false);
      }
      await finir(ecran);
    });

    it("copie les données, les résultats et l'explication, en texte et en tableau", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await ouvrirDetail(ecran);
      await appuyer(ecran, "#detail-copier");
      await page.waitForFunction(() => document.querySelector("#detail .annonce").textContent !== "");
      const copie = await page.evaluate(async () => {
        const [element] = await navigator.clipboard.read();
        return {
          types: element.types,
          texte: await (await element.getType("text/plain")).text(),
          html: await (await element.getType("text/html")).text(),
          annonce: document.querySelector("#detail .annonce").textContent,
        };
      });
      assert.deepEqual([...copie.types].sort(), ["text/html", "text/plain"]);
      assert.equal(copie.annonce, "Les données, les résultats et l'explication sont copiés.");
      assert.ok(copie.texte.startsWith("Calcul de Pension Retraite — Détail du calcul\n\nDonnées\n"), copie.texte);
      assert.ok(copie.texte.includes("\nMensuel Moyen des Bruts des 5 Années:\t40000.00\n"));
      assert.ok(copie.texte.includes("\nNbr. Enfant:\t2\n"));
      for (const ligne of cli("calcul", "--salaire", "40000", "--annees", "32", "--situation", "1", "--allocation", "1",
        "--enfants", "2").trim().split("\n")) {
        const i = ligne.lastIndexOf(" ");
        assert.ok(copie.texte.includes(`\n${ligne.slice(0, i)}\t${ligne.slice(i + 1)}\n`), ligne);
      }
      assert.ok(copie.texte.endsWith(`\nExplication\n${explicationCli("40000", "32", "1", "1", "2")}`));
      // The table as a document reads it: four headings, five inputs, ten
      // results and the steps, two cells a row.
      const tableau = await page.evaluate((html) => {
        const doc = new DOMParser().parseFromString(html, "text/html");
        return [...doc.querySelectorAll("tr")].map((tr) => [...tr.children].map((c) => c.textContent));
      }, copie.html);
      const etapes = lignesDe(explicationCli("40000", "32", "1", "1", "2")).length;
      assert.equal(tableau.length, 4 + 5 + 10 + etapes);
      assert.deepEqual(tableau[0], ["Calcul de Pension Retraite — Détail du calcul"]);
      assert.ok(tableau.some((r) => r[0] === "Retenue I.R.G:" && r[1] === "2035.60"));
      await finir(ecran);
    });

    it("imprime une page A4 : titre, date, données, résultats, explication et cascade", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      await ouvrirDetail(ecran);
      const date = await page.evaluate(async () => {
        const { default: F } = await import("./calcul-pension.js");
        const m = await F();
        const d = new Date();
        return m.dateEnFrancais(d.getFullYear(), d.getMonth() + 1, d.getDate());
      });
      const dossier = mkdtempSync(join(tmpdir(), "detail-pdf-"));
      try {
        const chemin = join(dossier, "detail.pdf");
        writeFileSync(chemin, await page.pdf({ preferCSSPageSize: true }));
        const info = execFileSync("pdfinfo", [chemin], { encoding: "utf8" });
        assert.match(info, /^Pages: +1$/m);
        assert.match(info, /\(A4\)/);
        const texte = execFileSync("pdftotext", ["-layout", chemin, "-"], { encoding: "utf8" });
        for (const attendu of ["Calcul de Pension Retraite — Détail du calcul", date, "Données", "Résultats", "Explication",
          "Marié avec Conjoint à Charge (Conjoint non salarié)", ...TEXTES_CAS.slice(2), "Du salaire principal au net",
          "Montant", "Retenue (en baisse)", "Supplément (en hausse)", "+2500.00", "Mensuel Retraite Net + Alloc. Fam. :"]) {
          assert.ok(texte.includes(attendu), `« ${attendu} » absent :\n${texte}`);
        }
        // Nothing of the window, the page's commands or the detail's buttons.
        for (const absent of ["Calculer", "Effacer", "Partager", "Imprimer", "Copier", "Données à Choisir"]) {
          assert.ok(!texte.includes(absent), `« ${absent} » imprimé`);
        }
      } finally {
        rmSync(dossier, { recursive: true, force: true });
      }
      await finir(ecran);
    });

    it("ouvre un lien sur son cas, refuse une valeur comme la saisie et laisse une valeur absente", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      // A good case: filled as typed, calculated.
      await ouvrirLien(page, LIEN_CAS);
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      assert.deepEqual(await valeurs(page, ["SMB5A", "NBA", "NbrEnf"]), ["40000.00", "32", "2"]);
      assert.equal(await page.isChecked("#AllFam .entree:nth-child(2) input"), true);
      assert.equal(await boiteOuverte(page), null);
      assert.equal(await page.isDisabled("#ouvrir-detail"), false);
      await capture(page, `lien-${vue}.png`);

      // A refused value: the error box typing it gives, nothing calculated.
      const refus = [
        ["#salaire=1.2.3&annees=32", "'1.2.3' n'est pas une valeur en virgule flottante correcte."],
        ["#salaire=40000&annees=32&situation=7", "7 n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à " +
          "Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)"],
        // Markup in the address is text, and the key filter's to refuse.
        ["#salaire=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&annees=32",
          "'<img src=x onerror=alert(1)>' n'est pas une valeur en virgule flottante correcte."],
      ];
      for (const [lien, texte] of refus) {
        await ouvrirLien(page, lien);
        assert.deepEqual(await boiteOuverte(page), { id: "boite-erreur", modale: true, titre: TITRE_BOITES, texte,
          icone: true, focus: true });
        assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_INITIAUX);
        assert.equal(await page.$$eval("#fenetre img", (i) => i.length), 1);
        await page.keyboard.press("Enter");
      }
      assert.deepEqual(await valeurs(page, ["SMB5A"]), ["0"]); // left as it starts

      // A missing value leaves its control as it starts.
      await ouvrirLien(page, "#salaire=20000&annees=20");
      assert.equal(await boiteOuverte(page), null);
      assert.equal(await page.isChecked("#SF .entree:nth-child(2) input"), true);
      assert.equal(await page.isChecked("#AllFam .entree:nth-child(1) input"), true);
      assert.deepEqual(await page.$eval("#NbrEnf", (c) => [c.value, c.disabled]), ["0", true]);
      assert.deepEqual((await valeurs(page, ["TxReel", "NetM"])), ["50%", "15000.00"]);
      await ouvrirLien(page, "#salaire=20000");
      assert.equal((await boiteOuverte(page))?.texte, "Choisir Nombre Années...");
      await page.keyboard.press("Enter");

      // A link followed within the page starts a new calculator with it.
      await page.evaluate((lien) => (location.hash = lien), LIEN_CAS);
      await page.waitForFunction(() => document.getElementById("NetMAF").value === "33024.40");
      assert.deepEqual(await valeurs(page, CHAMPS), TEXTES_CAS);
      await finir(ecran);
    });

    it("met le cas calculé dans l'adresse et le partage", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
      await saisirCas(ecran);
      await appuyer(ecran, "#Calculer");
      const lien = "#salaire=40000.00&annees=32&situation=1&allocation=1&enfants=2";
      assert.equal(await page.evaluate(() => location.hash), lien);
      // Partager copies the link where there is no share sheet.
      await appuyer(ecran, "#partager");
      await page.waitForFunction(() => document.getElementById("annonce").textContent !== "");
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), ADRESSE + lien);
      assert.equal(await page.textContent("#annonce"), "Le lien de ce cas est copié.");
      assert.deepEqual(await violations(page), []);
      // The link opens the same figures elsewhere.
      const autre = await page.context().newPage();
      await autre.goto(ADRESSE + lien);
      await attendrePret(autre);
      assert.deepEqual(await valeurs(autre, CHAMPS), TEXTES_CAS);
      await autre.close();
      await finir(ecran);
    });

    it("ouvre la feuille de partage du navigateur quand il en a une", async () => {
      const ecran = await calculateur();
      const { page } = ecran;
      await page.addInitScript(() => {
        window.partages = [];
        navigator.share = async (donnees) => {
          window.partages.push(donnees);
        };
      });
      await ouvrirLien(page, LIEN_CAS);
      await appuyer(ecran, "#partager");
      await page.waitForFunction(() => window.partages.length === 1);
      const [partage] = await page.evaluate(() => window.partages);
      assert.equal(partage.url, ADRESSE + "#salaire=40000.00&annees=32&situation=1&allocation=1&enfants=2");
      // The detail shares the same link.
      await ouvrirDetail(ecran);
      await appuyer(ecran, "#detail-partager");
      await page.waitForFunction(() => window.partages.length === 2);
      assert.equal((await page.evaluate(() => window.partages))[1].url, partage.url);
      await finir(ecran);
    });
  });
}
