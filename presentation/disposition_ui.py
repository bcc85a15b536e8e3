#!/usr/bin/env python3
"""Writes the calculator window's layout, read from its stored layout (the
Qt Designer file the desktop window is built from), as C++ data for the front
model: every control with its kind, parent, place, text, font, designed
colours, buddy, entries and tab order. The window, the page and the
command-line calculator take their captions, places and order from it.

  disposition_ui.py FICHIER.ui SORTIE.h
"""
import sys
import xml.etree.ElementTree as ET

GENRES = {
    "QWidget": "Fenetre",
    "QGroupBox": "Cadre",
    "TRadioGroup": "ChoixRadio",
    "QLabel": "Libelle",
    "QLineEdit": "Edition",
    "ComboSaisie": "Liste",
    "QPushButton": "Bouton",
}

# The palette role that colours a control's text, by kind of control.
ROLES_TEXTE = {"Libelle": "WindowText", "Panneau": "WindowText", "Edition": "Text", "Liste": "Text",
               "Bouton": "ButtonText"}
ROLES_FOND = {"Libelle": "Window", "Panneau": "Window", "Edition": "Base"}


def proprietes(widget):
    return {p.get("name"): p for p in widget.findall("property")}


def chaine(p):
    if p is None:
        return None
    for balise in ("string", "cstring"):
        e = p.find(balise)
        if e is not None:
            return e.text or ""
    return None


def couleur(e):
    return tuple(int(e.find(c).text) for c in ("red", "green", "blue"))


def couleurs_palette(p):
    if p is None:
        return {}
    actifs = p.find("palette/active")
    return {r.get("role"): couleur(r.find("brush/color")) for r in actifs.findall("colorrole")}


def lire(chemin):
    racine = ET.parse(chemin).getroot()
    fenetre = racine.find("widget")
    controles = []

    def parcourir(widget, parent, police_parent):
        props = proprietes(widget)
        classe = widget.get("class")
        genre = GENRES.get(classe)
        if genre is None:
            raise SystemExit(f"{chemin} : contrôle {widget.get('name')} de classe {classe} inconnue")
        if classe == "QLabel":
            if props.get("pixmap") is not None:
                genre = "Image"
            elif props.get("frameShape") is not None:
                genre = "Panneau"
        r = props["geometry"].find("rect")
        place = tuple(int(r.find(c).text) for c in ("x", "y", "width", "height"))
        police = dict(police_parent)
        p = props.get("font")
        if p is not None:
            f = p.find("font")
            for balise, cle, conv in (("family", "famille", str), ("pointsize", "points", int),
                                      ("bold", "gras", lambda t: t == "true")):
                if f.find(balise) is not None:
                    police[cle] = conv(f.find(balise).text)
        palette = couleurs_palette(props.get("palette"))
        texte_couleur = palette.get(ROLES_TEXTE.get(genre, ""))
        if genre == "ChoixRadio" and props.get("couleurEntrees") is not None:
            texte_couleur = couleur(props["couleurEntrees"].find("color"))
        if genre == "Cadre" and props.get("couleurTitre") is not None:
            texte_couleur = couleur(props["couleurTitre"].find("color"))
        fond = palette.get(ROLES_FOND.get(genre, ""))
        entrees = []
        if props.get("entrees") is not None:
            entrees = [s.text or "" for s in props["entrees"].find("stringlist")]
        for item in widget.findall("item"):
            entrees.append(chaine(proprietes(item).get("text")))
        texte = None
        for nom in ("windowTitle", "title", "text", "texteInitial"):
            if texte is None:
                texte = chaine(props.get(nom))
        image = ""
        if props.get("pixmap") is not None:
            image = props["pixmap"].find("pixmap").text.rsplit("/", 1)[-1]

        def entier(nom, defaut):
            e = props.get(nom)
            return int(e.find("number").text) if e is not None else defaut

        def booleen(nom, defaut):
            e = props.get(nom)
            return e.find("bool").text == "true" if e is not None else defaut

        controles.append({
            "nom": widget.get("name"), "genre": genre, "parent": parent, "place": place,
            "texte": texte or "", "police": police, "policePropre": p is not None,
            "couleurTexte": texte_couleur, "couleurFond": fond,
            "compagnon": chaine(props.get("buddy")) or "", "image": image,
            "actif": booleen("enabled", True), "lectureSeule": booleen("readOnly", False),
            "entrees": entrees, "colonnes": entier("colonnes", 0),
            "choisi": entier("indexChoisi", -1), "lignesVisibles": entier("maxVisibleItems", 0),
            "hauteurLignes": entier("hauteurLignes", 0),
        })
        for enfant in widget.findall("widget"):
            parcourir(enfant, widget.get("name"), police)

    parcourir(fenetre, "", {"famille": "", "points": 0, "gras": False})
    ordre = [t.text for t in racine.findall("tabstops/tabstop")]
    noms = {c["nom"] for c in controles}
    for nom in ordre:
        if nom not in noms:
            raise SystemExit(f"{chemin} : l'ordre de tabulation nomme {nom}, qui n'existe pas")
    return controles, ordre


def cpp(texte):
    """A C++ string literal holding the UTF-8 text."""
    sortie = '"'
    for c in texte:
        if c in '"\\':
            sortie += "\\" + c
        elif c == "\n":
            sortie += "\\n"
        else:
            sortie += c
    return sortie + '"'


def ecrire(controles, ordre, source, chemin):
    l = [
        f"// Generated from {source} by presentation/disposition_ui.py when the program is",
        "// built: do not edit. The window's layout is changed in the stored layout.",
        "#pragma once",
        "",
        '#include "DispositionTypes.h"',
        "",
        "namespace pension::genere {",
        "",
    ]
    for c in controles:
        if c["entrees"]:
            valeurs = ", ".join(cpp(e) for e in c["entrees"])
            l.append(f"inline constexpr std::string_view Entrees{c['nom']}[] = {{{valeurs}}};")
    l.append("")
    l.append("inline constexpr Controle Controles[] = {")
    for c in controles:
        x, y, w, h = c["place"]

        def opt(v):
            return "{}" if v is None else f"{{true, {{{v[0]}, {v[1]}, {v[2]}}}}}"

        p = c["police"]
        entrees = f"Entrees{c['nom']}" if c["entrees"] else "{}"
        l.append(
            f"    {{{cpp(c['nom'])}, Genre::{c['genre']}, {cpp(c['parent'])}, {{{x}, {y}, {w}, {h}}}, "
            f"{cpp(c['texte'])}, {{{cpp(p['famille'])}, {p['points']}, {str(p['gras']).lower()}}}, "
            f"{str(c['policePropre']).lower()}, {opt(c['couleurTexte'])}, {opt(c['couleurFond'])}, "
            f"{cpp(c['compagnon'])}, {cpp(c['image'])}, {str(c['actif']).lower()}, "
            f"{str(c['lectureSeule']).lower()}, {entrees}, {c['colonnes']}, {c['choisi']}, "
            f"{c['lignesVisibles']}, {c['hauteurLignes']}}},")
    l.append("};")
    l.append("")
    l.append("inline constexpr std::string_view OrdreTabulation[] = {"
             + ", ".join(cpp(n) for n in ordre) + "};")
    l.append("")
    l.append("} // namespace pension::genere")
    with open(chemin, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(l) + "\n")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    controles, ordre = lire(sys.argv[1])
    ecrire(controles, ordre, sys.argv[1].replace("\\", "/").rsplit("/", 2)[-2] + "/"
           + sys.argv[1].replace("\\", "/").rsplit("/", 1)[-1], sys.argv[2])


if __name__ == "__main__":
    main()
