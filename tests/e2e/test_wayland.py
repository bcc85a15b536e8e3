#!/usr/bin/python3
"""Le programme dans une session Wayland : un compositeur Weston sans écran
(headless), le programme lancé avec la plateforme Wayland de Qt, l'image
d'accueil montrée seule d'abord, puis, dix secondes après le lancement, la
fenêtre du calculateur à sa place ; « Fermer » termine le programme avec le
statut 0 ; avant, « Calculer » sans années ouvre la boîte « Choisir Nombre
Années... » en dialogue de la fenêtre du calculateur (son parent Wayland,
une taille fixe), son titre entier dans sa barre de titre, et « OK » la
ferme (sans écran seulement). Puis la même chose dans un Weston qui a un
clavier et une souris
(Weston dans une fenêtre d'un écran X virtuel) : là, la fenêtre du
calculateur devient active au passage de main, le salaire prend le focus et
la bannière défile.

  /usr/bin/python3 test_wayland.py PROGRAMME [DOSSIER_CAPTURES]

Les fenêtres sont trouvées par le bus d'accessibilité et par les requêtes
Wayland du programme (WAYLAND_DEBUG), les moments photographiés par le
compositeur (accueil.png, fenetre.png, avant-boite.png, boite.png dans
DOSSIER_CAPTURES/sans-ecran et DOSSIER_CAPTURES/avec-clavier, par défaut
sous ${TMPDIR:-/tmp}/calcul-pension-wayland) et
vérifiés sur leurs pixels : l'image d'accueil d'abord, les champs de
résultat aqua ensuite. Le test se donne sa propre session D-Bus et son
propre compositeur : rien de la session de l'appelant n'est utilisé.
Code de sortie : 0 si toutes les vérifications passent, 1 sinon.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from bilan import Arret, Bilan
import serveurs
from serveurs import (Processus, attendre, bus_accessibilite_pret,
                      dans_une_session_propre, demarrer_serveur_x, verifier_fin)

TITRE = "Calcul Pension de Retraite (Mr T. VARNOLEC) "
TITRE_ACCUEIL = "Calcul de Pension Retraite"
# Upper bounds; a slow machine only waits longer.
ATTENTE_COMPOSITEUR = 20.0
ATTENTE_ACCUEIL = 8.0
ATTENTE_PASSAGE = 30.0
ATTENTE_FIN = 10.0
# The hand-over comes ten seconds after start-up, not before.
PASSAGE_MINIMUM = 9.5
# Colours told apart on the pictures: the splash's background, and the aqua
# of the two net results.
FOND_ACCUEIL = (251, 226, 180)
AQUA = (0, 255, 255)


class Accessibilite(serveurs.Accessibilite):
    def montrees(self, app):
        """Names of the program's top-level windows that are on screen."""
        noms = []
        for i in range(app.childCount):
            f = app.getChildAtIndex(i)
            if f is not None and f.getState().contains(self.pyatspi.STATE_SHOWING):
                noms.append(f.name)
        return noms

    def fenetre(self, app, nom, montree=False):
        for i in range(app.childCount):
            f = app.getChildAtIndex(i)
            if f is not None and f.name == nom and (
                    not montree or f.getState().contains(self.pyatspi.STATE_SHOWING)):
                return f
        return None

    def chercher(self, racine, condition):
        pile = [racine]
        while pile:
            o = pile.pop()
            if condition(o):
                return o
            pile.extend(o.getChildAtIndex(i) for i in range(o.childCount))
        return None

    def bouton(self, racine, nom):
        return self.chercher(
            racine, lambda o: o.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and o.name == nom)



def lire_image(chemin):
    """The picture as (width, height, RGB bytes), 8 bits a channel."""
    ppm = subprocess.run(["convert", chemin, "-depth", "8", "ppm:-"], capture_output=True,
                         check=True, timeout=60).stdout
    # P6 header: magic, width, height, maximum, then the RGB bytes.
    champs, pos = [], 0
    while len(champs) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        debut = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        champs.append(ppm[debut:pos])
    return int(champs[1]), int(champs[2]), memoryview(ppm)[pos + 1:]


def compter_couleurs(chemin, couleurs):
    """How many pixels of the picture have each of the colours, exactly."""
    _, _, donnees = lire_image(chemin)
    comptes = {}
    for c in couleurs:
        motif = bytes(c)
        n = 0
        for i in range(0, len(donnees) - 2, 3):
            if donnees[i:i + 3] == motif:
                n += 1
        comptes[c] = n
    return comptes


def zone_nouvelle(avant, apres):
    """The rectangle (x, y, width, height) of the largest connected patch of
    pixels that differ between two pictures of the same screen: a window
    that came up between them (the banner's letters that turned are small
    patches of their own)."""
    largeur, hauteur, a = lire_image(avant)
    _, _, b = lire_image(apres)
    differents = set()
    for i in range(largeur * hauteur):
        j = 3 * i
        if a[j:j + 3] != b[j:j + 3]:
            differents.add(i)
    meilleure, taille = None, 0
    while differents:
        depart = differents.pop()
        pile, x0, y0, x1, y1, n = [depart], largeur, hauteur, 0, 0, 0
        while pile:
            i = pile.pop()
            n += 1
            x, y = i % largeur, i // largeur
            x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    k = (y + dy) * largeur + x + dx
                    if k in differents and 0 <= x + dx < largeur:
                        differents.remove(k)
                        pile.append(k)
        if n > taille:
            meilleure, taille = (x0, y0, x1 - x0 + 1, y1 - y0 + 1), n
    return meilleure


def colonnes_du_titre(chemin, zone):
    """The first and last columns, within the window's width, where its title
    bar (the 30 pixels at its top, less the icon at its left and the buttons
    at its right) is drawn in another colour than its background."""
    largeur, _, donnees = lire_image(chemin)
    x0, y0, l, _ = zone

    def pixel(x, y):
        j = 3 * (y * largeur + x)
        return donnees[j:j + 3]
    fond = pixel(x0 + l // 2, y0 + 4)
    colonnes = [x for x in range(36, l - 77)
                if any(max(abs(c - f) for c, f in zip(pixel(x0 + x, y0 + y), fond)) > 40
                       for y in range(8, 24))]
    return (colonnes[0], colonnes[-1]) if colonnes else None


def fenetres_wayland(journal):
    """The program's top-level windows as its Wayland requests made them, in
    order: for each, its title, the window it was given as parent (by
    title), and its smallest and largest sizes. The requests come from the
    client's own log (WAYLAND_DEBUG=client)."""
    fenetres, vivantes = [], {}
    for ligne in journal.splitlines():
        m = re.search(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)", ligne)
        if m:
            vivantes[m.group(1)] = {"titre": None, "parent": None, "min": None, "max": None}
            fenetres.append(vivantes[m.group(1)])
            continue
        m = re.search(r"-> xdg_toplevel@(\d+)\.(\w+)\((.*)\)\s*$", ligne)
        if not m or m.group(1) not in vivantes:
            continue
        f, requete, arguments = vivantes[m.group(1)], m.group(2), m.group(3)
        if requete == "set_title":
            f["titre"] = arguments.strip('"')
        elif requete == "set_parent":
            p = re.match(r"xdg_toplevel@(\d+)", arguments)
            f["parent"] = vivantes[p.group(1)]["titre"] if p and p.group(1) in vivantes else None
        elif requete in ("set_min_size", "set_max_size"):
            f[requete[4:7]] = tuple(int(v) for v in arguments.split(","))
        elif requete == "destroy":
            del vivantes[m.group(1)]
    return fenetres


def photographier(env, dossier, destination):
    """The compositor's picture of the whole output, kept as destination."""
    travail = tempfile.mkdtemp(dir=dossier)
    r = subprocess.run(["weston-screenshooter"], cwd=travail, env=env, capture_output=True,
                       text=True, timeout=30)
    images = glob.glob(os.path.join(travail, "*.png"))
    if r.returncode != 0 or not images:
        raise Arret(f"weston-screenshooter : {r.stderr.strip() or r.returncode}")
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    shutil.move(images[0], destination)
    print(f"capture d'écran : {destination}")
    return destination


def boite_des_annees(bilan, a11y, processus, env, dossier, captures, app, fenetre):
    """"Calculer" with no years chosen: the years message box comes up as a
    dialog of the calculator window (its Wayland parent, a fixed size, so no
    maximising where the compositor draws the title bars), with its whole
    title in the title bar the toolkit draws; "OK" closes it."""
    avant = photographier(env, dossier, os.path.join(captures, "avant-boite.png"))
    calculer = a11y.bouton(fenetre, "Calculer")
    bilan.exiger("bouton « Calculer » trouvé", calculer)
    calculer.queryAction().doAction(0)
    # Named as the splash, which stays hidden.
    boite = attendre(lambda: a11y.fenetre(app, TITRE_ACCUEIL, montree=True), 10)
    bilan.exiger("boîte « Choisir Nombre Années... » montrée", boite,
                 f"fenêtres montrées : {a11y.montrees(app)}")
    # Past the first frames: the compositor has drawn the box.
    time.sleep(1.0)
    apres = photographier(env, dossier, os.path.join(captures, "boite.png"))

    boites = [f for f in fenetres_wayland(processus.journal("programme"))
              if f["titre"] == TITRE_ACCUEIL and f["parent"] is not None]
    bilan.verifier("boîte posée sur la fenêtre du calculateur (parent Wayland)",
                   len(boites) == 1 and boites[0]["parent"] == TITRE,
                   repr(fenetres_wayland(processus.journal("programme"))))
    bilan.verifier("boîte de taille fixe", boites and boites[0]["min"] == boites[0]["max"]
                   and boites[0]["min"] not in (None, (0, 0)), repr(boites))

    zone = zone_nouvelle(avant, apres)
    print(f"boîte à l'écran : {zone}")
    bilan.exiger("boîte sur la capture", zone and zone[2] > 150 and zone[3] > 60, repr(zone))
    titre = colonnes_du_titre(apres, zone)
    # The title bar cuts its title 77 pixels from its right edge, before
    # the buttons: a whole title ends short of that.
    bilan.verifier("titre de la boîte entier", titre is not None
                   and titre[1] < zone[2] - 77 - 4,
                   f"titre dessiné des colonnes {titre} sur {zone[2]}")

    ok = a11y.bouton(boite, "OK")
    bilan.exiger("bouton « OK » de la boîte", ok)
    ok.queryAction().doAction(0)
    bilan.verifier("boîte fermée par « OK »",
                   attendre(lambda: a11y.montrees(app) == [TITRE], 10),
                   f"fenêtres montrées : {a11y.montrees(app)}")


def parcours(bilan, a11y, processus, programme, dossier, captures, avec_siege):
    """One start-up, in a headless Weston, or, with avec_siege, in a Weston
    drawn in a window of a virtual X screen, whose keyboard and mouse give
    the compositor a seat that can activate windows."""
    runtime = os.path.join(dossier, "runtime")
    os.mkdir(runtime, 0o700)
    socket = "calcul-pension-wayland"
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM")}
    env["XDG_RUNTIME_DIR"] = runtime
    if avec_siege:
        env["DISPLAY"] = demarrer_serveur_x(processus)
        dorsal = "--backend=x11-backend.so"
    else:
        dorsal = "--backend=headless-backend.so"
    # --debug lets the screenshooter take pictures; no configuration of the
    # caller's is read.
    processus.lancer("weston", ["weston", dorsal, "--use-pixman",
                                "--no-config", "--debug", "--idle-time=0",
                                f"--socket={socket}", "--width=1280", "--height=800"],
                     env=env)
    bilan.exiger("compositeur Weston prêt",
                 attendre(lambda: os.path.exists(os.path.join(runtime, socket)),
                          ATTENTE_COMPOSITEUR, 0.1),
                 processus.journal("weston")[-2000:])
    env["WAYLAND_DISPLAY"] = socket

    # The program's Wayland requests are logged (WAYLAND_DEBUG): the windows
    # it asks for are read from them.
    env_programme = dict(env, QT_QPA_PLATFORM="wayland", QT_ACCESSIBILITY="1",
                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", WAYLAND_DEBUG="client")
    env_programme.pop("DISPLAY", None)
    debut = time.monotonic()
    app_proc = processus.lancer("programme", [programme], env=env_programme)

    app = attendre(lambda: app_proc.poll() is None and a11y.application(app_proc.pid),
                   ATTENTE_PASSAGE, 0.1)
    bilan.exiger("programme présent sur le bus d'accessibilité", app,
                 f"programme terminé (statut {app_proc.returncode})"
                 if app_proc.poll() is not None
                 else f"absent après {time.monotonic() - debut:.1f} s")
    print(f"programme sur le bus d'accessibilité à {time.monotonic() - debut:.1f} s")
    accueil = attendre(lambda: a11y.montrees(app) == [TITRE_ACCUEIL], ATTENTE_ACCUEIL, 0.1)
    bilan.verifier("image d'accueil seule à l'écran", accueil,
                   f"fenêtres montrées à {time.monotonic() - debut:.1f} s : "
                   f"{a11y.montrees(app)}")
    if accueil and time.monotonic() - debut < PASSAGE_MINIMUM - 2:
        # Past the first frames: the compositor has drawn the window.
        time.sleep(1.0)
        image = photographier(env, dossier, os.path.join(captures, "accueil.png"))
        comptes = compter_couleurs(image, [FOND_ACCUEIL, AQUA])
        bilan.verifier("image d'accueil sur la capture", comptes[FOND_ACCUEIL] > 50000,
                       f"{comptes[FOND_ACCUEIL]} pixels du fond de l'image")
        bilan.verifier("pas encore de calculateur sur la capture", comptes[AQUA] == 0,
                       f"{comptes[AQUA]} pixels aqua")

    passage = attendre(lambda: a11y.montrees(app) == [TITRE], ATTENTE_PASSAGE, 0.1)
    ecoule = time.monotonic() - debut
    bilan.exiger("fenêtre du calculateur seule à l'écran après le passage", passage,
                 f"fenêtres montrées : {a11y.montrees(app)}")
    bilan.verifier("passage de main après dix secondes", ecoule >= PASSAGE_MINIMUM,
                   f"{ecoule:.1f} s")
    print(f"passage de main à {ecoule:.1f} s")
    time.sleep(1.0)
    image = photographier(env, dossier, os.path.join(captures, "fenetre.png"))
    comptes = compter_couleurs(image, [FOND_ACCUEIL, AQUA])
    # The two net results: 89 x 24 each, less their frames.
    bilan.verifier("champs de résultat sur la capture", comptes[AQUA] > 2 * 80 * 18,
                   f"{comptes[AQUA]} pixels aqua")
    bilan.verifier("image d'accueil retirée de la capture", comptes[FOND_ACCUEIL] < 20000,
                   f"{comptes[FOND_ACCUEIL]} pixels du fond de l'image")

    fenetre = a11y.fenetre(app, TITRE)
    if avec_siege:
        # The compositor gives the window the keyboard at the hand-over: the
        # window is active, the average gross has the focus, the banner
        # turns.
        bilan.verifier("fenêtre du calculateur active",
                       attendre(lambda: a11y.a_etat(fenetre, "STATE_ACTIVE"), 10))
        salaire = a11y.chercher(fenetre, lambda o: o.name == "Mensuel Moyen des Bruts des 5 Années:"
                                and o.getRole() == a11y.pyatspi.ROLE_TEXT)
        bilan.verifier("salaire au focus",
                       salaire is not None and attendre(
                           lambda: a11y.a_etat(salaire, "STATE_FOCUSED"), 10))

        def bandeau():
            o = a11y.chercher(fenetre, lambda o: o.getRole() == a11y.pyatspi.ROLE_LABEL
                              and "VARNOLEC" in (o.name or ""))
            return o.name if o is not None else None
        premier = attendre(bandeau, 10)
        bilan.verifier("bannière écrite", premier, "bannière vide")
        bilan.verifier("bannière qui défile",
                       premier and attendre(lambda: bandeau() not in (None, premier), 5))
    else:
        boite_des_annees(bilan, a11y, processus, env, dossier, captures, app, fenetre)
    fermer = a11y.bouton(fenetre, "Fermer")
    bilan.exiger("bouton « Fermer » trouvé", fermer)
    fermer.queryAction().doAction(0)
    verifier_fin(bilan, app_proc, ATTENTE_FIN, "« Fermer »")
    # The toolkit says nothing when its Wayland plugin is there and works
    # (the logged requests aside).
    journal = "\n".join(l for l in processus.journal("programme").splitlines()
                        if not re.match(r"\[\s*\d+\.\d+\]", l))
    bilan.verifier("aucun avertissement de la plateforme",
                   "wayland" not in journal.lower() and "qt.qpa" not in journal, journal[-2000:])


def deux_lancements(bilan, a11y, programme, captures):
    for avec_siege, nom in ((False, "sans-ecran"), (True, "avec-clavier")):
        print(f"--- Weston {'avec clavier et souris' if avec_siege else 'sans écran'}")
        echecs_avant = bilan.echecs
        with tempfile.TemporaryDirectory(prefix="calcul-pension-wayland-") as dossier:
            processus = Processus(dossier)
            try:
                parcours(bilan, a11y, processus, programme, dossier,
                         os.path.join(captures, nom), avec_siege)
            except Arret as arret:
                print(f"arrêt : {arret}")
            except Exception as erreur:  # a broken tool, reported as a failure
                bilan.verifier("déroulement du test", False,
                               f"{type(erreur).__name__}: {erreur}")
            finally:
                processus.arreter_tout()
                sortie = processus.journal("programme").strip()
                if sortie and bilan.echecs > echecs_avant:
                    print("--- sortie du programme ---")
                    print(sortie[-4000:])


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    programme = os.path.abspath(sys.argv[1])
    captures = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.environ.get("TMPDIR", "/tmp"), "calcul-pension-wayland"))
    statut = dans_une_session_propre(__file__, [programme, captures])
    if statut is not None:
        return statut

    manque = [o for o in ("weston", "weston-screenshooter", "convert", "dbus-send", "Xvfb")
              if shutil.which(o) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        manque.append("at-spi-bus-launcher")
    if manque:
        print(f"ÉCHEC outils absents : {' '.join(manque)}")
        print("0 passed, 1 failed")
        return 1

    bilan = Bilan()
    # One accessibility bus for the session, as a desktop has.
    with tempfile.TemporaryDirectory(prefix="calcul-pension-wayland-") as dossier:
        session = Processus(dossier)
        # The accessibility bus's socket goes in a runtime folder of this
        # test's own, never in one another run may share.
        runtime = os.path.join(dossier, "runtime")
        os.mkdir(runtime, 0o700)
        try:
            session.lancer("bus-accessibilite", ["/usr/libexec/at-spi-bus-launcher",
                                                 "--launch-immediately"],
                           env=dict(os.environ, XDG_RUNTIME_DIR=runtime))
            bilan.exiger("bus d'accessibilité démarré",
                         attendre(bus_accessibilite_pret, 20, 0.2))
            deux_lancements(bilan, Accessibilite(), programme, captures)
        except Arret as arret:
            print(f"arrêt : {arret}")
        finally:
            session.arreter_tout()
    print(f"{bilan.reussites} passed, {bilan.echecs} failed")
    return 0 if bilan.echecs == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
