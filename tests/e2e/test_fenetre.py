#!/usr/bin/python3
"""La fenêtre du calculateur, conduite de l'extérieur comme par un
utilisateur : souris et clavier par xdotool, lecture des champs par
l'accessibilité (AT-SPI).

  /usr/bin/python3 test_fenetre.py PROGRAMME [CAPTURE]

À lancer dans une session D-Bus à soi (dbus-run-session), sans DISPLAY à
fournir : le test démarre son propre serveur X virtuel, le bus
d'accessibilité et le programme, et les arrête tous en sortant, même en cas
d'échec. CAPTURE (ou la variable CAPTURE_FENETRE) : l'image PNG de l'écran
prise après le calcul, ou au moment d'un arrêt sur erreur.
Code de sortie : 0 si toutes les vérifications passent, 1 sinon.
"""

import os
import signal
import subprocess
import sys
import tempfile

from bilan import Arret, Bilan
import serveurs
from serveurs import (Processus, attendre, bus_accessibilite_pret, demarrer_serveur_x,
                      verifier_fin)

TITRE = "Calcul Pension de Retraite (Mr T. VARNOLEC) "
LARGEUR, HAUTEUR = 497, 535

LIBELLE_SALAIRE = "Mensuel Moyen des Bruts des 5 Années:"
LIBELLE_ANNEES = "Nombre Années de Travail:"
SITUATION_INITIALE = "Marié avec Conjoint à Charge (Conjoint non salarié)"

# The ten result fields, by the caption of their label, and what a married
# worker with a dependent spouse, 40000 of average gross, 32 years of work
# and two children with the family allowance gets.
RESULTATS = [
    ("Taux Années de Travail:", "80%"),
    ("Taux de Calcul(80% Max):", "80%"),
    ("Salaire Principal:", "32000.00"),
    ("Retenue Sécurité Sociale:", "640.00"),
    ("Retenue I.R.G:", "2035.60"),
    ("Majoration Conjoint:", "2500.00"),
    ("Complément Différenciel:", "0.00"),
    ("Revalorisation 2012:", "0.00"),
    ("Mensuel Retraite Net:", "31824.40"),
    ("Mensuel Retraite Net + Alloc. Fam.:", "33024.40"),
]

# Upper bounds for the program to react; a slow machine only waits longer.
ATTENTE_FENETRE = 30.0
ATTENTE_REACTION = 10.0
ATTENTE_FIN = 10.0


class Interruption(BaseException):
    """A termination signal came: stop, clean up, report."""

    def __init__(self, signal_recu):
        super().__init__(signal_recu)
        self.signal_recu = signal_recu


# ------------------------------------------------------------ X side

def xdotool(*arguments):
    r = subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise Arret(f"xdotool {' '.join(arguments)} : {r.stderr.strip() or r.returncode}")
    return r.stdout


def chercher_fenetre(pid):
    """The visible window of the program with the calculator's title (both
    conditions: xdotool keeps windows meeting either one unless told --all,
    and the splash window belongs to the same process)."""
    motif = "^" + "".join("\\" + c if c in "().\\[]^$*+?{}|" else c for c in TITRE) + "$"
    r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                        "--name", motif],
                       capture_output=True, text=True, timeout=30)
    fenetres = r.stdout.split()
    return fenetres[0] if fenetres else None


def capturer(ecran, chemin):
    if not chemin:
        return
    dossier = os.path.dirname(os.path.abspath(chemin))
    os.makedirs(dossier, exist_ok=True)
    r = subprocess.run(["import", "-display", ecran, "-window", "root", chemin],
                       capture_output=True, text=True, timeout=60)
    if r.returncode == 0:
        print(f"capture d'écran : {chemin}")
    else:
        print(f"capture d'écran impossible : {r.stderr.strip()}")


# ------------------------------------------------------------ accessibility side

class Accessibilite(serveurs.Accessibilite):
    def fenetre(self, app):
        for i in range(app.childCount):
            f = app.getChildAtIndex(i)
            if f is not None and f.name == TITRE and self.a_etat(f, "STATE_SHOWING"):
                return f
        return None

    def descendants(self, racine):
        pile, tous = [racine], []
        while pile:
            o = pile.pop()
            tous.append(o)
            # Entries of the combo boxes' lists are not needed.
            if o.getRole() == self.pyatspi.ROLE_LIST:
                continue
            pile.extend(o.getChildAtIndex(i) for i in reversed(range(o.childCount)))
        return tous

    def texte(self, objet):
        return objet.queryText().getText(0, -1)

    def centre(self, objet):
        e = objet.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        if e.width <= 0 or e.height <= 0:
            raise Arret(f"« {objet.name} » n'a pas de place à l'écran ({e.x}, {e.y}, "
                        f"{e.width}×{e.height})")
        return e.x + e.width // 2, e.y + e.height // 2

    def etiquettes(self, objet):
        noms = []
        for relation in objet.getRelationSet():
            if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY:
                noms += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return noms


def cliquer(a11y, objet):
    x, y = a11y.centre(objet)
    xdotool("mousemove", "--sync", str(x), str(y), "click", "1")


def cliquer_et_attendre_focus(a11y, objet, nom):
    cliquer(a11y, objet)
    if not attendre(lambda: a11y.a_etat(objet, "STATE_FOCUSED"), ATTENTE_REACTION):
        raise Arret(f"{nom} ne prend pas le focus au clic")


def saisir(texte):
    xdotool("type", "--delay", "60", "--", texte)


def texte_attendu(a11y, objet, attendu):
    """The text of objet once it reads attendu, or as it reads when the wait
    ends."""
    attendre(lambda: a11y.texte(objet) == attendu, ATTENTE_REACTION)
    return a11y.texte(objet)


# ------------------------------------------------------------ the run

def parcours(bilan, processus, programme, etat):
    etat["ecran"] = demarrer_serveur_x(processus)
    os.environ["DISPLAY"] = etat["ecran"]
    print(f"écran virtuel {etat['ecran']}")

    processus.lancer("bus-accessibilite", ["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"])
    bilan.exiger("bus d'accessibilité démarré", attendre(bus_accessibilite_pret, 20, 0.2))
    a11y = Accessibilite()

    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("WAYLAND_DISPLAY", None)
    app_proc = processus.lancer("programme", [programme], env=env)

    # The window may come after an opening screen: wait for it, not for the
    # process.
    fenetre_x = attendre(lambda: app_proc.poll() is None and chercher_fenetre(app_proc.pid),
                         ATTENTE_FENETRE, 0.25)
    bilan.exiger("fenêtre du calculateur visible", fenetre_x,
                 f"programme terminé (statut {app_proc.returncode}) sans l'afficher"
                 if app_proc.poll() is not None
                 else f"aucune fenêtre « {TITRE} » visible après {ATTENTE_FENETRE:.0f} s")
    bilan.egal("titre de la fenêtre", xdotool("getwindowname", fenetre_x).rstrip("\n"), TITRE)
    geometrie = dict(ligne.split("=", 1)
                     for ligne in xdotool("getwindowgeometry", "--shell", fenetre_x).split())
    bilan.egal("taille de la fenêtre", (int(geometrie["WIDTH"]), int(geometrie["HEIGHT"])),
               (LARGEUR, HAUTEUR))

    app = attendre(lambda: a11y.application(app_proc.pid), ATTENTE_FENETRE, 0.25)
    bilan.exiger("programme présent sur le bus d'accessibilité", app)
    fenetre = attendre(lambda: a11y.fenetre(app), ATTENTE_FENETRE, 0.25)
    bilan.exiger("fenêtre présente dans l'arbre d'accessibilité", fenetre)

    objets = a11y.descendants(fenetre)
    role = a11y.pyatspi

    def un(nom_test, filtre):
        trouves = [o for o in objets if filtre(o)]
        bilan.exiger(nom_test, len(trouves) == 1, f"{len(trouves)} trouvé(s)")
        return trouves[0]

    def nomme(r, nom):
        return lambda o: o.getRole() == r and o.name == nom

    # Edits are named after their label; a field without that name cannot be
    # found by an assistive tool either.
    textes = [o for o in objets if o.getRole() == role.ROLE_TEXT]
    sans_nom = [o for o in textes if not o.name]
    salaire = un(f"champ nommé « {LIBELLE_SALAIRE} »", nomme(role.ROLE_TEXT, LIBELLE_SALAIRE))
    champs = {}
    for libelle, _ in RESULTATS:
        trouves = [o for o in textes if o.name == libelle]
        if bilan.verifier(f"champ résultat nommé « {libelle} »", len(trouves) == 1,
                          f"{len(trouves)} champ(s) de ce nom accessible"):
            champs[libelle] = trouves[0]
    if len(champs) < len(RESULTATS):
        print("champs de texte sans nom accessible : "
              + ", ".join(f"« {a11y.texte(o)} » à {a11y.centre(o)}" for o in sans_nom))
        raise Arret("champs résultat introuvables par leur nom accessible")
    for libelle, champ in champs.items():
        bilan.verifier(f"« {libelle} » en lecture seule", a11y.a_etat(champ, "STATE_READ_ONLY"))

    # The two combo boxes, told apart by their lists: years from 5 to 40,
    # children from 0 to 15.
    def liste(combo):
        for i in range(combo.childCount):
            enfant = combo.getChildAtIndex(i)
            if enfant.getRole() == role.ROLE_LIST:
                return [enfant.getChildAtIndex(j).name for j in range(enfant.childCount)]
        return []

    def edition(combo):
        for i in range(combo.childCount):
            enfant = combo.getChildAtIndex(i)
            if enfant.getRole() == role.ROLE_TEXT:
                return enfant
        raise Arret(f"liste « {combo.name} » sans zone de saisie")

    annees = un("liste des années (5 à 40)", lambda o: o.getRole() == role.ROLE_COMBO_BOX
                and liste(o) == [str(n) for n in range(5, 41)])
    enfants = un("liste des enfants (0 à 15)", lambda o: o.getRole() == role.ROLE_COMBO_BOX
                 and liste(o) == [str(n) for n in range(0, 16)])
    bilan.verifier(f"liste des années étiquetée « {LIBELLE_ANNEES} »",
                   LIBELLE_ANNEES in a11y.etiquettes(annees),
                   f"étiquettes : {a11y.etiquettes(annees)}")
    annees_texte, enfants_texte = edition(annees), edition(enfants)

    situation = un(f"case « {SITUATION_INITIALE} »",
                   nomme(role.ROLE_RADIO_BUTTON, SITUATION_INITIALE))
    non = un("case « Non »", nomme(role.ROLE_RADIO_BUTTON, "Non"))
    oui = un("case « Oui »", nomme(role.ROLE_RADIO_BUTTON, "Oui"))
    calculer = un("bouton « Calculer »", nomme(role.ROLE_PUSH_BUTTON, "Calculer"))
    fermer = un("bouton « Fermer »", nomme(role.ROLE_PUSH_BUTTON, "Fermer"))

    # The window as it opens.
    bilan.egal("salaire au départ", a11y.texte(salaire), "0")
    bilan.egal("années au départ", a11y.texte(annees_texte), "Années")
    bilan.verifier("situation 1 choisie au départ", a11y.a_etat(situation, "STATE_CHECKED"))
    bilan.verifier("allocation « Non » au départ", a11y.a_etat(non, "STATE_CHECKED"))
    bilan.verifier("nombre d'enfants désactivé au départ",
                   not a11y.a_etat(enfants, "STATE_ENABLED"))

    xdotool("windowfocus", "--sync", fenetre_x)

    # Average gross: click in, select the whole text from the keyboard (Home,
    # then Shift+End: the field's key filter lets keys that type nothing
    # through) and type over it.
    cliquer_et_attendre_focus(a11y, salaire, "le salaire")
    xdotool("key", "--delay", "60", "Home", "shift+End")
    saisir("40000")
    bilan.egal("salaire saisi", texte_attendu(a11y, salaire, "40000"), "40000")

    # Years: typing "3" completes to the first entry beginning with it, "2"
    # then to 32.
    cliquer_et_attendre_focus(a11y, annees_texte, "la saisie des années")
    xdotool("key", "ctrl+a")
    saisir("32")
    bilan.egal("années saisies", texte_attendu(a11y, annees_texte, "32"), "32")
    bilan.egal("salaire remis en forme en quittant le champ",
               texte_attendu(a11y, salaire, "40000.00"), "40000.00")

    # Family allowance: "Oui" enables the number of children.
    cliquer(a11y, oui)
    bilan.verifier("allocation « Oui » choisie",
                   attendre(lambda: a11y.a_etat(oui, "STATE_CHECKED"), ATTENTE_REACTION))
    bilan.exiger("nombre d'enfants activé par « Oui »",
                 attendre(lambda: a11y.a_etat(enfants, "STATE_ENABLED"), ATTENTE_REACTION))
    bilan.verifier("situation 1 toujours choisie", a11y.a_etat(situation, "STATE_CHECKED"))

    cliquer_et_attendre_focus(a11y, enfants_texte, "la saisie des enfants")
    xdotool("key", "ctrl+a")
    saisir("2")
    bilan.egal("enfants saisis", texte_attendu(a11y, enfants_texte, "2"), "2")

    # The computation fills every result field at once; wait for the last.
    dernier = champs[RESULTATS[-1][0]]
    avant = a11y.texte(dernier)
    cliquer(a11y, calculer)
    attendre(lambda: a11y.texte(dernier) != avant, ATTENTE_REACTION)
    for libelle, attendu in RESULTATS:
        bilan.egal(f"résultat « {libelle} »", a11y.texte(champs[libelle]), attendu)
    bilan.egal("salaire après le calcul", a11y.texte(salaire), "40000.00")
    bilan.verifier("aucune autre fenêtre ouverte (message d'erreur)",
                   [app.getChildAtIndex(i).name for i in range(app.childCount)
                    if a11y.a_etat(app.getChildAtIndex(i), "STATE_SHOWING")] == [TITRE],
                   "fenêtres : " + ", ".join(f"« {app.getChildAtIndex(i).name} »"
                                             for i in range(app.childCount)))

    capturer(etat["ecran"], etat["capture"])
    etat["capture_faite"] = True

    # Closing the window ends the program normally.
    cliquer(a11y, fermer)
    verifier_fin(bilan, app_proc, ATTENTE_FIN, "« Fermer »")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    programme = os.path.abspath(sys.argv[1])
    capture = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("CAPTURE_FENETRE", "")
    if not (os.path.isfile(programme) and os.access(programme, os.X_OK)):
        print(f"ÉCHEC programme introuvable ou non exécutable : {programme}")
        print("0 passed, 1 failed")
        return 1

    # A termination request still stops everything started here; the
    # wrapper script sends it to the process id written here.
    if os.environ.get("FICHIER_PID"):
        with open(os.environ["FICHIER_PID"], "w") as f:
            f.write(f"{os.getpid()}\n")

    def terminer(signum, _frame):
        raise Interruption(signum)
    signal.signal(signal.SIGTERM, terminer)
    signal.signal(signal.SIGHUP, terminer)
    signal.signal(signal.SIGINT, terminer)

    bilan = Bilan()
    interrompu = None
    etat = {"ecran": None, "capture": capture, "capture_faite": False}
    with tempfile.TemporaryDirectory(prefix="calcul-pension-e2e-") as dossier:
        processus = Processus(dossier)
        try:
            parcours(bilan, processus, programme, etat)
        except Arret as arret:
            print(f"arrêt : {arret}")
            if etat["ecran"] and not etat["capture_faite"]:
                capturer(etat["ecran"], capture)
        except Interruption as interruption:
            interrompu = interruption.signal_recu
            bilan.verifier("test mené à son terme", False,
                           f"interrompu par le signal {signal.Signals(interrompu).name}")
        except Exception as erreur:  # a broken tool, reported as a failure
            bilan.verifier("déroulement du test", False, f"{type(erreur).__name__}: {erreur}")
            if etat["ecran"] and not etat["capture_faite"]:
                capturer(etat["ecran"], capture)
        finally:
            # Cleaning up is not interrupted in turn.
            for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                signal.signal(sig, signal.SIG_IGN)
            processus.arreter_tout()
            sortie = processus.journal("programme").strip()
            if sortie and bilan.echecs:
                print("--- sortie du programme ---")
                print(sortie[-4000:])
    print(f"{bilan.reussites} passed, {bilan.echecs} failed")
    if interrompu is not None:
        return 128 + interrompu
    return 0 if bilan.echecs == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
