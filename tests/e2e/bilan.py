"""Le compte des vérifications des tests de bout en bout."""


class Arret(Exception):
    """A step the rest of the run depends on failed."""


class Bilan:
    def __init__(self):
        self.reussites = 0
        self.echecs = 0

    def verifier(self, nom, condition, detail=""):
        if condition:
            self.reussites += 1
            print(f"ok     {nom}")
        else:
            self.echecs += 1
            print(f"ÉCHEC  {nom}" + (f" : {detail}" if detail else ""))
        return condition

    def egal(self, nom, obtenu, attendu):
        return self.verifier(nom, obtenu == attendu, f"« {obtenu} » au lieu de « {attendu} »")

    def exiger(self, nom, condition, detail=""):
        if not self.verifier(nom, condition, detail):
            raise Arret(nom)
