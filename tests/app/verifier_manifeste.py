#!/usr/bin/env python3
"""Checks the application manifest: well-formed XML (version 1.0, UTF-8,
standalone), the assembly root in its namespace, the program's own identity
and the dependency on version 6 of the common controls."""
import sys
import xml.etree.ElementTree as ET

NS = "{urn:schemas-microsoft-com:asm.v1}"
echecs = []


def verifier(condition, message):
    if not condition:
        echecs.append(message)


chemin = sys.argv[1]
with open(chemin, "rb") as f:
    entete = f.readline().decode("utf-8")
verifier(entete.startswith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'),
         "déclaration XML attendue : version 1.0, UTF-8, standalone")

racine = ET.parse(chemin).getroot()
verifier(racine.tag == NS + "assembly", "racine assembly dans l'espace urn:schemas-microsoft-com:asm.v1")
verifier(racine.get("manifestVersion") == "1.0", "manifestVersion 1.0")

identite = racine.find(NS + "assemblyIdentity")
verifier(identite is not None, "assemblyIdentity du programme")
if identite is not None:
    verifier(identite.get("type") == "win32", "type win32")
    verifier(bool(identite.get("name")), "nom du programme")
    verifier(identite.get("version") == "1.0.0.0", "version 1.0.0.0")
    verifier(identite.get("processorArchitecture") == "*", "processorArchitecture *")

dependances = racine.findall(NS + "dependency")
verifier(len(dependances) == 1, "une seule dépendance")
commandes = racine.findall(f"{NS}dependency/{NS}dependentAssembly/{NS}assemblyIdentity")
verifier(len(commandes) == 1, "un seul assemblage dépendant")
if commandes:
    attendu = {"type": "win32", "name": "Microsoft.Windows.Common-Controls",
               "version": "6.0.0.0", "publicKeyToken": "6595b64144ccf1df",
               "language": "*", "processorArchitecture": "*"}
    for cle, valeur in attendu.items():
        verifier(commandes[0].get(cle) == valeur, f"Common-Controls : {cle}={valeur}")

for e in echecs:
    print("ÉCHEC :", e)
print(f"{0 if echecs else 1} passed, {len(echecs)} failed")
sys.exit(1 if echecs else 0)
