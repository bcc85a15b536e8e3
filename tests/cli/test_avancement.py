#!/usr/bin/python3
"""The progress line of "lot" on the terminal of the standard error.

  python3 test_avancement.py CALCULATEUR

The standard error is a pseudo-terminal; the batch is made to last over a
second by input held back in a named pipe, or by results read slowly from
one. The line shows, redrawn in place, the rows and the size read (out of
the file's size, with the time left, when it is known); it is cleared at the
end and when the reader of the results goes away, whether SIGPIPE stops the
program or the program finds the reader gone. It never shows with
--silencieux, under continuous integration, in a pipe or a file, nor when the
results are on the same terminal; and the results are those of a run
without it. Nothing here depends on how fast the machine is: the test waits
on the batch, never the other way round.
"""

import os
import pty
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLI = sys.argv[1]
echecs = []
reussites = [0]

LIGNE = re.compile(r"\rcalcul-pension-cli : (\d+) lignes?, ([0-9,]+ (?:o|Kio|Mio|Gio))"
                   r"(?: sur ([0-9,]+ (?:o|Kio|Mio|Gio)) \((\d+) %\))?, (\d+) lignes?/s"
                   r"(?:, reste (\d+ s|\d+ min \d\d s|\d+ h \d\d min))? *")
EFFACEMENT = re.compile(r"\r +\r")
EN_TETE = "SMB5A,NBA,SF,AllFam\n"
CAS = "40000,32,1,0\n"


def verifier(nom, condition, detail=""):
    if condition:
        reussites[0] += 1
    else:
        echecs.append(nom)
        print("ÉCHEC %s %s" % (nom, detail))


def environnement(**plus):
    env = {k: v for k, v in os.environ.items() if k != "CI"}
    env.update(plus)
    return env


class Terminal:
    """A pseudo-terminal whose every byte written is kept."""

    def __init__(self):
        self.maitre, self.esclave = pty.openpty()
        self.recu = bytearray()
        self.fil = threading.Thread(target=self._lire)

    def _lire(self):
        while True:
            try:
                d = os.read(self.maitre, 4096)
            except OSError:
                return
            if not d:
                return
            self.recu += d

    def demarrer(self):
        os.close(self.esclave)
        self.fil.start()

    def texte(self):
        self.fil.join()
        os.close(self.maitre)
        return self.recu.decode("utf-8", "replace")


def reference(options, entree):
    """The run without the line: results, messages, status."""
    p = subprocess.run([CLI, "lot"] + options, input=entree.encode(), capture_output=True,
                       env=environnement())
    return p.stdout, p.stderr.decode(), p.returncode


def lignes_affichees(texte):
    return LIGNE.findall(texte)


def sans_avancement(texte):
    """What the terminal shows once the line is cleared: the text after the
    last clearing, the line's drawings taken out."""
    return EFFACEMENT.split(LIGNE.sub("", texte))[-1]


def lot_entree_retenue(nom, options, env, stdout=None, sur_terminal=False, clavier=False):
    """"lot" reading a named pipe: a first part, held back for over two
    seconds, then the rest. Returns the terminal's text, the results and the
    status."""
    dossier = tempfile.mkdtemp()
    tube = os.path.join(dossier, "entree")
    os.mkfifo(tube)
    sortie = os.path.join(dossier, "sortie")
    terminal = Terminal()
    with open(sortie, "wb") as f:
        p = subprocess.Popen([CLI, "lot"] + options + [tube], stderr=terminal.esclave,
                             stdout=terminal.esclave if sur_terminal else f,
                             stdin=terminal.esclave if clavier else None, env=env)
        terminal.demarrer()
        with open(tube, "w") as w:
            # More than the reader's first blocks (the first 256 KiB, where
            # the encoding is looked for, among them), so that it reads rows
            # and then waits.
            w.write(EN_TETE + CAS * 30000)
            w.flush()
            time.sleep(2.5)
            w.write("x,32,1,0\n" * 1000)
        p.wait()
    texte = terminal.texte()
    with open(sortie, "rb") as f:
        resultats = f.read()
    return texte, resultats, p.returncode


entree = EN_TETE + CAS * 30000 + "x,32,1,0\n" * 1000
attendu, messages, statut = reference([], entree)

# Input held back: the line shows the rows and the size read, without a size
# to read nor a time left; it is cleared before the messages; the results are
# those of the run without it, on one thread or several.
for taches in ("1", "4"):
    nom = "entree-retenue-%s" % taches
    texte, resultats, rc = lot_entree_retenue(nom, ["--taches", taches], environnement())
    vues = lignes_affichees(texte)
    verifier(nom + "-affichee", vues, repr(texte))
    verifier(nom + "-lignes-lues", any(int(v[0]) > 0 for v in vues), repr(vues))
    verifier(nom + "-taille-inconnue", all(v[2] == "" and v[5] == "" for v in vues), repr(vues))
    verifier(nom + "-effacee", EFFACEMENT.search(texte) is not None, repr(texte))
    verifier(nom + "-messages-apres", sans_avancement(texte) == messages.replace("\n", "\r\n"),
             repr(texte))
    verifier(nom + "-resultats", resultats == attendu and rc == statut, "statut %d" % rc)

# A file named on the command line, run from a terminal: the standard input
# is that terminal, and unread; the line shows all the same.
texte, resultats, rc = lot_entree_retenue("clavier-non-lu", [], environnement(), clavier=True)
verifier("clavier-non-lu-affichee", lignes_affichees(texte), repr(texte[:300]))
verifier("clavier-non-lu-resultats", resultats == attendu and rc == statut, "statut %d" % rc)

# Never with --silencieux nor under continuous integration; not when the
# results are on the same terminal.
for nom, options, env, sur_terminal in (
        ("silencieux", ["--silencieux"], environnement(), False),
        ("integration-continue", [], environnement(CI="true"), False),
        ("resultats-sur-le-terminal", [], environnement(), True)):
    texte, resultats, rc = lot_entree_retenue(nom, options, env, sur_terminal=sur_terminal)
    verifier(nom, not lignes_affichees(texte) and "lignes/s" not in texte, repr(texte[:300]))
    verifier(nom + "-statut", rc == statut, "statut %d" % rc)

# In a pipe or a file, the messages alone.
p = subprocess.run([CLI, "lot", "-"], input=(EN_TETE + CAS * 15000 + "x,32,1,0\n").encode(),
                   capture_output=True, env=environnement())
verifier("tube", b"\r" not in p.stderr and b"lignes/s" not in p.stderr, repr(p.stderr[:300]))


def lot_sortie_lente(fichier, ignorer_sigpipe=False, partir=False):
    """"lot" on a file, its results read slowly from a named pipe (or, with
    `partir`, not read any more once the line has shown): it lasts as long
    as the reading. Returns the terminal's text, the bytes read, the
    status."""
    dossier = tempfile.mkdtemp()
    tube = os.path.join(dossier, "sortie")
    os.mkfifo(tube)
    terminal = Terminal()

    def avant():
        if ignorer_sigpipe:
            signal.signal(signal.SIGPIPE, signal.SIG_IGN)

    lu = bytearray()
    fil_sortie = {}

    def lancer():
        fil_sortie["p"] = subprocess.Popen([CLI, "lot", "--taches", "2", fichier],
                                           stdout=open(tube, "wb"), stderr=terminal.esclave,
                                           env=environnement(), preexec_fn=avant)

    lanceur = threading.Thread(target=lancer)
    lanceur.start()
    with open(tube, "rb") as r:
        lanceur.join()
        terminal.demarrer()
        while True:
            if partir and lignes_affichees(terminal.recu.decode("utf-8", "replace")):
                break
            d = r.read(65536)
            if not d:
                break
            lu += d
            time.sleep(0.02)
    p = fil_sortie["p"]
    p.wait()
    return terminal.texte(), bytes(lu), p.returncode


with tempfile.TemporaryDirectory() as dossier:
    fichier = os.path.join(dossier, "cas.csv")
    with open(fichier, "w") as f:
        f.write(EN_TETE + CAS * 60000)
    attendu_fichier, messages_fichier, statut_fichier = reference([], open(fichier).read())

    # A file of known size: read out of its size, a share and a time left.
    texte, lu, rc = lot_sortie_lente(fichier)
    vues = lignes_affichees(texte)
    verifier("taille-connue-affichee", vues, repr(texte[:300]))
    verifier("taille-connue-sur", all(v[2] and v[3] and v[5] for v in vues), repr(vues))
    # 780 020 bytes: 761.7 KiB.
    verifier("taille-connue-totale", all(v[2] == "762 Kio" for v in vues), repr(vues))
    verifier("taille-connue-effacee", texte.endswith("\r") and sans_avancement(texte) == "",
             repr(texte[-200:]))
    verifier("taille-connue-resultats", lu == attendu_fichier and rc == statut_fichier,
             "statut %d" % rc)

    # The reader of the results goes away: the line is cleared, and the
    # program ends as SIGPIPE ends it, or, the signal ignored, with the
    # status that stands for it.
    for ignorer, statut_attendu in ((False, -signal.SIGPIPE), (True, 141)):
        nom = "lecteur-parti" + ("-signal-ignore" if ignorer else "")
        texte, lu, rc = lot_sortie_lente(fichier, ignorer_sigpipe=ignorer, partir=True)
        verifier(nom + "-affichee", lignes_affichees(texte), repr(texte[:300]))
        verifier(nom + "-effacee", texte.endswith("\r") and sans_avancement(texte) == "",
                 repr(texte[-200:]))
        verifier(nom + "-statut", rc == statut_attendu, "statut %d" % rc)

print("%d passed, %d failed" % (reussites[0], len(echecs)))
sys.exit(1 if echecs else 0)
