#!/usr/bin/python3
"""Le programme entier, du lancement à la sortie, sur un écran X virtuel :
l'image d'accueil seule d'abord, puis la fenêtre du calculateur avec son
titre exact, et la fin du programme avec le statut 0, par « Fermer » comme
par le bouton de fermeture de la barre de titre.

  /usr/bin/python3 test_demarrage.py PROGRAMME

Code de sortie : 0 si toutes les vérifications passent, 1 sinon.
"""

import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

from bilan import Bilan

TITRE = "Calcul Pension de Retraite (Mr T. VARNOLEC) "
# xdotool takes a regular expression.
MOTIF_TITRE = "^" + "".join("\\" + c if c in "().[]*+?^$|\\" else c for c in TITRE) + "$"
ATTENTE_PASSAGE = 30.0  # the hand-over comes 10 seconds after start-up
ATTENTE_FIN = 10.0


def ecran_libre():
    n = 90
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def fenetres_visibles(nom):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nom],
                       capture_output=True, text=True)
    return [int(w) for w in r.stdout.split()]


def attendre(condition, delai, pas=0.02):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        valeur = condition()
        if valeur:
            return valeur
        time.sleep(pas)
    return condition()


def titre_de(fenetre):
    r = subprocess.run(["xprop", "-id", str(fenetre), "_NET_WM_NAME", "WM_NAME"],
                       capture_output=True, text=True)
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
                    str(230 + 113 + 16), "click", "1"], check=False)


def un_lancement(programme, bilan, fermeture):
    print(f"== lancement, sortie par {fermeture}")
    debut = time.monotonic()
    proc = subprocess.Popen([programme], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        splash = attendre(lambda: fenetres_visibles("^FSplash$"), 5.0, pas=0.005)
        if splash:
            print(f"       image d'accueil à l'écran après {1000 * (time.monotonic() - debut):.0f} ms")
        bilan.verifier("image d'accueil affichée", bool(splash))
        bilan.verifier("calculateur caché avant le passage de main", not fenetres_visibles(MOTIF_TITRE))
        time.sleep(2.0)
        bilan.verifier("toujours caché deux secondes plus tard", not fenetres_visibles(MOTIF_TITRE))

        calcul = attendre(lambda: fenetres_visibles(MOTIF_TITRE), ATTENTE_PASSAGE)
        if calcul:
            print(f"       calculateur visible après {time.monotonic() - debut:.1f} s")
        if not bilan.verifier("calculateur visible après le passage de main", bool(calcul)):
            return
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
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    programme = os.path.abspath(sys.argv[1])
    bilan = Bilan()
    ecran = ecran_libre()
    xvfb = subprocess.Popen(["Xvfb", ecran, "-screen", "0", "1280x800x24", "-dpi", "96",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = ecran
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp())
    try:
        if not attendre(lambda: subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0,
                        10.0, pas=0.05):
            bilan.verifier("écran virtuel", False)
        else:
            for fermeture in ("Fermer", "le bouton de fermeture"):
                un_lancement(programme, bilan, fermeture)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{bilan.reussites} passed, {bilan.echecs} failed")
    return 1 if bilan.echecs else 0


if __name__ == "__main__":
    sys.exit(main())
