#!/usr/bin/python3
"""Start-up of the whole program on a virtual X display: the time from the
process start to the splash window on screen, to the calculator window on
screen, and the resident memory after the hand-over.

  /usr/bin/python3 bench/demarrage.py PROGRAMME [LANCEMENTS]

Map notifications of the root window's children are read as they come, so
the times do not depend on polling.
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

TITRE = "Calcul Pension de Retraite (Mr T. VARNOLEC) "


def ecran_libre():
    n = 90
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def nom(d, fenetre):
    try:
        w = d.create_resource_object("window", fenetre)
        n = w.get_full_text_property(d.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
        return n or w.get_wm_name() or ""
    except Exception:
        return ""


def un_lancement(programme):
    d = display.Display()
    racine = d.screen().root
    racine.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    debut = time.monotonic()
    proc = subprocess.Popen([programme], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    splash = calcul = None
    limite = debut + 40
    while calcul is None and time.monotonic() < limite:
        if not d.pending_events():
            time.sleep(0.001)
            continue
        e = d.next_event()
        if e.type != X.MapNotify:
            continue
        titre = nom(d, e.window.id)
        if titre == "FSplash" and splash is None:
            splash = time.monotonic() - debut
        elif titre == TITRE:
            calcul = time.monotonic() - debut
    time.sleep(1.0)
    with open(f"/proc/{proc.pid}/status") as f:
        rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS"))
    proc.terminate()
    proc.wait()
    d.close()
    return splash, calcul, rss


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    programme = os.path.abspath(sys.argv[1])
    lancements = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    ecran = ecran_libre()
    xvfb = subprocess.Popen(["Xvfb", ecran, "-screen", "0", "1280x800x24", "-dpi", "96",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.environ.update(DISPLAY=ecran, QT_QPA_PLATFORM="xcb")
    os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp())
    try:
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        for i in range(lancements):
            splash, calcul, rss = un_lancement(programme)
            print(f"lancement {i + 1} : image d'accueil à l'écran après "
                  f"{splash * 1000:.0f} ms, calculateur après {calcul:.2f} s, "
                  f"mémoire résidente après le passage de main {rss / 1024:.1f} Mio")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
