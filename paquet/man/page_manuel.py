#!/usr/bin/env python3
"""Writes the French manual page of a program, compressed, from its own help.

help2man reads the program's --help and --version in a French locale (its
section names and its patterns are then French: NOM, EXEMPLES, « Utilisation
: »); the include files give the sections the help has not (name,
description, examples, see also, and those written from the program's
tables). For a program with commands (those its help lists under
"Commandes :"), each command's --help becomes a section of the same page,
"COMMANDE <nom>".

  page_manuel.py --help2man HELP2MAN --locpath DOSSIER --programme PROGRAMME
                 --inclusion FICHIER.h2m [--inclusion FICHIER.h2m]...
                 --sortie PAGE.1.gz --date AAAA-MM-JJ --source TEXTE

The locale fr_FR.UTF-8 is looked for in DOSSIER (LOCPATH) first. The page is
the same at every build of the same program: its date is the version's, and
the compressed file carries neither name nor time.
"""

import argparse
import calendar
import datetime
import gzip
import os
import re
import subprocess
import sys
import tempfile

LOCALE = "fr_FR.UTF-8"


def help2man(arguments, options, programme, sortie, supplement=()):
    env = dict(os.environ)
    env["LOCPATH"] = options.locpath
    # help2man starts in a locale every system has, whatever the caller's;
    # it then takes the French one itself.
    env["LC_ALL"] = "C.UTF-8"
    jour = datetime.date.fromisoformat(options.date)
    env["SOURCE_DATE_EPOCH"] = str(calendar.timegm(jour.timetuple()))
    commande = [options.help2man, "--locale=" + LOCALE, "--no-info", "--section=1",
                "--source=" + options.source, "--output=" + sortie,
                *supplement, *arguments, programme]
    resultat = subprocess.run(commande, env=env, capture_output=True, text=True)
    if resultat.returncode != 0:
        sys.exit("page_manuel.py : help2man a échoué : " + resultat.stderr.strip())
    # Its warnings (Perl's about the caller's locale, say) are passed on.
    sys.stderr.write(resultat.stderr)
    with open(sortie, encoding="utf-8") as f:
        page = f.read()
    # Without the French locale, help2man writes English sections: that page
    # is not the one wanted.
    if "\n.SH NOM\n" not in page:
        sys.exit("page_manuel.py : la locale " + LOCALE + " est introuvable (LOCPATH="
                 + options.locpath + ")")
    return page


def exemples_verbatim(lignes):
    """Command lines of the examples, one per line, as typed.

    help2man fills an indented example into a paragraph and makes the
    continuation of a line ending in a backslash a paragraph of its own: each
    run of command lines is kept as it is, no-fill, continuations indented.
    """
    sortie = []
    i = 0
    while i < len(lignes):
        ligne = lignes[i]
        if ligne == ".IP" and i + 1 < len(lignes) and lignes[i + 1].startswith("calcul\\-pension"):
            sortie += [".IP", ".nf"]
            i += 1
            while i < len(lignes):
                if lignes[i].startswith("calcul\\-pension"):
                    sortie.append(lignes[i])
                elif (lignes[i] == ".HP" and sortie[-1].endswith("\\e")
                      and i + 1 < len(lignes)):
                    i += 1
                    sortie.append("    " + lignes[i])
                else:
                    break
                i += 1
            sortie.append(".fi")
            continue
        sortie.append(ligne)
        i += 1
    return sortie


def sauts_de_ligne(lignes):
    """The line breaks of the help that are its own, kept.

    help2man fills the lines of a paragraph together. A line after one that
    ends a sentence and that starts one ("... un texte vide." then "Sortie :
    ...") starts a line of its own in the help, as each line of the
    copyright notice does: a break keeps it so.
    """
    sortie = []
    section = ""
    verbatim = False
    for ligne in lignes:
        if ligne.startswith(".SH "):
            section = ligne[4:].strip('"')
        if ligne in (".nf", ".fi"):
            verbatim = ligne == ".nf"
        precedente = sortie[-1] if sortie else ""
        texte = not ligne.startswith(".") and ligne != ""
        if (texte and not verbatim and precedente and not precedente.startswith(".")
                and (section == "COPYRIGHT"
                     or (precedente.endswith(".") and ligne[0].isupper()))):
            sortie.append(".br")
        sortie.append(ligne)
    return sortie


def nettoyer(page):
    lignes = sauts_de_ligne(exemples_verbatim(page.split("\n")))
    # A sub-section title keeps its words, not the colon that ends it in the
    # help ("Commandes:").
    lignes = [re.sub(r'^\.SS "(.*?) ?:"$', r'.SS "\1"', l) for l in lignes]
    # The blank before ":", ";", "»", "?", "!" and after "«" never breaks the
    # line, as in the help.
    lignes = [l if l.startswith(".") else
              re.sub(r"« ", "«\\~", re.sub(r" ([:;»?!])(?=\s|$)", r"\\~\1", l))
              for l in lignes]
    return "\n".join(lignes)


def commandes(programme):
    """The commands the program's help lists, in its order: the first word
    of each entry under "Commandes :", up to the blank line that ends it."""
    aide = subprocess.run([programme, "--help"], capture_output=True, text=True,
                          check=True).stdout
    noms = []
    dans_la_liste = False
    for ligne in aide.split("\n"):
        if re.match(r"^Commandes ?:$", ligne):
            dans_la_liste = True
        elif dans_la_liste and ligne == "":
            break
        elif dans_la_liste and re.match(r"^  \S", ligne):
            noms.append(ligne.split()[0])
    return noms


def section_commande(page):
    """The description, options and remarks of a command's page, as the body
    of one section: its sections become sub-sections."""
    debut = page.index("\n.SH DESCRIPTION\n") + len("\n.SH DESCRIPTION\n")
    # The copyright notice is the page's own, once.
    fin = page.find("\n.SH COPYRIGHT\n", debut)
    corps = page[debut:] if fin < 0 else page[debut:fin + 1]
    corps = re.sub(r'^\.SH "?(.)(.*?)"?$',
                   lambda m: '.SS "' + m.group(1) + m.group(2).lower() + '"', corps, flags=re.M)
    return corps


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--help2man", required=True)
    p.add_argument("--locpath", required=True)
    p.add_argument("--programme", required=True)
    p.add_argument("--inclusion", action="append", required=True)
    p.add_argument("--sortie", required=True)
    p.add_argument("--date", required=True)
    p.add_argument("--source", required=True)
    options = p.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        inclusions = ["--include=" + i for i in options.inclusion]
        noms = commandes(options.programme)
        if noms:
            sections = os.path.join(tmp, "commandes.h2m")
            with open(sections, "w", encoding="utf-8") as f:
                for nom in noms:
                    page = help2man(["--help-option=" + nom + " --help",
                                     "--version-string=" + os.path.basename(options.programme)],
                                    options, options.programme, os.path.join(tmp, nom + ".1"))
                    f.write("[COMMANDE " + nom + "]\n")
                    f.write(section_commande(page).strip("\n") + "\n")
            inclusions.append("--include=" + sections)
        page = help2man(inclusions, options, options.programme, os.path.join(tmp, "page.1"))

    page = nettoyer(page)
    donnees = page.encode("utf-8")
    # As gzip -9n: no file name, no time.
    with open(options.sortie, "wb") as brut:
        with gzip.GzipFile(filename="", mode="wb", fileobj=brut, compresslevel=9, mtime=0) as f:
            f.write(donnees)


if __name__ == "__main__":
    main()
