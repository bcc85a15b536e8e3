/*
 * Turns one calculation's inputs, ten result texts and explanation steps into a captioned sheet,
 * written either as tab-separated plain text or as an HTML table. Both forms share the same rows,
 * built by LignesDonnees and LignesResultats, so their captions and order always match.
 * Separately, it builds the waterfall bars from the stored results, the scale that spans them,
 * their labels and a spoken description. Its colours are the designed ones, each passed through
 * contraste::Lisible for the background it is drawn on.
 */
#include "Detail.h"

#include <algorithm>
#include <cmath>

#include "Affichage.h"
#include "Disposition.h"
#include "ReglesFenetre.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// A caption of the window for a control, with the colon the window's field
// captions end with.
std::string Libelle(std::string_view controle) {
    // A radio group carries its own caption; any other control takes its buddy caption or the
    // frame around it, and with neither it falls back to the control's name.
    const Controle& c = disposition::Nomme(controle);
    const Controle* libelle =
        c.genre == Genre::ChoixRadio ? &c : disposition::Libelle(controle);
    std::string texte(libelle != nullptr ? libelle->texte : controle);
    if (texte.empty() || texte.back() != ':')
        texte += ':';
    return texte;
}

// Escapes the characters that would otherwise open a tag, an entity or end a quoted attribute, so
// a value such as "a<b" shows as written in the table.
std::string EchapperHtml(std::string_view texte) {
    std::string s;
    for (const char c : texte) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

// A cell's text on one line of plain text: tabs and line ends would open
// another column or row in a spreadsheet.
std::string SurUneLigne(std::string texte) {
    std::replace_if(
        texte.begin(), texte.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    return texte;
}

} // namespace

std::string TexteRaccourciDetail() {
    return std::string("Ctrl+") + RaccourciDetail;
}

std::string TitreFeuille() {
    return std::string(TitreApplication) + " — " + std::string(TitreDetail);
}

std::string DateEnFrancais(int annee, int mois, int jour) {
    static constexpr std::array<std::string_view, 12> Mois = {
        "janvier", "février", "mars",      "avril",   "mai",      "juin",
        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    // French writes the first day of a month as an ordinal: day 1 gives "1er", day 15 gives "15".
    const std::string j = jour == 1 ? "1er" : std::to_string(jour);
    // A month outside 1 to 12 gives "?" instead of indexing past the array.
    const std::string_view m = mois >= 1 && mois <= 12 ? Mois[static_cast<std::size_t>(mois - 1)]
                                                       : std::string_view("?");
    return j + ' ' + std::string(m) + ' ' + std::to_string(annee);
}

std::vector<LigneFiche> LignesDonnees(const TDonneesFiche& d) {
    // The values are paired with OrdreEntrees by index, so this list must follow the same order of
    // inputs.
    const std::array<const std::string*, OrdreEntrees.size()> valeurs = {
        &d.salaire, &d.annees, &d.situation, &d.allocation, &d.enfants};
    std::vector<LigneFiche> lignes;
    for (std::size_t i = 0; i < OrdreEntrees.size(); ++i)
        lignes.push_back({Libelle(NomEntree(OrdreEntrees[i])), *valeurs[i]});
    return lignes;
}

std::vector<LigneFiche> LignesResultats(const std::array<std::string, NombreChamps>& textes) {
    std::vector<LigneFiche> lignes;
    for (const Champ c : OrdreAffichage) {
        const auto i = static_cast<std::size_t>(c);
        lignes.push_back({std::string(LibellesChamps[i]), textes[i].empty() ? "\u2014" : textes[i]});
    }
    return lignes;
}

std::string TexteFiche(const TFiche& f) {
    std::string t = TitreFeuille() + "\n";
    const auto partie = [&](std::string_view intertitre, const std::vector<LigneFiche>& lignes) {
        t += "\n" + std::string(intertitre) + "\n";
        for (const LigneFiche& l : lignes)
            t += l.libelle + '\t' + SurUneLigne(l.valeur) + '\n';
    };
    partie(IntertitreDonnees, LignesDonnees(f.donnees));
    partie(IntertitreResultats, LignesResultats(f.resultats));
    t += "\n" + std::string(IntertitreExplication) + "\n" + TexteExplication(f.etapes);
    return t;
}

std::string HtmlFiche(const TFiche& f) {
    std::string h = "<table>\n";
    const auto entete = [&](std::string_view texte) {
        h += "<tr><th colspan=\"2\">" + EchapperHtml(texte) + "</th></tr>\n";
    };
    const auto ligne = [&](std::string_view libelle, std::string_view valeur) {
        h += "<tr><td>" + EchapperHtml(libelle) + "</td><td>" + EchapperHtml(valeur) +
             "</td></tr>\n";
    };
    entete(TitreFeuille());
    entete(IntertitreDonnees);
    for (const LigneFiche& l : LignesDonnees(f.donnees))
        ligne(l.libelle, l.valeur);
    entete(IntertitreResultats);
    for (const LigneFiche& l : LignesResultats(f.resultats))
        ligne(l.libelle, l.valeur);
    entete(IntertitreExplication);
    for (const TEtape& e : f.etapes)
        ligne(e.nom, e.phrase);
    return h + "</table>\n";
}

std::vector<Barre> BarresCascade(const TCalculDetaille& c) {
    const TResultatCalcul& r = c.resultat;
    std::vector<Barre> b;
    // `niveau` carries the running level. For example, with a main pension of 32000 and a social
    // security deduction of 640, that bar runs from 32000 down to 31360.
    double niveau = r.SalP;
    b.push_back({"Salaire principal", GenreBarre::Total, 0, niveau, r.SalP});
    const auto pas = [&](std::string nom, GenreBarre genre, double montant) {
        const double avant = niveau;
        niveau = genre == GenreBarre::Baisse ? niveau - montant : niveau + montant;
        b.push_back({std::move(nom), genre, avant, niveau, montant});
    };
    pas("Sécurité sociale", GenreBarre::Baisse, r.RSS);
    pas("Impôt (I.R.G)", GenreBarre::Baisse, r.RIRG);
    pas("Majoration conjoint", GenreBarre::Hausse, r.MajC);
    pas("Revalorisation 2012", GenreBarre::Hausse, r.Rev12);
    pas("Complément différenciel", GenreBarre::Hausse, r.CompDif);
    // The net bar is drawn from the stored NetM, not from the running level, so it shows exactly
    // the net the calculation gave.
    b.push_back({"Net mensuel", GenreBarre::Total, 0, r.NetM, r.NetM});
    if (c.avecAllocation) {
        // The allowance step starts again from the stored net, so any gap between the running sum
        // and NetM does not carry over into it.
        niveau = r.NetM;
        pas("Allocation familiale", GenreBarre::Hausse, r.AllocFam);
        b.push_back({"Net + allocation", GenreBarre::Total, 0, r.NetMAF, r.NetMAF});
    }
    return b;
}

EtendueCascade Etendue(const std::vector<Barre>& barres) {
    // Starting both ends at 0 keeps the zero line inside the scale even when every level is
    // positive.
    double bas = 0, haut = 0;
    for (const Barre& b : barres) {
        bas = std::min({bas, b.debut, b.fin});
        haut = std::max({haut, b.debut, b.fin});
    }
    // Written as a negation so that a NaN span also falls back to the default scale of 0 to 1.
    if (!(haut - bas > 0) || !std::isfinite(haut - bas))
        return {};
    return {bas, haut};
}

std::string DescriptionCascade(const std::vector<Barre>& barres) {
    std::string d;
    for (const Barre& b : barres)
        d += (d.empty() ? "" : ", ") + b.nom + ' ' + EtiquetteBarre(b);
    return d;
}

std::string EtiquetteBarre(const Barre& b) {
    const std::string texte = FormatMontant(b.montant);
    // Totals, and steps whose amount is zero, negative or NaN, are shown without an added sign.
    if (b.genre == GenreBarre::Total || !(b.montant > 0))
        return texte;
    return (b.genre == GenreBarre::Baisse ? "\u2212" : "+") + texte;
}

Couleur CouleurBarre(GenreBarre genre) {
    switch (genre) {
    case GenreBarre::Total:
        return {0x2c, 0x5d, 0x9e};
    case GenreBarre::Baisse:
        return {0xc0, 0x39, 0x2b};
    case GenreBarre::Hausse:
        return {0x2e, 0x8b, 0x3e};
    }
    return {};
}

CouleursCascade CouleursCascadeSur(Couleur fond, Couleur texte, double minimum) {
    using contraste::Lisible;
    using contraste::MinimumGraphique;
    CouleursCascade c;
    c.fond = fond;
    c.texte = Lisible(texte, fond, minimum);
    // Texts must meet the caller's minimum, while the zero line, the connectors and the bars only
    // need the lower minimum for graphics.
    c.axe = Lisible({0x88, 0x88, 0x88}, fond, MinimumGraphique);
    c.liaison = Lisible({0x77, 0x77, 0x77}, fond, MinimumGraphique);
    // Each colour is stored at its GenreBarre's value, which is the index CouleursCascade::barre
    // reads.
    for (const GenreBarre g : {GenreBarre::Total, GenreBarre::Baisse, GenreBarre::Hausse})
        c.barres[static_cast<std::size_t>(g)] = Lisible(CouleurBarre(g), fond, MinimumGraphique);
    return c;
}

CouleursCascade CouleursPapier() {
    return CouleursCascadeSur({255, 255, 255}, {0, 0, 0}, contraste::Minimum);
}

} // namespace pension
