"""Ce que les tests de bout en bout partagent : l'attente d'une condition,
les processus lancés et arrêtés ensemble, le serveur X virtuel."""

import os
import select
import signal
import subprocess
import time

from bilan import Arret


def attendre(condition, delai, pas=0.1):
    """Polls condition until it holds or delai seconds pass; returns its last value."""
    fin = time.monotonic() + delai
    while True:
        try:
            valeur = condition()
        except Exception:  # an object not there yet, a call refused meanwhile
            valeur = None
        if valeur or time.monotonic() >= fin:
            return valeur
        time.sleep(pas)


# ------------------------------------------------------------ processes

class Processus:
    """The processes a test starts, each in its own group, stopped in
    reverse order at the end."""

    def __init__(self, dossier):
        self.dossier = dossier
        self.liste = []

    def lancer(self, nom, commande, **options):
        journal = open(os.path.join(self.dossier, nom + ".log"), "wb")
        p = subprocess.Popen(commande, stdin=subprocess.DEVNULL, stdout=journal,
                             stderr=subprocess.STDOUT, start_new_session=True, **options)
        journal.close()
        self.liste.append((nom, p))
        return p

    def journal(self, nom):
        try:
            with open(os.path.join(self.dossier, nom + ".log"), encoding="utf-8",
                      errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def arreter_tout(self):
        for nom, p in reversed(self.liste):
            if p.poll() is not None:
                continue
            for sig, delai in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
                try:
                    os.killpg(p.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    p.wait(delai)
                    break
                except subprocess.TimeoutExpired:
                    continue


def demarrer_serveur_x(processus):
    """Starts Xvfb on the first free display from :90 on; returns its name.
    Xvfb takes the display's lock itself, so two runs at once cannot get the
    same one: the loser exits and the next number is tried."""
    for n in range(90, 200):
        if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        lecture, ecriture = os.pipe()
        p = processus.lancer(f"xvfb-{n}", ["Xvfb", f":{n}", "-screen", "0", "1280x800x24",
                                            "-dpi", "96", "-nolisten", "tcp", "-noreset",
                                            "-displayfd", str(ecriture)],
                             pass_fds=(ecriture,))
        os.close(ecriture)
        # Xvfb writes the display number on the descriptor once it accepts
        # clients, and closes it if it gives up.
        recu = b""
        fin = time.monotonic() + 20
        while time.monotonic() < fin:
            prets, _, _ = select.select([lecture], [], [], max(0.0, fin - time.monotonic()))
            if not prets:
                break
            morceau = os.read(lecture, 64)
            if not morceau:
                break
            recu += morceau
            if recu.endswith(b"\n"):
                break
        os.close(lecture)
        if recu.strip() == str(n).encode():
            return f":{n}"
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
    raise Arret("aucun écran virtuel libre entre :90 et :199")
