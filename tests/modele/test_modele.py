#!/usr/bin/python3
"""Tests du modèle et comparaison différentielle avec le programme.

  python3 -m unittest -v test_modele          (depuis ce dossier)

Le programme comparé est $CALCUL_PENSION_CLI, ou à défaut
build/dev/cli/calcul-pension-cli à la racine du dépôt. Sans variable et sans
programme construit, la comparaison est sautée ; avec une variable qui ne
désigne pas un fichier, elle échoue.
"""

import contextlib
import io
import os
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)

import comparer  # noqa: E402
import generer_corpus  # noqa: E402
import modele  # noqa: E402

RACINE = os.path.dirname(os.path.dirname(ICI))


def binaire():
    chemin = os.environ.get("CALCUL_PENSION_CLI")
    if chemin:
        return chemin, True
    return os.path.join(RACINE, "build", "dev", "cli", "calcul-pension-cli"), False


class TestModele(unittest.TestCase):
    def test_exemples_connus(self):
        sortie = io.StringIO()
        with contextlib.redirect_stdout(sortie):
            rc = modele._auto_tests()
        self.assertEqual(rc, 0, sortie.getvalue())


class TestComparaison(unittest.TestCase):
    VARIANTES = [
        ["--graine", "1"],
        ["--graine", "2", "--separateur", ";", "--colonnes-sup", "2"],
        ["--graine", "3", "--separateur", "tab", "--melanger-colonnes", "--colonnes-sup", "1",
         "--crlf"],
        ["--graine", "4", "--sans-nbrenf", "--melanger-colonnes"],
    ]
    LIGNES = os.environ.get("CALCUL_PENSION_LIGNES", "20000")

    def test_lot_identique_au_modele(self):
        chemin, impose = binaire()
        if not os.path.isfile(chemin):
            if impose:
                self.fail("programme introuvable : %s" % chemin)
            self.skipTest("programme non construit : %s" % chemin)
        with tempfile.TemporaryDirectory() as dossier:
            for variante in self.VARIANTES:
                with self.subTest(variante=" ".join(variante)):
                    corpus = os.path.join(dossier, "corpus.csv")
                    generer_corpus.main(["generer_corpus", corpus, self.LIGNES] + variante)
                    sortie = io.StringIO()
                    with contextlib.redirect_stdout(sortie):
                        rc = comparer.main(["comparer", chemin, corpus])
                    self.assertEqual(rc, 0, sortie.getvalue())


if __name__ == "__main__":
    unittest.main()
