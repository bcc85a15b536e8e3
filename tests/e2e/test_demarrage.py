#!/usr/bin/python3
"""Le programme entier, du lancement à la sortie, sur un écran X virtuel :
l'image d'accueil seule d'abord (un clic et Échap, Entrée, Espace ne
l'abrègent pas), puis la fenêtre du calculateur avec son
titre exact, et la fin du programme avec le statut 0, par « Fermer » comme
par le bouton de fermeture de la barre de titre.

  /usr/bin/python3 test_demarrage.py PROGRAMME

Le test se donne sa propre session D-Bus (dbus-run-session), comme un bureau
en a une, et son propre serveur X : rien de la session de l'appelant n'est
utilisé. En cas d'échec, la sortie d'erreur du programme est affichée.
Code de sortie : 0 si toutes les vérifications passent, 1 sinon.
"""

import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

from bilan import Arret, Bilan
from serveurs import Processus, attendre, dans_une_session_propre, demarrer_serveur_x

TITRE = "Calcul Pension de Retraite (Mr T. VARNOLEC) "
# xdotool takes a regular expression.
MOTIF_TITRE = "^" + "".join("\\" + c if c in "().[]*+?^$|\\" else c for c in TITRE) + "$"
# Upper bounds; a slow machine only waits longer. The splash must come
# before the hand-over, 10 seconds after start-up.
ATTENTE_ACCUEIL = 8.0
ATTENTE_PASSAGE = 30.0
ATTENTE_FIN = 10.0


def fenetres_visibles(nom):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nom],
                       capture_output=True, text=True, timeout=30)
    return [int(w) for w in r.stdout.split()]


def titre_de(fenetre):
    r = subprocess.run(["xprop", "-id", str(fenetre), "_NET_WM_NAME", "WM_NAME"],
                       capture_output=True, text=True, timeout=30)
    titres = []
    for ligne in r.stdout.splitlines():
        if "=" in ligne:
            valeur = ligne.split("=", 1)[1].strip()
            titres.append(valeur[1:-1] if valeur.startswith('"') else valeur)
    return titres


def fermer_par_la_barre_de_titre(fenetre):
    """What the close button of the title bar does: WM_DELETE_WINDOW."""
    d = display.Display()
    w = d.create_resource_object("window", fenetre)
    protocoles = d.intern_atom("WM_PROTOCOLS")
    suppression = d.intern_atom("WM_DELETE_WINDOW")
    evenement = protocol.event.ClientMessage(
        window=w, client_type=protocoles, data=(32, [suppression, X.CurrentTime, 0, 0, 0]))
    w.send_event(evenement, event_mask=X.NoEventMask)
    d.flush()
    d.close()


def cliquer_fermer(fenetre):
    """A click on "Fermer", at its place in the window (group 0,230; button
    374,113, 99 x 33)."""
    subprocess.run(["xdotool", "mousemove", "--window", str(fenetre), str(374 + 49),
                    str(230 + 113 + 16), "click", "1"], check=False, timeout=30)


def un_lancement(programme, bilan, processus, env, fermeture, nom):
    print(f"== lancement, sortie par {fermeture}")
    echecs_avant = bilan.echecs
    debut = time.monotonic()
    proc = processus.lancer(nom, [programme], env=env)

    def termine():
        return proc.poll() is not None

    def statut_si_termine():
        return f"programme terminé, statut {proc.returncode}" if termine() else ""

    try:
        splash = attendre(lambda: termine() or fenetres_visibles("^FSplash$"),
                          ATTENTE_ACCUEIL, 0.005)
        if splash and not termine():
            print(f"       image d'accueil à l'écran après "
                  f"{1000 * (time.monotonic() - debut):.0f} ms")
        bilan.exiger("image d'accueil affichée", splash and not termine(),
                     statut_si_termine() or f"rien après {ATTENTE_ACCUEIL:.0f} s")
        bilan.verifier("calculateur caché avant le passage de main",
                       not fenetres_visibles(MOTIF_TITRE))
        # Clicks and keys on the splash do nothing: it stays its ten
        # seconds.
        subprocess.run(["xdotool", "mousemove", "--window", str(splash[0]), "245", "189",
                        "click", "1"], check=False, timeout=30)
        # Sent to the splash, and typed where the pointer is, on it.
        for touche in ("Escape", "Return", "space"):
            for cible in (["--window", str(splash[0])], []):
                subprocess.run(["xdotool", "key", *cible, touche], capture_output=True,
                               check=False, timeout=30)
        time.sleep(2.0)
        bilan.verifier("toujours caché deux secondes plus tard, clic et touches compris",
                       not fenetres_visibles(MOTIF_TITRE))
        bilan.verifier("image d'accueil toujours là", fenetres_visibles("^FSplash$"))

        calcul = attendre(lambda: termine() or fenetres_visibles(MOTIF_TITRE), ATTENTE_PASSAGE)
        if calcul and not termine():
            print(f"       calculateur visible après {time.monotonic() - debut:.1f} s")
        bilan.exiger("calculateur visible après le passage de main", calcul and not termine(),
                     statut_si_termine() or f"rien après {ATTENTE_PASSAGE:.0f} s de plus")
        bilan.verifier("image d'accueil cachée", not fenetres_visibles("^FSplash$"))
        titres = titre_de(calcul[0])
        bilan.verifier("titre exact, blanc final compris",
                       len(titres) == 2 and all(t == TITRE for t in titres), repr(titres))

        if fermeture == "Fermer":
            cliquer_fermer(calcul[0])
        else:
            fermer_par_la_barre_de_titre(calcul[0])
        try:
            statut = proc.wait(ATTENTE_FIN)
        except subprocess.TimeoutExpired:
            statut = None
        bilan.verifier("programme terminé", statut is not None)
        bilan.verifier("statut de sortie 0", statut == 0, f"statut {statut}")
    except Arret as arret:
        print(f"arrêt : {arret}")
    finally:
        processus.arreter_tout()
        if bilan.echecs > echecs_avant:
            sortie = processus.journal(nom).strip()
            print(f"--- sortie du programme (statut {proc.returncode}) ---")
            print(sortie[-4000:] if sortie else "(rien)")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    programme = os.path.abspath(sys.argv[1])
    statut = dans_une_session_propre(__file__, [programme])
    if statut is not None:
        return statut

    bilan = Bilan()
    with tempfile.TemporaryDirectory(prefix="calcul-pension-e2e-") as dossier:
        runtime = os.path.join(dossier, "runtime")
        os.mkdir(runtime, 0o700)
        xvfb = Processus(dossier)
        try:
            ecran = demarrer_serveur_x(xvfb)
            os.environ["DISPLAY"] = ecran
            print(f"écran virtuel {ecran}")
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
            for n, fermeture in enumerate(("Fermer", "le bouton de fermeture")):
                un_lancement(programme, bilan, Processus(dossier), env, fermeture,
                             f"programme-{n}")
        except Arret as arret:
            bilan.verifier("écran virtuel", False, str(arret))
        finally:
            xvfb.arreter_tout()
    print(f"{bilan.reussites} passed, {bilan.echecs} failed")
    return 1 if bilan.echecs else 0


if __name__ == "__main__":
    sys.exit(main())
