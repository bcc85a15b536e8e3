"""Ce que les tests de bout en bout partagent : l'attente d'une condition,
les processus lancés et arrêtés ensemble, le serveur X virtuel, la session
D-Bus à soi et le bus d'accessibilité."""

import os
import select
import signal
import subprocess
import sys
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


def verifier_fin(bilan, proc, delai, comment):
    """The program ends within delai seconds of being asked to, with status 0."""
    try:
        statut = proc.wait(delai)
    except subprocess.TimeoutExpired:
        statut = None
    bilan.verifier(f"programme terminé par {comment}", statut is not None,
                   f"toujours en marche après {delai:.0f} s")
    if statut is not None:
        bilan.egal("statut de sortie", statut, 0)


# ------------------------------------------------------------ session

# Set once a test runs inside the session bus it started for itself.
SESSION_PROPRE = "CALCUL_PENSION_E2E_SESSION"


def dans_une_session_propre(script, arguments):
    """Nothing of the caller's session: no display, no bus, no accessibility
    bus. Outside a session of its own, the test starts again inside a new
    session bus (this call does not return); inside, it returns None. On
    failure to start, returns the status to end with."""
    if os.environ.get(SESSION_PROPRE) == "1":
        return None
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                        "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "SESSION_MANAGER",
                        "XAUTHORITY", "XDG_RUNTIME_DIR")}
    env[SESSION_PROPRE] = "1"
    commande = ["dbus-run-session", "--", sys.executable, os.path.abspath(script), *arguments]
    try:
        os.execvpe(commande[0], commande, env)
    except OSError as erreur:
        print(f"ÉCHEC dbus-run-session : {erreur}")
        print("0 passed, 1 failed")
    return 1


def bus_accessibilite_pret():
    """The accessibility bus launcher owns its name on the session bus and
    gives the bus address (asked without activating anything)."""
    proprietaire = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True, timeout=10)
    if "boolean true" not in proprietaire.stdout:
        return False
    adresse = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True, text=True, timeout=10)
    return "unix:" in adresse.stdout


class Accessibilite:
    """The programs as screen readers see them (AT-SPI)."""

    def __init__(self):
        import pyatspi  # imported once the accessibility bus is up
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        self.Atspi = Atspi

    def application(self, pid):
        bureau = self.pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                # Every state and text is asked of the program when read.
                app.set_cache_mask(self.Atspi.Cache.NONE)
                return app
        return None

    def a_etat(self, objet, etat):
        return objet.getState().contains(getattr(self.pyatspi, etat))
